#pragma once
// The bridges a serial-port driver offers, numbered as D2XX numbers its
// devices: the FTDI bridges among the system's serial ports (or one fixed
// device), in a steady order, with the serial number and description that
// D2XX's listing calls read. The Linux and the Windows serial drivers keep
// their bridges in one.

#include "link/usb_driver.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class QSerialPortInfo;

namespace harlix {

// One serial port as the system lists it.
struct SerialPortListing {
    QString name;                      // what the driver opens it by
    std::optional<quint16> vendorId;   // its USB vendor id; none for a port that is not on USB
    QString serialNumber;
    QString description;
};

// The system's serial ports, each named by `nameOf` (the device path on
// Linux, the COM port on Windows).
QList<SerialPortListing> SystemSerialPorts(QString (*nameOf)(const QSerialPortInfo &));

class BridgeList {
public:
    static constexpr quint16 FtdiVendorId = 0x0403;

    struct Bridge {
        QString name;   // the device path or port it is opened by, and named by in messages
        QString serialNumber;
        QString description;
    };

    // How the bridges are numbered.
    enum class Order {
        ByName,         // plain text order: /dev/ttyUSB0, /dev/ttyUSB1
        ByPortNumber,   // the shorter name first: COM3 before COM10
    };

    // `name` is the one and only bridge, whatever is plugged in.
    void SetFixed(const QString &name, const QString &serialNumber);
    // The FTDI bridges among `ports`, numbered in `order`, in place of the
    // bridges listed before.
    void SetPorts(const QList<SerialPortListing> &ports, Order order);

    bool IsEmpty() const { return bridges_.isEmpty(); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(bridges_.size()); }
    // The bridge numbered `index`; nullptr when there is none.
    const Bridge *At(std::uint32_t index) const;

    // FT_ListDevices by index: the serial number (FT_OPEN_BY_SERIAL_NUMBER)
    // or the description (FT_OPEN_BY_DESCRIPTION) of the bridge numbered
    // `index`, as 8-bit text into `buffer` of `size` bytes, NUL-terminated
    // when it fits and never written past its end.
    FtStatus ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size) const;

private:
    QList<Bridge> bridges_;
};

} // namespace harlix

#pragma once
// FTDI bridges as the operating system's serial ports (ftdi_sio on Linux,
// the VCP driver on Windows), or one fixed serial device such as the virtual
// controller's pseudo-terminal.

#include "link/bilingual_text.h"
#include "link/bridge_list.h"
#include "link/usb_driver.h"

#include <QString>
#include <memory>

class QSerialPort;

namespace harlix {

class SerialDriver final : public UsbDriver {
public:
    // Enumerates the FTDI serial ports of the system.
    SerialDriver();
    // Offers `fixedPath` as the one and only bridge.
    explicit SerialDriver(const QString &fixedPath);
    ~SerialDriver() override;

    FtStatus CountDevices(std::uint32_t &count) override;
    FtStatus ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size) override;
    FtStatus Open(int index, FtHandle &handle) override;
    FtStatus Close(FtHandle handle) override;
    FtStatus Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override;
    FtStatus Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written) override;
    FtStatus SetBaudRate(FtHandle handle, std::uint32_t baud) override;
    FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    FtStatus SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override;
    FtStatus SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    QString OpenProblem() const override { return openProblem_.English(); }
    QString ShownOpenProblem() const override { return openProblem_.Shown(); }
    bool LastOpenBusy() const override { return busy_; }
    QString BridgeName(std::uint32_t index) const override;
    QString Name() const override;

private:
    void Enumerate();
    QSerialPort *PortFor(FtHandle handle) const;

    QString fixedPath_;
    BilingualText openProblem_;
    bool busy_ = false;
    BridgeList bridges_;
    std::unique_ptr<QSerialPort> port_;
    FtHandle openHandle_ = 0;
    FtHandle nextHandle_ = 1;
    std::uint32_t readTimeoutMs_ = 0;
    std::uint32_t writeTimeoutMs_ = 200;
};

} // namespace harlix

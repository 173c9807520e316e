#pragma once
// UsbPort: the program's one FTDI bridge. Operations, results and waits are
// those of the D2XX layer; the calls themselves go to a UsbDriver.

#include "link/usb_driver.h"

#include <QString>
#include <functional>

namespace harlix {

struct LineSettings {
    std::uint32_t BaudRate = 0;
    std::uint8_t WordLength = 0;
    std::uint8_t StopBits = 0;
    std::uint8_t Parity = 0;
    std::uint16_t FlowControl = 0;
    std::uint8_t XonChar = 0x11;
    std::uint8_t XoffChar = 0x13;
};

class UsbPort {
public:
    using ErrorReporter = std::function<void(const QString &message)>;

    explicit UsbPort(UsbDriver &driver);

    // Where failure messages go while ReportErrors is true (a message box in
    // the program); without one they are dropped.
    void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }
    UsbDriver &Driver() { return driver_; }

    FtStatus GetDeviceCount();
    FtStatus GetDeviceSerialNo(std::uint32_t index);
    FtStatus GetDeviceDescription(std::uint32_t index);
    FtStatus OpenDevice(int index);
    FtStatus CloseDevice();
    bool ReadByte(std::uint8_t &byte);
    bool WriteBuffer(std::uint32_t count, const std::uint8_t *buffer);
    FtStatus SetBaudRate();
    FtStatus SetDataCharacteristics();
    FtStatus SetFlowControl();
    bool SetTimeouts(std::uint32_t readTimeoutMs);
    void ConfigureLine();
    void ReportStatus(const QString &operation, FtStatus status);

    // A device was opened and not closed since. Without one, reads, writes,
    // time-outs, line settings and closing fail at once as D2XX fails them on a
    // closed handle (FT_INVALID_HANDLE), and the driver is not called.
    bool IsOpen() const { return open_; }
    // The last ReadByte failed (no device open, or the driver said so)
    // rather than waited its time-out in vain.
    bool ReadFailed() const { return readFailed_; }
    // How the last read or time-out set-up that failed went wrong, in the
    // library's words ("FT_Read status 4, General IO error"), for the trace.
    const QString &ReadFailure() const { return readFailure_; }

    // The text ReportStatus shows for a failed operation.
    static QString StatusMessage(const QString &operation, FtStatus status);
    // The status's meaning alone ("General IO error").
    static QString StatusMeaning(FtStatus status);

    // The open bridge's handle; 0 while none is open (a closed handle is
    // forgotten, never passed to the driver again).
    FtHandle DeviceHandle = 0;
    // The index the open bridge was opened by; -1 while none is open.
    int OpenIndex = -1;
    std::uint32_t DeviceCount = 0;
    QString DeviceString;
    LineSettings Line;
    bool ReportErrors = true;

    static constexpr std::uint32_t WriteTimeoutMs = 200;

private:
    FtStatus ListText(std::uint32_t index, std::uint32_t what, int size, const char *operation);
    // False, with the closed-handle failure reported, when nothing is open.
    bool CheckOpen(const char *operation);

    UsbDriver &driver_;
    ErrorReporter reporter_;
    bool open_ = false;
    bool readFailed_ = false;
    QString readFailure_;
};

} // namespace harlix

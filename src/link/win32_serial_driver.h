#pragma once
// FTDI bridges as Windows COM ports (the vendor's VCP driver), or one fixed
// port such as `--port COM5`, driven with plain synchronous Win32 serial
// calls: a blocking ReadFile with a total read time-out is the same model as
// D2XX's FT_Read, and it is the one that also works where COM ports are
// emulated (Wine maps them to Unix serial devices and pseudo-terminals).
// The port is opened exclusively, so one program has it.

#include "link/bilingual_text.h"
#include "link/bridge_list.h"
#include "link/usb_driver.h"

#include <QString>

namespace harlix {

class Win32SerialDriver final : public UsbDriver {
public:
    // Enumerates the COM ports of FTDI bridges.
    Win32SerialDriver();
    // Offers `fixedPort` ("COM5", "\\.\COM12") as the one and only bridge.
    explicit Win32SerialDriver(const QString &fixedPort);
    ~Win32SerialDriver() override;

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
    QString BridgeName(std::uint32_t index) const override;
    QString Name() const override;

    // The D2XX library cannot be used (`problem` follows its name: "is not
    // installed (...)", "is incomplete or of another version (...)"): when
    // this driver finds no bridge either, or cannot open one, its open
    // problem says so, since the vendor's driver package brings both.
    void SetLibraryMissing(const BilingualText &problem) { libraryMissing_ = problem; }
    void SetLibraryMissing(const QString &problem) { libraryMissing_ = BilingualText::Untranslated(problem); }
    bool LastOpenBusy() const override { return busy_; }

    // "COM5" for "COM5", "com5", "\\.\COM5" and "//./COM5": the name an
    // engineer knows the port by.
    static QString PortName(const QString &port);
    // Why a port would not open, from CreateFile's error code.
    static QString DescribeOpenError(const QString &port, unsigned long error) { return OpenError(port, error).English(); }
    // The error code says another program has the port.
    static bool IsBusyError(unsigned long error);

private:
    static BilingualText OpenError(const QString &port, unsigned long error);
    void Enumerate();
    void *HandleFor(FtHandle handle) const;

    QString fixedPort_;
    BilingualText openProblem_;
    BilingualText libraryMissing_;
    bool busy_ = false;
    BridgeList bridges_;
    void *port_ = nullptr;   // the Win32 HANDLE, or null when none is open
    void *portMutex_ = nullptr;   // held while the port is open: one harlix per port
    FtHandle openHandle_ = 0;
    FtHandle nextHandle_ = 1;
    std::uint32_t writeTimeoutMs_ = 200;
};

} // namespace harlix

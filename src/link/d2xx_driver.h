#pragma once
// The vendor's D2XX library, bound at run time. The library is optional: when
// it cannot be loaded the driver is simply unavailable.

#include "link/bilingual_text.h"
#include "link/usb_driver.h"

#include <QLibrary>
#include <memory>

namespace harlix {

class D2xxDriver final : public UsbDriver {
public:
    // Tries the platform's library names; check IsLoaded() before use.
    D2xxDriver();
    explicit D2xxDriver(const QString &libraryPath);
    ~D2xxDriver() override;

    bool IsLoaded() const { return api_ != nullptr; }
    QString LoadError() const { return loadError_; }
    // The library is there but lacks an entry point harlix needs.
    bool Incomplete() const { return incomplete_; }
    // Why it cannot be used, as words that follow the library's name: "is
    // not installed (...)" or "is incomplete or of another version (...)".
    BilingualText LoadProblem() const;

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
    bool LastOpenBusy() const override { return lastOpenBusy_; }
    QString Name() const override;

    // Why the library would not open bridge `index` with `status`, and what
    // to do, in the words of the system the library runs on.
    static BilingualText DescribeOpenFailure(int index, FtStatus status, bool windows);

    struct Api;

private:
    bool Bind(QLibrary &library);

    QLibrary library_;
    std::unique_ptr<Api> api_;
    QString loadError_;
    BilingualText openProblem_;
    bool incomplete_ = false;
    bool lastOpenBusy_ = false;
};

} // namespace harlix

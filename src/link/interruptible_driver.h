#pragma once
// A driver that lets a run stop between bytes: it passes every call to the
// driver it wraps, but cuts the read waits into short slices and asks
// `interrupted` between them. Once that says yes, reads find nothing at once,
// writes and opens fail, so every exchange after it fails without waiting
// and the run ends within one slice, with nothing more sent to the
// controller.

#include "link/usb_driver.h"

#include <functional>

namespace harlix {

class InterruptibleDriver final : public UsbDriver {
public:
    // The longest a read waits before it asks `interrupted` again.
    static constexpr std::uint32_t SliceMs = 50;

    InterruptibleDriver(UsbDriver &inner, std::function<bool()> interrupted);

    FtStatus CountDevices(std::uint32_t &count) override { return inner_.CountDevices(count); }
    FtStatus ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size) override
    {
        return inner_.ListByIndex(index, what, buffer, size);
    }
    FtStatus Open(int index, FtHandle &handle) override;
    FtStatus Close(FtHandle handle) override { return inner_.Close(handle); }
    FtStatus Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override;
    FtStatus Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written) override;
    FtStatus SetBaudRate(FtHandle handle, std::uint32_t baud) override { return inner_.SetBaudRate(handle, baud); }
    FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override
    {
        return inner_.SetDataCharacteristics(handle, wordLength, stopBits, parity);
    }
    FtStatus SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override
    {
        return inner_.SetFlowControl(handle, flow, xon, xoff);
    }
    FtStatus SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    QString OpenProblem() const override { return inner_.OpenProblem(); }
    QString ShownOpenProblem() const override { return inner_.ShownOpenProblem(); }
    bool LastOpenBusy() const override { return inner_.LastOpenBusy(); }
    QString BridgeName(std::uint32_t index) const override { return inner_.BridgeName(index); }
    QString Name() const override { return inner_.Name(); }
    Clock &LinkClock() override { return inner_.LinkClock(); }

private:
    FtStatus SetInnerReadTimeout(FtHandle handle, std::uint32_t readMs);

    UsbDriver &inner_;
    std::function<bool()> interrupted_;
    std::uint32_t readMs_ = 0;    // what the port asked for
    std::uint32_t writeMs_ = 0;
    std::uint32_t innerReadMs_ = 0;   // what the wrapped driver has now
};

} // namespace harlix

#pragma once
// A bridge for fuzz targets: its line delivers the given bytes one by one,
// each `gapMs` of a manual clock after the one before, then stays silent (a
// read waits its time-out on the clock). Whatever is written is accepted and
// kept in `written` since the line was last fed.
//
//   FuzzLine line(data, size, gapMs);  UsbPort port(line);  port.OpenDevice(0);
//   line.Feed(next, nextSize, gapMs);   // the next input, on the same clock

#include "link/clock.h"
#include "link/usb_driver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace harlix::fuzz {

class FuzzLine final : public UsbDriver {
public:
    FuzzLine(const std::uint8_t *data, std::size_t size, std::int64_t gapMs = 0)
        : data_(data), size_(size), gapMs_(gapMs), nextDueMs_(gapMs)
    {
    }

    ManualClock clock;
    std::vector<std::uint8_t> written;
    bool HasMore() const { return at_ < size_; }

    // Delivers `data` from now on, as a line fed anew would from its start:
    // the first byte `gapMs` after the clock's present time.
    void Feed(const std::uint8_t *data, std::size_t size, std::int64_t gapMs)
    {
        data_ = data;
        size_ = size;
        at_ = 0;
        gapMs_ = gapMs;
        nextDueMs_ = clock.NowMs() + gapMs;
        written.clear();
    }

    FtStatus Read(FtHandle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override
    {
        received = 0;
        const std::int64_t deadlineMs = clock.NowMs() + readTimeoutMs_;
        while (received < length) {
            if (at_ < size_ && nextDueMs_ <= clock.NowMs()) {
                buffer[received++] = data_[at_++];
                nextDueMs_ += gapMs_;
                continue;
            }
            const std::int64_t wakeMs = at_ < size_ && nextDueMs_ < deadlineMs ? nextDueMs_ : deadlineMs;
            if (wakeMs <= clock.NowMs())
                break;
            clock.Wait(wakeMs - clock.NowMs());
        }
        return FT_OK;
    }
    FtStatus SetTimeouts(FtHandle, std::uint32_t readMs, std::uint32_t) override
    {
        readTimeoutMs_ = readMs;
        return FT_OK;
    }
    Clock &LinkClock() override { return clock; }

    FtStatus CountDevices(std::uint32_t &count) override
    {
        count = 1;
        return FT_OK;
    }
    FtStatus ListByIndex(std::uint32_t, std::uint32_t, char *, int) override { return FT_OK; }
    FtStatus Open(int, FtHandle &handle) override
    {
        handle = 1;
        return FT_OK;
    }
    FtStatus Close(FtHandle) override { return FT_OK; }
    FtStatus Write(FtHandle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &accepted) override
    {
        written.insert(written.end(), buffer, buffer + length);
        accepted = length;
        return FT_OK;
    }
    FtStatus SetBaudRate(FtHandle, std::uint32_t) override { return FT_OK; }
    FtStatus SetDataCharacteristics(FtHandle, std::uint8_t, std::uint8_t, std::uint8_t) override { return FT_OK; }
    FtStatus SetFlowControl(FtHandle, std::uint16_t, std::uint8_t, std::uint8_t) override { return FT_OK; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::int64_t gapMs_;
    std::int64_t nextDueMs_;
    std::uint32_t readTimeoutMs_ = 0;
};

// A broken promise of the code under test: the fuzzer keeps the input.
[[noreturn]] inline void Finding() { __builtin_trap(); }
inline void Expect(bool holds)
{
    if (!holds)
        Finding();
}

} // namespace harlix::fuzz

/*
 * Wraps another driver so that a long read can be given up early. SetTimeouts remembers the wait
 * the caller wants and gives the wrapped driver a shorter one; Read then makes up the full wait
 * from slices, asking interrupted_ before each.
 */
#include "link/interruptible_driver.h"

#include <algorithm>

namespace harlix {

InterruptibleDriver::InterruptibleDriver(UsbDriver &inner, std::function<bool()> interrupted)
    : inner_(inner), interrupted_(std::move(interrupted))
{
}

FtStatus InterruptibleDriver::Open(int index, FtHandle &handle)
{
    if (interrupted_())
        return FT_DEVICE_NOT_OPENED;
    return inner_.Open(index, handle);
}

FtStatus InterruptibleDriver::SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    readMs_ = readMs;
    writeMs_ = writeMs;
    innerReadMs_ = std::min(readMs, SliceMs);
    return inner_.SetTimeouts(handle, innerReadMs_, writeMs);
}

FtStatus InterruptibleDriver::SetInnerReadTimeout(FtHandle handle, std::uint32_t readMs)
{
    if (readMs == innerReadMs_)
        return FT_OK;
    // Remembering the value spares a driver call for each slice of the same length.
    innerReadMs_ = readMs;
    return inner_.SetTimeouts(handle, readMs, writeMs_);
}

FtStatus InterruptibleDriver::Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length,
                                   std::uint32_t &received)
{
    received = 0;
    Clock &clock = inner_.LinkClock();
    // One deadline covers the whole read. With 120 ms and a silent line the slices are about 50,
    // 50 and 20 ms.
    const std::int64_t deadlineMs = clock.NowMs() + readMs_;
    while (received < length && !interrupted_()) {
        const std::int64_t leftMs = deadlineMs - clock.NowMs();
        // A read time-out of 0 would not wait at all; the last slice waits
        // at least a millisecond, as the whole read would have.
        const auto sliceMs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(leftMs, 1, SliceMs));
        if (const FtStatus status = SetInnerReadTimeout(handle, sliceMs); status != FT_OK)
            return status;
        std::uint32_t got = 0;
        if (const FtStatus status = inner_.Read(handle, buffer + received, length - received, got); status != FT_OK)
            return status;
        received += got;
        // An empty slice ends the read once it was the last one; while bytes keep coming, the loop
        // goes on even past the deadline.
        if (got == 0 && leftMs <= SliceMs)
            break;
    }
    // Time-out and interruption also end here: the caller must compare `received` with `length`.
    return FT_OK;
}

FtStatus InterruptibleDriver::Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length,
                                    std::uint32_t &written)
{
    written = 0;
    if (interrupted_())
        return FT_IO_ERROR;
    return inner_.Write(handle, buffer, length, written);
}

} // namespace harlix

/*
 * Plays the USB driver from queues in memory: Send and a bridge's responder fill `incoming`, Read
 * drains it, and Write records what the program sent. One bridge is open at a time, and calls that
 * take a handle reach it through Active. Waiting moves the manual clock, so time-outs, pauses and
 * stalls take no real time.
 */
#include "support/scripted_driver.h"

#include "link/wake_codec.h"

#include <algorithm>
#include <cstring>

namespace harlix::test {

void ScriptedDriver::Bridge::Send(const QByteArray &bytes)
{
    for (char c : bytes)
        incoming.push_back(static_cast<std::uint8_t>(c));
}

ScriptedDriver::Bridge &ScriptedDriver::AddBridge()
{
    bridges_.emplace_back();
    return bridges_.back();
}

ScriptedDriver::Bridge *ScriptedDriver::Active(FtHandle handle)
{
    // Each Open gives a new handle, so one kept from before a reopening matches nothing, even on
    // the same bridge.
    if (openIndex_ < 0 || handle != handle_)
        return nullptr;
    return &bridges_[openIndex_];
}

FtStatus ScriptedDriver::CountDevices(std::uint32_t &count)
{
    if (countStatus != FT_OK)
        return countStatus;
    count = static_cast<std::uint32_t>(bridges_.size());
    return FT_OK;
}

FtStatus ScriptedDriver::ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size)
{
    if (index >= bridges_.size())
        return FT_DEVICE_NOT_FOUND;
    const QByteArray &text = (what & FT_OPEN_BY_SERIAL_NUMBER) ? bridges_[index].serialNumber
                                                                : bridges_[index].description;
    const int n = std::min<int>(text.size(), size);
    std::memcpy(buffer, text.constData(), n);
    // Text that fills the buffer gets no terminator: 8 characters in 8 bytes end without one, in
    // 64 bytes they do not.
    if (n < size)
        buffer[n] = '\0';
    return FT_OK;
}

FtStatus ScriptedDriver::Open(int index, FtHandle &handle)
{
    if (index < 0 || index >= static_cast<int>(bridges_.size()))
        return FT_DEVICE_NOT_FOUND;
    Bridge &bridge = bridges_[index];
    // A successful Open clears the problem an earlier one left; an index out of range leaves it as
    // it was.
    openProblem_ = bridge.openStatus == FT_OK ? QString() : bridge.openProblem;
    if (bridge.openStatus != FT_OK)
        return bridge.openStatus;
    ++bridge.opens;
    openIndex_ = index;
    handle_ = nextHandle_++;
    handle = handle_;
    return FT_OK;
}

FtStatus ScriptedDriver::Close(FtHandle handle)
{
    Bridge *bridge = Active(handle);
    if (!bridge)
        return FT_INVALID_HANDLE;
    ++bridge->closes;
    openIndex_ = -1;
    return FT_OK;
}

FtStatus ScriptedDriver::Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received)
{
    received = 0;
    Bridge *bridge = Active(handle);
    if (!bridge)
        return FT_INVALID_HANDLE;
    if (bridge->unplugged)
        return FT_IO_ERROR;
    while (received < length && !bridge->incoming.empty()) {
        // With pauseAfter 2, two bytes pass and the pause begins when a third is wanted. The end
        // is fixed once, so the pause can span several reads.
        if (bridge->pauseAfter == 0) {
            if (bridge->pauseEndsMs < 0)
                bridge->pauseEndsMs = clock.NowMs() + bridge->pauseMs;
            const std::int64_t left = bridge->pauseEndsMs - clock.NowMs();
            // A 250 ms pause under a 100 ms time-out ends two reads early, with the bytes read so
            // far; the third waits the last 50 ms and reads on.
            if (left > std::int64_t(readTimeoutMs_)) {
                clock.Wait(readTimeoutMs_);
                return FT_OK;
            }
            clock.Wait(std::max<std::int64_t>(left, 0));
            bridge->pauseAfter = -1;
            bridge->pauseEndsMs = -1;
        }
        if (bridge->pauseAfter > 0)
            --bridge->pauseAfter;
        // Unlike a pause, a stall passes whole within one read, whatever the time-out, and the
        // bytes still arrive.
        if (bridge->stallAfter == 0) {
            clock.Wait(bridge->stallMs);
            bridge->stallAfter = -1;
        } else if (bridge->stallAfter > 0) {
            --bridge->stallAfter;
        }
        buffer[received++] = bridge->incoming.front();
        bridge->incoming.pop_front();
    }
    // A short read costs the full time-out, even when some bytes came.
    if (received < length)
        clock.Wait(readTimeoutMs_);
    return FT_OK;
}

FtStatus ScriptedDriver::Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written)
{
    written = 0;
    Bridge *bridge = Active(handle);
    if (!bridge)
        return FT_INVALID_HANDLE;
    if (bridge->unplugged)
        return FT_IO_ERROR;
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<int>(length));
    bridge->written += bytes;
    ++bridge->writes;
    written = length;
    // The reply queues behind bytes still unread, for a later Read.
    if (bridge->responder)
        bridge->Send(bridge->responder(bytes));
    return FT_OK;
}

FtStatus ScriptedDriver::SetBaudRate(FtHandle handle, std::uint32_t value)
{
    if (!Active(handle))
        return FT_INVALID_HANDLE;
    baud = value;
    return FT_OK;
}

FtStatus ScriptedDriver::SetDataCharacteristics(FtHandle handle, std::uint8_t w, std::uint8_t s, std::uint8_t p)
{
    if (!Active(handle))
        return FT_INVALID_HANDLE;
    wordLength = w;
    stopBits = s;
    parity = p;
    return FT_OK;
}

FtStatus ScriptedDriver::SetFlowControl(FtHandle handle, std::uint16_t f, std::uint8_t, std::uint8_t)
{
    if (!Active(handle))
        return FT_INVALID_HANDLE;
    flow = f;
    return FT_OK;
}

FtStatus ScriptedDriver::SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t)
{
    // Counted before the checks, so refused calls count too.
    ++timeoutCalls;
    Bridge *bridge = Active(handle);
    if (!bridge || bridge->unplugged)
        return bridge ? FT_IO_ERROR : FT_INVALID_HANDLE;
    readTimeoutMs_ = readMs;
    return FT_OK;
}

QByteArray WireFrame(std::uint8_t command, const QByteArray &data)
{
    // The size travels as one byte, so `data` may hold at most 255 bytes.
    const auto frame = wake::EncodeFrame(command, reinterpret_cast<const std::uint8_t *>(data.constData()),
                                         static_cast<std::uint8_t>(data.size()));
    return QByteArray(reinterpret_cast<const char *>(frame.data()), static_cast<int>(frame.size()));
}

} // namespace harlix::test

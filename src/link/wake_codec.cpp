#include "link/wake_codec.h"

namespace harlix {

namespace wake {

namespace {

constexpr std::array<std::uint8_t, 256> MakeCrcTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        std::uint8_t crc = static_cast<std::uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x31 : (crc << 1));
        table[i] = crc;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> CrcTable = MakeCrcTable();

void AppendStuffed(std::vector<std::uint8_t> &out, std::uint8_t byte)
{
    if (byte == FEND) {
        out.push_back(FESC);
        out.push_back(TFEND);
    } else if (byte == FESC) {
        out.push_back(FESC);
        out.push_back(TFESC);
    } else {
        out.push_back(byte);
    }
}

} // namespace

std::uint8_t Crc8Update(std::uint8_t crc, std::uint8_t byte)
{
    return CrcTable[crc ^ byte];
}

std::uint8_t Crc8(const std::uint8_t *data, std::size_t length, std::uint8_t crc)
{
    for (std::size_t i = 0; i < length; ++i)
        crc = Crc8Update(crc, data[i]);
    return crc;
}

std::vector<std::uint8_t> EncodeFrame(std::uint8_t command, const std::uint8_t *data, std::uint8_t count)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(MaxFrameSize);
    frame.push_back(FEND);
    std::uint8_t crc = Crc8Update(CrcInit, FEND);
    auto put = [&](std::uint8_t byte) {
        crc = Crc8Update(crc, byte);
        AppendStuffed(frame, byte);
    };
    put(command & 0x7F);
    put(count);
    for (int i = 0; i < count; ++i)
        put(data[i]);
    AppendStuffed(frame, crc);
    return frame;
}

} // namespace wake

bool WakeCodec::SendFrame(std::uint8_t command, std::uint8_t count)
{
    const auto frame = wake::EncodeFrame(command, TxData.data(), count);
    ++framesSent_;
    return port_.WriteBuffer(static_cast<std::uint32_t>(frame.size()), frame.data());
}

bool WakeCodec::ReadByte(std::uint8_t &byte)
{
    const std::int64_t left = deadlineMs_ - clock_.NowMs();
    if (left <= 0)
        return false;
    // Near the deadline a read may only wait what is left of it. A healthy
    // frame is over long before, so its reads keep the caller's time-out.
    if (left < readTimeoutMs_) {
        readTimeoutMs_ = left;
        if (!port_.SetTimeouts(static_cast<std::uint32_t>(left)))
            return false;
    }
    return port_.ReadByte(byte);
}

bool WakeCodec::HuntFrameStart()
{
    std::uint8_t byte = 0;
    for (int reads = 0; reads < wake::HuntLimit; ++reads) {
        if (!ReadByte(byte))
            return false;
        if (byte == wake::FEND)
            return true;
    }
    return false;
}

bool WakeCodec::ReadUnstuffed(std::uint8_t &byte)
{
    if (!ReadByte(byte))
        return false;
    if (byte != wake::FESC)
        return true;
    std::uint8_t escaped = 0;
    if (!ReadByte(escaped))
        return false;
    if (escaped == wake::TFEND)
        byte = wake::FEND;
    else if (escaped == wake::TFESC)
        byte = wake::FESC;
    else
        return false;
    return true;
}

bool WakeCodec::ReceiveFrame(std::uint32_t timeoutMs)
{
    if (!port_.SetTimeouts(timeoutMs))
        return false;
    readTimeoutMs_ = timeoutMs;
    deadlineMs_ = clock_.NowMs() + wake::ReceiveDeadlineMs(timeoutMs);
    if (!HuntFrameStart())
        return false;

    std::uint8_t crc = wake::Crc8Update(wake::CrcInit, wake::FEND);
    RxCount = 0;
    // Positions: -2 command, -1 count, 0..N-1 data, N the CRC byte.
    for (int position = -2; position <= RxCount; ++position) {
        std::uint8_t byte = 0;
        if (!ReadUnstuffed(byte))
            return false;
        if (position == -2) {
            if (byte & 0x80)
                return false;   // an address byte: this program speaks without addresses
            RxCommand = byte;
        } else if (position == -1) {
            RxCount = byte;
        } else if (position < RxCount) {
            RxData[position] = byte;
        }
        crc = wake::Crc8Update(crc, byte);
    }
    return crc == 0;
}

} // namespace harlix

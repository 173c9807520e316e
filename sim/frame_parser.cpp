/*
 * Turns request frames into stuffed wire bytes and back again, one received byte at a time. Push
 * deals with frame starts and escape pairs, then hands plain bytes to Take, which moves through
 * command, count, data and CRC. Both share the stage and the running CRC, and a refusal sends them
 * back to hunting for the next start.
 */
#include "sim/frame_parser.h"

#include "link/wake_codec.h"

namespace harlix::sim {

std::vector<std::uint8_t> Encode(const Frame &frame)
{
    return wake::EncodeFrame(frame.command, frame.data.data(), static_cast<std::uint8_t>(frame.data.size()));
}

void FrameParser::Reset()
{
    stage_ = Stage::Hunt;
    escaped_ = false;
}

void FrameParser::Refuse()
{
    ++refused_;
    Reset();
}

std::optional<Frame> FrameParser::Push(std::uint8_t byte)
{
    // A frame start always starts afresh: the sender gave up on the last one.
    if (byte == wake::FEND) {
        // A start byte in mid-frame counts the unfinished frame as refused, yet still opens a new
        // one.
        if (stage_ != Stage::Hunt)
            Refuse();
        stage_ = Stage::Command;
        escaped_ = false;
        // The CRC covers the start byte too, then the bytes with their stuffing removed.
        crc_ = wake::Crc8Update(wake::CrcInit, wake::FEND);
        frame_ = Frame{};
        return std::nullopt;
    }
    if (stage_ == Stage::Hunt)
        return std::nullopt;
    if (escaped_) {
        escaped_ = false;
        if (byte == wake::TFEND)
            return Take(wake::FEND);
        if (byte == wake::TFESC)
            return Take(wake::FESC);
        Refuse();
        return std::nullopt;
    }
    if (byte == wake::FESC) {
        escaped_ = true;
        return std::nullopt;
    }
    return Take(byte);
}

std::optional<Frame> FrameParser::Take(std::uint8_t byte)
{
    crc_ = wake::Crc8Update(crc_, byte);
    switch (stage_) {
    case Stage::Command:
        if (byte & 0x80) {   // an address byte: not for this controller
            Refuse();
            return std::nullopt;
        }
        frame_.command = byte;
        stage_ = Stage::Count;
        break;
    case Stage::Count:
        count_ = byte;
        frame_.data.reserve(count_);
        // A count of zero has no data stage; waiting there would swallow the CRC byte as data.
        stage_ = count_ ? Stage::Data : Stage::Crc;
        break;
    case Stage::Data:
        frame_.data.push_back(byte);
        if (frame_.data.size() == count_)
            stage_ = Stage::Crc;
        break;
    case Stage::Crc:
        Reset();
        // Reset leaves crc_ alone, so it can still be tested here. Running the CRC over its own
        // byte gives zero for an intact frame.
        if (crc_ != 0) {
            ++refused_;
            return std::nullopt;
        }
        return std::move(frame_);
    case Stage::Hunt:
        break;
    }
    return std::nullopt;
}

} // namespace harlix::sim

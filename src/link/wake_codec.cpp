#include "link/wake_codec.h"

#include "link/request_engine.h"
#include "link/wire_trace.h"

#include <algorithm>

namespace harlix {

namespace wake {

namespace {

// Entry i is the CRC of the single byte i from a start value of 0. For i = 1, seven shifts give
// 0x80, and the eighth drops the top bit and leaves 0x31.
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

// Keeps FEND out of the frame's body: 0xC0 goes out as DB DC and 0xDB as DB DD, so a hunting
// receiver cannot take data for a frame start.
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

bool Unescape(std::uint8_t escaped, std::uint8_t &byte)
{
    if (escaped == TFEND)
        byte = FEND;
    else if (escaped == TFESC)
        byte = FESC;
    else
        return false;
    return true;
}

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
    // The CRC covers the leading FEND and the bytes before stuffing, just as ReadFrame computes
    // it. Command 1 with the data byte C0 goes out as C0 01 01 DB DC and the CRC.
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

// The engine is handed a codec still under construction; engine_ is the last member declared, so
// the others are initialised by then. The port and its driver's clock are held by reference and
// must outlive the codec.
WakeCodec::WakeCodec(UsbPort &port)
    : port_(port), clock_(port.Driver().LinkClock()), engine_(std::make_unique<RequestEngine>(*this))
{
}

// Defined here because the unique_ptr needs the complete RequestEngine to delete it, and the
// header only declares that class.
WakeCodec::~WakeCodec() = default;

Reply WakeCodec::Copy() const
{
    Reply reply;
    reply.code = RxCommand;
    reply.count = RxCount;
    std::copy_n(RxData.begin(), RxCount, reply.data.begin());
    return reply;
}

void WakeCodec::Restore(const Reply &reply)
{
    RxCommand = reply.code;
    RxCount = reply.count;
    std::copy_n(reply.data.begin(), reply.count, RxData.begin());
}

bool WakeCodec::SendFrame(std::uint8_t command, std::uint8_t count)
{
    const auto frame = wake::EncodeFrame(command, TxData.data(), count);
    // Counted and traced before the write, so a frame the port fails to send is included.
    ++framesSent_;
    if (trace_)
        trace_->FrameSent(command & 0x7F, TxData.data(), count);
    return port_.WriteBuffer(static_cast<std::uint32_t>(frame.size()), frame.data());
}

bool WakeCodec::ReadByte(std::uint8_t &byte)
{
    // Near the deadline a read may only wait what is left of it. A healthy
    // frame is over long before, so its reads keep the caller's time-out.
    // Past it, bytes already waiting are still read: a computer that stalled
    // in the middle of a frame gets the frame the line brought meanwhile.
    // Only the time these late reads wait counts against them, not the
    // stall, so a line trickling bytes past the deadline is still let go.
    const std::int64_t startedMs = clock_.NowMs();
    const bool late = startedMs >= deadlineMs_;
    if (late && lateWaitedMs_ >= wake::LateReadMs)
        return false;
    const std::int64_t left = late ? std::min<std::int64_t>(wake::WaitingFrameMs, wake::LateReadMs - lateWaitedMs_)
                                   : deadlineMs_ - startedMs;
    if (left < readTimeoutMs_) {
        readTimeoutMs_ = left;
        if (!port_.SetTimeouts(static_cast<std::uint32_t>(left)))
            return false;
    }
    const bool read = port_.ReadByte(byte);
    if (late)
        lateWaitedMs_ += clock_.NowMs() - startedMs;
    return read;
}

void WakeCodec::BytesComing()
{
    // Widened once, not byte by byte: setting a time-out is a request to
    // the bridge of its own.
    const std::int64_t pause = std::min<std::int64_t>(wake::FramePauseMs, deadlineMs_ - clock_.NowMs());
    if (pause > readTimeoutMs_ && port_.SetTimeouts(static_cast<std::uint32_t>(pause)))
        readTimeoutMs_ = pause;
}

bool WakeCodec::HuntFrameStart()
{
    std::uint8_t byte = 0;
    for (int reads = 0; reads < wake::HuntLimit; ++reads) {
        if (!ReadByte(byte))
            return false;
        if (bytesHunted_++ == 0)
            BytesComing();
        if (byte == wake::FEND)
            return true;
        if (trace_)
            skipped_.push_back(byte);
    }
    return false;
}

bool WakeCodec::ReceiveFrame(std::uint32_t timeoutMs)
{
    const Outcome outcome = ReadFrame(timeoutMs);
    if (trace_)
        Report(outcome, timeoutMs);
    return outcome == Outcome::Frame;
}

WakeCodec::Receipt WakeCodec::Listen(std::uint32_t timeoutMs)
{
    const Outcome outcome = ReadFrame(timeoutMs);
    // A quiet line is the usual case: the engine reports the time-out of
    // the whole wait, not of each slice.
    const bool quiet = outcome == Outcome::TimedOut && bytesHunted_ == 0;
    if (trace_ && !quiet)
        Report(outcome, timeoutMs);
    // Noise followed by silence is Spoilt, not Quiet, because bytes were heard.
    if (outcome == Outcome::Frame)
        return Receipt::Frame;
    if (outcome == Outcome::NoPort)
        return Receipt::NoLine;
    return quiet ? Receipt::Quiet : Receipt::Spoilt;
}

WakeCodec::Outcome WakeCodec::ReadFrame(std::uint32_t timeoutMs)
{
    skipped_.clear();
    bytesHunted_ = 0;
    framePosition_ = -3;
    if (!port_.SetTimeouts(timeoutMs))
        return Outcome::NoPort;
    readTimeoutMs_ = timeoutMs;
    deadlineMs_ = clock_.NowMs() + wake::ReadsDeadlineMs(timeoutMs);
    lateWaitedMs_ = 0;
    if (!HuntFrameStart())
        return port_.ReadFailed() ? Outcome::NoPort : Outcome::TimedOut;

    std::uint8_t crc = wake::Crc8Update(wake::CrcInit, wake::FEND);
    RxCount = 0;
    // Positions: -2 command, -1 count, 0..N-1 data, N the CRC byte.
    for (framePosition_ = -2; framePosition_ <= RxCount; ++framePosition_) {
        std::uint8_t byte = 0;
        if (!ReadByte(byte))
            return Outcome::CutOff;
        if (byte == wake::FESC) {
            std::uint8_t escaped = 0;
            if (!ReadByte(escaped))
                return Outcome::CutOff;
            if (!wake::Unescape(escaped, byte))
                return Outcome::BadEscape;
        }
        if (framePosition_ == -2) {
            if (byte & 0x80)
                return Outcome::AddressByte;   // this program speaks without addresses
            RxCommand = byte;
        } else if (framePosition_ == -1) {
            RxCount = byte;
        } else if (framePosition_ < RxCount) {
            RxData[framePosition_] = byte;
        }
        crc = wake::Crc8Update(crc, byte);
    }
    return crc == 0 ? Outcome::Frame : Outcome::CrcError;
}

void WakeCodec::Report(Outcome outcome, std::uint32_t timeoutMs)
{
    if (!skipped_.empty())
        trace_->BytesSkipped(skipped_.data(), static_cast<int>(skipped_.size()));
    // The code byte is known once the frame came past it.
    const int command = framePosition_ > -2 ? RxCommand : -1;
    const QString where = QStringLiteral("after %1 of its bytes").arg(framePosition_ + 3);
    switch (outcome) {
    case Outcome::Frame:
        trace_->FrameReceived(RxCommand, RxData.data(), RxCount);
        break;
    case Outcome::CrcError:
        trace_->CrcError(RxCommand, RxData.data(), RxCount);
        break;
    case Outcome::TimedOut:
        trace_->TimedOut(timeoutMs);
        break;
    case Outcome::CutOff:
        trace_->BrokenFrame(command, QStringLiteral("cut off ") + where);
        break;
    case Outcome::BadEscape:
        trace_->BrokenFrame(command, QStringLiteral("bad escape ") + where);
        break;
    case Outcome::NoPort:
        trace_->ReceiveFailed(port_.ReadFailure());
        break;
    case Outcome::AddressByte:
        trace_->BrokenFrame(-1, QStringLiteral("an address byte where the code belongs"));
        break;
    }
}

} // namespace harlix

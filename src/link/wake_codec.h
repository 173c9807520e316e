#pragma once
// WAKE framing on the controller link: FEND, command, count, data, CRC-8,
// with byte stuffing after the leading FEND and no address byte.

#include "link/reply.h"
#include "link/usb_port.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace harlix {

namespace wake {

constexpr std::uint8_t FEND = 0xC0;
constexpr std::uint8_t FESC = 0xDB;
constexpr std::uint8_t TFEND = 0xDC;
constexpr std::uint8_t TFESC = 0xDD;
constexpr std::uint8_t CrcInit = 0xFF;
constexpr int HuntLimit = 512;
constexpr int BufferSize = 513;
constexpr int MaxDataCount = 255;
// The longest frame on the wire: FEND, the command (7 bits, never stuffed),
// a count of 255 (not stuffed either), every data byte and the CRC stuffed.
constexpr int MaxFrameSize = 1 + 1 + 1 + 2 * MaxDataCount + 2;
// The read time-out of a look at what is already waiting: the bytes of a
// frame that has arrived follow each other at once.
constexpr std::uint32_t WaitingFrameMs = 1;
// A wait for a reply listens in slices this long and lets the program's
// event loop run between them.
constexpr std::uint32_t ListenSliceMs = 10;
// Once a frame's bytes come, a pause of the line as long as this (a busy
// computer or USB path, a controller that stalls) does not cut the frame
// off, even inside a slice or a look: only the receive's deadline does.
constexpr std::uint32_t FramePauseMs = 40;
// Past its reads' deadline a receive still takes the bytes already waiting
// (the program may have stalled while they came), but waits for them no
// longer than this in all, so the whole receive ends by ReceiveDeadlineMs.
constexpr std::uint32_t LateReadMs = 40;

// The line: 115200 baud, 8N1 (a start bit, 8 data bits, a stop bit).
constexpr std::int64_t LineBaud = 115200;
constexpr std::int64_t BitsPerByte = 10;

// Time `bytes` take on the line, rounded up to whole milliseconds.
constexpr std::int64_t WireTimeMs(std::int64_t bytes)
{
    return (bytes * BitsPerByte * 1000 + LineBaud - 1) / LineBaud;
}

// The longest one ReceiveFrame(timeoutMs) may take: the time-out for the
// first byte, then all a receive may read (the noise it skips and the
// longest frame) at the line's pace. Each byte waiting up to the time-out
// would otherwise let a line trickling noise hold a receive for minutes.
constexpr std::int64_t ReceiveDeadlineMs(std::uint32_t timeoutMs)
{
    return timeoutMs + WireTimeMs(HuntLimit + MaxFrameSize);
}
// Where a receive's reads stop waiting the caller's time-out: the waits
// for late bytes (LateReadMs in all) fit between it and ReceiveDeadlineMs.
constexpr std::int64_t ReadsDeadlineMs(std::uint32_t timeoutMs)
{
    return ReceiveDeadlineMs(timeoutMs) - LateReadMs;
}

// CRC-8, polynomial 0x31, MSB first, no reflection, no final XOR.
std::uint8_t Crc8Update(std::uint8_t crc, std::uint8_t byte);
std::uint8_t Crc8(const std::uint8_t *data, std::size_t length, std::uint8_t crc = CrcInit);

// The byte a stuffed pair FESC `escaped` stands for; false for a bad escape.
bool Unescape(std::uint8_t escaped, std::uint8_t &byte);

// One complete frame as it goes on the wire (stuffed, CRC appended).
std::vector<std::uint8_t> EncodeFrame(std::uint8_t command, const std::uint8_t *data, std::uint8_t count);

} // namespace wake

class WireTrace;
class RequestEngine;


class WakeCodec {
public:
    explicit WakeCodec(UsbPort &port);
    ~WakeCodec();
    WakeCodec(const WakeCodec &) = delete;
    WakeCodec &operator=(const WakeCodec &) = delete;

    // Sends command (bit 7 dropped) with the first `count` bytes of TxData.
    bool SendFrame(std::uint8_t command, std::uint8_t count);
    // Reads one frame with `timeoutMs` for every byte; true only for a whole
    // frame with a good CRC, which then stands in RxCommand/RxCount/RxData.
    // Gives up like a time-out once wake::ReceiveDeadlineMs(timeoutMs) has
    // passed on the driver's clock.
    bool ReceiveFrame(std::uint32_t timeoutMs);

    // What one slice of a wait heard.
    enum class Receipt {
        Frame,    // a whole frame with a good CRC, now in RxCommand/RxCount/RxData
        Quiet,    // not a byte
        Spoilt,   // bytes that made no good frame (reported to the trace)
        NoLine,   // no bridge open, or the bridge failed: nothing can come
    };
    // A receive of `timeoutMs` that reports nothing of a quiet line: the
    // request engine's waits are made of these.
    Receipt Listen(std::uint32_t timeoutMs);

    // The frame standing in RxCommand/RxCount/RxData, and back.
    Reply Copy() const;
    void Restore(const Reply &reply);

    // Frames sent since the program started.
    std::uint64_t FramesSent() const { return framesSent_; }

    // The one request engine of this line: every request is asked there.
    RequestEngine &Engine() { return *engine_; }

    UsbPort &Port() { return port_; }
    // Where frames, time-outs and discards are reported; null for none.
    void SetTrace(WireTrace *trace) { trace_ = trace; }
    WireTrace *Trace() const { return trace_; }

    std::array<std::uint8_t, wake::BufferSize> TxData{};
    std::uint8_t RxCommand = 0;
    std::uint8_t RxCount = 0;
    std::array<std::uint8_t, wake::BufferSize> RxData{};

private:
    enum class Outcome { Frame, CrcError, TimedOut, CutOff, BadEscape, AddressByte, NoPort };

    Outcome ReadFrame(std::uint32_t timeoutMs);
    void Report(Outcome outcome, std::uint32_t timeoutMs);
    bool HuntFrameStart();
    // The first byte of the receive came: the rest may pause up to
    // wake::FramePauseMs, within the deadline.
    void BytesComing();
    // One byte of the frame being received, within the receive's deadline.
    bool ReadByte(std::uint8_t &byte);

    UsbPort &port_;
    Clock &clock_;
    std::int64_t deadlineMs_ = 0;        // of the receive under way, clock time
    std::int64_t lateWaitedMs_ = 0;      // spent in reads past the deadline
    std::int64_t readTimeoutMs_ = 0;     // the read time-out the port has now
    std::uint64_t framesSent_ = 0;
    WireTrace *trace_ = nullptr;
    int framePosition_ = 0;              // how far the frame being read came
    int bytesHunted_ = 0;                // read while hunting for a frame start
    std::vector<std::uint8_t> skipped_;  // hunted past, kept only while tracing
    std::unique_ptr<RequestEngine> engine_;
};

} // namespace harlix

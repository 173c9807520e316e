#pragma once
// WireTrace: what crossed the link, one line per event, for the maker's
// support. The codec reports every frame sent and received, every time-out,
// every discarding receive and what it swallowed, CRC errors, broken frames
// and the bytes skipped while hunting for a frame; the connection reports
// each attempt. Lines carry milliseconds since the trace began (on the
// link's clock), are appended, and reach the file as they are written, so a
// crash keeps what came before. The data of commands the index marks as
// carrying a secret are written as "**".

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace harlix {

class Clock;

class WireTrace {
public:
    static constexpr char Masked[] = "**";

    // Appends to `path` from the first event on; Open() says whether it can.
    WireTrace(Clock &clock, const QString &path);

    // Opens the file for appending and writes the session's first line.
    // False, with the reason in `error`, when it cannot be written.
    bool Open(QString *error);
    QString Path() const { return file_.fileName(); }

    void FrameSent(std::uint8_t command, const std::uint8_t *data, int count);
    void FrameReceived(std::uint8_t command, const std::uint8_t *data, int count);
    void TimedOut(std::uint32_t timeoutMs);
    void CrcError(std::uint8_t command, const std::uint8_t *data, int count);
    // A frame that broke off (cut short, bad escape, address byte); `why`
    // says how, `command` is -1 when the code byte never arrived.
    void BrokenFrame(int command, const QString &why);
    // The receive could not start at all.
    void ReceiveFailed(const QString &why);
    void BytesSkipped(const std::uint8_t *bytes, int count);
    // A connection attempt starts: the first one connects, later ones
    // reconnect.
    void ConnectionAttempt(std::uint32_t bridges);
    void Connected(std::uint32_t bridgeIndex, const QString &firmware);
    // No bridge gave an acceptable controller: the firmware last refused and
    // why a bridge could not be opened, when there were such.
    void NotConnected(const QByteArray &refusedFirmware, const QString &accessProblem);
    // What the request engine made of the frame just received.
    void Note(const QByteArray &event) { Write(event); }

private:
    void Frame(const char *event, std::uint8_t command, const std::uint8_t *data, int count);
    void Write(const QByteArray &event);

    Clock &clock_;
    QFile file_;
    std::int64_t startMs_ = 0;
    int attempts_ = 0;
};

// "0x1B Login": a code with its name from the command index.
QByteArray CommandLabel(int command);
// The bytes as upper-case hexadecimal pairs separated by blanks.
QByteArray HexBytes(const std::uint8_t *data, int count);

} // namespace harlix

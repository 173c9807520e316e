#pragma once
// WireTrace: what crossed the link, one line per event, for the maker's
// support. The codec reports every frame sent and received, every time-out,
// every discarding receive and what it swallowed, CRC errors, broken frames
// and the bytes skipped while hunting for a frame; the connection reports
// each attempt. Lines carry milliseconds since the trace began (on the
// link's clock), are appended, and reach the file as they are written, so a
// crash keeps what came before. The data of commands the index marks as
// carrying a secret are written as "**". Every line starts with the run's
// id, so the lines of two programs appending to one file can be told apart.
// A line that cannot be written ends the trace: the file is closed, the
// failure is kept and told once to whoever asked to hear it.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace harlix {

class Clock;

class WireTrace {
public:
    static constexpr char Masked[] = "**";

    // Appends to `path` from the first event on; Open() says whether it can.
    WireTrace(Clock &clock, const QString &path);

    // Opens the file for appending and writes the session's first line
    // ("trace begins" with the local time and its zone, the run id), then
    // `header`, one line each. False, with the reason in `error`, when it
    // cannot be written.
    bool Open(QString *error, const QList<QByteArray> &header = {});
    // Writes `closing` as the last line and closes the file. False when the
    // trace failed, now or before (see Failure()).
    bool Close(const QByteArray &closing);
    QString Path() const { return file_.fileName(); }
    // Six hexadecimal digits, new for every trace.
    const QByteArray &RunId() const { return runId_; }

    // Why the trace stopped: the file's name and the system's reason. Empty
    // while every line was written.
    const QString &Failure() const { return failure_; }
    bool Failed() const { return !failure_.isEmpty(); }
    // Told once, on the first line that could not be written.
    void SetFailureHandler(std::function<void(const QString &failure)> handler) { onFailure_ = std::move(handler); }

    void FrameSent(std::uint8_t command, const std::uint8_t *data, int count);
    void FrameReceived(std::uint8_t command, const std::uint8_t *data, int count);
    void TimedOut(std::uint32_t timeoutMs);
    void CrcError(std::uint8_t command, const std::uint8_t *data, int count);
    // A frame that broke off (cut short, bad escape, address byte); `why`
    // says how, `command` is -1 when the code byte never arrived.
    void BrokenFrame(int command, const QString &why);
    // The bridge could not be read (unplugged, closed): `why` in the
    // library's words. Said as it is, not as a time-out.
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
    void Fail(const QString &reason);

    Clock &clock_;
    QFile file_;
    QByteArray runId_;
    bool regular_ = true;    // a file (not a device or a pipe)
    qint64 size_ = 0;        // of the file after its last whole line
    std::int64_t startMs_ = 0;
    int attempts_ = 0;
    QString failure_;
    std::function<void(const QString &)> onFailure_;
};

// "0x1B Login": a code with its name from the command index.
QByteArray CommandLabel(int command);
// The bytes as upper-case hexadecimal pairs separated by blanks.
QByteArray HexBytes(const std::uint8_t *data, int count);
// The local time now in ISO 8601 with its offset from UTC
// ("2026-12-14T13:08:18+01:00").
QString LocalTimeWithZone();

} // namespace harlix

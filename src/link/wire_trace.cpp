/*
 * Writes a trace of link traffic as text lines, to a file or to a device or pipe. The event
 * methods build one text each, those about whole frames through Frame(), and all of them end in
 * Write(), which puts the run id and the elapsed time in front. Open() has to succeed first,
 * because Write() drops events while the file is closed. A line that cannot be written goes to
 * Fail(), which closes the file, so later events are dropped the same way.
 */
#include "link/wire_trace.h"

#include "link/clock.h"
#include "link/commands.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

namespace harlix {

QByteArray HexBytes(const std::uint8_t *data, int count)
{
    // The high four bits pick the first digit and the low four the second: 0x1B gives '1' then
    // 'B'. A count of 0 gives an empty text.
    static constexpr char Digits[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += Digits[data[i] >> 4];
        text += Digits[data[i] & 0x0F];
    }
    return text;
}

QByteArray CommandLabel(int command)
{
    // Tested before the cast below, which would turn -1 into 255 and look up a command that never
    // arrived.
    if (command < 0)
        return QByteArrayLiteral("(no code)");
    const CommandInfo *info = FindCommand(static_cast<std::uint8_t>(command));
    // Only the digits are upper-cased, so the "0x" keeps its small x: code 5 becomes "0x05", code
    // 27 "0x1B".
    return "0x" + QByteArray::number(command, 16).toUpper().rightJustified(2, '0') + ' '
           + (info ? QByteArray(info->name) : QByteArrayLiteral("(unknown)"));
}

QString LocalTimeWithZone()
{
    const QDateTime now = QDateTime::currentDateTime();
    // As an offset, so that the text says the zone ("+01:00", "Z").
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
}

// Opens nothing yet. The run id is a number below 0x1000000, padded to six digits: 42 becomes
// "00002a".
WireTrace::WireTrace(Clock &clock, const QString &path)
    : clock_(clock), file_(path),
      runId_(QByteArray::number(QRandomGenerator::system()->bounded(0x1000000u), 16).rightJustified(6, '0'))
{
}

bool WireTrace::Open(QString *error, const QList<QByteArray> &header)
{
    // Unbuffered: every line is one write, so the file holds it at once. A
    // device or a pipe has no end to append at.
    const QFileInfo target(file_.fileName());
    // A path that does not exist yet counts as a regular file, since opening it for writing
    // creates one.
    const bool regular = !target.exists() || target.isFile();
    if (!file_.open(QIODevice::WriteOnly | (regular ? QIODevice::Append : QIODevice::NotOpen) | QIODevice::Unbuffered)) {
        if (error)
            *error = file_.errorString();
        return false;
    }
    // These three are set before the first Write(), which needs the start time for its stamp and
    // the size to cut back to. The size starts at the length found on opening, so cutting off a
    // broken line keeps the text that was already there.
    regular_ = regular;
    size_ = regular ? file_.size() : 0;
    startMs_ = clock_.NowMs();
    Write("trace begins " + LocalTimeWithZone().toLatin1() + ", run " + runId_);
    for (const QByteArray &line : header)
        Write(line);
    // Write() returns nothing, so failure is asked for once at the end; after a failed line the
    // remaining ones were dropped.
    if (Failed()) {
        if (error)
            *error = failure_;
        return false;
    }
    return true;
}

bool WireTrace::Close(const QByteArray &closing)
{
    Write(closing);
    // The file is already closed here if the closing line failed. close() returns nothing either,
    // so its outcome is read from error().
    if (file_.isOpen()) {
        file_.close();
        if (file_.error() != QFileDevice::NoError)
            Fail(file_.errorString());
    }
    return !Failed();
}

void WireTrace::Write(const QByteArray &event)
{
    if (!file_.isOpen())
        return;
    // For example "00002a 1500 ms  connecting: 2 bridge(s)" for an event 1.5 s after the start.
    const QByteArray line = runId_ + ' ' + QByteArray::number(clock_.NowMs() - startMs_) + " ms  " + event + '\n';
    const qint64 written = file_.write(line);
    if (written == line.size()) {
        size_ += written;
        return;
    }
    // A write cut short tells no reason; the next one does (no space, file
    // too large).
    if (written > 0 && file_.error() == QFileDevice::NoError)
        file_.write(line.mid(written));
    // Taken before resize() and the close in Fail(), as both can change the file's error state.
    const QString reason = file_.error() == QFileDevice::NoError ? QStringLiteral("the line was cut short")
                                                                : file_.errorString();
    // The trace ends on its last whole line, not in the middle of one.
    if (regular_ && written > 0)
        file_.resize(size_);
    Fail(reason);
}

void WireTrace::Fail(const QString &reason)
{
    // Closed before the handler runs, so a handler that reports another event ends in Write()'s
    // first test and does not come back here. Only the first reason is kept.
    file_.close();
    if (Failed())
        return;
    // The ": " makes this text non-empty even for an empty reason, and Failed() relies on that.
    failure_ = QStringLiteral("%1: %2").arg(file_.fileName(), reason);
    if (onFailure_)
        onFailure_(failure_);
}

// The byte count is written even when the data are masked, and a frame without data ends after the
// count.
void WireTrace::Frame(const char *event, std::uint8_t command, const std::uint8_t *data, int count)
{
    QByteArray line = event;
    line += ' ';
    line += CommandLabel(command);
    line += ", " + QByteArray::number(count) + " bytes";
    if (count > 0)
        line += ": " + (CarriesSecret(command) ? QByteArray(Masked) : HexBytes(data, count));
    Write(line);
}

void WireTrace::FrameSent(std::uint8_t command, const std::uint8_t *data, int count)
{
    Frame("sent", command, data, count);
}

void WireTrace::FrameReceived(std::uint8_t command, const std::uint8_t *data, int count)
{
    Frame("received", command, data, count);
}

void WireTrace::TimedOut(std::uint32_t timeoutMs)
{
    Write("time-out: no frame within " + QByteArray::number(timeoutMs) + " ms");
}

void WireTrace::CrcError(std::uint8_t command, const std::uint8_t *data, int count)
{
    // Going through Frame() applies the masking to damaged frames too, by the command code passed
    // in.
    Frame("CRC error in", command, data, count);
}

void WireTrace::BrokenFrame(int command, const QString &why)
{
    Write("broken frame " + CommandLabel(command) + ": " + why.toLatin1());
}

void WireTrace::ReceiveFailed(const QString &why)
{
    Write("the bridge read failed: " + why.toLatin1());
}

void WireTrace::BytesSkipped(const std::uint8_t *bytes, int count)
{
    Write("skipped " + QByteArray::number(count) + " bytes while hunting for a frame: " + HexBytes(bytes, count));
}

void WireTrace::ConnectionAttempt(std::uint32_t bridges)
{
    // The counter belongs to the object and is never reset, so just the first attempt says
    // "connecting".
    const QByteArray what = attempts_++ == 0 ? "connecting" : "reconnecting";
    Write(what + ": " + QByteArray::number(bridges) + " bridge(s)");
}

void WireTrace::Connected(std::uint32_t bridgeIndex, const QString &firmware)
{
    Write("connected on bridge " + QByteArray::number(bridgeIndex) + ", firmware " + firmware.toLatin1());
}

void WireTrace::NotConnected(const QByteArray &refusedFirmware, const QString &accessProblem)
{
    QByteArray line = "no controller answered";
    if (!refusedFirmware.isEmpty())
        line += "; firmware " + refusedFirmware + " refused";
    if (!accessProblem.isEmpty())
        line += "; " + accessProblem.toUtf8();
    Write(line);
}

} // namespace harlix

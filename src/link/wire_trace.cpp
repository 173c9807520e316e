#include "link/wire_trace.h"

#include "link/clock.h"
#include "link/commands.h"

#include <QDateTime>

namespace harlix {

QByteArray HexBytes(const std::uint8_t *data, int count)
{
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
    if (command < 0)
        return QByteArrayLiteral("(no code)");
    const CommandInfo *info = FindCommand(static_cast<std::uint8_t>(command));
    return "0x" + QByteArray::number(command, 16).toUpper().rightJustified(2, '0') + ' '
           + (info ? QByteArray(info->name) : QByteArrayLiteral("(unknown)"));
}

WireTrace::WireTrace(Clock &clock, const QString &path) : clock_(clock), file_(path) {}

bool WireTrace::Open(QString *error)
{
    // Unbuffered: every line is one write, so the file holds it at once.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = file_.errorString();
        return false;
    }
    startMs_ = clock_.NowMs();
    Write("trace begins " + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1());
    return true;
}

void WireTrace::Write(const QByteArray &event)
{
    if (!file_.isOpen())
        return;
    file_.write(QByteArray::number(clock_.NowMs() - startMs_) + " ms  " + event + '\n');
}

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
    Frame("CRC error in", command, data, count);
}

void WireTrace::BrokenFrame(int command, const QString &why)
{
    Write("broken frame " + CommandLabel(command) + ": " + why.toLatin1());
}

void WireTrace::ReceiveFailed(const QString &why)
{
    Write("receive failed: " + why.toLatin1());
}

void WireTrace::BytesSkipped(const std::uint8_t *bytes, int count)
{
    Write("skipped " + QByteArray::number(count) + " bytes while hunting for a frame: " + HexBytes(bytes, count));
}

void WireTrace::ConnectionAttempt(std::uint32_t bridges)
{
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

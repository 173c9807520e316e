// SerialDriver on a real pseudo-terminal: a write that cannot go out in
// time leaves nothing behind to go out later, and a failure of one call does
// not fail the calls after it. The driver waits in real time, so the waits
// here are a few tens of milliseconds.

#include "link/serial_driver.h"

#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace harlix;

namespace {

constexpr std::uint32_t ShortTimeoutMs = 20;

// A pseudo-terminal whose slave side the driver opens as its one bridge;
// the test plays the device on the master side (Send, Received, Hold/Release).
class Pty {
public:
    Pty()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        termios raw{};
        ::tcgetattr(master_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(master_, TCSANOW, &raw);
        slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
        // A second handle on the slave side, to stop and restart its output.
        control_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~Pty()
    {
        if (control_ >= 0)
            ::close(control_);
        if (master_ >= 0)
            ::close(master_);
    }
    bool Ok() const { return master_ >= 0 && control_ >= 0; }
    QString SlavePath() const { return slavePath_; }

    void Send(const QByteArray &bytes) { QCOMPARE(::write(master_, bytes.constData(), bytes.size()), bytes.size()); }
    // Every byte that reached the device side, waiting up to `settleMs` for more.
    QByteArray Received(int settleMs = 100)
    {
        QByteArray bytes;
        pollfd fd{master_, POLLIN, 0};
        while (::poll(&fd, 1, settleMs) > 0) {
            char chunk[4096];
            const auto n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0)
                break;
            bytes.append(chunk, n);
        }
        return bytes;
    }
    // The line stops taking bytes from the computer, as a stalled bridge does.
    void Hold() { ::tcflow(control_, TCOOFF); }
    void Release() { ::tcflow(control_, TCOON); }

private:
    int master_ = -1;
    int control_ = -1;
    QString slavePath_;
};

// The driver with the pseudo-terminal open, at 115200 8N1 and short time-outs.
struct OpenBridge {
    Pty pty;
    SerialDriver driver{pty.SlavePath()};
    FtHandle handle = 0;

    bool Open()
    {
        std::uint32_t count = 0;
        return pty.Ok() && driver.CountDevices(count) == FT_OK && driver.Open(0, handle) == FT_OK
               && driver.SetBaudRate(handle, 115200) == FT_OK && driver.SetDataCharacteristics(handle, 8, 0, 0) == FT_OK
               && driver.SetFlowControl(handle, 0, 0x11, 0x13) == FT_OK
               && driver.SetTimeouts(handle, ShortTimeoutMs, ShortTimeoutMs) == FT_OK;
    }
    FtStatus Write(const QByteArray &bytes, std::uint32_t &written)
    {
        return driver.Write(handle, reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                            static_cast<std::uint32_t>(bytes.size()), written);
    }
};

} // namespace

class SerialDriverTest : public QObject {
    Q_OBJECT
private slots:
    void bytesOfAFailedWriteNeverGoOutLater()
    {
        OpenBridge bridge;
        QVERIFY(bridge.Open());
        bridge.pty.Hold();
        std::uint32_t written = 0;
        QCOMPARE(bridge.Write(QByteArray(600, 'F'), written), FtStatus(FT_OK));
        QCOMPARE(written, 0u);   // the write timed out with the line held
        bridge.pty.Release();

        QCOMPARE(bridge.Write("N", written), FtStatus(FT_OK));
        QCOMPARE(written, 1u);
        QCOMPARE(bridge.pty.Received(), QByteArray("N"));
    }

    void oneFailedCallDoesNotFailTheTransfersAfterIt()
    {
        OpenBridge bridge;
        QVERIFY(bridge.Open());
        QCOMPARE(bridge.driver.SetBaudRate(bridge.handle, 0), FtStatus(FT_INVALID_BAUD_RATE));

        bridge.pty.Send("R");
        std::uint8_t byte = 0;
        std::uint32_t received = 0;
        QCOMPARE(bridge.driver.Read(bridge.handle, &byte, 1, received), FtStatus(FT_OK));
        QCOMPARE(received, 1u);
        QCOMPARE(byte, 'R');
        std::uint32_t written = 0;
        QCOMPARE(bridge.Write("W", written), FtStatus(FT_OK));
        QCOMPARE(written, 1u);
        QCOMPARE(bridge.pty.Received(), QByteArray("W"));
    }
};

QTEST_GUILESS_MAIN(SerialDriverTest)
#include "tst_serial_driver.moc"

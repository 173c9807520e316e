// SerialDriver on a real pseudo-terminal: a write that cannot go out in
// time leaves nothing behind to go out later, and a failure of one call does
// not fail the calls after it. The driver waits in real time, so the waits
// here are a few tens of milliseconds.

#include "core/connection.h"
#include "core/language.h"
#include "link/link_state.h"
#include "link/serial_driver.h"
#include "link/usb_port.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <termios.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    int Control() const { return control_; }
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

// The reason SerialDriver gives for `path` not opening.
QString OpenProblemOf(const QString &path)
{
    SerialDriver driver(path);
    std::uint32_t count = 0;
    driver.CountDevices(count);
    FtHandle handle = 0;
    if (driver.Open(0, handle) == FT_OK)
        return QStringLiteral("(opened)");
    return driver.OpenProblem();
}

// The same as a user without rights (nobody) sees it: root passes every
// permission check, so a child process gives them up first.
QString OpenProblemAsNobody(const QString &path)
{
    if (::geteuid() != 0)
        return OpenProblemOf(path);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const QByteArray problem = OpenProblemOf(path).toUtf8();
            [[maybe_unused]] auto n = ::write(pipeEnds[1], problem.constData(), problem.size());
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray problem;
    char chunk[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        problem.append(chunk, n);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(problem);
}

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

    void deviceThatCannotBeOpenedSaysWhyAndWhatToDo()
    {
        QCOMPARE(OpenProblemOf(QStringLiteral("/dev/ttyUSB-none")), QStringLiteral("No such device: /dev/ttyUSB-none"));

        Pty denied;
        QVERIFY(denied.Ok());
        // Nobody may not use root's terminal; a user's own one needs its mode taken away.
        const mode_t mode = ::geteuid() == 0 ? 0600 : 0;
        QCOMPARE(::chmod(QFile::encodeName(denied.SlavePath()).constData(), mode), 0);
        QCOMPARE(OpenProblemAsNobody(denied.SlavePath()),
                 QStringLiteral("Permission denied on %1: add your user to the dialout group (then log in again), "
                                "or install the udev rule")
                     .arg(denied.SlavePath()));

        OpenBridge held;   // another program has the device
        QVERIFY(held.Open());
        QCOMPARE(OpenProblemOf(held.pty.SlavePath()),
                 QStringLiteral("%1 is in use by another program").arg(held.pty.SlavePath()));
    }

    // Why the device would not open is kept twice when the window speaks
    // Russian: the English for standard error and the trace, which scripts
    // and the maker's support read whatever the window speaks, and the
    // window's words for the device-not-found window.
    void openProblemStaysEnglishForTheConsoleAndTheTrace()
    {
        const Translations russian(Language::Russian);
        const QString path = QStringLiteral("/dev/ttyUSB-none");
        SerialDriver driver(path);
        UsbPort port(driver);
        port.ReportErrors = false;
        port.GetDeviceCount();
        WakeCodec codec(port);
        QTemporaryDir dir;
        SystemClock clock;
        WireTrace trace(clock, dir.filePath("trace.txt"));
        QVERIFY(trace.Open(nullptr));
        codec.SetTrace(&trace);
        LinkState link;
        QVERIFY(!ConnectDevice(codec, link, nullptr));
        QVERIFY(trace.Close("end"));

        QCOMPARE(link.AccessProblem, QStringLiteral("No such device: %1").arg(path));
        QVERIFY2(link.ShownAccessProblem != link.AccessProblem && link.ShownAccessProblem.endsWith(path),
                 qPrintable(link.ShownAccessProblem));
        QCOMPARE(driver.ShownOpenProblem(), link.ShownAccessProblem);
        QFile traced(trace.Path());
        QVERIFY(traced.open(QIODevice::ReadOnly));
        QVERIFY(traced.readAll().contains("no controller answered; No such device: /dev/ttyUSB-none"));
    }

    // One program per device, whatever name reaches it and whoever runs it
    // (root passes the terminal's own exclusive open).
    void deviceInUseIsRefusedUnderEveryName_data()
    {
        QTest::addColumn<bool>("throughSymlink");
        QTest::addColumn<bool>("heldByHarlix");
        QTest::newRow("its own name, held by harlix") << false << true;
        QTest::newRow("a symlink, held by harlix") << true << true;
        QTest::newRow("a symlink, locked by another program") << true << false;
    }
    void deviceInUseIsRefusedUnderEveryName()
    {
        QFETCH(bool, throughSymlink);
        QFETCH(bool, heldByHarlix);
        OpenBridge held;
        QVERIFY(held.pty.Ok());
        if (heldByHarlix)
            QVERIFY(held.Open());
        else
            QCOMPARE(::flock(held.pty.Control(), LOCK_EX | LOCK_NB), 0);
        QTemporaryDir dir;
        const QString name = throughSymlink ? dir.filePath("bridge") : held.pty.SlavePath();
        if (throughSymlink)
            QVERIFY(QFile::link(held.pty.SlavePath(), name));
        QCOMPARE(OpenProblemOf(name), QStringLiteral("%1 is in use by another program").arg(name));
    }

    // A lock file whose program is gone is not a program using the device:
    // removed where this user may, named with what to do where not.
    void lockFileOfAGoneProcessDoesNotHoldTheDevice()
    {
        Pty pty;
        QVERIFY(pty.Ok());
        QCOMPARE(::chmod(QFile::encodeName(pty.SlavePath()).constData(), 0666), 0);
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        ::waitpid(gone, nullptr, 0);
        const QString lockFile = QStringLiteral("/var/lock/LCK..") + pty.SlavePath().mid(5).replace('/', '_');
        QFile file(lockFile);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(lockFile));
        file.write(QStringLiteral("%1\nharlix\n%2\n").arg(gone).arg(QSysInfo::machineHostName()).toUtf8());
        file.close();

        if (::geteuid() == 0) {
            // Another user may not remove root's lock file.
            QCOMPARE(OpenProblemAsNobody(pty.SlavePath()),
                     QStringLiteral("%1 is blocked by the lock file %2 of process %3, which no longer runs: "
                                    "remove that file")
                         .arg(pty.SlavePath(), lockFile)
                         .arg(gone));
        }
        const QString problem = OpenProblemOf(pty.SlavePath());
        QFile::remove(lockFile);
        QCOMPARE(problem, QStringLiteral("(opened)"));
    }

    void openedBridgeTellsNoProblem()
    {
        OpenBridge bridge;
        QVERIFY(bridge.Open());
        QVERIFY(bridge.driver.OpenProblem().isEmpty());
        QCOMPARE(bridge.driver.Name(), QStringLiteral("serial device %1").arg(bridge.pty.SlavePath()));
    }
};

QTEST_GUILESS_MAIN(SerialDriverTest)
#include "tst_serial_driver.moc"

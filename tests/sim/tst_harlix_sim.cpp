// harlix-sim end to end: the program on a real pseudo-terminal, reached by
// the serial driver the way `harlix --port PATH` reaches it, paced and not.

#include "link/command_codes.h"
#include "link/serial_driver.h"
#include "link/wake_codec.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace harlix;

namespace {

// A path compiled in as HARLIX_SIM_PROGRAM wins. Otherwise the directory comes from the
// environment; with HARLIX_BIN_DIR unset the result is just "/harlix-sim".
QString SimProgram()
{
#ifdef HARLIX_SIM_PROGRAM
    return QStringLiteral(HARLIX_SIM_PROGRAM);
#else
    return qEnvironmentVariable("HARLIX_BIN_DIR") + QStringLiteral("/harlix-sim");
#endif
}

// harlix-sim started with `arguments`; Path() is the line it printed first.
// Stop() sends SIGTERM and returns the exit code (-1 if it did not end well).
class SimProcess {
public:
    // Returns once the first line is readable or the wait has failed. A program that does not
    // start, ends early or prints nothing leaves Path() empty, so callers check the path before
    // they use it.
    explicit SimProcess(const QStringList &arguments)
    {
        process_.start(SimProgram(), arguments);
        if (!process_.waitForStarted(5000))
            return;
        // Output can arrive in pieces, so a single readyRead does not prove that the line is
        // complete. Each wait has its own 5 seconds, and the loop also ends when the program
        // exits.
        while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
        }
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimProcess()
    {
        // A failed QVERIFY returns from the test before Stop() is reached, and this keeps the
        // program from outliving it. After a successful Stop() there is nothing left to do.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QString Path() const { return path_; }
    int Stop()
    {
        process_.terminate();
        // QProcess reports death by an unhandled signal as CrashExit, so an exit code of 0 proves
        // that the program caught SIGTERM and left by its own way.
        if (!process_.waitForFinished(5000) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

private:
    QProcess process_;
    QString path_;
};

// The program's link on the pseudo-terminal, as one fixed serial bridge.
struct PtyLink {
    // The order of these three members matters: port is constructed from driver and codec from
    // port, and members are initialised in the order of their declaration.
    SerialDriver driver;
    UsbPort port{driver};
    WakeCodec codec{port};

    explicit PtyLink(const QString &path) : driver(path) { port.ReportErrors = false; }
    bool Open()
    {
        // GetDeviceCount() has to come first, because it fills in DeviceCount. Exactly one bridge
        // is expected, at index 0.
        if (port.GetDeviceCount() != FT_OK || port.DeviceCount != 1 || port.OpenDevice(0) != FT_OK)
            return false;
        port.ConfigureLine();
        return true;
    }
    // True means that a valid frame arrived, not that it answers this command; callers compare
    // RxCommand themselves. A failed send returns at once without waiting for the time-out.
    bool Exchange(std::uint8_t command, std::uint32_t timeoutMs)
    {
        return codec.SendFrame(command, 0) && codec.ReceiveFrame(timeoutMs);
    }
    // The first two payload bytes of the last received frame, high byte first: 0x01 0xF4 gives 256
    // + 244 = 500.
    int Word() const { return codec.RxData[0] * 256 + codec.RxData[1]; }
};

} // namespace

class HarlixSimTest : public QObject {
    Q_OBJECT
private slots:
    void servesTheProgramOverAPseudoTerminal_data()
    {
        QTest::addColumn<bool>("paced");
        QTest::newRow("unpaced") << false;
        QTest::newRow("paced at 115200 baud") << true;
    }
    void servesTheProgramOverAPseudoTerminal()
    {
        QFETCH(bool, paced);
        QStringList arguments{"--live", "off", "--journal", "500"};
        if (paced)
            arguments << "--pace";
        SimProcess sim(arguments);
        QVERIFY2(sim.Path().startsWith("/dev/"), qPrintable(sim.Path()));

        // The second round proves that the program survives a client closing the line and serves
        // the next one under the same path.
        for (int connection = 0; connection < 2; ++connection) {
            PtyLink link(sim.Path());
            QVERIFY(link.Open());
            QVERIFY(link.Exchange(cmd::Identify, timeout::Identify));
            QCOMPARE(int(link.codec.RxCommand), int(cmd::Identify));
            // The firmware version is six characters of text starting at byte 6 of the identity
            // record.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&link.codec.RxData[6]), 6), QByteArray("008.50"));

            QVERIFY(link.Exchange(cmd::JournalCount, timeout::Poll));
            QCOMPARE(link.Word(), 500);
            // The clock starts before the request is sent, so the measured time covers the whole
            // transfer.
            QElapsedTimer wire;
            wire.start();
            QVERIFY(link.codec.SendFrame(cmd::JournalStream, 0));
            // One request brings all 500 records as 20 frames of 25. Each payload is a two-byte
            // index of its first record plus 200 bytes, 8 per record, so the last block carries
            // index 475.
            for (int block = 0; block < 20; ++block) {
                QVERIFY2(link.codec.ReceiveFrame(timeout::JournalBlock), qPrintable(QString::number(block)));
                QCOMPARE(int(link.codec.RxCount), 202);
                QCOMPARE(link.Word(), block * 25);
            }
            if (paced)   // about 4,100 bytes at 86.8 us each cannot arrive sooner
                QVERIFY2(wire.elapsed() >= 340, qPrintable(QString::number(wire.elapsed())));
            QCOMPARE(link.port.CloseDevice(), FtStatus(FT_OK));
        }
        QCOMPARE(sim.Stop(), 0);
    }

    void repliesLeftUnreadDoNotReachTheNextClient()
    {
        SimProcess sim({"--live", "off", "--journal", "500"});
        {
            PtyLink link(sim.Path());
            QVERIFY(link.Open());
            QVERIFY(link.Exchange(cmd::JournalStream, timeout::JournalBlock));   // 19 blocks stay unread
            link.port.CloseDevice();
        }
        // A client that does not flush the line on opening (the serial port
        // class does) must still see only the answer to its own request.
        const int fd = ::open(QFile::encodeName(sim.Path()).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(fd >= 0);
        // The server learns of the close on its own time; on a loaded
        // machine the next client may open before that. What it left must be
        // gone by the time it has (within 2 s), before anything is asked.
        QDeadlineTimer noticed(2000);
        int waiting = 0;
        while (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0 && !noticed.hasExpired())
            QThread::msleep(5);
        const auto request = wake::EncodeFrame(cmd::Identify, nullptr, 0);
        QCOMPARE(::write(fd, request.data(), request.size()), ssize_t(request.size()));
        QByteArray reply;
        pollfd readable{fd, POLLIN, 0};
        while (reply.size() < 2 && ::poll(&readable, 1, 2000) == 1) {
            char buffer[2];
            const ssize_t n = ::read(fd, buffer, sizeof buffer - reply.size());
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<int>(n));
        }
        ::close(fd);
        QCOMPARE(reply.toHex(), QByteArray("c011"));
        QCOMPARE(sim.Stop(), 0);
    }

    void scenarioOptionsReachTheController()
    {
        SimProcess sim({"--live", "off", "--locked", "--firmware", "008.40"});
        PtyLink link(sim.Path());
        QVERIFY(link.Open());
        // A locked controller still identifies itself; the Status request below is answered with
        // PasswordRequired instead of a status record.
        QVERIFY(link.Exchange(cmd::Identify, timeout::Identify));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&link.codec.RxData[6]), 6), QByteArray("008.40"));
        QVERIFY(link.Exchange(cmd::Status, timeout::Poll));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordRequired));
        QCOMPARE(sim.Stop(), 0);
    }

    void badOptionEndsWithAMessage()
    {
        // A plain QProcess is used because SimProcess expects a path on standard output and does
        // not expose standard error.
        QProcess process;
        process.start(SimProgram(), {"--journal", "9999"});
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("--journal"));
        // Whoever starts the program takes the first line of standard output for the path, so an
        // error message must not appear there.
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }

    // The help names the program as it is typed, and offers only its own
    // options.
    void helpIsTheProgramsOwn()
    {
        QProcess process;
        process.start(SimProgram(), {"--help"});
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray help = process.readAllStandardOutput();
        QVERIFY2(help.startsWith("Usage: harlix-sim [options]"), help.constData());
        QVERIFY(!help.contains(QFile::encodeName(SimProgram())));
        // Qt's built-in help option also lists --help-all, which must not show up here.
        QVERIFY(!help.contains("--help-all"));
        QVERIFY(help.contains("--journal") && help.contains("--pace"));
    }
};

QTEST_GUILESS_MAIN(HarlixSimTest)
#include "tst_harlix_sim.moc"

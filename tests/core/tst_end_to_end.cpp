// harlix itself against harlix-sim over a real pseudo-terminal, offscreen:
// identification, the journal read into kv_data.kvf, then status polls. Real
// processes and real time, so it waits for what it expects with a deadline.

#include "journal/journal_store.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Program(const char *name)
{
    return qEnvironmentVariable("HARLIX_BIN_DIR") + QLatin1Char('/') + QLatin1String(name);
}

// Reads harlix-sim's request trace ("<ms> <code>") as it comes.
class Trace {
public:
    explicit Trace(QProcess &sim) : sim_(sim) {}
    // Waits until `count` requests with `code` have been seen.
    bool WaitFor(int code, int count, QDeadlineTimer deadline)
    {
        while (codes_.count(code) < count) {
            if (deadline.hasExpired())
                return false;
            sim_.waitForReadyRead(100);
            sim_.setReadChannel(QProcess::StandardError);
            while (sim_.canReadLine()) {
                const QList<QByteArray> parts = sim_.readLine().trimmed().split(' ');
                if (parts.size() == 2)
                    codes_ << parts[1].toInt(nullptr, 16);
            }
        }
        return true;
    }
    QList<int> codes_;

private:
    QProcess &sim_;
};

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void harlixReadsTheJournalAndPollsTheControllerOverAPseudoTerminal()
    {
        QTemporaryDir dir;
        QProcess sim;
        sim.start(Program("harlix-sim"), {"--trace", "--journal", "30", "--live", "off"});
        QVERIFY(sim.waitForStarted(5000));
        sim.setReadChannel(QProcess::StandardOutput);
        QDeadlineTimer started(10000);
        while (!sim.canReadLine() && !started.hasExpired())
            sim.waitForReadyRead(100);
        const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
        QVERIFY(path.startsWith("/dev/"));

        QProcess harlix;
        harlix.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        harlix.setProcessEnvironment(env);
        harlix.start(Program("harlix"), {"--port", path});
        QVERIFY(harlix.waitForStarted(5000));

        Trace trace(sim);
        const QDeadlineTimer deadline(30000);
        QVERIFY(trace.WaitFor(0x11, 1, deadline));
        QVERIFY(trace.WaitFor(0x25, 1, deadline));
        QVERIFY(trace.WaitFor(0x31, 3, deadline));
        const QList<int> expectedStart{0x11, 0x24, 0x25};
        QCOMPARE(trace.codes_.mid(0, 3), expectedStart);

        harlix.terminate();
        QVERIFY(harlix.waitForFinished(5000));
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 0);

        harlix::JournalStore store;
        QVERIFY(store.OpenReadOnly(dir.filePath("kv_data.kvf")).ok);
        QCOMPARE(store.Count(), 30);
    }

    void portThatIsNotThereIsNamedOnStandardError()
    {
        QTemporaryDir dir;
        QProcess harlix;
        harlix.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        harlix.setProcessEnvironment(env);
        harlix.start(Program("harlix"), {"--port", "/dev/ttyUSB-nonexistent"});
        QVERIFY(harlix.waitForStarted(5000));
        QByteArray said;
        const QDeadlineTimer deadline(30000);
        while (!said.contains("No such device") && !deadline.hasExpired()) {
            harlix.waitForReadyRead(100);
            said += harlix.readAllStandardError();
        }
        harlix.kill();
        harlix.waitForFinished(5000);
        QVERIFY2(said.contains("harlix: No such device: /dev/ttyUSB-nonexistent\n"), said.constData());
    }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"

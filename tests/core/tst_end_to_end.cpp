// harlix itself against harlix-sim over a real pseudo-terminal, offscreen:
// identification, the journal read into kv_data.kvf, then status polls. Real
// processes and real time, so it waits for what it expects with a deadline.

#include "journal/journal_store.h"
#include "support/program_processes.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace harlix::test;

namespace {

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

// harlix offscreen on a harlix-sim that prints every request it gets and
// whose journal holds `records`.
bool StartOnSim(HarlixOnSim &run, int records)
{
    return run.Start({"--trace", "--journal", QString::number(records), "--live", "off"}, {}, "offscreen");
}

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void harlixReadsTheJournalAndPollsTheControllerOverAPseudoTerminal()
    {
        HarlixOnSim run;
        QVERIFY(StartOnSim(run, 30));
        QProcess &sim = run.sim;
        QProcess &harlix = run.harlix;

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
        QVERIFY(store.OpenReadOnly(run.dir.filePath("kv_data.kvf")).ok);
        QCOMPARE(store.Count(), 30);
    }

    void portThatIsNotThereIsNamedOnStandardError()
    {
        QTemporaryDir dir;
        QProcess harlix;
        QVERIFY(StartHarlix(harlix, dir.path(), {"--port", "/dev/ttyUSB-nonexistent"}, "offscreen"));
        const QByteArray said = ErrorsUntil(harlix, "No such device", 30000);
        harlix.kill();
        harlix.waitForFinished(5000);
        QVERIFY2(said.contains("harlix: No such device: /dev/ttyUSB-nonexistent\n"), said.constData());
    }

    // Ended by a signal, harlix closes the bridge (its lock file goes) and
    // the journal file, so that the next start, by anyone, finds both free.
    void endingSignalsCloseTheBridgeAndTheJournal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void endingSignalsCloseTheBridgeAndTheJournal()
    {
        QFETCH(int, signalNumber);
        HarlixOnSim run;
        QVERIFY(StartOnSim(run, 3));
        QProcess &harlix = run.harlix;
        Trace trace(run.sim);
        QVERIFY(trace.WaitFor(0x31, 2, QDeadlineTimer(30000)));
        const QString lockFile = SerialLockFileOf(run.path);
        QVERIFY2(!lockFile.isEmpty(), "harlix holds the bridge with a lock file");

        QCOMPARE(::kill(pid_t(harlix.processId()), signalNumber), 0);
        QVERIFY(harlix.waitForFinished(10000));
        QCOMPARE(harlix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(harlix.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(lockFile));
        harlix::JournalStore store;
        QCOMPARE(store.Open(run.dir.filePath("kv_data.kvf")).status, harlix::StoreOpenResult::Status::Opened);
        QCOMPARE(store.Count(), 3);
        run.sim.terminate();
        QVERIFY(run.sim.waitForFinished(5000));
    }

    // A signal that comes while a dialog is open (here the device-not-found
    // window) ends the program all the same.
    void signalEndsTheProgramBehindAnOpenDialog()
    {
        QTemporaryDir dir;
        QProcess harlix;
        QVERIFY(StartHarlix(harlix, dir.path(), {"--port", "/dev/ttyUSB-nonexistent"}, "offscreen"));
        QVERIFY(ErrorsUntil(harlix, "No such device", 30000).contains("No such device"));
        QCOMPARE(::kill(pid_t(harlix.processId()), SIGTERM), 0);
        QVERIFY(harlix.waitForFinished(10000));
        QCOMPARE(harlix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(harlix.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"

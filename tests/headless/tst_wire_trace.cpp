// The wire trace as support reads it: both directions of a session with a
// login and never the password, time-outs, CRC errors and other broken
// frames, the bytes skipped while hunting, discarding receives with what
// they swallowed, connection attempts; appended, one line per event.

#include "headless_world.h"

#include "core/connection.h"
#include "link/command_codes.h"
#include "link/commands.h"
#include "link/request_engine.h"
#include "link/wire_trace.h"
#include "sim/faults.h"
#include "sim/password_lock.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// A world whose codec reports to a trace file in its folder.
struct TracedWorld : HeadlessWorld {
    // The base is built before trace, so clock and Path are ready for the initializer. The result
    // of Open is kept in opened for a test to check.
    TracedWorld() : trace(clock, Path("wire.trace"))
    {
        QString error;
        opened = trace.Open(&error);
        codec.SetTrace(&trace);
    }
    // Reads the file afresh at each call. A file that can't be opened gives empty bytes, which
    // pass a check that some text is absent, so such a check needs one for present text beside it.
    QByteArray Text()
    {
        QFile file(trace.Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    WireTrace trace;
    bool opened = false;
};

} // namespace

// Tests that need a world build their own, so no fault or trace is carried from one to the next.
class WireTraceTest : public QObject {
    Q_OBJECT
private slots:
    void loginSessionShowsBothDirectionsAndNeverThePassword()
    {
        TracedWorld world;
        QVERIFY(world.opened);
        // With the password set and locked, the simulated controller answers Status with 0x1E, and
        // this forces the Login exchange the test is about.
        world.controller.State().password.current = sim::MakePasswordField("s3cret");
        world.controller.State().password.locked = true;
        QCOMPARE(ShowStatus(world.Context(PasswordOf("s3cret"))).code, ExitCode::Ok);

        const QByteArray text = world.Text();
        // The lines are looked for one by one, so their order is not tested. Login must show its
        // length and asterisks, where Identify shows its bytes in hex.
        for (const char *line : {"connecting: 1 bridge(s)", "sent 0x11 Identify, 0 bytes", "received 0x11 Identify, 27 bytes: 04 04 56 43",
                                 "connected on bridge 0, firmware 008.50", "sent 0x31 Status, 0 bytes",
                                 "received 0x1E PasswordRequired, 0 bytes", "sent 0x1B Login, 15 bytes: **",
                                 "received 0x1B Login, 0 bytes", "sent 0x20 Clock, 0 bytes", "received 0x20 Clock"})
            QVERIFY2(text.contains(line), line);
        // The password is looked for in three forms: as text, as hex pairs with spaces, the way
        // the trace prints a frame's bytes, and as unbroken hex.
        QVERIFY(!text.contains("s3cret"));
        QVERIFY(!text.contains("73 33 63 72 65 74"));
        QVERIFY(!text.toLower().contains("733363726574"));
        // Every line: the run's id, milliseconds since the trace began, then
        // the event.
        const QRegularExpression shape(QStringLiteral("^") + QString::fromLatin1(world.trace.RunId())
                                       + QStringLiteral(" \\d+ ms  \\S"));
        for (const QByteArray &line : text.split('\n'))
            if (!line.isEmpty())
                QVERIFY2(shape.match(QString::fromUtf8(line)).hasMatch(), line.constData());
    }

    void brokenRepliesShowInTheTrace_data()
    {
        QTest::addColumn<sim::FaultKind>("fault");
        QTest::addColumn<QString>("line");
        // The two spaces are the gap between the milliseconds and the event, so the time-out must
        // be the event itself and not part of another one.
        QTest::newRow("silence") << sim::FaultKind::Silence << "ms  time-out: no frame within 200 ms";
        QTest::newRow("bad CRC") << sim::FaultKind::BadCrc << "CRC error in 0x31 Status";
        QTest::newRow("noise") << sim::FaultKind::Noise << "skipped 7 bytes while hunting for a frame: ";
        QTest::newRow("cut off") << sim::FaultKind::CutOff << "broken frame 0x31 Status: cut off after";
        QTest::newRow("bad escape") << sim::FaultKind::BadEscape << "bad escape after";
        QTest::newRow("wrong code") << sim::FaultKind::WrongCommand << "received 0x7E (unknown), ";
    }
    void brokenRepliesShowInTheTrace()
    {
        QFETCH(sim::FaultKind, fault);
        QFETCH(QString, line);
        TracedWorld world;
        world.controller.InjectFault({fault, 1, 1});   // the reply after the identity
        // The run gets over one spoilt reply, and the trace keeps it.
        QCOMPARE(ShowStatus(world.Context()).code, ExitCode::Ok);
        QVERIFY2(world.Text().contains(line.toLatin1()), world.Text().constData());
    }

    void whatTheEngineMakesOfAFrameIsSaid()
    {
        TracedWorld world;
        world.port.GetDeviceCount();
        QVERIFY(ConnectDevice(world.codec, world.link, nullptr));
        RequestEngine &engine = world.codec.Engine();
        // A status reply nobody waits for, met before the journal stream.
        world.codec.SendFrame(cmd::Status, 0);
        // The stray status went out through the codec, not through Ask, so the engine has no
        // request its reply could belong to. This Ask meets it and has it dropped; its own answer
        // is not checked.
        engine.Ask(CommandOf(cmd::JournalCount, Sender::PollCycle));
        // A reply after its time-out, met by the next request.
        sim::Fault late{sim::FaultKind::Late, 1};
        // 250 ms is longer than the 200 ms the engine waits: the request times out, and the reply
        // comes some 50 ms later, when the next request is listening.
        late.delayMs = 250;
        world.controller.InjectFault(late);
        QCOMPARE(engine.Ask(CommandOf(cmd::Status, Sender::PollCycle)).outcome, Outcome::Silent);
        // The clock request must take in the late status reply, keep it in late and go on to its
        // own answer.
        const Answer next = engine.Ask(CommandOf(cmd::Clock, Sender::PollCycle));
        QCOMPARE(next.outcome, Outcome::Answered);
        QCOMPARE(int(next.late.size()), 1);
        const QByteArray text = world.Text();
        QVERIFY2(text.contains("received 0x31 Status, ") && text.contains("the frame is dropped: it answers nothing asked"),
                 text.constData());
        QVERIFY2(text.contains("time-out: no frame within 200 ms"), text.constData());
        QVERIFY2(text.contains("the frame is the late reply of request"), text.constData());
    }

    void everyConnectionAttemptAfterTheFirstIsAReconnection()
    {
        TracedWorld world;
        world.port.GetDeviceCount();
        ConnectDevice(world.codec, world.link, nullptr);
        world.driver.Unplug();
        // The bridges are not counted again after the unplugging, so the second attempt still
        // reports 1 bridge and then finds no controller on it.
        ConnectDevice(world.codec, world.link, nullptr);
        const QByteArray text = world.Text();
        QVERIFY(text.contains("connecting: 1 bridge(s)"));
        QVERIFY(text.contains("reconnecting: 1 bridge(s)"));
        QVERIFY(text.contains("no controller answered"));
    }

    // An unplugged bridge fails its read at once: the trace says so, with
    // the library's status, and no time-out that never passed.
    void aFailedBridgeReadIsSaidAsItIs()
    {
        TracedWorld world;
        world.port.GetDeviceCount();
        QVERIFY(ConnectDevice(world.codec, world.link, nullptr));
        world.driver.Unplug();
        // The size is taken once the connection is made, so that after holds just the lines the
        // failed request adds.
        const qint64 before = world.Text().size();
        // The outcome is the same Silent as for a time-out; the trace is what tells the two apart.
        QCOMPARE(world.codec.Engine().Ask(CommandOf(cmd::Status, Sender::PollCycle)).outcome, Outcome::Silent);
        const QByteArray after = world.Text().mid(before);
        QVERIFY2(after.contains("ms  the bridge read failed: FT_") && after.contains(" status 4, General IO error"),
                 after.constData());
        QVERIFY2(!after.contains("time-out"), after.constData());
    }

    void traceIsAppendedSessionAfterSession()
    {
        HeadlessWorld world;
        // A trace lives for one turn of the loop, so the second one opens a file that already has
        // lines. Were it emptied on opening, the counts below would be 1 instead of 2.
        for (int session = 0; session < 2; ++session) {
            WireTrace trace(world.clock, world.Path("wire.trace"));
            QVERIFY(trace.Open(nullptr));
            trace.TimedOut(200);
        }
        QFile file(world.Path("wire.trace"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QCOMPARE(text.count("trace begins"), 2);
        QCOMPARE(text.count("time-out"), 2);
    }

    void unwritableTraceSaysWhy()
    {
        HeadlessWorld world;
        // Open makes no missing folder: it fails and must fill in the reason.
        WireTrace trace(world.clock, world.Path("no-such-folder/wire.trace"));
        QString error;
        QVERIFY(!trace.Open(&error));
        QVERIFY(!error.isEmpty());
    }

    void commandsWithPasswordsAreMarkedSecret_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("secret");
        QTest::newRow("login") << int(cmd::Login) << true;
        QTest::newRow("password change") << int(cmd::ChangePassword) << true;
        QTest::newRow("keypad code") << int(cmd::KeypadSetCode) << true;
        QTest::newRow("keypad state (code typed)") << int(cmd::KeypadState) << true;
        QTest::newRow("status") << int(cmd::Status) << false;
        QTest::newRow("journal stream") << int(cmd::JournalStream) << false;
    }
    void commandsWithPasswordsAreMarkedSecret()
    {
        QFETCH(int, code);
        QFETCH(bool, secret);
        // The verdict rests on the command code alone, whatever the frame holds. The two rows with
        // false catch an answer that calls everything secret.
        QCOMPARE(CarriesSecret(static_cast<std::uint8_t>(code)), secret);
    }
};

// The main function made here starts a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(WireTraceTest)
#include "tst_wire_trace.moc"

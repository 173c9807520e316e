// The request engine's one rule, on a scripted line: a frame answers a
// request only by that request's reply code (or its second one, or 0x1E);
// anything else is dropped and the wait goes on to the deadline. A frame
// that answers an earlier request whose wait ended is that request's late
// reply; one that could answer both waits for the deadline, and only a
// second one makes the first the earlier request's.

#include "link/command_codes.h"
#include "link/commands.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"
#include "support/scripted_driver.h"

#include <QtTest>

using namespace harlix;
using harlix::test::ScriptedDriver;
using harlix::test::WireFrame;

namespace {

// One open bridge whose controller answers each request from `script`, in
// turn (an empty answer: silence).
struct Line {
    // Members are built in the order they are declared, and each uses the one above it: the bridge
    // belongs to the driver, the port takes the driver, the codec takes the port. Another order
    // would hand out references to objects not yet built.
    ScriptedDriver driver;
    ScriptedDriver::Bridge &bridge = driver.AddBridge();
    UsbPort port{driver};
    WakeCodec codec{port};
    QList<QByteArray> script;

    Line()
    {
        // The lambda keeps `this`, so a Line must stay where it was built. The isEmpty() check
        // matters because takeFirst() needs an element; a used-up script therefore means silence.
        bridge.responder = [this](const QByteArray &) { return script.isEmpty() ? QByteArray() : script.takeFirst(); };
        port.OpenDevice(0);
    }
    RequestEngine &Engine() { return codec.Engine(); }
    // Returns only when the wait is over. The wait runs on the scripted clock, so the tests read
    // driver.clock right afterwards to see how long it took.
    Answer Ask(std::uint8_t code) { return Engine().Ask(CommandOf(code, Sender::PollCycle)); }
};

// The two data bytes are the same for every code, so two frames of one code are identical and only
// the engine's bookkeeping can tell whose reply each one is.
QByteArray Frame(std::uint8_t code)
{
    return WireFrame(code, QByteArray(2, '\1'));
}

} // namespace

// Lets Outcome be a column type in the data tables. It has to stand outside the unnamed namespace
// and before the first addColumn<Outcome>.
Q_DECLARE_METATYPE(Outcome)

class RequestEngineTest : public QObject {
    Q_OBJECT
private slots:
    void aFrameAnswersOnlyByItsReplyCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("frames");   // what comes after the request
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("replyCode");
        QTest::addColumn<bool>("waitedToTheDeadline");
        QTest::newRow("its reply") << int(cmd::Status) << Frame(cmd::Status) << Outcome::Answered << int(cmd::Status) << false;
        QTest::newRow("its second reply code") << int(cmd::ChangePassword) << Frame(cmd::PasswordNotChanged)
                                               << Outcome::Answered << int(cmd::PasswordNotChanged) << false;
        QTest::newRow("the lock") << int(cmd::FanOn) << Frame(cmd::PasswordRequired) << Outcome::Locked
                                  << int(cmd::PasswordRequired) << false;
        QTest::newRow("nothing") << int(cmd::FanOn) << QByteArray() << Outcome::Silent << 0 << true;
        QTest::newRow("another code only") << int(cmd::FanOn) << Frame(cmd::Status) << Outcome::Foreign << 0 << true;
        QTest::newRow("another code, then its reply")
            << int(cmd::FanOn) << Frame(cmd::Status) + Frame(cmd::FanOn) << Outcome::Answered << int(cmd::FanOn) << false;
        QByteArray badCrc = Frame(cmd::FanOn);
        badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 0x01);
        QTest::newRow("a frame with a bad CRC, then its reply")
            << int(cmd::FanOn) << badCrc + Frame(cmd::FanOn) << Outcome::Answered << int(cmd::FanOn) << false;
    }
    void aFrameAnswersOnlyByItsReplyCode()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, frames);
        QFETCH(Outcome, outcome);
        QFETCH(int, replyCode);
        QFETCH(bool, waitedToTheDeadline);
        Line line;
        line.script << frames;
        const Answer answer = line.Ask(std::uint8_t(code));
        QCOMPARE(answer.outcome, outcome);
        if (answer.Replied()) {
            QCOMPARE(int(answer.reply.code), replyCode);
            QCOMPARE(int(line.codec.RxCommand), replyCode);
        }
        QVERIFY(answer.late.empty());
        QCOMPARE(line.driver.clock.NowMs() >= timeout::Poll, waitedToTheDeadline);
    }

    // The wait listens in short slices, but a frame is not cut off when its
    // bytes pause on the line (a busy USB path) or when the program stops
    // in the middle of it (a busy computer) while they wait for it.
    void aFrameThatPausesIsStillItsReply_data()
    {
        QTest::addColumn<bool>("lineStops");   // else the program stops
        QTest::addColumn<int>("after");        // bytes of the reply before it
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("the line, after the frame's start") << true << 1 << 30;
        QTest::newRow("the line, in its data") << true << 4 << 30;
        QTest::newRow("the line, before its CRC") << true << int(Frame(cmd::Status).size() - 1) << 35;
        QTest::newRow("the program, in its data") << false << 4 << 300;
        QTest::newRow("the program, near its end") << false << int(Frame(cmd::Status).size() - 3) << 150;
    }
    void aFrameThatPausesIsStillItsReply()
    {
        QFETCH(bool, lineStops);
        QFETCH(int, after);
        QFETCH(int, pauseMs);
        QVERIFY(pauseMs > int(wake::ListenSliceMs));
        Line line;
        line.script << Frame(cmd::Status);
        (lineStops ? line.bridge.pauseAfter : line.bridge.stallAfter) = after;
        (lineStops ? line.bridge.pauseMs : line.bridge.stallMs) = pauseMs;
        const Answer answer = line.Ask(cmd::Status);
        QCOMPARE(answer.outcome, Outcome::Answered);
        QCOMPARE(int(answer.reply.code), int(cmd::Status));
    }

    void aReplyAfterItsWaitIsItsOwnRequestsNotTheNextOnes_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QByteArray>("frames");   // after the second request
        QTest::addColumn<Outcome>("outcome");     // of the second
        QTest::addColumn<int>("late");            // replies handed back as the first's
        const QByteArray clock = Frame(cmd::Clock), status = Frame(cmd::Status), lock = Frame(cmd::PasswordRequired);
        QTest::newRow("another code: the first's") << int(cmd::Clock) << int(cmd::Status) << clock + status
                                                   << Outcome::Answered << 1;
        // Silent, not Foreign: the clock frame is accounted for as the first request's reply, so
        // nothing unexplained came for the second.
        QTest::newRow("the first's only: the second unanswered") << int(cmd::Clock) << int(cmd::Status) << clock
                                                                 << Outcome::Silent << 1;
        // The first status frame could answer either request, so it is held; the second frame
        // settles it, giving one late reply and one answer.
        QTest::newRow("same code twice: the first's, then the second's")
            << int(cmd::Status) << int(cmd::Status) << status + status << Outcome::Answered << 1;
        // With no second frame by the deadline, the held one goes to the newer request and nothing
        // is late.
        QTest::newRow("same code once: the second's") << int(cmd::Status) << int(cmd::Status) << status
                                                      << Outcome::Answered << 0;
        // A lock can answer any request, so two different codes are as ambiguous here as the same
        // code sent twice.
        QTest::newRow("a lock, then a lock: the first's lock, then the second's")
            << int(cmd::Status) << int(cmd::Login) << lock + lock << Outcome::Locked << 1;
    }
    void aReplyAfterItsWaitIsItsOwnRequestsNotTheNextOnes()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QByteArray, frames);
        QFETCH(Outcome, outcome);
        QFETCH(int, late);
        Line line;
        // The empty entry leaves the first request unanswered; all the frames come after the
        // second.
        line.script << QByteArray() << frames;
        const Answer unanswered = line.Ask(std::uint8_t(first));
        QCOMPARE(unanswered.outcome, Outcome::Silent);
        const Answer answer = line.Ask(std::uint8_t(second));
        QCOMPARE(answer.outcome, outcome);
        QCOMPARE(int(answer.late.size()), late);
        if (late > 0) {
            // The serial, not the code, names the request a late reply belongs to: in the rows
            // with one code sent twice, the code would fit both.
            QCOMPARE(answer.late[0].request.serial, unanswered.request.serial);
            QVERIFY(answer.late[0].Replied());
        }
    }

    void aFrameWaitingBeforeTheRequestIsNeverItsReply()
    {
        Line line;
        line.bridge.Send(Frame(cmd::Status));   // a copy of a reply that came
        line.script << Frame(cmd::Status);
        const Answer answer = line.Ask(cmd::Status);
        QCOMPARE(answer.outcome, Outcome::Answered);
        QVERIFY(answer.late.empty());
        // Had the waiting copy ended the wait, the scripted reply would still be queued here.
        QVERIFY(line.bridge.incoming.empty());
    }

    void anIdleHookThatSaysStopEndsTheWait()
    {
        Line line;
        int idles = 0;
        // The hook returns true at its first two calls and false at the third, which ends the
        // wait.
        line.Engine().SetIdleHook([&idles] { return ++idles < 3; });
        QCOMPARE(line.Ask(cmd::Status).outcome, Outcome::Stopped);
        QVERIFY(line.driver.clock.NowMs() < timeout::Poll);
    }

    void aLineWithNoBridgeEndsTheWaitAtOnce()
    {
        Line line;
        line.port.CloseDevice();
        QCOMPARE(line.Ask(cmd::Status).outcome, Outcome::Silent);
        // The outcome is the same as for a silent controller; only the clock, still at 0, shows
        // that no time was spent waiting.
        QCOMPARE(line.driver.clock.NowMs(), 0);
    }
};

QTEST_GUILESS_MAIN(RequestEngineTest)
#include "tst_request_engine.moc"

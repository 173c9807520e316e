// The poll cycle tick by tick against the in-process virtual controller, with
// a recording window in place of MainWindow: what is sent, how replies are
// dispatched, and how the link is supervised and won back.

#include "core/connection.h"
#include "core/language.h"
#include "core/poll_cycle.h"
#include "link/command_codes.h"
#include "link/pending_slot.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"
#include "sim/simulated_driver.h"
#include "status/clock_record.h"
#include "status/status_record.h"
#include "status/status_replies.h"

#include <QtTest>

#include <algorithm>

using namespace harlix;
using namespace harlix::sim;

namespace {

// Records what the cycle and the status replies do to the window; answers
// DeviceNotFoundDialog from `rescan`. Set `onAskRescan` to act (plug a controller back in)
// while DeviceNotFoundDialog is up.
class RecordingWindow final : public PollWindow, public StatusView {
public:
    void ToggleActivity() override { activity = !activity; }
    IdentityView *DeviceIdView() override { return nullptr; }
    void HideForReconnect() override { visible = false; ++hides; }
    void ShowAfterReconnect() override { visible = true; ++shows; }
    bool AskRescan(const QByteArray &wrongVersion, const QString &accessProblem, const QString &shownProblem) override
    {
        rescanAsked << wrongVersion;
        problems << accessProblem;
        shownProblems << shownProblem;
        timerEnabledDuringModal = timerEnabledDuringModal || (cycle && cycle->Timer().isActive());
        if (onAskRescan)
            onAskRescan();
        return rescan;
    }
    void CloseMainWindow() override { closed = true; }
    void TellEngineer(const QString &message) override { told << message; }
    bool AskEngineer(const QString &question) override
    {
        asked << question;
        return resend;
    }
    void ShowStatus(const StatusRecord &record) override { statuses << record; }
    void ShowClock(const ClockRecord &) override { ++clocks; clockVisible = true; }
    bool ClockVisible() const override { return clockVisible; }
    void ShowDeviceClock(const QDateTime &clock) override { shownClock = clock; }
    void SetJournalGridVisible(bool visible) override { gridVisible = visible; }
    bool AutoReloadChecked() const override { return autoReload; }

    bool activity = false, visible = true, closed = false, rescan = true, resend = false;
    bool clockVisible = false, gridVisible = false, autoReload = false, timerEnabledDuringModal = false;
    int hides = 0, shows = 0, clocks = 0;
    const PollCycle *cycle = nullptr;   // whose timer a modal window looks at
    QList<StatusRecord> statuses;
    QList<QByteArray> rescanAsked;
    QStringList problems;
    QStringList shownProblems;
    QStringList told;
    QStringList asked;
    QDateTime shownClock;
    std::function<void()> onAskRescan;
};

// Stand-ins for the replies other subsystems register: each counts its
// calls with the routing rule its owner uses, so the cycle's dispatch is
// seen on its own. `onHandler` runs inside every handler.
struct RecordingHandlers {
    void Register(ReplyRoutes &routes, RecordingWindow &window, PollState &poll)
    {
        auto count = [this](int &counter) {
            return [this, &counter](const Reply &) {
                ++counter;
                if (onHandler)
                    onHandler();
            };
        };
        routes.Add(cmd::JournalCount, {count(journalCounts), AfterReply::ClearSlot, true});
        routes.Add(cmd::JournalStream, {[&window](const Reply &) { window.SetJournalGridVisible(true); }, AfterReply::KeepSlot, true});
        for (std::uint8_t code : {cmd::ClearJournal, cmd::Activate})
            routes.Add(code, {[&poll](const Reply &) { poll.SetPending(cmd::JournalCount); }, AfterReply::KeepSlot});
        routes.Add(cmd::PasswordRequired, {[this, &window](const Reply &) {
                                               window.SetJournalGridVisible(false);
                                               ++passwordRequests;
                                           },
                                           AfterReply::KeepSlot});
        for (std::uint8_t code : {cmd::ResetPassword, cmd::PasswordChanged, cmd::PasswordNotChanged})
            routes.Add(code, {[this](const Reply &reply) { verdicts << reply.code; }});
        routes.Add(cmd::SysInfo, {count(sysInfos)});
        routes.Add(cmd::CardEditorEnter, {count(cardEditors)});
        routes.Add(cmd::KeypadEditorEnter, {count(keypadEditors)});
    }
    int journalCounts = 0, passwordRequests = 0, sysInfos = 0, cardEditors = 0, keypadEditors = 0;
    QList<int> verdicts;
    std::function<void()> onHandler;
};

// A connected cycle on one virtual controller, on a manual clock.
struct Rig {
    ManualClock clock;
    SimulatedDriver driver{clock};
    SimulatedController &controller = driver.AddController();
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState link;
    PollState poll;
    RecordingWindow window;
    RecordingHandlers hooks;
    ReplyRoutes routes;
    PollCycle cycle{codec, link, poll, window, routes};
    StatusReplies status{link, poll, window};

    Rig()
    {
        window.cycle = &cycle;
        status.Register(routes);
        hooks.Register(routes, window, poll);
        port.ReportErrors = false;
        port.GetDeviceCount();
        ConnectDevice(codec, link, nullptr);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            cycle.Tick();
    }
    // As a button places it after its confirmation: a command that must not
    // run twice goes to the controller the link was made with. Its data are
    // those already in TxData.
    void Place(int code, int count = 0)
    {
        PlaceEngineersCommand(poll, std::uint8_t(code), std::span<const std::uint8_t>(codec.TxData.data(), count),
                              link.Controller);
    }
    // Command codes the controller received, after the identity request.
    QList<int> Requests() const
    {
        QList<int> codes;
        for (const Frame &frame : const_cast<Rig *>(this)->controller.Model().Requests())
            if (frame.command != cmd::Identify)
                codes << frame.command;
        return codes;
    }
};

} // namespace

class PollCycleTest : public QObject {
    Q_OBJECT
private slots:
    void nothingPendingPollsTwentyStatusesThenTheClock()
    {
        Rig rig;
        rig.Ticks(42);
        QList<int> expected;
        for (int round = 0; round < 2; ++round) {
            expected << QList<int>(20, cmd::Status);
            expected << cmd::Clock;
        }
        QCOMPARE(rig.Requests(), expected);
        QCOMPARE(rig.window.statuses.size(), 38);   // the 20th of each round goes unshown
        QCOMPARE(rig.window.clocks, 2);
        QCOMPARE(rig.cycle.Timer().interval(), PollCycle::RunningInterval);
        QVERIFY(rig.window.gridVisible);
        QVERIFY(rig.cycle.Timer().isActive());
    }

    void statusReplyUpdatesTheLinkState()
    {
        Rig rig;
        rig.controller.State().SetMode(mode::VtlGuard);
        rig.controller.Model().Log(1);   // an unread journal record
        rig.Ticks(1);
        QCOMPARE(rig.link.LinkCredit, PollCycle::FullCredit - 1);
        QCOMPARE(rig.link.DeviceMode, int(PowerModeByte(mode::VtlGuard)));
        QVERIFY(rig.poll.JournalPendingFlag);
        QCOMPARE(rig.poll.PendingCommand.code, 0);   // no auto reload
    }

    void autoReloadAsksForTheJournalWhenTheControllerHasNewRecords()
    {
        Rig rig;
        rig.window.autoReload = true;
        rig.Ticks(1);
        QCOMPARE(rig.poll.PendingCommand.code, 0);
        rig.controller.Model().Log(1);
        rig.Ticks(1);
        QCOMPARE(rig.poll.PendingCommand.code, cmd::JournalCount);
        rig.Ticks(1);
        QCOMPARE(rig.Requests().last(), int(cmd::JournalCount));
        QCOMPARE(rig.hooks.journalCounts, 1);
    }

    void pendingCommandIsSentInPlaceOfTheStatusRequest_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("sentCount");
        QTest::addColumn<int>("pendingAfter");
        QTest::newRow("fan on, cleared") << 0x51 << 0 << 0x51 << 0 << 0;
        QTest::newRow("set clock with data") << 0x75 << 6 << 0x75 << 6 << 0;
        QTest::newRow("data count ignored for fan") << 0x52 << 5 << 0x52 << 0 << 0;
        QTest::newRow("clear journal reads the count next") << 0x44 << 0 << 0x44 << 0 << 0x24;
        QTest::newRow("activation reads the count next") << 0x70 << 0 << 0x70 << 0 << 0x24;
        QTest::newRow("hidden 0x21 cleared by any reply") << 0x21 << 0 << 0x21 << 0 << 0;
        QTest::newRow("status is sent plainly") << 0x31 << 0 << 0x31 << 0 << 0x31;
        QTest::newRow("unknown code becomes status") << 0x5A << 0 << 0x31 << 0 << 0x5A;
        QTest::newRow("identity is never sent from the slot") << 0x11 << 0 << 0x31 << 0 << 0x11;
        QTest::newRow("a dialog's own command becomes status") << 0x6A << 0 << 0x31 << 0 << 0x6A;
    }
    void pendingCommandIsSentInPlaceOfTheStatusRequest()
    {
        QFETCH(int, pending);
        QFETCH(int, count);
        QFETCH(int, sent);
        QFETCH(int, sentCount);
        QFETCH(int, pendingAfter);
        Rig rig;
        rig.controller.State().SetMode(mode::Test);
        const QDateTime now(QDate(2031, 3, 5), QTime(14, 7, 9), Qt::UTC);
        const std::uint8_t clock[6] = {5, 3, 31, 14, 7, 9};
        std::copy(std::begin(clock), std::end(clock), rig.codec.TxData.begin());
        rig.Place(pending, count);
        rig.Ticks(1);
        const Frame &frame = rig.controller.Model().Requests().back();
        QCOMPARE(int(frame.command), sent);
        QCOMPARE(int(frame.data.size()), sentCount);
        QCOMPARE(int(rig.poll.PendingCommand.code), pendingAfter);
        if (pending == cmd::SetClock)
            QCOMPARE(rig.controller.State().clock.dateTime, now);
    }

    void repliesThatHandOverReachTheirHooks()
    {
        Rig rig;
        rig.poll.SetPending(cmd::SysInfo);
        rig.Ticks(1);
        QCOMPARE(rig.hooks.sysInfos, 1);
        QCOMPARE(rig.poll.PendingCommand.code, 0);
        rig.poll.SetPending(cmd::CardEditorEnter);
        rig.Ticks(1);
        QCOMPARE(rig.hooks.cardEditors, 1);
        QCOMPARE(rig.poll.PendingCommand.code, 0);
        rig.poll.SetPending(cmd::KeypadEditorEnter);
        rig.Ticks(1);
        QCOMPARE(rig.hooks.keypadEditors, 1);
        QCOMPARE(rig.poll.PendingCommand.code, 0);
        rig.poll.SetPending(cmd::JournalCount);
        rig.Ticks(1);
        QCOMPARE(rig.hooks.journalCounts, 1);
    }

    void lockedControllerAsksForThePasswordAndKeepsTheSlot()
    {
        Rig rig;
        rig.controller.State().password.locked = true;
        rig.window.gridVisible = true;
        rig.poll.SetPending(cmd::FanOn);
        rig.Ticks(2);
        QCOMPARE(rig.hooks.passwordRequests, 2);
        QVERIFY(!rig.window.gridVisible);
        QCOMPARE(rig.poll.PendingCommand.code, cmd::FanOn);
        QCOMPARE(rig.link.LinkCredit, PollCycle::FullCredit);
    }

    void passwordVerdictsReachTheirHookAndClearTheSlot()
    {
        Rig rig;
        // A change with a wrong old password is refused with 0x15.
        rig.codec.TxData.fill(0);
        rig.codec.TxData[0] = 'x';
        rig.codec.TxData[15] = 'n';
        rig.Place(cmd::ChangePassword, 30);
        rig.Ticks(1);
        QCOMPARE(rig.hooks.verdicts, QList<int>{cmd::PasswordNotChanged});
        QCOMPARE(rig.poll.PendingCommand.code, 0);
    }

    // Each failed tick takes one from the credit, and the link is lost when a tick fails with none
    // left. From 9, nine failures lead to 0 with the link still up, and the tenth ends it.
    void lostReplyIsSentAgainUntilTheCreditRunsOut()
    {
        Rig rig;
        rig.Ticks(1);                       // a status reply: credit 9
        rig.controller.InjectFault({FaultKind::Silence, Fault::Forever});
        rig.poll.SetPending(cmd::FanOn);
        rig.Ticks(9);
        QVERIFY(rig.link.Connected);
        QCOMPARE(rig.link.LinkCredit, 0);
        rig.Ticks(1);                       // the tenth failure in a row
        QVERIFY(!rig.link.Connected);
        // The first request is the status that set the credit; after it the pending command must
        // have been repeated unchanged each time.
        QList<int> sent = rig.Requests().mid(1);
        QCOMPARE(sent, QList<int>(10, cmd::FanOn));
        // Ten silent polls and a look for a late reply before the identity
        // request and each of the eleven sends, in no real time.
        QCOMPARE(rig.clock.NowMs(), 10 * 200 + 12 * wake::WaitingFrameMs);
    }

    // A controller whose every reply comes after its time-out is still
    // there: each late reply keeps the link as a timely one does.
    void aControllerWhoseEveryReplyIsLateKeepsTheLink()
    {
        Rig rig;
        rig.Ticks(1);   // a status reply: credit 9
        Fault late{FaultKind::Late, Fault::Forever};
        late.delayMs = 350;
        rig.controller.InjectFault(late);
        for (int i = 0; i < 40; ++i) {
            rig.Ticks(1);
            rig.clock.Advance(PollCycle::RunningInterval);
        }
        QVERIFY(rig.link.Connected);
        QCOMPARE(rig.window.hides, 0);
        QVERIFY(rig.window.statuses.size() >= 30);
    }

    // A fan reply leaves one credit more than a status reply does: 10 failures bring it to 0 and
    // the eleventh loses the link.
    void creditAfterAnotherReplyLastsElevenFailures()
    {
        Rig rig;
        rig.poll.SetPending(cmd::FanOn);
        rig.Ticks(1);                       // fan reply: credit 10
        rig.controller.InjectFault({FaultKind::Silence, Fault::Forever});
        rig.Ticks(10);
        QVERIFY(rig.link.Connected);
        rig.Ticks(1);
        QVERIFY(!rig.link.Connected);
    }

    void unpluggedControllerHidesTheWindowAndOffersRescanUntilItIsBack()
    {
        Rig rig;
        rig.Ticks(1);
        rig.driver.Unplug();
        rig.Ticks(10);
        QVERIFY(!rig.link.Connected);
        rig.Ticks(2);                       // two reconnecting ticks, Rescan each time
        QCOMPARE(rig.window.hides, 2);
        QCOMPARE(rig.window.rescanAsked, QList<QByteArray>({QByteArray(), QByteArray()}));
        QVERIFY(!rig.window.visible);
        QVERIFY(!rig.window.timerEnabledDuringModal);   // no tick can start behind DeviceNotFoundDialog
        rig.driver.Replug();
        rig.Ticks(1);
        QVERIFY(rig.link.Connected);
        QCOMPARE(rig.window.shows, 1);
        QVERIFY(rig.window.visible);
        QCOMPARE(rig.link.LinkCredit, PollCycle::FullCredit - 1);   // the reconnecting tick's own receive timed out
        QVERIFY(rig.cycle.Timer().isActive());
    }

    void wrongFirmwareIsNamedInTheDeviceNotFoundWindow()
    {
        Rig rig;
        // Dropping the link by hand sends the next tick straight into reconnecting, without first
        // using up the credit. The firmware can be changed now because the scan reads the identity
        // anew.
        rig.link.Connected = false;
        rig.controller.State().identity.firmware = "008.40";
        rig.Ticks(1);
        QCOMPARE(rig.window.rescanAsked, QList<QByteArray>{"008.40"});
    }

    void cancelInTheDeviceNotFoundWindowEndsTheProgram()
    {
        Rig rig;
        rig.driver.Unplug();
        rig.link.Connected = false;
        rig.window.rescan = false;
        rig.Ticks(1);
        QVERIFY(rig.window.closed);
        QVERIFY(!rig.cycle.Timer().isActive());   // the ending tick does not restart the poll
    }

    // ClockTick is called by hand in place of a timer. Each call moves the stored time on by one
    // second, and before the first clock record it must show nothing.
    void clockReplySetsTheDeviceClockThatThenRunsOnItsOwn()
    {
        Rig rig;
        rig.controller.State().clock.dateTime = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC);
        rig.status.ClockTick();
        QVERIFY(!rig.window.shownClock.isValid());   // hidden until the first clock record
        rig.poll.SetPending(cmd::Clock);
        rig.Ticks(1);
        QCOMPARE(rig.poll.DeviceClock, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC));
        rig.status.ClockTick();
        // One second after 23:59:59 on 29 February of a leap year, so the step has to carry
        // through the minute, hour, day and month.
        QCOMPARE(rig.window.shownClock, QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0), Qt::UTC));
    }

    void aReplyWithAnotherCodeAnswersNothingAndTheCommandStaysPending()
    {
        Rig rig;
        rig.Ticks(1);                       // a status reply: credit 9
        rig.poll.SetPending(cmd::FanOn);
        rig.controller.InjectFault({FaultKind::WrongCommand, 1});   // answers with a code nobody registered
        rig.Ticks(1);
        QVERIFY(rig.link.Connected);
        QCOMPARE(rig.link.LinkCredit, 8);
        QCOMPARE(rig.poll.PendingCommand.code, cmd::FanOn);
        rig.Ticks(1);                       // its own reply this time
        QCOMPARE(rig.poll.PendingCommand.code, 0);
        QCOMPARE(rig.Requests(), QList<int>({cmd::Status, cmd::FanOn, cmd::FanOn}));
    }

    void aControllerAnsweringOnlyForeignCodesIsLostWithItsReason()
    {
        Rig rig;
        rig.controller.InjectFault({FaultKind::WrongCommand, Fault::Forever});
        rig.Ticks(1);
        QVERIFY(!rig.link.Connected);       // no credit yet: the first foreign reply ends it
        rig.Ticks(1);
        QCOMPARE(rig.window.problems, QStringList{PollCycle::ForeignRepliesReason().English()});
        rig.controller.ClearFaults();
        rig.Ticks(1);
        QVERIFY(rig.link.Connected);
    }

    // Standard error and the trace take the reason as it was kept, in
    // English; the device-not-found window shows it in its own language.
    void aReasonIsKeptInEnglishAndShownInTheWindowsLanguage()
    {
        const Translations russian(Language::Russian);
        const auto cyrillic = [](const QString &text) {
            return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
        };
        Rig rig;
        rig.controller.InjectFault({FaultKind::WrongCommand, Fault::Forever});
        rig.Ticks(2);
        QCOMPARE(rig.window.problems, QStringList{QStringLiteral("the controller answers, but not to status requests")});
        QVERIFY(cyrillic(rig.window.shownProblems.last()));

        Rig quiet;
        quiet.controller.InjectFault({FaultKind::Silence, Fault::Forever});
        for (int i = 0; i < 30 && quiet.window.problems.isEmpty(); ++i)
            quiet.Ticks(1);
        QVERIFY(!quiet.window.problems.isEmpty());
        const QString silent = quiet.window.problems.last();
        const QString words = QStringLiteral(": the bridge opened, but no controller answered");
        QVERIFY2(silent.endsWith(words), qPrintable(silent));
        const QString bridge = silent.chopped(words.size());
        const QString shown = quiet.window.shownProblems.last();
        QVERIFY2(shown.startsWith(bridge + QLatin1Char(':')) && cyrillic(shown.mid(bridge.size())), qPrintable(shown));
    }

    void pollTimerIsOffWhileAReplyHandlerRunsAndNoTickNests()
    {
        Rig rig;
        QCOMPARE(rig.cycle.Timer().objectName(), QStringLiteral("Timer1"));
        QCOMPARE(rig.cycle.Timer().interval(), PollCycle::StartInterval);
        QVERIFY(!rig.cycle.Timer().isActive());   // until polling starts
        bool timerSeen = true;
        int nestedRequests = -1;
        rig.hooks.onHandler = [&] {
            timerSeen = rig.cycle.Timer().isActive();
            rig.cycle.StartPolling();       // as the start-up sequence does inside a tick
            timerSeen = timerSeen || rig.cycle.Timer().isActive();
            const int before = int(rig.Requests().size());
            rig.cycle.Tick();        // a tick fired from a nested event loop
            nestedRequests = int(rig.Requests().size()) - before;
        };
        rig.poll.SetPending(cmd::SysInfo);
        rig.Ticks(1);
        QCOMPARE(rig.hooks.sysInfos, 1);
        QVERIFY(!timerSeen);
        QCOMPARE(nestedRequests, 0);
        QVERIFY(rig.cycle.Timer().isActive());   // back on once the tick is over
    }

    void aFrameLeftOnTheLineIsNotTakenForTheReplyToTheNextRequest()
    {
        Rig rig;
        rig.controller.State().journal.records.resize(30);
        // A stream left on the line by another sender: its blocks answer
        // nothing the tick asks.
        rig.codec.SendFrame(cmd::JournalStream, 0);
        rig.poll.SetPending(cmd::FanOn);
        rig.Ticks(1);
        QVERIFY(!rig.window.gridVisible);
        QCOMPARE(rig.poll.PendingCommand.code, 0);   // FanOn got its own reply
        QCOMPARE(rig.link.LinkCredit, PollCycle::FullCredit);
        rig.Ticks(1);
        QCOMPARE(rig.Requests(), QList<int>({cmd::JournalStream, cmd::FanOn, cmd::Status}));
        QCOMPARE(rig.window.statuses.size(), 1);
    }

    // The receive gives up after 200 ms and the reply needs 350, so the first tick ends without
    // it. Advancing by 300 puts the clock past its arrival.
    void aLateReplyIsHandledAsItsOwnRequestsBeforeTheNextSend()
    {
        Rig rig;
        rig.Ticks(1);
        Fault late{FaultKind::Late, 1};
        late.delayMs = 350;
        rig.controller.InjectFault(late);
        rig.poll.SetPending(cmd::SysInfo);
        rig.Ticks(1);                       // its reply misses the time-out
        QCOMPARE(rig.hooks.sysInfos, 0);
        rig.clock.Advance(300);
        // The slot still holds the command at this point. Handling the waiting reply first clears
        // it, so the command is not sent twice and the same tick goes on to a status request.
        rig.Ticks(1);                       // found waiting: 0x23 opens its dialog, then a status request
        QCOMPARE(rig.hooks.sysInfos, 1);
        QCOMPARE(rig.Requests(), QList<int>({cmd::Status, cmd::SysInfo, cmd::Status}));
        QCOMPARE(rig.window.statuses.size(), 2);
    }

    void aReplyToTheRequestBeforeIsNotTakenForThisOnes()
    {
        Rig rig;
        rig.Ticks(1);
        Fault late{FaultKind::Late, 1};
        late.delayMs = 250;                 // lands inside the next tick's receive
        rig.controller.InjectFault(late);
        rig.poll.SetPending(cmd::FanOn);
        rig.Ticks(1);
        rig.poll.SetPending(cmd::SysInfo);  // placed after FanOn went out
        rig.Ticks(1);
        QCOMPARE(rig.hooks.sysInfos, 1);
        QCOMPARE(rig.poll.PendingCommand.code, 0);
        QCOMPARE(rig.Requests(), QList<int>({cmd::Status, cmd::FanOn, cmd::SysInfo}));
    }
};

// The window is a recording class and the clock is manual, so no GUI application is needed; the
// tests run without a display.
QTEST_GUILESS_MAIN(PollCycleTest)
#include "tst_poll_cycle.moc"

// Every way the line or the controller goes wrong (the faults) against every
// use of the link (the uses: a status exchange, the journal read, the poll
// tick, and each dialog from its opening to its end), on the virtual
// controller at the line's real pace and a manual clock. Each cell checks,
// while the fault lasts: no use past its bound (a dialog's stated time and
// the ticks that may find a deadline late), no stretch over 100 ms without
// the event loop, the waits inside an exchange included (the dialogs' ticks
// are run as their paced timers run them),
// nothing sent more often than the use asked, and the journal store as it
// was after a failed read; and once the fault is over, that the same use
// succeeds again.
//
// A new fault is one entry in Faults(), a new use one entry in Uses().

#include "core/poll_cycle.h"
#include "dialogs/keypad_editor.h"
#include "dialogs/card_editor.h"
#include "dialogs/system_info_dialog.h"
#include "journal/event_dictionary.h"
#include "journal/journal_download.h"
#include "journal/journal_store.h"
#include "link/command_codes.h"
#include "link/commands.h"
#include "link/pending_slot.h"
#include "link/request_engine.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"
#include "sim/records.h"
#include "sim/simulated_driver.h"
#include "status/status_replies.h"
#include "support/counting_backdrop.h"
#include "support/paced_ticks.h"
#include "support/scripted_prompts.h"
#include "support/stretch_meter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace harlix;

namespace {

constexpr int kJournalRecords = 60;   // three blocks of the stream

// The main window as the poll tick sees it, showing nothing.
class QuietWindow final : public PollWindow, public StatusView {
public:
    void ToggleActivity() override {}
    IdentityView *DeviceIdView() override { return nullptr; }
    void HideForReconnect() override {}
    void ShowAfterReconnect() override {}
    bool AskRescan(const QByteArray &, const QString &, const QString &) override { return true; }
    void CloseMainWindow() override {}
    void TellEngineer(const QString &) override {}
    bool AskEngineer(const QString &) override { return false; }
    void ShowStatus(const StatusRecord &) override {}
    void ShowClock(const ClockRecord &) override {}
    bool ClockVisible() const override { return false; }
    void ShowDeviceClock(const QDateTime &) override {}
    void SetJournalGridVisible(bool) override {}
    bool AutoReloadChecked() const override { return false; }
};

// The program's side of the link on one paced virtual controller whose
// journal differs from the older one the local store holds; with the poll
// cycle and what a dialog works with.
struct World {
    ManualClock clock;
    sim::SimulatedDriver driver{clock};
    sim::SimulatedController &controller = driver.AddController(Journal());
    UsbPort port{driver};
    WakeCodec codec{port};
    QTemporaryDir folder;
    JournalStore store;
    QList<JournalEntry> storedBefore;
    LinkState link;
    PollState poll;
    QuietWindow window;
    ReplyRoutes routes;
    PollCycle cycle{codec, link, poll, window, routes};
    StatusReplies status{link, poll, window};
    test::ScriptedPrompts prompts;
    test::CountingBackdrop backdrop;
    EventDictionary dictionary;
    DialogContext dialogs{codec, link, prompts, backdrop, dictionary, clock, nullptr};
    test::StretchMeter meter{clock, codec.Engine()};
    int fanOnAcknowledged = 0;
    int activationsAcknowledged = 0;
    // The controller a confirmation was answered for, before any fault.
    ControllerId confirmed;

    World()
    {
        driver.SetPaced(true);
        port.ReportErrors = false;
        Reconnect();
        link.Connected = true;
        link.LinkCredit = PollCycle::FullCredit;   // one failed tick does not lose the link
        status.Register(routes);
        routes.Add(cmd::FanOn, {.handler = [this](const Reply &) { ++fanOnAcknowledged; }});
        routes.Add(cmd::Activate, {.handler = [this](const Reply &) { ++activationsAcknowledged; }});
        const sim::Bytes identity = sim::IdentityRecord(controller.State());
        confirmed = ControllerId::Of(*DecodeIdentity(identity.data(), int(identity.size())));
        link.Controller = confirmed;
        store.Open(folder.filePath(JournalStore::DefaultFileName()));
        const QDateTime older(QDate(2023, 1, 1), QTime(8, 0), Qt::UTC);
        store.Refill({{older, 1, 1}, {older.addSecs(60), 2, 2}});
        storedBefore = store.Entries();
    }

    // What a connection attempt does with the port: close, count, open, set up the line.
    void Reconnect()
    {
        port.CloseDevice();
        port.GetDeviceCount();
        if (port.DeviceCount > 0 && port.OpenDevice(0) == FT_OK)
            port.ConfigureLine();
    }

    // Of the controller on the line, whichever it is.
    std::uint64_t RequestsSeen() { return driver.Controller().Model().RequestTotal(); }
    // The codes of the requests since RequestsSeen() was `mark` (the latest
    // ones the controller keeps).
    QList<int> RequestsSince(std::uint64_t mark)
    {
        const auto &kept = driver.Controller().Model().Requests();
        const auto count = std::min<std::size_t>(RequestsSeen() - mark, kept.size());
        QList<int> codes;
        for (auto it = kept.end() - static_cast<std::ptrdiff_t>(count); it != kept.end(); ++it)
            codes << it->command;
        return codes;
    }

    static sim::ControllerState Journal()
    {
        sim::ControllerState state;
        for (int i = 0; i < kJournalRecords; ++i)
            state.journal.records.push_back({14, 5, 24, 9, std::uint8_t(i), 0, std::uint8_t(i % 40), std::uint8_t(i)});
        return state;
    }
};

// What one run of a use did.
struct Ran {
    bool ok;                  // it got what it asked for
    int allowedRequests;      // the most requests it may have sent
    std::int64_t longestMs;   // the longest it held the event loop at once
    bool allSentWhenOk = true;   // a good run sends all it may (a dialog's closing tick may send nothing)
};

// One use of the link: the longest it may take, and the run itself.
struct Use {
    QString name;
    std::int64_t boundMs;
    std::int64_t stretchMs;   // the longest it may hold the event loop at once
    std::function<Ran(World &)> run;
    std::uint32_t timeoutMs = timeout::Poll;   // how long it waits for a reply
    bool pairsLateReplies = false;   // a reply after its time-out still answers its request
    bool refillsTheStore = false;
    bool tellsSuccess = true;   // false: `run` cannot see whether the replies were good
    bool forConfirmedControllerOnly = false;   // it must not reach another controller
};

bool PairsLateReplies(const Use &use)
{
    return use.pairsLateReplies;
}

// One way things go wrong; `passes` says which uses still get what they
// asked for through it.
struct LineFault {
    QString name;
    std::function<void(World &)> start;
    std::function<void(World &)> end;
    std::function<bool(const Use &)> passes = [](const Use &) { return false; };
};

sim::Fault Lasting(sim::FaultKind kind, int noiseBytes = 7)
{
    sim::Fault fault;
    fault.kind = kind;
    fault.times = sim::Fault::Forever;
    fault.noiseBytes = noiseBytes;
    return fault;
}

// Every reply after its request's time-out of 200 ms, and before the next
// request of any use.
constexpr std::int64_t kLateMs = timeout::Poll + 10;

sim::Fault LateReplies()
{
    sim::Fault fault = Lasting(sim::FaultKind::Late);
    fault.delayMs = kLateMs;
    return fault;
}

LineFault ReplyFault(const QString &name, sim::Fault fault,
                     std::function<bool(const Use &)> passes = [](const Use &) { return false; })
{
    return {name, [fault](World &w) { w.controller.InjectFault(fault); },
            [](World &w) { w.controller.ClearFaults(); }, std::move(passes)};
}

QList<LineFault> Faults()
{
    using K = sim::FaultKind;
    const auto everyUse = [](const Use &) { return true; };
    return {
        ReplyFault("silence", Lasting(K::Silence)),
        ReplyFault("bad CRC", Lasting(K::BadCrc)),
        ReplyFault("noise before each frame", Lasting(K::Noise, 7), everyUse),
        // The codec gives up before the frame, which waits on the line: the
        // next slice of the same wait reads it.
        ReplyFault("noise hiding each frame", Lasting(K::Noise, 512), everyUse),
        ReplyFault("cut-off frame", Lasting(K::CutOff)),
        ReplyFault("bad escape", Lasting(K::BadEscape)),
        ReplyFault("wrong command code", Lasting(K::WrongCommand)),
        ReplyFault("late reply", LateReplies(), [](const Use &use) { return PairsLateReplies(use) || use.timeoutMs > kLateMs; }),
        ReplyFault("stray copy of each reply", Lasting(K::Stray), everyUse),
        {"noisy line, silent controller",
         [](World &w) {
             w.driver.NoisyLine(150);
             w.controller.InjectFault(Lasting(K::Silence));
         },
         [](World &w) {
             w.driver.QuietLine();
             w.controller.ClearFaults();
         }},
        // The confirmation was answered for the controller that was there;
        // another with the same state but its own serial number answers now.
        {"another controller on the line",
         [](World &w) {
             sim::ControllerState other = w.driver.Controller().State();
             other.identity.serial = {0x11, 0x22, 0x33, 0x44};
             w.driver.SwapController(other);
         },
         [](World &w) {
             sim::ControllerState back = w.driver.Controller().State();
             back.identity.serial = w.controller.State().identity.serial;
             w.driver.SwapController(back);
         },
         [](const Use &use) { return !use.forConfirmedControllerOnly; }},
        {"unplugged", [](World &w) { w.driver.Unplug(); },
         [](World &w) {
             w.driver.Replug();
             w.Reconnect();
         }},
        {"unplugged, reconnection failed",
         [](World &w) {
             w.driver.Unplug();
             w.Reconnect();
         },
         [](World &w) {
             w.driver.Replug();
             w.Reconnect();
         }},
    };
}

// One exchange at its longest: the longest frame on the wire, then the
// longest receive.
constexpr std::int64_t kExchangeMs = wake::WireTimeMs(wake::MaxFrameSize) + wake::ReceiveDeadlineMs(timeout::Poll);
// A deadline that passes just after a tick began is seen on the next tick.
template <typename Dialog>
constexpr std::int64_t kOneTickLate = kExchangeMs + Dialog::TickMs;
// The longest the window may go without its event loop: what a person
// notices.
constexpr std::int64_t kResponsiveMs = 100;

// A use that is one run from the event loop.
std::function<Ran(World &)> OneRun(std::function<bool(World &)> run)
{
    return [run](World &w) {
        w.meter.Reset();
        w.meter.Begin();
        const bool ok = run(w);
        w.meter.Mark();
        return Ran{ok, 1, w.meter.Longest()};
    };
}

// Runs `dialog`'s ticks as its timer would until it ends, and judges it by
// the requests it sent (`ok`); one request a tick at most.
template <typename Dialog>
Ran RunDialogOut(World &w, Dialog &dialog, const std::function<bool(const QList<int> &)> &ok)
{
    QSignalSpy finished(&dialog, &QDialog::finished);
    test::PacedTicks<Dialog> ticks(w.clock, dialog);
    QList<int> sent;
    w.meter.Reset();
    // The timer's pause is the event loop's.
    ticks.beforeTick = [&w] { w.meter.Begin(); };
    while (finished.isEmpty() && ticks.Ticks() < 10000) {
        const std::uint64_t mark = w.RequestsSeen();
        ticks.Next();
        w.meter.Mark();
        sent += w.RequestsSince(mark);
    }
    return {!finished.isEmpty() && ok(sent), ticks.Ticks(), w.meter.Longest(), false};
}

// Runs poll ticks while `code` stays in the slot, two at most, half a
// second apart as the timer runs them; returns how many ran.
int TicksWhilePending(World &w, std::uint8_t code)
{
    int ticks = 0;
    w.meter.Reset();
    while (w.poll.PendingCommand.code == code && ticks < 2) {
        if (ticks > 0)
            w.clock.Advance(PollCycle::RunningInterval);
        w.meter.Begin();
        w.cycle.Tick();
        w.meter.Mark();
        ++ticks;
    }
    return ticks;
}

// A command through the poll cycle: "FanOn" placed, then a tick, and a
// second one half a second later when the first did not settle it. Good
// when its acknowledgement came once and it went out once.
Ran CommandThroughThePollCycle(World &w)
{
    const std::uint64_t mark = w.RequestsSeen();
    w.poll.SetPending(cmd::FanOn);
    const int ticks = TicksWhilePending(w, cmd::FanOn);
    const bool ok = w.fanOnAcknowledged == 1 && w.RequestsSince(mark).count(cmd::FanOn) == 1;
    w.fanOnAcknowledged = 0;
    return {ok, ticks, w.meter.Longest()};
}

// A poll tick: a look for the tick before's late reply, then its exchange.
constexpr std::int64_t kPollTickMs = wake::ReceiveDeadlineMs(wake::WaitingFrameMs) + kExchangeMs;
// The identity exchange that goes right before a command that must not run twice.
constexpr std::int64_t kIdentityMs = wake::WireTimeMs(wake::MaxFrameSize) + wake::ReceiveDeadlineMs(timeout::Identify);

// "Destroy" confirmed for the controller that was there, then the ticks
// that send it: two at most (a second when its reply came late, or the
// first went to a reconnection). Good when it reached the controller once
// and was acknowledged once; never good on another controller.
Ran ActivationThroughThePollCycle(World &w)
{
    const std::uint64_t mark = w.RequestsSeen();
    PlaceEngineersCommand(w.poll, cmd::Activate, {}, w.confirmed);
    const int ticks = TicksWhilePending(w, cmd::Activate);
    const bool ok = w.activationsAcknowledged == 1 && w.RequestsSince(mark).count(cmd::Activate) == 1;
    w.activationsAcknowledged = 0;
    // What is left of it does not reach into the run after the fault.
    w.poll.ClearPending();
    w.poll.OnceOnly = {};
    return {ok, 2 * ticks, w.meter.Longest(), false};
}

QList<Use> Uses()
{
    return {
        {.name = "status exchange",
         .boundMs = wake::ReceiveDeadlineMs(timeout::Poll),
         .stretchMs = kResponsiveMs,
         .run = OneRun([](World &w) {
             return w.codec.Engine().Ask(CommandOf(cmd::Status, Sender::PollCycle)).outcome == Outcome::Answered;
         })},
        // The download runs inside one poll tick, the event loop running
        // between its frames.
        {.name = "journal read",
         .boundMs = JournalDownload::LongestRunMs(kJournalRecords),
         .stretchMs = kResponsiveMs,
         .run = OneRun([](World &w) {
             JournalDownload download(w.codec);
             const auto entries = download.Run(kJournalRecords);
             return entries && w.store.Refill(*entries).ok;
         }),
         .timeoutMs = timeout::JournalBlock,
         .refillsTheStore = true},
        {.name = "poll tick with a pending command",
         .boundMs = 2 * kPollTickMs + PollCycle::RunningInterval,
         .stretchMs = kResponsiveMs,
         .run = CommandThroughThePollCycle,
         .pairsLateReplies = true},
        {.name = "poll tick with a command that must not run twice",
         .boundMs = 2 * (kPollTickMs + kIdentityMs) + PollCycle::RunningInterval,
         .stretchMs = kResponsiveMs,
         .run = ActivationThroughThePollCycle,
         .pairsLateReplies = true,
         .forConfirmedControllerOnly = true},
        // The swallowing receive (400 ms) before the request is part of the
        // exchange.
        {.name = "password reset",
         .boundMs = wake::ReceiveDeadlineMs(timeout::ResetDiscard) + kExchangeMs,
         .stretchMs = kResponsiveMs,
         .run = OneRun([](World &w) {
             return w.codec.Engine().Ask(CommandOf(cmd::ResetPassword, Sender::LoginDialog)).outcome
                    == Outcome::Answered;
         })},
        // A code set, 20 s, then the exit request, which the controller
        // acknowledges or which ends the editor 3 s later; each deadline may
        // be found one tick late. Good when the code and the exit each went
        // out once and were acknowledged.
        {.name = "keypad editor",
         .boundMs = 20000 + 3000 + 2 * kOneTickLate<KeypadEditor>,
         .stretchMs = kResponsiveMs,
         .run =
             [](World &w) {
                 KeypadEditor editor(w.dialogs);
                 w.prompts.AnswerConfirm(true);
                 editor.ui().setCode1Button->click();
                 editor.ui().newCode->setText(QStringLiteral("2468"));
                 editor.ui().setCodeButton->click();
                 return RunDialogOut(w, editor, [](const QList<int> &sent) {
                     return sent.count(cmd::KeypadSetCode) == 1 && sent.count(cmd::KeypadEditorLeave) == 1;
                 });
             },
         .pairsLateReplies = true},
        // Registration started on reader 1 and left running: 20 s, then the
        // reader is stopped and the mode left, one command a tick. Good when
        // the start went out once and both farewell commands after it.
        {.name = "card editor",
         .boundMs = 20000 + 2 * kOneTickLate<CardEditor> + kExchangeMs,
         .stretchMs = kResponsiveMs,
         .run =
             [](World &w) {
                 CardEditor editor(w.dialogs);
                 w.prompts.AnswerTimed(TimedAnswer::Ok);
                 editor.ui().readers[0].start->click();
                 return RunDialogOut(w, editor, [](const QList<int> &sent) {
                     return sent.count(cmd::CardStartRegistration1) == 1
                            && sent.mid(sent.size() - 2) == QList<int>{cmd::CardStopRegistration1, cmd::CardEditorLeave};
                 });
             },
         .pairsLateReplies = true},
        // 40 s of keep-alives, whose replies are thrown away: only the bound
        // and the requests tell.
        {.name = "system information",
         .boundMs = 40000 + kOneTickLate<SystemInfoDialog> + kExchangeMs,
         .stretchMs = kResponsiveMs,
         .run =
             [](World &w) {
                 SystemInfoDialog form(w.dialogs, SystemInfoRecord{});
                 return RunDialogOut(w, form, [](const QList<int> &) { return true; });
             },
         .tellsSuccess = false},
    };
}

// Runs `use` and checks what holds in every cell, fault or not.
bool RunWithinBounds(World &world, const Use &use)
{
    const std::int64_t startMs = world.clock.NowMs();
    const std::uint64_t requestsBefore = world.RequestsSeen();
    const Ran ran = use.run(world);
    const std::int64_t tookMs = world.clock.NowMs() - startMs;
    const auto requests = static_cast<int>(world.RequestsSeen() - requestsBefore);
    [&] {
        QVERIFY2(tookMs <= use.boundMs, qPrintable(QStringLiteral("took %1 ms of %2").arg(tookMs).arg(use.boundMs)));
        QVERIFY2(ran.longestMs <= use.stretchMs,
                 qPrintable(QStringLiteral("held the event loop %1 ms").arg(ran.longestMs)));
        QVERIFY2(requests <= ran.allowedRequests, qPrintable(QStringLiteral("%1 requests sent").arg(requests)));
        if (ran.ok && use.tellsSuccess && ran.allSentWhenOk)
            QCOMPARE(requests, ran.allowedRequests);
    }();
    qDebug("%s: took %lld ms, longest stretch %lld ms", qPrintable(use.name), static_cast<long long>(tookMs),
           static_cast<long long>(ran.longestMs));
    return ran.ok;
}

} // namespace

class FaultMatrixTest : public QObject {
    Q_OBJECT
private slots:
    void everyUseStaysBoundedThroughEveryFaultAndRecovers_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("use");
        const QList<LineFault> faults = Faults();
        const QList<Use> uses = Uses();
        for (int f = 0; f < faults.size(); ++f)
            for (int u = 0; u < uses.size(); ++u)
                QTest::newRow(qPrintable(faults[f].name + " / " + uses[u].name)) << f << u;
    }
    void everyUseStaysBoundedThroughEveryFaultAndRecovers()
    {
        QFETCH(int, fault);
        QFETCH(int, use);
        const LineFault lineFault = Faults().at(fault);
        const Use theUse = Uses().at(use);
        World world;

        lineFault.start(world);
        const bool ok = RunWithinBounds(world, theUse);
        if (QTest::currentTestFailed())
            return;
        if (theUse.tellsSuccess)
            QCOMPARE(ok, lineFault.passes(theUse));
        if (!ok)
            QCOMPARE(world.store.Entries(), world.storedBefore);

        lineFault.end(world);
        QVERIFY(RunWithinBounds(world, theUse));
        if (QTest::currentTestFailed())
            return;
        if (theUse.refillsTheStore)
            QCOMPARE(world.store.Count(), kJournalRecords);
        else
            QCOMPARE(world.store.Entries(), world.storedBefore);
    }
};

QTEST_MAIN(FaultMatrixTest)
#include "tst_fault_matrix.moc"

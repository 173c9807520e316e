// Every way the line or the controller goes wrong (the faults) against every
// use of the link (the uses: a status exchange, the journal read, the poll
// tick, and each dialog's own exchange), on the virtual controller at the line's real
// pace and a manual clock. Each cell checks, while the fault lasts: no wait
// past the use's bound, nothing sent more often than the use asked, and the
// journal store as it was after a failed read; and once the fault is over,
// that the same use succeeds again.
//
// A new fault is one entry in Faults(), a new use one entry in Uses().

#include "core/poll_cycle.h"
#include "dialogs/keypad_editor.h"
#include "dialogs/prox_editor.h"
#include "dialogs/sysinfo_dialog.h"
#include "journal/event_dictionary.h"
#include "journal/journal_download.h"
#include "journal/journal_store.h"
#include "link/commands.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"
#include "sim/simulated_driver.h"
#include "status/status_replies.h"
#include "support/counting_backdrop.h"
#include "support/scripted_prompts.h"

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
    void SetPollTimerEnabled(bool) override {}
    void SetPollInterval(int) override {}
    IdentityView *DeviceIdView() override { return nullptr; }
    void HideForReconnect() override {}
    void ShowAfterReconnect() override {}
    bool AskRescan(const QByteArray &, const QString &) override { return true; }
    void CloseMainWindow() override {}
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
    StatusReplies status{codec, link, poll, window};
    test::ScriptedPrompts prompts;
    test::CountingBackdrop backdrop;
    EventDictionary dictionary;
    DialogContext dialogs{codec, link, prompts, backdrop, dictionary, clock, nullptr};

    World()
    {
        driver.SetPaced(true);
        port.ReportErrors = false;
        Reconnect();
        link.Connected = true;
        link.LinkCredit = PollCycle::FullCredit;   // one failed tick does not lose the link
        status.Register(routes);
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

    std::uint64_t RequestsSeen() { return controller.Model().RequestTotal(); }

    static sim::ControllerState Journal()
    {
        sim::ControllerState state;
        for (int i = 0; i < kJournalRecords; ++i)
            state.journal.records.push_back({14, 5, 24, 9, std::uint8_t(i), 0, std::uint8_t(i % 40), std::uint8_t(i)});
        return state;
    }
};

// One way things go wrong; `tolerated` when the uses still succeed through it.
struct LineFault {
    QString name;
    std::function<void(World &)> start;
    std::function<void(World &)> end;
    bool tolerated = false;
};

sim::Fault Lasting(sim::FaultKind kind, int noiseBytes = 7)
{
    sim::Fault fault;
    fault.kind = kind;
    fault.times = sim::Fault::Forever;
    fault.noiseBytes = noiseBytes;
    return fault;
}

LineFault ReplyFault(const QString &name, sim::Fault fault, bool tolerated = false)
{
    return {name, [fault](World &w) { w.controller.InjectFault(fault); },
            [](World &w) { w.controller.ClearFaults(); }, tolerated};
}

QList<LineFault> Faults()
{
    using K = sim::FaultKind;
    return {
        ReplyFault("silence", Lasting(K::Silence)),
        ReplyFault("bad CRC", Lasting(K::BadCrc)),
        ReplyFault("noise before each frame", Lasting(K::Noise, 7), true),
        ReplyFault("noise hiding each frame", Lasting(K::Noise, 512)),
        ReplyFault("cut-off frame", Lasting(K::CutOff)),
        ReplyFault("bad escape", Lasting(K::BadEscape)),
        ReplyFault("wrong command code", Lasting(K::WrongCommand)),
        {"noisy line, silent controller",
         [](World &w) {
             w.driver.NoisyLine(150);
             w.controller.InjectFault(Lasting(K::Silence));
         },
         [](World &w) {
             w.driver.QuietLine();
             w.controller.ClearFaults();
         }},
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

// One tick of a freshly opened editor: its first state poll, answered when
// the reply gave the link its credit back.
template <typename Editor>
bool EditorTickGotItsReply(World &world, std::uint8_t stateReply)
{
    Editor editor(world.dialogs);
    world.link.LinkCredit = 0;
    editor.Timer1Timer();
    return world.link.LinkCredit == PollCycle::FullCredit && world.codec.RxCommand == stateReply;
}

// One use of the link: the requests it sends, the longest it may keep the
// link, and the run itself (true when it got what it asked for).
struct Use {
    QString name;
    int requests;
    std::int64_t boundMs;
    std::function<bool(World &)> run;
    bool refillsTheStore = false;
    bool tellsSuccess = true;   // false: `run` cannot see whether the reply was good
};

QList<Use> Uses()
{
    return {
        {"status exchange", 1, wake::ReceiveDeadlineMs(timeout::Poll),
         [](World &w) {
             return w.codec.SendFrame(cmd::Status, 0) && w.codec.ReceiveFrame(timeout::Poll)
                    && w.codec.RxCommand == cmd::Status;
         }},
        {"journal read", 1, JournalDownload::LongestRunMs(kJournalRecords),
         [](World &w) {
             JournalDownload download(w.codec);
             const auto entries = download.Run(kJournalRecords);
             return entries && w.store.Refill(*entries).ok;
         },
         true},
        // A look for the tick before's late reply, then its own exchange.
        {"poll tick", 1, wake::ReceiveDeadlineMs(wake::WaitingFrameMs) + wake::ReceiveDeadlineMs(timeout::Poll),
         [](World &w) {
             const int statusReplies = w.poll.StatusReplyCount;
             w.cycle.Timer1Timer();
             return w.poll.StatusReplyCount > statusReplies;
         }},
        {"keypad editor tick", 1, wake::ReceiveDeadlineMs(timeout::Poll),
         [](World &w) { return EditorTickGotItsReply<Form6>(w, cmd::KeypadState); }},
        {"card editor tick", 1, wake::ReceiveDeadlineMs(timeout::Poll),
         [](World &w) { return EditorTickGotItsReply<Form7>(w, cmd::ProxState); }},
        // Its reply is thrown away: only the bound and the requests tell.
        {"system information keep-alive", 1, wake::ReceiveDeadlineMs(timeout::Poll),
         [](World &w) {
             Form10 form(w.dialogs, SystemInfoRecord{});
             form.Timer1Timer();
             return true;
         },
         false, false},
    };
}

// Runs `use` and checks what holds in every cell, fault or not.
bool RunWithinBounds(World &world, const Use &use)
{
    const std::int64_t startMs = world.clock.NowMs();
    const std::uint64_t requestsBefore = world.RequestsSeen();
    const bool ok = use.run(world);
    const std::int64_t tookMs = world.clock.NowMs() - startMs;
    const auto requests = static_cast<int>(world.RequestsSeen() - requestsBefore);
    [&] {
        QVERIFY2(tookMs <= use.boundMs, qPrintable(QStringLiteral("took %1 ms of %2").arg(tookMs).arg(use.boundMs)));
        QVERIFY2(requests <= use.requests, qPrintable(QStringLiteral("%1 requests sent").arg(requests)));
        if (ok && use.tellsSuccess)
            QCOMPARE(requests, use.requests);
    }();
    return ok;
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
            QCOMPARE(ok, lineFault.tolerated);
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

// The in-process bridge as D2XX behaves: waits on the clock, status codes,
// unplugging, several bridges for the connection scan, the line's pace, the
// faults a reply can suffer and the demo's liveliness.

#include "core/connection.h"
#include "sim/records.h"
#include "sim_link.h"

#include <QtTest>

using namespace harlix;
using namespace harlix::sim;
using harlix::test::SimLink;

namespace {

// The records keep their default contents. That is enough for tests that look only at the number
// of blocks, their indices or their timing.
ControllerState WithJournal(int records)
{
    ControllerState state;
    state.journal.records.resize(static_cast<std::size_t>(records));
    return state;
}

} // namespace

class SimulatedDriverTest : public QObject {
    Q_OBJECT
private slots:
    void faultsSpoilTheReplyTheWayTheFrameRulesSay_data()
    {
        // The kind travels as an int, which QTest can store without registering the enum as a
        // metatype; the test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("noiseBytes");
        QTest::addColumn<bool>("received");
        QTest::addColumn<int>("command");
        // Time on the manual clock that the receive may use up. It is 200, the poll time-out,
        // where bytes are missing, and 0 where enough bytes are already there to decide at once.
        QTest::addColumn<int>("waitedMs");
        QTest::newRow("silence") << int(FaultKind::Silence) << 0 << false << 0 << 200;
        QTest::newRow("bad CRC") << int(FaultKind::BadCrc) << 0 << false << 0 << 0;
        QTest::newRow("7 noise bytes are skipped") << int(FaultKind::Noise) << 7 << true << 0x11 << 0;
        // The receiver gives up after 512 bytes without a frame start. After 511 noise bytes the
        // start is byte 512 and is still found; one more noise byte pushes it out of reach.
        QTest::newRow("511 noise bytes are skipped") << int(FaultKind::Noise) << 511 << true << 0x11 << 0;
        QTest::newRow("512 noise bytes hide the frame") << int(FaultKind::Noise) << 512 << false << 0 << 0;
        QTest::newRow("cut off: one time-out inside the frame") << int(FaultKind::CutOff) << 0 << false << 0 << 200;
        QTest::newRow("escape followed by a bad byte") << int(FaultKind::BadEscape) << 0 << false << 0 << 0;
        // The frame itself is valid, so it is received with command 7E. Telling it from the wanted
        // answer is up to the caller.
        QTest::newRow("another command code") << int(FaultKind::WrongCommand) << 0 << true << 0x7E << 0;
    }
    void faultsSpoilTheReplyTheWayTheFrameRulesSay()
    {
        QFETCH(int, kind);
        QFETCH(int, noiseBytes);
        QFETCH(bool, received);
        QFETCH(int, command);
        QFETCH(int, waitedMs);
        SimLink link;
        Fault fault;
        fault.kind = static_cast<FaultKind>(kind);
        // The field is set for every row, though only the noise rows give a value other than 0.
        fault.noiseBytes = noiseBytes;
        link.controller.InjectFault(fault);
        QVERIFY(link.Send(cmd::Identify));
        // Taken after the send, so that only the time spent receiving is compared.
        const auto before = link.clock.NowMs();
        QCOMPARE(link.Receive(timeout::Poll), received);
        QCOMPARE(link.clock.NowMs() - before, waitedMs);
        // After a failed receive the codec's command and count say nothing about this reply, so
        // they are checked only for a received frame.
        if (received) {
            QCOMPARE(int(link.codec.RxCommand), command);
            QCOMPARE(int(link.codec.RxCount), IdentityRecordSize);
        }
        // One frame spoilt, the next one is good again.
        QVERIFY(link.Exchange(cmd::Identify));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::Identify));
    }

    void silenceForTheNextRepliesThenAnswersAgain()
    {
        SimLink link;
        // The second value is the number of replies to spoil: three exchanges fail and the fourth
        // succeeds without any call to clear the fault.
        link.controller.InjectFault({FaultKind::Silence, 3});
        for (int i = 0; i < 3; ++i)
            QVERIFY(!link.Exchange(cmd::Status));
        QVERIFY(link.Exchange(cmd::Status));
    }

    void permanentSilenceLastsUntilCleared()
    {
        SimLink link;
        link.controller.InjectFault({FaultKind::Silence, Fault::Forever});
        // Twenty failures stand in for "forever"; what matters is that only ClearFaults() brings
        // the answers back.
        for (int i = 0; i < 20; ++i)
            QVERIFY(!link.Exchange(cmd::Status));
        link.controller.ClearFaults();
        QVERIFY(link.Exchange(cmd::Status));
    }

    void aLateReplyComesWholeAfterTheTimeOutAndLaterRepliesQueueBehindIt()
    {
        SimLink link;
        Fault late{FaultKind::Late, 1};
        // The receive below gives up at 200 ms. Advancing the clock by 150 reaches 350, the moment
        // the reply is due, so a 1 ms time-out is then enough to read it.
        late.delayMs = 350;
        link.controller.InjectFault(late);
        QVERIFY(link.Send(cmd::FanOn));
        QVERIFY(!link.Receive(timeout::Poll));
        link.clock.Advance(150);
        QVERIFY(link.Receive(1));   // already there: no wait for it
        QCOMPARE(int(link.codec.RxCommand), int(cmd::FanOn));
        // The late frame has been read by now, so this exchange finds a clean line.
        QVERIFY(link.Exchange(cmd::Status));
    }

    void aStrayFrameIsACopyThatWaitsAfterTheReply()
    {
        SimLink link;
        link.controller.InjectFault({FaultKind::Stray, 1});
        QVERIFY(link.Exchange(cmd::FanOn));
        // The copy is read without a new request. The receive after it must fail, which shows that
        // there was one copy and not more.
        QVERIFY(link.Receive(1));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::FanOn));
        QVERIFY(!link.Receive(1));
    }

    void aFaultCanWaitForALaterFrameOfTheJournalStream()
    {
        // 100 records make four blocks, starting at records 0, 25, 50 and 75.
        SimLink link(WithJournal(100));
        Fault lost{FaultKind::Silence, 1};
        // The first two replies pass unharmed and the third is swallowed, so index 50 is missing
        // while 75 still arrives. The loop below ends at the first receive that fails, after the
        // last block.
        lost.skip = 2;   // the third block goes missing
        link.controller.InjectFault(lost);
        QVERIFY(link.Send(cmd::JournalStream));
        QList<int> indices;
        while (link.Receive(timeout::JournalBlock))
            indices.append(link.ReplyByte(0) * 256 + link.ReplyByte(1));
        QCOMPARE(indices, (QList<int>{0, 25, 75}));
    }

    void readOnAnEmptyLineWaitsTheTimeOutAndReturnsNothing()
    {
        SimLink link;
        std::uint8_t byte = 0;
        // Starts at a value other than 0 to prove that Read() writes the count even when nothing
        // arrives.
        std::uint32_t received = 9;
        QVERIFY(link.port.SetTimeouts(300));
        // As in D2XX, a time-out is not an error: the status is FT_OK, and only the count of 0
        // tells that no byte came. The 300 ms pass on the manual clock, not in real time.
        QCOMPARE(link.driver.Read(link.port.DeviceHandle, &byte, 1, received), FtStatus(FT_OK));
        QCOMPARE(received, 0u);
        QCOMPARE(link.clock.NowMs(), 300);
    }

    void noisyLineTricklesBytesThatAreNoFrameStartAmongTheReplies()
    {
        SimLink link;
        // A byte every 150 ms is quicker than the 200 ms time-out set below, so each read succeeds
        // and moves the clock by exactly 150.
        link.driver.NoisyLine(150);
        QVERIFY(link.port.SetTimeouts(200));
        std::uint8_t byte = 0;
        for (int i = 1; i <= 600; ++i) {
            QVERIFY(link.port.ReadByte(byte));
            // C0 starts a frame; as noise it would make the receiver take the following bytes for
            // a reply.
            QVERIFY(byte != 0xC0);
            QCOMPARE(link.clock.NowMs(), 150 * i);
        }
        // A reply that has arrived comes before noise still on its way.
        QVERIFY(link.Exchange(cmd::Identify));
        link.driver.QuietLine();
        QVERIFY(!link.port.ReadByte(byte));
        // 600 reads of 150 ms and one full time-out of 200 make 90,200 ms. The sum leaves no room
        // for the exchange in between, which must therefore have cost no time.
        QCOMPARE(link.clock.NowMs(), 150 * 600 + 200);
    }

    void badHandlesFailAtOnceWithD2xxCodes()
    {
        SimLink link;
        std::uint8_t byte = 0;
        std::uint32_t count = 0;
        QCOMPARE(link.driver.Read(0xBAD, &byte, 1, count), FtStatus(FT_INVALID_HANDLE));
        QCOMPARE(link.driver.Write(0xBAD, &byte, 1, count), FtStatus(FT_INVALID_HANDLE));
        QCOMPARE(link.driver.SetTimeouts(0xBAD, 200, 200), FtStatus(FT_INVALID_HANDLE));
        FtHandle second = 0;
        // SimLink already holds device 0 open, and there is no device 1, so the two calls fail
        // with different codes.
        QCOMPARE(link.driver.Open(0, second), FtStatus(FT_DEVICE_NOT_OPENED));   // one handle per device
        QCOMPARE(link.driver.Open(1, second), FtStatus(FT_DEVICE_NOT_FOUND));
        QCOMPARE(link.port.CloseDevice(), FtStatus(FT_OK));
        // Closing a second time is an error, and the read after it fails at once. The clock must
        // still stand at 0 after all these calls.
        QCOMPARE(link.port.CloseDevice(), FtStatus(FT_INVALID_HANDLE));
        QVERIFY(!link.port.ReadByte(byte));
        QCOMPARE(link.clock.NowMs(), 0);
    }

    void unconfiguredLineGetsNoAnswer()
    {
        // The link is put together by hand because SimLink answers from the start, while this test
        // needs a line that is open but not yet configured.
        ManualClock clock;
        SimulatedDriver driver(clock);
        driver.AddController();
        UsbPort port(driver);
        WakeCodec codec(port);
        port.OpenDevice(0);   // still at the bridge's 9600 baud
        // Sending succeeds even at the wrong speed. The missing answer is the only sign of it.
        QVERIFY(codec.SendFrame(cmd::Identify, 0));
        QVERIFY(!codec.ReceiveFrame(timeout::Identify));
        // The same open handle begins to work once the line is configured; no reopening is needed.
        port.ConfigureLine();
        QVERIFY(codec.SendFrame(cmd::Identify, 0));
        QVERIFY(codec.ReceiveFrame(timeout::Identify));
    }

    void unpluggedBridgeFailsUntilReopenedAfterReplug()
    {
        SimLink link;
        QCOMPARE(link.port.DeviceCount, 1u);
        link.driver.Unplug();
        QVERIFY(!link.Send(cmd::Status));
        QVERIFY(!link.Receive());
        std::uint8_t byte = 0;
        std::uint32_t count = 0;
        QCOMPARE(link.driver.Read(link.port.DeviceHandle, &byte, 1, count), FtStatus(FT_IO_ERROR));
        QCOMPARE(link.clock.NowMs(), 0);   // failures do not wait
        QCOMPARE(link.port.GetDeviceCount(), FtStatus(FT_OK));
        QCOMPARE(link.port.DeviceCount, 0u);
        const FtHandle dead = link.port.DeviceHandle;

        link.driver.Replug();
        QCOMPARE(link.driver.Read(dead, &byte, 1, count), FtStatus(FT_IO_ERROR));   // the old handle stays dead
        link.port.GetDeviceCount();
        QCOMPARE(link.port.DeviceCount, 1u);
        // Opening again lets the dead handle go first, as Rescan does.
        QCOMPARE(link.port.OpenDevice(0), FtStatus(FT_OK));
        QVERIFY(link.port.DeviceHandle != dead);
        QCOMPARE(link.driver.Close(dead), FtStatus(FT_INVALID_HANDLE));   // released, not left behind
        QCOMPARE(link.port.CloseDevice(), FtStatus(FT_OK));
        QCOMPARE(link.port.CloseDevice(), FtStatus(FT_INVALID_HANDLE));   // never twice
        QCOMPARE(link.port.OpenDevice(0), FtStatus(FT_OK));
        link.port.ConfigureLine();
        QVERIFY(link.Exchange(cmd::Status));
    }

    void connectionScanSkipsTheWrongFirmwareAndTakesTheNextBridge()
    {
        ManualClock clock;
        SimulatedDriver driver(clock);
        ControllerState old;
        old.identity.firmware = "008.40";
        // Controllers get their index in the order they are added: the old firmware is bridge 0,
        // the right one bridge 1.
        driver.AddController(old);
        driver.AddController();
        UsbPort port(driver);
        WakeCodec codec(port);
        LinkState state;
        port.GetDeviceCount();
        QCOMPARE(port.DeviceCount, 2u);
        QVERIFY(ConnectDevice(codec, state, nullptr));
        // Success leaves no trace of the bridge that was passed over: its version is not reported,
        // and it has been closed again.
        QVERIFY(state.WrongVersion.isEmpty());
        QVERIFY(!driver.IsOpen(0));
        QVERIFY(driver.IsOpen(1));

        driver.Unplug(1);   // the good one goes; the old one is left
        // The count is refreshed after each change of bridges, before the scan is started.
        port.GetDeviceCount();
        QVERIFY(!ConnectDevice(codec, state, nullptr));
        QVERIFY(!state.Connected);
        // With no suitable bridge left, the version that was found is kept as the reason for the
        // failure.
        QCOMPARE(state.WrongVersion, QByteArray("008.40"));
    }

    void pacedRepliesTakeTheirWireTime()
    {
        SimLink link(WithJournal(JournalCapacity));
        link.driver.SetPaced(true);
        QVERIFY(link.Send(cmd::JournalStream));
        int blocks = 0;
        // Stopping at 20 keeps a time-out from being added to the clock before the wire time is
        // taken.
        while (blocks < 20 && link.Receive(timeout::JournalBlock))
            ++blocks;
        QCOMPARE(blocks, 20);
        // 20 frames of at least 206 bytes at 86.8 us a byte, plus the request.
        const auto wireMs = link.clock.NowMs();
        // 20 * 206 bytes * 86.8 us is about 357.6 ms. The upper bound leaves room for the request
        // and for frames longer than the minimum.
        QVERIFY2(wireMs >= 357 && wireMs <= 400, qPrintable(QString::number(wireMs)));
        // Comes after the measurement, because waiting in vain for a further block would move the
        // clock.
        QVERIFY(!link.Receive(timeout::JournalBlock));
    }

    void liveScenarioMovesTheValuesAndRepeatsWithTheSameSeed()
    {
        // Each run builds its own clock, driver and controller, so two runs have nothing in common
        // but the scenario, and with the same seed must give the same records.
        auto run = [](std::uint32_t seed) {
            Scenario scenario;
            scenario.seed = seed;
            scenario.clock = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
            ManualClock clock;
            SimulatedDriver driver(clock);
            SimulatedController &controller = driver.AddController(scenario);
            QByteArrayList records;
            UsbPort port(driver);
            WakeCodec codec(port);
            port.GetDeviceCount();
            port.OpenDevice(0);
            port.ConfigureLine();
            // 240 ticks of 500 ms are 120 seconds of simulated time.
            for (int tick = 0; tick < 240; ++tick) {   // two minutes of polling
                codec.SendFrame(cmd::Status, 0);
                codec.ReceiveFrame(timeout::Poll);
                // The payload is copied, since RxData is reused for the next frame.
                records.append(QByteArray(reinterpret_cast<const char *>(codec.RxData.data()), codec.RxCount));
                clock.Advance(500);
            }
            // The journal's size is taken here because the controller goes away with the driver
            // when the run ends.
            return std::make_pair(records, controller.State().journal.records.size());
        };
        const auto [first, journal] = run(7);
        QCOMPARE(run(7).first, first);
        QVERIFY(run(8).first != first);
        // A default scenario starts with 40 journal records, so a larger number means that events
        // were added during the run.
        QVERIFY(journal > 40);   // the door was opened and closed on the way
        // The first module charged up from nothing to full, and keeps its charge.
        QCOMPARE(int(quint8(first.front()[13])), 0);
        // Modules start at byte 10 of the status record, so bytes 12 and 13 are the first module's
        // flags and its charge. The charge has to reach 255 at some point; at the end it may have
        // sagged a little, down to 240.
        QVERIFY(std::any_of(first.begin(), first.end(), [](const QByteArray &r) { return quint8(r[13]) == 255; }));
        QVERIFY(quint8(first.back()[13]) >= 240);
        QVERIFY(quint8(first.back()[12]) & module_bit::Charged);
        // The battery wobbles around its value.
        QSet<int> voltages;
        // Byte 3 of the status record holds the battery voltage. It must take more than one value,
        // yet stay between 215 and 217.
        for (const QByteArray &record : first)
            voltages.insert(quint8(record[3]));
        QVERIFY(voltages.size() > 1);
        QVERIFY(*std::min_element(voltages.begin(), voltages.end()) >= 215);
        QVERIFY(*std::max_element(voltages.begin(), voltages.end()) <= 217);
    }

    void stillControllerKeepsItsValues()
    {
        SimLink link;
        // A module with its charger on and a charge of only 10 is one that a live scenario would
        // move. Here a full minute passes and the reply must stay the same byte for byte.
        link.State().modules = {ModuleState{12, 23, module_bit::HvEnable | module_bit::ChargerOn, 10, 30}};
        QVERIFY(link.Exchange(cmd::Status));
        const QByteArray before = link.Reply();
        link.clock.Advance(60000);
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(link.Reply(), before);
    }

    void editorsComeAliveInTheDemo()
    {
        Scenario scenario;
        scenario.clock = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
        ManualClock clock;
        // No driver or line is involved: frames go straight to Receive(), and Sync() lets the
        // controller catch up with the clock after each step.
        auto controller = MakeController(scenario, clock);
        auto send = [&](std::uint8_t command) {
            const auto frame = wake::EncodeFrame(command, nullptr, 0);
            return controller->Receive(frame);
        };
        send(cmd::CardEditorEnter);
        send(cmd::CardStartRegistration1);
        bool cardSeen = false;
        // The demo has 30 steps, or 15 simulated seconds, to present a card. The loop stops at the
        // step that shows it, so the checks below see that very state.
        for (int tick = 0; tick < 30 && !cardSeen; ++tick) {
            clock.Advance(500);
            controller->Sync();
            cardSeen = controller->State().cardEditor.readers[0].card.has_value();
        }
        QVERIFY(cardSeen);
        QCOMPARE(int(controller->State().cardEditor.readers[0].cards.size()), 2);   // registered next to the known one

        send(cmd::KeypadEditorEnter);
        bool keySeen = false;
        for (int tick = 0; tick < 30 && !keySeen; ++tick) {
            clock.Advance(500);
            controller->Sync();
            // currentKey is 0 while no key is pressed.
            keySeen = controller->State().keypad.currentKey != 0;
        }
        QVERIFY(keySeen);
    }

    void demoKeypadTypesEveryKindOfCode()
    {
        Scenario scenario;
        scenario.clock = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
        ManualClock clock;
        auto controller = MakeController(scenario, clock);
        controller->Receive(wake::EncodeFrame(cmd::KeypadEditorEnter, nullptr, 0));
        QSet<QString> verdicts;
        // 120 steps of 500 ms are one minute: five rounds of 12 seconds, one more than the four
        // kinds of code.
        for (int step = 0; step < 5 * 24; ++step) {   // the first round may be cut short
            clock.Advance(500);
            controller->Sync();
            // The flags are looked at after every step and gathered in a set, so neither the order
            // of the codes nor a repeated one matters. A kind that never appears makes the final
            // comparison fail.
            const KeypadState &k = controller->State().keypad;
            if (k.code1Entered)
                verdicts << "code 1";
            if (k.code2Entered)
                verdicts << "code 2";
            if (k.wrongCode)
                verdicts << "wrong";
            if (k.emptyCode)
                verdicts << "empty";
        }
        QCOMPARE(verdicts, (QSet<QString>{"code 1", "code 2", "wrong", "empty"}));
    }
};

QTEST_GUILESS_MAIN(SimulatedDriverTest)
#include "tst_simulated_driver.moc"

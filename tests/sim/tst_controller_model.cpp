// The virtual controller as the program's own codec sees it: every command of
// the index gets its reply with the right layout, and the controller keeps
// its promises (password lock, journal, modes, clock, editors).

#include "link/commands.h"
#include "sim/events.h"
#include "sim/password_lock.h"
#include "sim/records.h"
#include "sim_link.h"

#include <QtTest>

using namespace harlix;
using namespace harlix::sim;
using harlix::test::SimLink;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typo in a literal gives a
// shorter or shifted array instead of an error.
QByteArray Hex(const char *text) { return QByteArray::fromHex(text); }

// A pure function of i, so tests rebuild the expected record by calling it again instead of
// keeping a copy. The two codes hold i itself, low byte first: i = 300 gives code1 = 44 and code2
// = 1, so records stay distinct over a full journal. Days stop at 28, which is valid in any month.
JournalRecord Record(int i)
{
    JournalRecord r;
    r.day = static_cast<std::uint8_t>(1 + i % 28);
    r.month = static_cast<std::uint8_t>(1 + i % 12);
    r.year = 24;
    r.hour = static_cast<std::uint8_t>(i % 24);
    r.minute = static_cast<std::uint8_t>(i % 60);
    r.second = static_cast<std::uint8_t>((i * 7) % 60);
    r.code1 = static_cast<std::uint8_t>(i);
    r.code2 = static_cast<std::uint8_t>(i >> 8);
    return r;
}

// Two modules on the controller, slot 2 empty, one module on device 3,
// slot 4 empty, three journal records.
ControllerState Installation()
{
    ControllerState s;
    // The five values travel as five bytes in this order: the first module becomes 0C 17 03 C8 1E
    // in the status reply. The layout rows and the activation test depend on these numbers.
    s.modules = {ModuleState{12, 23, 0x03, 200, 30}, ModuleState{22, 19, 0x09, 255, 60}};
    DeviceBlockState device3;
    device3.modules = {ModuleState{12, 30, 0x01, 100, 45}};
    // Index 1 is device 3. The activation test expects its first module in the journal as 0x20,
    // while the controller's own two are 0x00 and 0x01.
    s.devices[1] = device3;
    for (int i = 0; i < 3; ++i)
        s.journal.records.push_back(Record(i));
    return s;
}

// Spells out the eight-byte wire order independently of the simulator's own encoder, so a swapped
// field there shows up as a mismatch. Record(0) gives 01 01 18 00 00 00 00 00.
QByteArray RecordBytes(const JournalRecord &r)
{
    QByteArray bytes;
    for (const std::uint8_t b : {r.day, r.month, r.year, r.hour, r.minute, r.second, r.code1, r.code2})
        bytes.append(static_cast<char>(b));
    return bytes;
}

// Gives the raw bytes of a well-formed frame without data, to be written past the codec. With
// correct framing and CRC, the command code is the only thing left for the controller to reject.
QByteArray WireFrame(std::uint8_t command)
{
    const auto wire = wake::EncodeFrame(command, nullptr, 0);
    return QByteArray(reinterpret_cast<const char *>(wire.data()), static_cast<int>(wire.size()));
}

// Pads with zero bytes up to the fixed width and, because of the last argument, also cuts longer
// text to it. Field("4321", 10) is four digits and six zeros. Two fields joined, old then new,
// form the data of a password change.
QByteArray Field(const char *text, int size = PasswordFieldSize)
{
    return QByteArray(text).leftJustified(size, '\0', true);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table for the
// slot of the same name, which then runs once per row. Tests build their own SimLink, so no
// controller state or clock time carries over from one to the next.
class ControllerModelTest : public QObject {
    Q_OBJECT
private slots:
    void everyRequestOfTheCommandIndexIsAnswered()
    {
        for (const CommandInfo &info : CommandIndex()) {
            // These codes exist only as answers, such as a refusal, so there is no request to
            // send.
            if (info.exchange == Exchange::ReplyOnly)
                continue;
            // A new controller for each command, because some commands change what later ones get:
            // a password change or an activation would spoil the rest of the loop.
            SimLink link(Installation());
            // Sends as many zero bytes as the index declares. The check is only that a good frame
            // comes back in time; a refusal passes too, since the reply code is not compared here.
            QVERIFY2(link.Exchange(info.code, QByteArray(info.dataCount, '\0'), info.timeoutMs), info.name);
        }
    }

    // Each row names a request, the code and length of its reply, and a slice of the reply to
    // compare. The reply code has its own column because some answers use another code: 0x13 is
    // answered by 0x14 or 0x15. Rows with an empty slice check code and length only.
    void repliesCarryTheirLayouts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("replyCode");
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<int>("keyOffset");
        QTest::addColumn<QByteArray>("keyBytes");

        QTest::newRow("identity: type, mode, firmware") << 0x11 << QByteArray() << 0x11 << 27 << 0 << Hex("0404");
        QTest::newRow("identity: firmware at 6") << 0x11 << QByteArray() << 0x11 << 27 << 6 << QByteArray("008.50");
        QTest::newRow("identity: serial at 23") << 0x11 << QByteArray() << 0x11 << 27 << 23 << Hex("56432001");
        QTest::newRow("status: header and module count") << 0x31 << QByteArray() << 0x31 << 38 << 6 << Hex("43040002");
        QTest::newRow("status: first module") << 0x31 << QByteArray() << 0x31 << 38 << 10 << Hex("0C1703C81E");
        // A filled slot takes five bytes and an empty one a single zero. Modules start at 10 and
        // 15, so empty slot 2 is byte 20 and the block of device 3 starts at 21.
        QTest::newRow("status: empty slot 2, block of device 3") << 0x31 << QByteArray() << 0x31 << 38 << 20 << Hex("00D9");
        // Byte 31 is the module count, 32 to 36 the module, and 37 the empty slot, which ends the
        // 38-byte reply.
        QTest::newRow("status: device 3 modules, empty slot 4") << 0x31 << QByteArray() << 0x31 << 38 << 31 << Hex("010C1E01642D00");
        QTest::newRow("clock: date and time at 12") << 0x20 << QByteArray() << 0x20 << 18 << 12 << Hex("0E0518091E00");
        QTest::newRow("system info: device type, unused, hardware") << 0x23 << QByteArray() << 0x23 << 131 << 106 << Hex("0400") + "HW02";
        // Six bytes of firmware, eleven of date and two of capacity run from 112 to the end of the
        // 131 bytes. 01F4 is 500, high byte first.
        QTest::newRow("system info: firmware, date, capacity") << 0x23 << QByteArray() << 0x23 << 131 << 112 << QByteArray("008.50Mar 14 2023") + Hex("01F4");
        QTest::newRow("system info: never serviced") << 0x23 << QByteArray() << 0x23 << 131 << 100 << Hex("000000000000");
        QTest::newRow("journal count, big-endian") << 0x24 << QByteArray() << 0x24 << 2 << 0 << Hex("0003");
        // 202 is a two-byte index of the block's first record plus 25 records of eight bytes. The
        // slice covers the index and the first six bytes of Record(0).
        QTest::newRow("journal stream: first block") << 0x25 << QByteArray() << 0x25 << 202 << 0 << Hex("0000010118000000");
        QTest::newRow("battery timer read") << 0x34 << QByteArray() << 0x34 << 3 << 0 << Hex("014800");
        QTest::newRow("battery timer write") << 0x35 << Hex("05") << 0x35 << 1 << 0 << Hex("05");
        QTest::newRow("login with the right password") << 0x1B << Field("") << 0x1B << 0 << 0 << QByteArray();
        QTest::newRow("password change accepted") << 0x13 << Field("") + Field("abc123") << 0x14 << 0 << 0 << QByteArray();
        QTest::newRow("password change refused") << 0x13 << Field("wrong") + Field("abc123") << 0x15 << 0 << 0 << QByteArray();
        QTest::newRow("factory reset") << 0x12 << QByteArray() << 0x12 << 0 << 0 << QByteArray();
        QTest::newRow("keypad state: flags, keys, code, options") << 0x6A << QByteArray() << 0x6A << 20 << 17 << Hex("1E020F");
        QTest::newRow("keypad code set") << 0x6B << Hex("01") + Field("4321", 10) << 0x6B << 0 << 0 << QByteArray();
        // Slot number 3 is refused under a separate code, 0x6D, while 1 and 2 are accepted.
        QTest::newRow("keypad code refused") << 0x6B << Hex("03") + Field("4321", 10) << 0x6D << 0 << 0 << QByteArray();
        QTest::newRow("keypad options set") << 0x6C << Hex("011E0F") << 0x6C << 0 << 0 << QByteArray();
        QTest::newRow("card reader state") << 0x2A << QByteArray() << 0x2A << 16 << 14 << Hex("0000");
        for (const int code : {0x21, 0x22, 0x26, 0x27, 0x28, 0x29, 0x2B, 0x2C, 0x2D, 0x2E, 0x44, 0x51, 0x52, 0x61,
                               0x62, 0x64, 0x65, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0x73})
            QTest::newRow(qPrintable(QStringLiteral("acknowledge %1").arg(code, 2, 16))) << code << QByteArray() << code << 0 << 0 << QByteArray();
        QTest::newRow("set clock") << 0x75 << Hex("05031F0E0709") << 0x75 << 0 << 0 << QByteArray();
    }
    void repliesCarryTheirLayouts()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(int, replyCode);
        QFETCH(int, replyLength);
        QFETCH(int, keyOffset);
        QFETCH(QByteArray, keyBytes);
        SimLink link(Installation());
        // One timeout serves all rows, chosen for the journal stream row among them.
        QVERIFY(link.Exchange(static_cast<std::uint8_t>(code), data, timeout::JournalBlock));
        QCOMPARE(int(link.codec.RxCommand), replyCode);
        QCOMPARE(int(link.codec.RxCount), replyLength);
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(link.Reply().mid(keyOffset, keyBytes.size()).toHex(' '), keyBytes.toHex(' '));
    }

    // One row per reason to stay silent. In the Wake protocol DB must be followed by DC or DD, so
    // DB 05 is no valid escape, and a set top bit marks an address byte: B1 is 31 with that bit
    // added.
    void unknownCodesAndBrokenRequestsGetNoReply_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("unknown code 0x40") << WireFrame(0x40);
        QTest::newRow("status request with a bad CRC") << Hex("C031002B");
        QTest::newRow("status request cut off") << Hex("C031");
        QTest::newRow("status request with a bad escape") << Hex("C031DB05002A");
        QTest::newRow("address byte") << Hex("C0B1002A");
    }
    void unknownCodesAndBrokenRequestsGetNoReply()
    {
        QFETCH(QByteArray, wire);
        SimLink link(Installation());
        // Written straight to the port, because SendFrame could only produce well-formed frames.
        link.port.WriteBuffer(static_cast<std::uint32_t>(wire.size()), reinterpret_cast<const std::uint8_t *>(wire.constData()));
        const auto before = link.clock.NowMs();
        QVERIFY(!link.Receive());
        // The clock is the manual one, so the wait costs no real time and can be compared exactly:
        // Receive must use up its whole default timeout.
        QCOMPARE(link.clock.NowMs() - before, 200);
        // The controller still answers the next good request.
        QVERIFY(link.Exchange(cmd::Status));
        // Matters most for the cut-off row, where the controller still holds half a frame: the
        // start byte of this request has to begin a new one.
        QCOMPARE(int(link.codec.RxCommand), 0x31);
    }

    void lockedControllerAnswersOnlyAfterTheRightLogin()
    {
        ControllerState state = Installation();
        // Lock flag, current password, then the factory password that a reset brings back.
        state.password = {true, MakePasswordField("s3cret"), MakePasswordField("000000")};
        SimLink link(state);
        for (const std::uint8_t code : {cmd::Status, cmd::JournalCount, cmd::SysInfo, cmd::Activate, cmd::ChangePassword}) {
            // Exchange succeeds even when locked, since the refusal is itself a good frame. Only
            // the reply code tells the two apart.
            QVERIFY(link.Exchange(code));
            QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordRequired));
        }
        QVERIFY(link.Exchange(cmd::Identify));   // the program learns the mode before it asks
        QCOMPARE(int(link.codec.RxCommand), int(cmd::Identify));
        // One character short of the password, so a comparison that stops at the end of the
        // shorter text would be caught here. The failed try must not block the right login that
        // follows.
        QVERIFY(link.Exchange(cmd::Login, Field("s3cre")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordRequired));
        QVERIFY(link.Exchange(cmd::Login, Field("s3cret")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::Login));
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::Status));
    }

    void factoryResetRestoresTheFactoryPasswordAndKeepsTheLock()
    {
        ControllerState state;
        state.password = {true, MakePasswordField("forgotten"), MakePasswordField("000000")};
        SimLink link(state);
        // Sent without a login, so the reset has to work on a locked controller. It opens no
        // session: the status request after it is still refused until the factory password is
        // given.
        QVERIFY(link.Exchange(cmd::ResetPassword));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::ResetPassword));
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordRequired));
        QVERIFY(link.Exchange(cmd::Login, Field("000000")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::Login));
    }

    void passwordChangeNeedsTheOldPasswordAndEndsTheSession()
    {
        ControllerState state;
        // Only the current password is set and the lock flag keeps its default, so the session
        // starts open and requests work without a login.
        state.password.current = MakePasswordField("old111");
        SimLink link(state);
        QVERIFY(link.Exchange(cmd::ChangePassword, Field("nope") + Field("new222")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordNotChanged));
        // The old password is right here; the empty new one is the reason for the refusal.
        QVERIFY(link.Exchange(cmd::ChangePassword, Field("old111") + Field("")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordNotChanged));
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::Status));   // a refusal keeps the session

        QVERIFY(link.Exchange(cmd::ChangePassword, Field("old111") + Field("new222")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordChanged));
        // The accepted change closes the open session and turns the lock on, so even the client
        // that made it must log in again, with the new password.
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordRequired));
        QVERIFY(link.Exchange(cmd::Login, Field("old111")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::PasswordRequired));
        QVERIFY(link.Exchange(cmd::Login, Field("new222")));
        QCOMPARE(int(link.codec.RxCommand), int(cmd::Login));
    }

    void journalStreamsEveryRecordInBlocksOf25_data()
    {
        QTest::addColumn<int>("records");
        // The edges of the block size: no block at all, one partly filled, one exactly full, one
        // record spilling into a second, and twenty full blocks.
        for (const int n : {0, 1, 25, 26, 500})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void journalStreamsEveryRecordInBlocksOf25()
    {
        QFETCH(int, records);
        ControllerState state;
        for (int i = 0; i < records; ++i)
            state.journal.records.push_back(Record(i));
        SimLink link(state);
        QVERIFY(link.Exchange(cmd::JournalCount));
        QCOMPARE(link.ReplyByte(0) * 256 + link.ReplyByte(1), records);

        QVERIFY(link.Send(cmd::JournalStream));
        QByteArray journal;
        int blocks = 0;
        // One request brings many replies, so the loop only receives. It ends when a wait times
        // out, which also proves that no block follows the last one.
        while (link.Receive(timeout::JournalBlock)) {
            QCOMPARE(int(link.codec.RxCommand), int(cmd::JournalStream));
            QCOMPARE(int(link.codec.RxCount), JournalBlockSize);
            // The index counts records, not blocks: the second block starts with 25, the third
            // with 50.
            QCOMPARE(link.ReplyByte(0) * 256 + link.ReplyByte(1), blocks * JournalBlockRecords);
            // Dropping the two index bytes leaves records only, so record i sits at i * 8 even
            // across block borders.
            journal += link.Reply().mid(2);
            ++blocks;
        }
        // Rounds up: 26 records give (26 + 24) / 25 = 2 blocks, and 0 records give 24 / 25 = 0.
        QCOMPARE(blocks, (records + JournalBlockRecords - 1) / JournalBlockRecords);
        for (int i = 0; i < records; ++i) {
            QCOMPARE(journal.mid(i * JournalRecordSize, JournalRecordSize).toHex(), RecordBytes(Record(i)).toHex());
        }
        // Slots past the last record are empty.
        QVERIFY(journal.mid(records * JournalRecordSize).count('\0') == journal.size() - records * JournalRecordSize);
    }

    void journalPendingBitStaysUntilTheJournalIsRead()
    {
        SimLink link;
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(link.ReplyByte(2) & 0x80, 0);
        QVERIFY(link.Exchange(cmd::FanOn));   // an event is journaled
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(link.ReplyByte(2) & 0xA0, 0xA0);   // pending, and output 5 "Fan ON"
        QVERIFY(link.Exchange(cmd::JournalCount));
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(link.ReplyByte(2) & 0x80, 0x80);   // counting is not reading
        // The journal fits in one block here, so this single receive takes the whole stream. With
        // more records, the next Exchange would pick up a leftover block instead of its status
        // reply.
        QVERIFY(link.Exchange(cmd::JournalStream, {}, timeout::JournalBlock));
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(link.ReplyByte(2) & 0x80, 0);
    }

    void fullJournalForgetsItsOldestRecord()
    {
        ControllerState state;
        for (int i = 0; i < JournalCapacity; ++i)
            state.journal.records.push_back(Record(i));
        SimLink link(state);
        // Logged on the model directly, without a command, so exactly one record is added to the
        // full journal. Record(0) must go, leaving Record(1) with code1 = 1 in front.
        link.controller.Model().Log(event::ControllerStarted);
        QCOMPARE(int(link.State().journal.records.size()), JournalCapacity);
        QCOMPARE(int(link.State().journal.records.front().code1), 1);
        QCOMPARE(int(link.State().journal.records.back().code1), int(event::ControllerStarted));
    }

    void clearJournalEmptiesIt()
    {
        SimLink link(Installation());
        QVERIFY(link.Exchange(cmd::ClearJournal));
        QVERIFY(link.Exchange(cmd::JournalCount));
        QCOMPARE(link.Reply(), Hex("0000"));
    }

    // Modes are 2 for test, 4 for vtl guard and 5 for door guard. Codes 0x62 and 0x64 both lead to
    // 4, but from different modes: 0x64 works from test and leaves door guard alone.
    void modeSwitchesMoveLikeTheButtons_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("to");
        QTest::newRow("vtl guard, switch to test") << 4 << 0x61 << 2;
        QTest::newRow("test, switch to guard device") << 2 << 0x64 << 4;
        QTest::newRow("door guard, switch to guard device") << 5 << 0x62 << 4;
        QTest::newRow("vtl guard, switch to guard rack") << 4 << 0x65 << 5;
        QTest::newRow("test ignores switch to test") << 2 << 0x61 << 2;
        QTest::newRow("door guard ignores the test-mode switch") << 5 << 0x64 << 5;
    }
    void modeSwitchesMoveLikeTheButtons()
    {
        QFETCH(int, from);
        QFETCH(int, code);
        QFETCH(int, to);
        ControllerState state;
        state.powerMode = PowerModeByte(static_cast<std::uint8_t>(from), true);
        SimLink link(state);
        QVERIFY(link.Exchange(static_cast<std::uint8_t>(code)));
        // A switch that does not apply is acknowledged like any other, so only the status reply
        // shows whether the mode moved.
        QCOMPARE(int(link.codec.RxCommand), code);
        QVERIFY(link.Exchange(cmd::Status));
        // The mode sits above the battery bit: mode 4 with the bit set reads (4 << 1) | 1 = 9.
        QCOMPARE(link.ReplyByte(7), (to << 1) | 1);   // the battery bit is kept
    }

    void clockRunsWithTheClockAndCanBeSet()
    {
        SimLink link;
        QVERIFY(link.Exchange(cmd::SetClock, Hex("05031F0E0709")));
        // 61 seconds carry from the seconds into the minutes: 14:07:09 becomes 14:08:10, or 0E 08
        // 0A.
        link.clock.Advance(61000);
        QVERIFY(link.Exchange(cmd::Clock));
        QCOMPARE(link.Reply().mid(12).toHex(), QByteArray("05031f0e080a"));
        QCOMPARE(link.Reply().left(4), Hex("3D000000"));   // work time 61 s, little-endian

        // Exchange only shows that some reply came. The refusal is visible in the next clock
        // reply, which keeps the earlier date.
        QVERIFY(link.Exchange(cmd::SetClock, Hex("1E0218000000")));   // 30 February: refused
        QVERIFY(link.Exchange(cmd::Clock));
        QCOMPARE(link.Reply().mid(12, 3).toHex(), QByteArray("05031f"));
    }

    void activationDestroysTheModulesAndIsJournaled()
    {
        ControllerState state = Installation();
        state.powerMode = PowerModeByte(mode::VtlGuard);
        SimLink link(state);
        QVERIFY(link.Exchange(cmd::Activate));
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(link.ReplyByte(7) >> 1, int(mode::Activated));
        QCOMPARE(link.ReplyByte(8), int(TriggerUsb));
        // Byte 12 is the flags byte of the first module, which starts at 10. It began as 0x03, so
        // under the mask 0x0E it goes from 0x02 to 0x0C.
        QCOMPARE(link.ReplyByte(12) & 0x0E, 0x0C);   // Destroyed and Destroy OK, no longer Charged
        QCOMPARE(link.ReplyByte(13), 0);             // charge gone
        // The block of device 3 starts at 21 and has its mode byte at 29; the shift drops the
        // battery bit.
        QCOMPARE(link.ReplyByte(29) >> 1, int(mode::Activated));   // device 3 follows
        QVERIFY(link.Exchange(cmd::JournalCount));
        QCOMPARE(link.ReplyByte(1), 3 + 6);
        QList<int> events;
        // Skips the three records that Installation() put in, leaving the six written by the
        // activation.
        for (auto it = link.State().journal.records.begin() + 3; it != link.State().journal.records.end(); ++it)
            events << it->code1 << it->code2;
        // Pairs of code1 and code2 in the order they were logged: command, mode change, one record
        // per module, then completion. The order is part of the check.
        QCOMPARE(events, (QList<int>{event::DestroyCommand, 0, event::ModeChanged, mode::Activated,
                                     event::ModuleDestroyed, 0x00, event::ModuleDestroyed, 0x01,
                                     event::ModuleDestroyed, 0x20, event::DestructionCompleted, 0}));
        // Counts activations, not modules or devices: three modules on two devices add one.
        QCOMPARE(int(link.State().systemInfo.totalActivations), 1);

        QVERIFY(link.Exchange(cmd::ActivationClear));
        QVERIFY(link.Exchange(cmd::Status));
        QCOMPARE(link.ReplyByte(7) >> 1, int(mode::VtlGuard));
        QCOMPARE(link.ReplyByte(12) & 0x0C, 0);
    }

    void serviceCommandsStampTheSystemInformation()
    {
        SimLink link;
        QVERIFY(link.Exchange(cmd::SetService));
        QVERIFY(link.Exchange(cmd::SysInfo));
        // These six bytes are zero before any service, as the layout rows show. They now equal the
        // start time of the clock, 09:30:00 on day 14 of month 5, since nothing has advanced it.
        QCOMPARE(link.Reply().mid(100, 6), Hex("0E0518091E00"));
    }

    void batteryTimerRefusesValuesAboveItsMaximum()
    {
        SimLink link;
        // The maximum itself is allowed. A refused value is answered with 0 and an accepted one is
        // echoed, so the data byte, not the reply code, tells them apart.
        QVERIFY(link.Exchange(cmd::BatteryTimerWrite, Hex("49")));   // 73 > 72
        QCOMPARE(link.Reply(), Hex("00"));
        QVERIFY(link.Exchange(cmd::BatteryTimerWrite, Hex("48")));
        QCOMPARE(link.Reply(), Hex("48"));
        QVERIFY(link.Exchange(cmd::SysInfo));
        QCOMPARE(link.ReplyByte(0), 0x48);
    }

    void keypadShowsKeysAndChecksCodes()
    {
        SimLink link;
        QVERIFY(link.Exchange(cmd::KeypadEditorEnter));
        QVERIFY(link.Exchange(cmd::KeypadSetCode, Hex("02") + Field("4711", 10)));
        // Keys have no command on the link, so the test acts on the model as a person at the
        // keypad would, and reads the result through the codec.
        auto &model = link.controller.Model();
        for (const char key : QByteArray("4711")) {
            model.PressKey(key);
            model.ReleaseKey();
        }
        // '#' ends the entry and triggers the check. It is not released, so that the state reply
        // can show a held key.
        model.PressKey('#');
        QVERIFY(link.Exchange(cmd::KeypadState));
        QCOMPARE(link.Reply().left(6), Hex("000000012323"));   // code 2 entered, '#' held
        QCOMPARE(link.Reply().mid(7, 10), Field("4711", 10));
        // The entry starts afresh after '#', so this is the code "9" alone, which matches no
        // stored code.
        model.PressKey('9');
        model.ReleaseKey();
        model.PressKey('#');
        QVERIFY(link.Exchange(cmd::KeypadState));
        QCOMPARE(link.Reply().left(4), Hex("01000000"));   // wrong code
        const auto &journal = link.State().journal.records;
        QCOMPARE((QList<int>{journal[0].code1, journal[0].code2, journal[1].code1, journal[1].code2}),
                 (QList<int>{event::KeypadCode, 2, event::WrongKeypadCode, 1}));
        QVERIFY(link.Exchange(cmd::KeypadSetOptions, Hex("013C05")));
        QVERIFY(link.Exchange(cmd::KeypadState));
        // The first two option bytes come back swapped: 01 3C 05 is written, 3C 01 05 is read. The
        // system information uses the read order too.
        QCOMPARE(link.Reply().mid(17), Hex("3C0105"));
        QVERIFY(link.Exchange(cmd::SysInfo));
        QCOMPARE(link.Reply().mid(1, 3), Hex("3C0105"));
    }

    void cardReadersRegisterAndClearCards()
    {
        SimLink link;
        const CardId card{1, 2, 3, 4, 5, 6};
        QVERIFY(link.Exchange(cmd::CardEditorEnter));
        QVERIFY(link.Exchange(cmd::CardStartRegistration2));
        // Readers are numbered from 0 in the model, so index 1 is the one served by the commands
        // ending in 2. Its part of the reply starts at byte 7 with the six-byte card number, and
        // its flags are at 13.
        link.controller.Model().PresentCard(1, card);
        QVERIFY(link.Exchange(cmd::CardState));
        QCOMPARE(link.Reply().mid(7).toHex(), QByteArray("0102030405060f0001"));   // at reader, known, registered, registering
        QVERIFY(link.Exchange(cmd::CardStopRegistration2));
        // The card is taken away and shown again so that it is read once outside registration. The
        // flags drop from 0x0F to 0x03: at the reader and known.
        link.controller.Model().RemoveCard(1);
        link.controller.Model().PresentCard(1, card);
        QVERIFY(link.Exchange(cmd::CardState));
        QCOMPARE(link.ReplyByte(13), 0x03);
        // Cleared while the card still lies at the reader, so only the known flag may go: 0x03
        // becomes 0x01.
        QVERIFY(link.Exchange(cmd::CardClear2));
        QVERIFY(link.Exchange(cmd::CardState));
        QCOMPARE(link.ReplyByte(13), 0x01);   // no longer known
        QCOMPARE(link.ReplyByte(15), 0);
        QList<int> events;
        for (const JournalRecord &r : link.State().journal.records)
            events << r.code1 << r.code2;
        // The first presentation is journaled as a registration only, with no separate reading;
        // the second one gives the reading.
        QCOMPARE(events, (QList<int>{event::CardRegistered, 0, event::CardAtReader, 1, event::CardsCleared, 1}));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ControllerModelTest)
#include "tst_controller_model.moc"

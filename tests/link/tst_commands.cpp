// The command index as the poll tick reads it: what goes on the wire for
// the code in the main window's slot, and with how many data bytes.

#include "link/command_codes.h"
#include "link/commands.h"

#include <QtTest>

using namespace harlix;

namespace {

// A count left in the slot by an earlier command, or set with the data of this one.
constexpr std::uint8_t PendingCount = 7;

// The slot's commands whose data travel with them; every other one goes
// out without data, whatever count the slot holds.
const QList<int> CommandsWithData{cmd::ChangePassword, cmd::Login, cmd::JournalCount, cmd::SetClock};

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    // A code that is not the tick's to send never leaves through it: the
    // status request goes instead, without data.
    void codeThatIsNotTheTicksGoesOutAsAStatusRequest_data()
    {
        QTest::addColumn<int>("pending");
        QTest::newRow("nothing pending") << 0x00;
        QTest::newRow("the status request itself") << int(cmd::Status);
        QTest::newRow("identify belongs to the connection") << int(cmd::Identify);
        QTest::newRow("the stream belongs to the journal download") << int(cmd::JournalStream);
        QTest::newRow("keypad state belongs to the editor") << int(cmd::KeypadState);
        QTest::newRow("battery timer belongs to the dialog") << int(cmd::BatteryTimerRead);
        QTest::newRow("a reply code") << int(cmd::PasswordRequired);
        QTest::newRow("no command at all") << 0xFF;
    }
    void codeThatIsNotTheTicksGoesOutAsAStatusRequest()
    {
        QFETCH(int, pending);
        const PollRequest request = PollRequestFor(static_cast<std::uint8_t>(pending), PendingCount);
        QCOMPARE(int(request.code), int(cmd::Status));
        QCOMPARE(int(request.count), 0);
    }

    // Every command a button or handler places in the slot goes out as
    // itself; only those that carry data take the slot's count, so a login
    // never loses its password and no other command drags stale bytes along.
    void slotCommandGoesOutAsItselfWithDataOnlyWhereItHasAny()
    {
        QList<int> sentWithData;
        int slotCommands = 0;
        for (const CommandInfo &info : CommandIndex()) {
            if (info.sender != Sender::PollCycle || info.code == cmd::Status)
                continue;
            ++slotCommands;
            const PollRequest request = PollRequestFor(info.code, PendingCount);
            QVERIFY2(request.code == info.code, info.name);
            QVERIFY2(request.count == (CommandsWithData.contains(info.code) ? PendingCount : 0), info.name);
            if (request.count > 0)
                sentWithData << info.code;
        }
        QVERIFY(slotCommands > CommandsWithData.size());
        std::sort(sentWithData.begin(), sentWithData.end());
        QList<int> expected = CommandsWithData;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sentWithData, expected);
    }
};

QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"

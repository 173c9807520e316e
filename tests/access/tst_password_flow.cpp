// The USB access password in the running program, on a locked virtual
// controller: the login dialog and its answers, the factory reset in start
// mode, the password change and the controller's verdicts, and what is left
// of a password in the transmit buffer afterwards.

#include "access/login_dialog.h"
#include "access/password_change_dialog.h"
#include "access/password_messages.h"
#include "core/backdrop_window.h"
#include "link/commands.h"
#include "sim/password_lock.h"
#include "support/password_answers.h"
#include "support/program_world.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

using Kind = ScriptedPrompts::Kind;

bool TxDataIsClear(const WakeCodec &codec)
{
    return std::all_of(codec.TxData.begin(), codec.TxData.begin() + 30, [](std::uint8_t b) { return b == 0; });
}

// A started program on a controller whose link is locked by "s3cret".
struct Locked : ProgramWorld {
    sim::SimulatedController &controller = driver.AddController();
    explicit Locked(std::uint8_t modeByte = sim::PowerModeByte(sim::mode::Test))
    {
        controller.State().password.current = sim::MakePasswordField("s3cret");
        controller.State().password.locked = true;
        controller.State().powerMode = modeByte;
        Start();
    }
    int Logins() const { return int(prompts.Texts(Kind::Dialog).size()); }
    QStringList Errors() const { return prompts.Texts(Kind::Error); }
};

} // namespace

class PasswordFlowTest : public QObject {
    Q_OBJECT
private slots:
    void wrongPasswordBringsTheDialogBackAndTheRightOneUnlocks()
    {
        Locked world;
        world.prompts.AnswerDialog(LoginWith("guess"));
        world.prompts.AnswerDialog(LoginWith("s3cret"));
        world.Ticks(1);   // the journal request meets the lock
        QCOMPARE(world.prompts.asked.first().caption, QStringLiteral("Access control"));
        QCOMPARE(world.poll.PendingCommand, cmd::Login);
        QVERIFY(!world.Window().ui().journalGrid->isVisible());
        world.Ticks(1);   // the wrong password: locked still, the dialog again
        QCOMPARE(world.Logins(), 2);
        world.Ticks(1);   // the right one
        QVERIFY(!world.controller.State().password.locked);
        QCOMPARE(world.poll.PendingCommand, cmd::JournalCount);   // the journal read the lock turned away
        world.Ticks(2);
        QCOMPARE(world.Requests().mid(0, 3), QList<int>({cmd::JournalCount, cmd::Login, cmd::Login}));
        QCOMPARE(world.Requests().last(), int(cmd::Status));
        QVERIFY(world.Window().ui().journalGrid->isVisible());
        QVERIFY(world.Errors().isEmpty());
        QCOMPARE(world.link.LinkCredit, 9);
    }

    void loginReplacesThePendingCommandAndAnEmptyPasswordPlacesNothing()
    {
        Locked world;
        world.poll.SetPending(cmd::FanOn);
        world.prompts.AnswerDialog(LoginWith(QStringLiteral("")));   // OK with nothing typed
        world.Ticks(1);
        QCOMPARE(world.poll.PendingCommand, cmd::FanOn);
        world.prompts.AnswerDialog(LoginWith("s3cret"));
        world.Ticks(1);
        QCOMPARE(world.poll.PendingCommand, cmd::Login);
        QCOMPARE(world.poll.PendingCount, 15);
    }

    void resetIsOfferedInStartModeOnly_data()
    {
        QTest::addColumn<int>("modeByte");
        QTest::addColumn<bool>("offered");
        QTest::newRow("start mode") << 0x02 << true;
        QTest::newRow("start mode on battery") << 0x03 << true;
        QTest::newRow("start mode with higher bits set") << 0x12 << true;
        QTest::newRow("test mode") << 0x04 << false;
        QTest::newRow("door guard") << 0x0A << false;
    }
    void resetIsOfferedInStartModeOnly()
    {
        QFETCH(int, modeByte);
        Locked world(static_cast<std::uint8_t>(modeByte));
        bool shown = false;
        world.prompts.AnswerDialog(LoginWith("s3cret", [&](LoginDialog &form) { shown = !form.resetButton->isHidden(); }));
        world.Ticks(1);
        QTEST(shown, "offered");
    }

    void resetAnsweredCancelKeepsTheDialogAndOkSendsTheResetAfterADiscardingReceive()
    {
        Locked world(sim::PowerModeByte(sim::mode::Start));
        world.controller.State().password.current = sim::MakePasswordField("forgotten");
        world.prompts.AnswerConfirm(false);
        world.prompts.AnswerConfirm(true);
        int resultAfterCancel = -1;
        world.prompts.AnswerDialog(LoginWith(QString(), [&](LoginDialog &form) {
            form.OnResetPasswordClicked();
            resultAfterCancel = form.result();
            form.OnResetPasswordClicked();
        }));
        world.Ticks(1);
        QCOMPARE(resultAfterCancel, 0);   // still open after Cancel
        const auto confirm = world.prompts.asked.at(1);
        QCOMPARE(confirm.text, QStringLiteral("Reset password to default?"));
        QCOMPARE(confirm.defaultAnswer, DefaultAnswer::Ok);
        QCOMPARE(world.Requests(), QList<int>({cmd::JournalCount, cmd::ResetPassword}));
        // Looks for a late reply before the connection's identity request,
        // the tick's request, the identity request right before the reset
        // and the reset, then the discarding receive's time-out; the reset's
        // reply is read in its own exchange.
        QCOMPARE(world.clock.NowMs(), 4 * wake::WaitingFrameMs + 400);
        QCOMPARE(world.controller.State().password.current, world.controller.State().password.factory);
        QVERIFY(world.controller.State().password.locked);
        QCOMPARE(world.Errors(), QStringList{password_message::FactoryPasswordSet()});
        QCOMPARE(world.prompts.asked.last().caption, QStringLiteral("Error"));
        world.Ticks(1);   // the next tick meets only the lock
        QCOMPARE(world.Errors().size(), 1);
    }

    void cancelInTheLoginDialogEndsTheProgram()
    {
        Locked world;
        QSignalSpy finished(world.program.get(), &Program::Finished);
        world.prompts.AnswerDialog(QDialog::Rejected);
        world.Ticks(1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!world.Window().ui().pollTimer->isActive());
        QVERIFY(!world.program->MainBackdrop().Window().isVisible());
    }

    void changeIsAnsweredByTheControllersVerdict()
    {
        ProgramWorld world;
        sim::SimulatedController &controller = world.driver.AddController();
        controller.State().password.current = sim::MakePasswordField("s3cret");
        world.Start();
        world.Ticks(1);

        world.prompts.AnswerConfirm(true);                            // "Set new password?"
        world.prompts.AnswerDialog(ChangeTo("wrong", "abc123"));
        world.Window().ui().newPasswordButton->click();
        QCOMPARE(world.poll.PendingCommand, cmd::ChangePassword);
        QCOMPARE(world.poll.PendingCount, 30);
        world.Ticks(1);
        QCOMPARE(world.prompts.Texts(Kind::Error), QStringList{password_message::PasswordNotChanged()});
        QCOMPARE(world.poll.PendingCommand, 0);
        QVERIFY(TxDataIsClear(world.codec));

        world.prompts.AnswerConfirm(true);
        world.prompts.AnswerDialog(ChangeTo("s3cret", "abc123"));
        world.Window().ui().newPasswordButton->click();
        const auto &sent = controller.Model().Requests();
        world.Ticks(1);
        QCOMPARE(sent.back().data.size(), std::size_t(30));
        QCOMPARE(world.prompts.Texts(Kind::Error).last(), password_message::PasswordChanged());
        QCOMPARE(controller.State().password.current, sim::MakePasswordField("abc123"));
        QVERIFY(TxDataIsClear(world.codec));
        // The session ends: the next request meets the lock and the login returns.
        world.prompts.AnswerDialog(LoginWith("abc123"));
        world.Ticks(2);
        QCOMPARE(world.prompts.Texts(Kind::Dialog).size(), 3);
        QVERIFY(!controller.State().password.locked);
    }

    void passwordLeavesTheTransmitBufferWhenAnsweredOrReplaced()
    {
        Locked world;
        world.prompts.AnswerDialog(LoginWith("s3cret"));
        world.Ticks(1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(world.codec.TxData.data()), 6), QByteArray("s3cret"));
        world.Ticks(1);   // 0x1B answers: unlocked
        QVERIFY(TxDataIsClear(world.codec));

        // A change replaced by another click before it was sent.
        world.prompts.AnswerConfirm(true);
        world.prompts.AnswerDialog(ChangeTo("s3cret", "abc123"));
        world.Window().ui().newPasswordButton->click();
        QVERIFY(!TxDataIsClear(world.codec));
        world.Window().ui().fanOnButton->click();   // "FanOn"
        QVERIFY(TxDataIsClear(world.codec));
    }

    // The in-process controller remembers its last requests; the passwords
    // typed for a login and a change are not among what it keeps.
    void typedPasswordsAreNotKeptInTheControllersHistory()
    {
        Locked world;
        world.prompts.AnswerDialog(LoginWith("wrong1"));
        world.prompts.AnswerDialog(LoginWith("s3cret"));
        world.Ticks(3);
        world.prompts.AnswerConfirm(true);
        world.prompts.AnswerDialog(ChangeTo("s3cret", "abc123"));
        world.Window().ui().newPasswordButton->click();
        world.Ticks(1);
        QCOMPARE(world.controller.State().password.current, sim::MakePasswordField("abc123"));

        int secretCarrying = 0;
        for (const sim::Frame &frame : world.controller.Model().Requests()) {
            const QByteArray data(reinterpret_cast<const char *>(frame.data.data()), qsizetype(frame.data.size()));
            for (const char *typed : {"wrong1", "s3cret", "abc123"})
                QVERIFY2(!data.contains(typed), typed);
            if (frame.command == cmd::Login || frame.command == cmd::ChangePassword)
                ++secretCarrying;
        }
        QCOMPARE(secretCarrying, 3);
    }
};

QTEST_MAIN(PasswordFlowTest)
#include "tst_password_flow.moc"

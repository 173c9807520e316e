// Every command once, on the controller the engineer was asked about: the
// main window's commands against replies that come late, get lost or come
// twice, the factory reset, questions left open across a lost link, and the
// journal read a locked controller turned away.

#include "access/login_dialog.h"
#include "access/password_messages.h"
#include "core/once_only_check.h"
#include "core/open_question.h"
#include "link/commands.h"
#include "sim/password_lock.h"
#include "support/password_answers.h"
#include "support/program_world.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

using Kind = ScriptedPrompts::Kind;
using Button = QPushButton *MainWindowControls::*;

constexpr int TickGapMs = 500;   // the poll timer starts again when a tick ends

enum class LineFault { LateReply, LostReply, StrayFrame };

// A started program in test mode, past its first journal read and status.
struct Running : ProgramWorld {
    sim::SimulatedController &controller = driver.AddController();
    Running()
    {
        controller.State().password.current = sim::MakePasswordField("s3cret");
        Start();
        Ticks(2);
    }
    // Ticks as the timer runs them: the clock moves on between two.
    void TimedTicks(int n)
    {
        for (int i = 0; i < n; ++i) {
            Ticks(1);
            clock.Advance(TickGapMs);
        }
    }
    void Click(Button button, bool withPasswordChange)
    {
        prompts.AnswerConfirm(true);
        if (withPasswordChange) {
            prompts.AnswerDialog(ChangeTo("s3cret", "abc123"));
            prompts.AnswerDialog(LoginWith("abc123"));   // a change ends the session
        }
        (Window().ui().*button)->click();
    }
    int Sent(int code) { return int(Requests().count(code)); }
    QStringList Errors() const { return prompts.Texts(Kind::Error); }
};

void Inject(sim::SimulatedController &controller, LineFault fault)
{
    sim::Fault f;
    f.times = 1;
    switch (fault) {
    case LineFault::LateReply:
        f.kind = sim::FaultKind::Late;
        f.delayMs = 350;   // after the 200 ms time-out, before the next tick
        break;
    case LineFault::LostReply:
        f.kind = sim::FaultKind::Silence;
        break;
    case LineFault::StrayFrame:
        f.kind = sim::FaultKind::Stray;
        break;
    }
    controller.InjectFault(f);
}

} // namespace

Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(LineFault)

class ExactlyOnceTest : public QObject {
    Q_OBJECT
private slots:
    // A command that may run twice (fan, clock) goes out again after a lost
    // reply; one that must not (activation, journal clearing, password
    // change) is not: the controller's state shows it ran, the engineer is
    // told so, and what its reply would have brought follows all the same.
    void aCommandGoesOutAgainOnlyWhenItsReplyNeverCameAndMayRunTwice_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<LineFault>("fault");
        QTest::addColumn<int>("sent");
        struct Row {
            const char *name;
            Button button;
            int code;
            bool onceOnly;
        };
        const Row commands[] = {
            {"FanOn", &MainWindowControls::fanOnButton, cmd::FanOn, false},
            {"Destroy", &MainWindowControls::destroyButton, cmd::Activate, true},
            {"ClearLog", &MainWindowControls::clearLogButton, cmd::ClearJournal, true},
            {"New Password", &MainWindowControls::newPasswordButton, cmd::ChangePassword, true},
            {"Set RTC", &MainWindowControls::setClockButton, cmd::SetClock, false},
        };
        for (const Row &c : commands) {
            QTest::addRow("%s, late reply", c.name) << c.button << c.code << LineFault::LateReply << 1;
            QTest::addRow("%s, stray frame", c.name) << c.button << c.code << LineFault::StrayFrame << 1;
            QTest::addRow("%s, lost reply", c.name) << c.button << c.code << LineFault::LostReply << (c.onceOnly ? 1 : 2);
        }
    }
    void aCommandGoesOutAgainOnlyWhenItsReplyNeverCameAndMayRunTwice()
    {
        QFETCH(Button, button);
        QFETCH(int, code);
        QFETCH(LineFault, fault);
        Running world;
        const bool change = code == cmd::ChangePassword;
        world.Click(button, change);
        QCOMPARE(int(world.poll.PendingCommand), code);
        Inject(world.controller, fault);
        world.TimedTicks(6);
        QTEST(world.Sent(code), "sent");
        // Back in step: the last requests are status requests, each answered
        // as such, and no verdict came twice.
        QCOMPARE(world.Requests().last(), int(cmd::Status));
        QCOMPARE(world.link.LinkCredit, 9);   // full, less the status reply's own
        const bool checked = fault == LineFault::LostReply && MustNotRunTwice(CommandOf(code, Sender::PollCycle));
        QStringList told;
        if (checked)
            told << QStringLiteral("The controller did not confirm \"%1\", but its state shows that it ran. "
                                   "It was not sent again.")
                        .arg(OnceOnlyCaption(code));
        if (change && (fault != LineFault::LostReply || checked))
            told << password_message::PasswordChanged();
        QCOMPARE(world.Errors(), told);
        // A follow-up journal read (after ClearLog and Destroy) ran once;
        // the check after a lost ClearLog asked the count once more.
        const bool readsJournal = code == cmd::ClearJournal || code == cmd::Activate;
        const int countsAsked = 1 + (readsJournal ? 1 : 0) + (checked && code == cmd::ClearJournal ? 1 : 0);
        QCOMPARE(world.Sent(cmd::JournalCount), countsAsked);
    }

    void aStatusReplyLateForItsTickDoesNotAnswerTheNextCommand()
    {
        Running world;
        sim::Fault late{sim::FaultKind::Late, 1};
        late.delayMs = 350;
        world.controller.InjectFault(late);
        world.TimedTicks(1);   // the status reply misses its time-out
        world.Window().ui().fanOnButton->click();   // "FanOn"
        world.TimedTicks(4);
        QCOMPARE(world.Sent(cmd::FanOn), 1);
        QCOMPARE(world.Requests().last(), int(cmd::Status));
        QVERIFY(world.controller.State().outBits & 0x20);
    }

    // A command sent again after its reply missed the time-out may meet
    // both replies in one wait: its reply's route runs once all the same
    // (here a second journal read would start).
    void aResentCommandWhoseTwoRepliesComeTogetherIsHandledOnce_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::newRow("the first reply within the second wait") << 720;
        QTest::newRow("the first reply before the second is sent") << 550;
        QTest::newRow("the first reply after the second wait") << 950;
    }
    void aResentCommandWhoseTwoRepliesComeTogetherIsHandledOnce()
    {
        QFETCH(int, lateMs);
        Running world;
        world.controller.State().journal.records.resize(3);
        const int readsBefore = world.Sent(cmd::JournalStream);
        sim::Fault late{sim::FaultKind::Late, 1};
        late.delayMs = lateMs;
        world.controller.InjectFault(late);
        world.Window().ui().getLogButton->click();   // "Get log"
        world.TimedTicks(6);
        QCOMPARE(world.Sent(cmd::JournalStream), readsBefore + 1);
        QCOMPARE(world.Requests().last(), int(cmd::Status));
    }

    // A reply that answers nothing asked any more is dropped, never taken
    // for the next command's: each command reaches the controller once.
    void aReplyFarLateForItsRequestDoesNotAnswerTheNextCommand_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<bool>("fromTheSystemDialog");
        QTest::newRow("a status reply 1.5 s late, then ClearLog")
            << &MainWindowControls::clearLogButton << int(cmd::ClearJournal) << 1500 << false;
        QTest::newRow("the system dialog's last keep-alive 800 ms late, then Destroy")
            << &MainWindowControls::destroyButton << int(cmd::Activate) << 800 << true;
    }
    void aReplyFarLateForItsRequestDoesNotAnswerTheNextCommand()
    {
        QFETCH(Button, button);
        QFETCH(int, code);
        QFETCH(int, lateMs);
        QFETCH(bool, fromTheSystemDialog);
        Running world;
        sim::Fault late{sim::FaultKind::Late, 1};
        late.delayMs = lateMs;
        world.controller.InjectFault(late);
        if (fromTheSystemDialog)
            world.codec.Engine().Ask(CommandOf(cmd::Status, Sender::SysInfoDialog));
        else
            world.Ticks(1);
        world.Click(button, false);
        world.TimedTicks(6);
        QCOMPARE(world.Sent(code), 1);
        QCOMPARE(world.Requests().last(), int(cmd::Status));
        QCOMPARE(world.Errors(), QStringList{});
    }

    // While a question is open every reply that would open a window waits,
    // in the order it came: the verdict of a password change, then the lock
    // the change brings.
    void everyReplyHeldDuringAQuestionIsHandledInOrder()
    {
        Running world;
        world.Click(&MainWindowControls::newPasswordButton, true);   // "New Password"
        sim::Fault late{sim::FaultKind::Late, 1};
        late.delayMs = 350;
        world.controller.InjectFault(late);
        world.Ticks(1);   // the change goes; its verdict comes late
        QStringList seen;
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &prompt) {
            if (prompt.text != QStringLiteral("Set device clock to local PC time?"))
                return;
            world.TimedTicks(2);   // the late verdict, then a keep-alive that meets the lock
            seen = world.Errors();
        };
        world.prompts.AnswerConfirm(false);
        world.Window().ui().setClockButton->click();   // "Set RTC", asked and refused
        QCOMPARE(seen, QStringList{});          // nothing opened over the question
        world.Ticks(1);
        QCOMPARE(world.Errors(), QStringList{password_message::PasswordChanged()});
        QCOMPARE(world.prompts.Texts(Kind::Dialog).size(), 2);   // the change, then the login it brought
        QVERIFY(!world.controller.State().password.locked);
        QCOMPARE(world.Sent(cmd::ChangePassword), 1);
    }

    // After a lost reply another controller answers on the same line: the
    // command that must not run twice does not reach it; the engineer is
    // told, and the program meets it as a new controller.
    void aCommandThatMustNotRunTwiceNeverReachesAnotherController()
    {
        Running world;
        world.Click(&MainWindowControls::destroyButton, false);   // "Destroy"
        world.controller.InjectFault({sim::FaultKind::Silence, 1});
        world.Ticks(1);   // 0x70 goes; its reply is lost
        QCOMPARE(world.Sent(cmd::Activate), 1);
        // Another controller on the line, not activated.
        world.controller.State().identity.serial = {0x11, 0x22, 0x33, 0x44};
        world.controller.State().SetMode(sim::mode::Test);
        world.TimedTicks(4);
        QCOMPARE(world.Sent(cmd::Activate), 1);
        QCOMPARE(world.poll.PendingCommand, 0);
        QVERIFY(world.link.Connected);   // met again as a new controller
        QCOMPARE(world.link.ControllerSerial, QByteArray::fromHex("11223344"));
        const QStringList errors = world.Errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("11 22 33 44") && errors[0].contains("\"Destroy\" was not sent"),
                 qPrintable(errors[0]));
    }

    void afterAFactoryResetTheFactoryPasswordIsTakenAtOnceAndTheNextCommandGoesOnce()
    {
        ProgramWorld world;
        sim::SimulatedController &controller = world.driver.AddController();
        controller.State().password.current = sim::MakePasswordField("forgotten");
        controller.State().password.factory = sim::MakePasswordField("000000");
        controller.State().password.locked = true;
        controller.State().SetMode(sim::mode::Start);
        world.Start();
        world.prompts.AnswerConfirm(true);   // "Reset password to default?"
        world.prompts.AnswerDialog({[](QDialog &dialog) { static_cast<LoginDialog &>(dialog).OnResetPasswordClicked(); },
                                    std::nullopt, false});
        world.prompts.AnswerDialog(LoginWith("000000"));
        for (int i = 0; i < 3; ++i) {
            world.Ticks(1);
            world.clock.Advance(TickGapMs);
        }
        QCOMPARE(world.prompts.Texts(Kind::Error), QStringList{password_message::FactoryPasswordSet()});
        QCOMPARE(world.prompts.Texts(Kind::Dialog).size(), 2);   // the reset's login, then the factory password's
        QVERIFY(!controller.State().password.locked);
        world.Window().ui().fanOnButton->click();   // "FanOn"
        for (int i = 0; i < 4; ++i) {
            world.Ticks(1);
            world.clock.Advance(TickGapMs);
        }
        QCOMPARE(int(world.Requests().count(cmd::FanOn)), 1);
        QCOMPARE(int(world.Requests().count(cmd::Login)), 1);
        QCOMPARE(world.prompts.Texts(Kind::Dialog).size(), 2);
    }

    void aLockedControllersStartUpJournalReadRunsOnceTheLoginIsAccepted()
    {
        ProgramWorld world;
        sim::SimulatedController &controller = world.driver.AddController();
        controller.State().password.current = sim::MakePasswordField("s3cret");
        controller.State().password.locked = true;
        controller.State().journal.records.resize(30);
        world.Start();
        world.prompts.AnswerDialog(LoginWith("s3cret"));
        world.Ticks(3);
        QCOMPARE(world.Requests().mid(0, 4),
                 QList<int>({cmd::JournalCount, cmd::Login, cmd::JournalCount, cmd::JournalStream}));
    }

    void aQuestionAnsweredAfterTheLinkWasLostSendsNothingAndSaysSo()
    {
        Running world;
        bool stacked = false;
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &prompt) {
            if (prompt.text != QStringLiteral("Clear hardware log?"))
                return;
            // While the question is open the controller goes, another comes.
            world.driver.Unplug();
            const int before = int(world.prompts.asked.size());
            for (int i = 0; i < 14; ++i) {
                world.Ticks(1);
                world.clock.Advance(TickGapMs);
            }
            world.driver.Replug();
            world.Ticks(2);
            stacked = int(world.prompts.asked.size()) != before || !world.Window().isVisible();
        };
        world.prompts.AnswerConfirm(true);
        world.Window().ui().clearLogButton->click();   // "ClearLog"
        QVERIFY(!stacked);
        QCOMPARE(world.poll.PendingCommand, 0);
        QCOMPARE(world.Errors(), QStringList{OpenQuestion::LinkLostMessage()});
        // The next tick wins the controller back; nothing of the question goes.
        world.Ticks(3);
        QVERIFY(world.link.Connected);
        QCOMPARE(world.Sent(cmd::ClearJournal), 0);
    }

    void aLoginTheLinkAsksForDuringAQuestionWaitsForTheAnswerAndKeepsItsPassword()
    {
        Running world;
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &prompt) {
            if (prompt.text != QStringLiteral("Do activation?"))
                return;
            world.controller.State().password.locked = true;
            world.Ticks(2);   // keep-alive requests meet the lock
        };
        world.prompts.AnswerConfirm(true);
        world.Window().ui().destroyButton->click();   // "Destroy"
        QCOMPARE(world.prompts.Texts(Kind::Dialog).size(), 0);   // nothing stacked over the question
        QCOMPARE(world.poll.PendingCommand, cmd::Activate);
        world.prompts.AnswerDialog(LoginWith("s3cret"));
        world.Ticks(1);   // the held 0x1E: the login, whose 0x1B wins the slot and goes at once
        QCOMPARE(world.prompts.Texts(Kind::Dialog).size(), 1);
        QVERIFY(!world.controller.State().password.locked);
        QCOMPARE(world.Sent(cmd::Activate), 0);   // a locked link let nothing else through
    }
};

QTEST_MAIN(ExactlyOnceTest)
#include "tst_exactly_once.moc"

// Every command once, on the controller the engineer was asked about: the
// main window's commands against replies that come late, get lost or come
// twice, the factory reset, questions left open across a lost link, and the
// journal read a locked controller turned away.

#include "access/login_dialog.h"
#include "access/password_messages.h"
#include "core/language.h"
#include "core/once_only_check.h"
#include "core/open_question.h"
#include "link/command_codes.h"
#include "link/commands.h"
#include "sim/events.h"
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

// When another controller comes to answer on the line.
enum class Swap { WhileAsked, AfterLostReply, RefusedFirmware, WhileToldSentAgain };

// Another controller than the started one, in test mode, not activated.
sim::ControllerState AnotherController()
{
    sim::ControllerState state;
    state.identity.serial = {0x11, 0x22, 0x33, 0x44};
    state.SetMode(sim::mode::Test);
    return state;
}

// How often `controller` received `code`.
int CountOf(sim::SimulatedController &controller, int code)
{
    int n = 0;
    for (const sim::Frame &frame : controller.Model().Requests())
        n += frame.command == code ? 1 : 0;
    return n;
}

// Frames a command's tick brings before its own reply: a command that must
// not run twice is preceded by the identity answer, the journal clearing
// also by the journal count it is judged by.
int FramesBefore(int code)
{
    switch (code) {
    case cmd::ClearJournal:
        return 2;
    case cmd::Activate:
    case cmd::ChangePassword:
        return 1;
    default:
        return 0;
    }
}

// The fault meets the reply of the command `code` sent on the next tick.
void Inject(sim::SimulatedController &controller, LineFault fault, int code = 0)
{
    sim::Fault f;
    f.times = 1;
    f.skip = FramesBefore(code);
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
    // At the device-not-found window the bridge is plugged in again, with
    // the same controller or another (then `other`), and "Rescan" pressed.
    void RescanWith(bool sameBack)
    {
        prompts.onAsk = [this, sameBack](const ScriptedPrompts::Prompt &prompt) {
            if (prompt.kind != ScriptedPrompts::Kind::Dialog)
                return;
            if (!sameBack)
                other = &driver.SwapController(AnotherController());
            driver.Replug();
        };
        prompts.AnswerDialog(QDialog::Accepted);
    }
    sim::SimulatedController *other = nullptr;
    // "ClearLog" with `recordsBefore` in the journal; its reply lost, after
    // it ran (`heard`) or with the request itself missed, then a new event
    // 0.1 s later, and "no" to any "Send it again?".
    void ClearingWithItsReplyLost(int recordsBefore, bool heard)
    {
        controller.State().journal.records.resize(std::size_t(recordsBefore));
        Click(&MainWindowControls::clearLogButton, false);
        if (heard)
            Inject(controller, LineFault::LostReply, cmd::ClearJournal);
        else
            controller.MissRequest(cmd::ClearJournal);
        TimedTicks(1);
        clock.Advance(100);
        controller.Model().Log(sim::event::FanOn);
        prompts.AnswerConfirm(false);
        TimedTicks(6);
    }
    int Sent(int code) { return int(Requests().count(code)); }
    QStringList Errors() const { return prompts.Texts(Kind::Error); }
};

} // namespace

Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(LineFault)
Q_DECLARE_METATYPE(Swap)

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
        QCOMPARE(int(world.poll.PendingCommand.code), code);
        Inject(world.controller, fault, code);
        world.TimedTicks(6);
        QTEST(world.Sent(code), "sent");
        // Back in step: the last requests are status requests, each answered
        // as such, and no verdict came twice.
        QCOMPARE(world.Requests().last(), int(cmd::Status));
        QCOMPARE(world.link.LinkCredit, 9);   // full, less the status reply's own
        const bool checked = fault == LineFault::LostReply && MustNotRunTwice(CommandOf(code, Sender::PollCycle));
        QStringList errors = world.Errors();
        if (checked) {
            QVERIFY(!errors.isEmpty());
            const QString ran = errors.takeFirst();
            QVERIFY2(ran.startsWith(QStringLiteral("The controller did not confirm \"%1\", but its state shows that it ran (")
                                        .arg(OnceOnlyCaption(code)))
                         && ran.endsWith(QStringLiteral("). It was not sent again.")),
                     qPrintable(ran));
        }
        QStringList told;
        if (change && (fault != LineFault::LostReply || checked))
            told << password_message::PasswordChanged();
        QCOMPARE(errors, told);
        // A follow-up journal read (after ClearLog and Destroy) ran once;
        // ClearLog asked the count before it went, and once more after its
        // reply was lost.
        const bool readsJournal = code == cmd::ClearJournal || code == cmd::Activate;
        const bool clears = code == cmd::ClearJournal;
        const int countsAsked = 1 + (readsJournal ? 1 : 0) + (clears ? 1 : 0) + (checked && clears ? 1 : 0);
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

    // A controller whose every reply comes late is there all the same: the
    // questions asked around a command that must not run twice (the count
    // before, who answers, whether it ran) wait for a late reply as the
    // poll tick does, and the command goes out once without the link lost.
    void aControllerWhoseEveryReplyIsLateStillGetsTheCommandOnce_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("ClearLog") << &MainWindowControls::clearLogButton << int(cmd::ClearJournal);
        QTest::newRow("Destroy") << &MainWindowControls::destroyButton << int(cmd::Activate);
    }
    void aControllerWhoseEveryReplyIsLateStillGetsTheCommandOnce()
    {
        QFETCH(Button, button);
        QFETCH(int, code);
        Running world;
        sim::Fault late{sim::FaultKind::Late, sim::Fault::Forever};
        late.delayMs = 350;   // after every time-out, before the next tick
        world.controller.InjectFault(late);
        const int lossesBefore = world.link.Losses;
        world.Click(button, false);
        world.TimedTicks(12);
        QCOMPARE(world.Sent(code), 1);
        QCOMPARE(world.link.Losses, lossesBefore);
        QVERIFY(world.link.Connected);
        QVERIFY2(world.Errors().isEmpty(), qPrintable(world.Errors().join(QLatin1Char('\n'))));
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
        Inject(world.controller, LineFault::LateReply, cmd::ChangePassword);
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
        Inject(world.controller, LineFault::LostReply, cmd::Activate);
        world.Ticks(1);   // 0x70 goes; its reply is lost
        QCOMPARE(world.Sent(cmd::Activate), 1);
        // Another controller on the line, not activated.
        world.controller.State().identity.serial = {0x11, 0x22, 0x33, 0x44};
        world.controller.State().SetMode(sim::mode::Test);
        world.TimedTicks(4);
        QCOMPARE(world.Sent(cmd::Activate), 1);
        QCOMPARE(world.poll.PendingCommand.code, 0);
        QVERIFY(world.link.Connected);   // met again as a new controller
        QCOMPARE(world.link.Controller.serial, QByteArray::fromHex("11223344"));
        const QStringList errors = world.Errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("11 22 33 44") && errors[0].contains("\"Destroy\" was not sent"),
                 qPrintable(errors[0]));
    }

    // Whenever another controller comes to answer on the line (during the
    // confirmation, after the command's reply was lost, or while the
    // engineer reads that it was sent again) a command that must not run
    // twice never reaches it: it goes only right after the confirmed
    // controller said who it is, and the engineer is told which one answers.
    void aCommandThatMustNotRunTwiceReachesOnlyTheControllerItWasConfirmedFor_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<Swap>("swap");
        QTest::addColumn<int>("sentToConfirmed");
        struct Row {
            const char *name;
            Button button;
            int code;
        };
        const Row commands[] = {
            {"Destroy", &MainWindowControls::destroyButton, cmd::Activate},
            {"ClearLog", &MainWindowControls::clearLogButton, cmd::ClearJournal},
        };
        for (const Row &c : commands) {
            QTest::addRow("%s, swapped while asked", c.name) << c.button << c.code << Swap::WhileAsked << 0;
            QTest::addRow("%s, swapped after its lost reply", c.name) << c.button << c.code << Swap::AfterLostReply << 1;
            // The first never reached the controller: it hears the command once.
            QTest::addRow("%s, swapped while told it went again", c.name)
                << c.button << c.code << Swap::WhileToldSentAgain << 1;
        }
        QTest::addRow("Destroy, refused firmware after its lost reply")
            << &MainWindowControls::destroyButton << int(cmd::Activate) << Swap::RefusedFirmware << 1;
    }
    void aCommandThatMustNotRunTwiceReachesOnlyTheControllerItWasConfirmedFor()
    {
        QFETCH(Button, button);
        QFETCH(int, code);
        QFETCH(Swap, swap);
        Running world;
        sim::SimulatedController &confirmed = world.controller;
        confirmed.State().journal.records.resize(30);
        sim::SimulatedController *other = nullptr;
        const auto swapIn = [&] { other = &world.driver.SwapController(AnotherController()); };
        const QString caption = OnceOnlyCaption(code);
        int heardWhenTold = -1;   // how often it had reached the controller when told it went again
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &prompt) {
            if (swap == Swap::WhileAsked && prompt.kind == Kind::Confirm) {
                // The confirmed controller falls silent; another answers the
                // keep-alives before the engineer says OK.
                confirmed.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
                world.TimedTicks(2);
                swapIn();
                world.TimedTicks(3);
            }
            if (swap == Swap::WhileToldSentAgain && prompt.text.contains(QStringLiteral("It was sent again"))) {
                heardWhenTold = CountOf(confirmed, code);
                swapIn();
            }
        };
        world.Click(button, false);
        switch (swap) {
        case Swap::WhileAsked:
            break;
        case Swap::AfterLostReply:
        case Swap::RefusedFirmware:
            Inject(confirmed, LineFault::LostReply, code);
            world.TimedTicks(1);
            if (swap == Swap::AfterLostReply)
                swapIn();
            else
                confirmed.State().identity.firmware = "008.40";
            break;
        case Swap::WhileToldSentAgain:
            confirmed.MissRequest(std::uint8_t(code));   // it never ran: the state says so
            break;
        }
        world.TimedTicks(6);

        QTEST(CountOf(confirmed, code), "sentToConfirmed");
        if (other)
            QCOMPARE(CountOf(*other, code), 0);
        if (swap == Swap::WhileToldSentAgain) {
            QCOMPARE(heardWhenTold, 1);   // told after it went
            return;
        }
        const QStringList errors = world.Errors();
        QCOMPARE(errors.size(), 1);
        const QString answering = swap == Swap::RefusedFirmware ? QStringLiteral("firmware 008.40")
                                                                : QStringLiteral("serial number 11 22 33 44");
        QVERIFY2(errors[0].contains(answering) && errors[0].contains(QStringLiteral("\"%1\" was not sent").arg(caption)),
                 qPrintable(errors[0]));
        QCOMPARE(errors[0].contains(QStringLiteral("is not known")), swap != Swap::WhileAsked);
        if (swap != Swap::RefusedFirmware)
            QCOMPARE(world.link.Controller.serial, QByteArray::fromHex("11223344"));   // met as a new controller
    }

    // A clearing whose reply was lost is judged by the journal count asked
    // just before it went: a count that fell shows it ran, so an event that
    // came since is not erased unread; one as high as before shows it did
    // not, and it goes again; with one record before, nothing can tell, and
    // the engineer decides.
    void aClearingWhoseReplyWasLostIsJudgedByTheCountBeforeIt_data()
    {
        QTest::addColumn<int>("recordsBefore");
        QTest::addColumn<bool>("heard");        // the clearing reached the controller
        QTest::addColumn<int>("reached");       // clearings that reached it in all
        QTest::addColumn<int>("recordsAfter");
        QTest::addColumn<QString>("told");
        QTest::newRow("it ran, an event came since") << 30 << true << 1 << 1 << "its state shows that it ran";
        QTest::newRow("it never came, an event came since") << 30 << false << 1 << 0 << "It was sent again";
        QTest::newRow("it ran, one record before") << 1 << true << 1 << 1 << "cannot show whether it ran";
    }
    void aClearingWhoseReplyWasLostIsJudgedByTheCountBeforeIt()
    {
        QFETCH(int, recordsBefore);
        QFETCH(bool, heard);
        QFETCH(int, recordsAfter);
        QFETCH(QString, told);
        Running world;
        world.ClearingWithItsReplyLost(recordsBefore, heard);
        QTEST(world.Sent(cmd::ClearJournal), "reached");
        QCOMPARE(int(world.controller.State().journal.records.size()), recordsAfter);
        const QStringList texts = world.prompts.Texts();
        QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.contains(told); }),
                 qPrintable(texts.join(" | ")));
    }

    // In Russian the engineer reads the same in Russian, the journal's
    // counts in the form each number takes.
    void aClearingsOutcomeIsToldInTheWindowsLanguage_data()
    {
        QTest::addColumn<int>("recordsBefore");
        QTest::addColumn<bool>("heard");
        QTest::addColumn<QString>("told");
        QTest::newRow("never came, 31 after 30") << 30 << false << "в его журнале 31 запись, до команды было 30";
        QTest::newRow("never came, 4 after 3") << 3 << false << "в его журнале 4 записи, до команды было 3";
        QTest::newRow("never came, 12 after 11") << 11 << false << "в его журнале 12 записей, до команды было 11";
        QTest::newRow("it ran, one record before") << 1 << true << "в его журнале 1 запись, до команды было 1";
    }
    void aClearingsOutcomeIsToldInTheWindowsLanguage()
    {
        QFETCH(int, recordsBefore);
        QFETCH(bool, heard);
        QFETCH(QString, told);
        const Translations russian(Language::Russian);
        Running world;
        world.ClearingWithItsReplyLost(recordsBefore, heard);
        // The confirmation first, then what became of the clearing.
        const QStringList texts = world.prompts.Texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.last().contains(told), qPrintable(texts.last()));
        QVERIFY2(texts.last().contains(QStringLiteral("«%1»").arg(OnceOnlyCaption(cmd::ClearJournal))),
                 qPrintable(texts.last()));
        QVERIFY2(!texts.last().contains(QStringLiteral("The controller")), qPrintable(texts.last()));
    }

    // The outcome of a command whose reply was lost is settled before
    // anything the engineer gives meanwhile: "FanOn" waits its turn, the
    // clearing's outcome is told, and the journal is read again before the
    // fan command goes.
    void aLostOutcomeKeepsItsPlaceWhileAnotherButtonWaits()
    {
        Running world;
        world.controller.State().journal.records.resize(30);
        world.Click(&MainWindowControls::clearLogButton, false);
        Inject(world.controller, LineFault::LostReply, cmd::ClearJournal);
        world.TimedTicks(1);
        world.controller.InjectFault({sim::FaultKind::Silence, 4});   // silent for 3 s
        world.Window().ui().fanOnButton->click();                       // "FanOn"
        world.TimedTicks(10);
        QCOMPARE(world.Sent(cmd::ClearJournal), 1);
        QCOMPARE(world.Sent(cmd::FanOn), 1);
        const QList<int> requests = world.Requests();
        QVERIFY(requests.lastIndexOf(cmd::JournalCount) < requests.indexOf(cmd::FanOn));
        QCOMPARE(world.Errors().size(), 1);
        QVERIFY2(world.Errors()[0].contains("its state shows that it ran"), qPrintable(world.Errors()[0]));
        QVERIFY(world.controller.State().outBits & 0x20);   // the fan is on
    }

    // An outcome still open when the link is lost is settled once the same
    // controller is back; when another one is found instead, the engineer
    // is told that it is not known, and nothing goes to the new one.
    void anOpenOutcomeOutlivesALostLink_data()
    {
        QTest::addColumn<bool>("sameBack");
        QTest::addColumn<QString>("told");
        QTest::newRow("the same controller back") << true << "its state shows that it ran";
        QTest::newRow("another controller found") << false << "is not the one it was confirmed for";
    }
    void anOpenOutcomeOutlivesALostLink()
    {
        QFETCH(bool, sameBack);
        QFETCH(QString, told);
        Running world;
        world.controller.State().journal.records.resize(30);
        world.Click(&MainWindowControls::clearLogButton, false);
        Inject(world.controller, LineFault::LostReply, cmd::ClearJournal);
        world.TimedTicks(1);
        world.driver.Unplug();
        world.RescanWith(sameBack);
        world.TimedTicks(20);
        QVERIFY(world.link.Connected);
        QCOMPARE(CountOf(world.controller, cmd::ClearJournal), 1);
        if (world.other)
            QCOMPARE(CountOf(*world.other, cmd::ClearJournal), 0);
        QCOMPARE(world.Errors().size(), 1);
        QVERIFY2(world.Errors()[0].contains(told), qPrintable(world.Errors()[0]));
    }

    // Confirmed, but the link was lost before it could go: nothing goes once
    // a controller is back, the same or another, and the engineer is told
    // that it was not sent.
    void aCommandTheLinkWasLostBeforeIsToldNotSent_data()
    {
        QTest::addColumn<bool>("sameBack");
        QTest::newRow("the same controller back") << true;
        QTest::newRow("another controller found") << false;
    }
    void aCommandTheLinkWasLostBeforeIsToldNotSent()
    {
        QFETCH(bool, sameBack);
        Running world;
        world.Click(&MainWindowControls::clearLogButton, false);
        world.driver.Unplug();
        world.RescanWith(sameBack);
        world.TimedTicks(20);
        QVERIFY(world.link.Connected);
        QCOMPARE(CountOf(world.controller, cmd::ClearJournal), 0);
        if (world.other)
            QCOMPARE(CountOf(*world.other, cmd::ClearJournal), 0);
        QCOMPARE(world.Errors(), QStringList{once_only_message::NotSentLinkLost(cmd::ClearJournal)});
    }

    // One OK in the login dialog sends the password at most twice, each
    // time again only once its reply is taken for lost.
    void aLoginUnderLostRepliesSendsThePasswordAtMostTwice()
    {
        Running world;
        world.controller.State().password.locked = true;
        world.prompts.AnswerDialog(LoginWith("guess"));
        world.TimedTicks(1);   // the lock: the login dialog
        world.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
        world.TimedTicks(6);
        QCOMPARE(world.Sent(cmd::Login), 2);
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
        QCOMPARE(world.poll.PendingCommand.code, 0);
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
        QCOMPARE(world.poll.PendingCommand.code, cmd::Activate);
        world.prompts.AnswerDialog(LoginWith("s3cret"));
        world.Ticks(1);   // the held 0x1E: the login, whose 0x1B wins the slot and goes at once
        QCOMPARE(world.prompts.Texts(Kind::Dialog).size(), 1);
        QVERIFY(!world.controller.State().password.locked);
        QCOMPARE(world.Sent(cmd::Activate), 0);   // a locked link let nothing else through
    }
};

QTEST_MAIN(ExactlyOnceTest)
#include "tst_exactly_once.moc"

// The command buttons of the main window on a virtual controller: what each
// places in the pending-command slot after its confirmation, the dimmed
// backdrop around the confirmations, and how the controller's replies carry
// on (journal read, replaced commands, resends).

#include "core/backdrop_window.h"
#include "core/language.h"
#include "journal/journal_store.h"
#include "link/command_codes.h"
#include "sim/events.h"
#include "support/program_world.h"

#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace harlix;
using namespace harlix::test;

namespace {

using Kind = ScriptedPrompts::Kind;
using C = MainWindowControls;
using Button = QPushButton *C::*;

// A started program whose controller is in `mode`, past its first journal
// read and status reply (so the buttons follow the mode).
struct Running : ProgramWorld {
    sim::SimulatedController &controller = driver.AddController();
    explicit Running(std::uint8_t mode, bool factoryButtons = false)
    {
        options.factoryButtons = factoryButtons;
        controller.State().SetMode(mode);
        Start();
        Ticks(2);
        program->Commands().SetLocalTime([] { return QDateTime(QDate(2031, 3, 5), QTime(14, 7, 9, 500)); });
    }
    QPushButton *Get(Button button) { return Window().ui().*button; }
    QByteArray SlotData() const
    {
        return QByteArray(reinterpret_cast<const char *>(poll.PendingCommand.data.data()), poll.PendingCommand.count);
    }
};

bool HasCyrillic(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

} // namespace

// Lets the pointer-to-member type pass through QVariant, which addColumn and QFETCH depend on.
Q_DECLARE_METATYPE(Button)

class OperatorCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void eachButtonPlacesItsCommandOnlyWhenConfirmed_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        const QString none;
        QTest::newRow("Switch to test") << &C::switchToTestButton << 4 << "Switch device mode?" << true << 0x61 << QByteArray();
        QTest::newRow("guard device from test") << &C::switchToGuardDeviceButton << 2 << "Switch device mode?" << true << 0x64 << QByteArray();
        QTest::newRow("guard device from door guard") << &C::switchToGuardDeviceButton << 5 << "Switch device mode?" << true << 0x62 << QByteArray();
        QTest::newRow("Switch to guard rack") << &C::switchToGuardRackButton << 4 << "Switch device mode?" << true << 0x65 << QByteArray();
        QTest::newRow("Set RTC") << &C::setClockButton << 2 << "Set device clock to local PC time?" << true << 0x75
                                 << QByteArray::fromHex("05031F0E0709");
        QTest::newRow("ClearLog") << &C::clearLogButton << 2 << "Clear hardware log?" << true << 0x44 << QByteArray();
        QTest::newRow("Destroy, not dimmed") << &C::destroyButton << 4 << "Do activation?" << false << 0x70 << QByteArray();
        QTest::newRow("Destroy in mode 7") << &C::destroyButton << 7 << "Do activation?" << false << 0x70 << QByteArray();
        QTest::newRow("ProxyKey") << &C::cardEditorButton << 2 << none << false << 0x26 << QByteArray();
        QTest::newRow("SysInfo") << &C::systemInfoButton << 2 << none << false << 0x23 << QByteArray();
        QTest::newRow("Keypad") << &C::keypadButton << 2 << none << false << 0x6E << QByteArray();
        QTest::newRow("Get log") << &C::getLogButton << 4 << none << false << 0x24 << QByteArray();
        QTest::newRow("FanOn") << &C::fanOnButton << 5 << none << false << 0x51 << QByteArray();
        QTest::newRow("FanOff") << &C::fanOffButton << 1 << none << false << 0x52 << QByteArray();
    }
    void eachButtonPlacesItsCommandOnlyWhenConfirmed()
    {
        QFETCH(Button, button);
        QFETCH(int, mode);
        QFETCH(QString, question);
        QFETCH(bool, dimmed);
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        for (const bool ok : {false, true}) {
            Running world(static_cast<std::uint8_t>(mode));
            QVERIFY(world.Get(button)->isVisible());
            bool backdropSeen = false;
            world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &) {
                backdropSeen = world.program->MainBackdrop().Window().isVisible();
            };
            world.prompts.AnswerConfirm(ok);
            world.Get(button)->click();
            QVERIFY(!world.program->MainBackdrop().Window().isVisible());
            if (question.isEmpty()) {
                QVERIFY(world.prompts.Texts(Kind::Confirm).isEmpty());
                if (!ok)
                    continue;   // nothing to answer: placed at once
            } else {
                QCOMPARE(world.prompts.Texts(Kind::Confirm), QStringList{question});
                const auto &asked = world.prompts.asked.last();
                QCOMPARE(asked.defaultAnswer, DefaultAnswer::Cancel);   // Enter answers Cancel
                QCOMPARE(backdropSeen, dimmed);
                if (!ok) {
                    QCOMPARE(world.poll.PendingCommand.code, 0);
                    continue;
                }
            }
            QCOMPARE(int(world.poll.PendingCommand.code), code);
            QCOMPARE(world.SlotData(), data);
            world.Ticks(1);
            QCOMPARE(world.Requests().last(), code);
        }
    }

    void switchToGuardDeviceFollowsTheModeWhenConfirmed()
    {
        Running world(sim::mode::Test);
        world.prompts.AnswerConfirm(true);
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &) {
            world.link.DeviceMode = sim::PowerModeByte(sim::mode::VtlGuard);   // changed behind the box
        };
        world.Window().ui().switchToGuardDeviceButton->click();
        QCOMPARE(world.poll.PendingCommand.code, 0);
    }

    // The buttons follow the mode reported by the controller, not the click itself, so the change
    // shows after the next status reply.
    void modeSwitchChangesTheButtonsShown()
    {
        Running world(sim::mode::VtlGuard);
        QVERIFY(world.Window().ui().switchToTestButton->isVisible());
        QVERIFY(!world.Window().ui().newPasswordButton->isVisible());
        world.prompts.AnswerConfirm(true);
        world.Window().ui().switchToTestButton->click();
        world.Ticks(2);   // the switch, then a status reply in test mode
        QVERIFY(!world.Window().ui().switchToTestButton->isVisible());
        for (QPushButton *shown : {world.Window().ui().newPasswordButton, world.Window().ui().cardEditorButton,
                                   world.Window().ui().clearLogButton, world.Window().ui().systemInfoButton,
                                   world.Window().ui().setClockButton, world.Window().ui().keypadButton,
                                   world.Window().ui().switchToGuardDeviceButton})
            QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
    }

    void newPasswordDimsTheWindowAroundItsQuestionAndTheDialog()
    {
        Running world(sim::mode::Test);
        QList<bool> dimmed;
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &) {
            dimmed << world.program->MainBackdrop().Window().isVisible();
        };
        world.prompts.AnswerConfirm(true);
        world.prompts.AnswerDialog(QDialog::Rejected);
        world.Window().ui().newPasswordButton->click();
        QCOMPARE(world.prompts.Texts(Kind::Confirm), QStringList{"Set new password?"});
        QCOMPARE(world.prompts.asked.last().caption, QStringLiteral("Set new password"));
        QCOMPARE(dimmed, QList<bool>({true, true}));
        QVERIFY(!world.program->MainBackdrop().Window().isVisible());
        QCOMPARE(world.poll.PendingCommand.code, 0);
    }

    void clearLogIsFollowedByAJournalRead()
    {
        Running world(sim::mode::Test);
        world.controller.Model().Log(sim::event::FanOn);
        world.Ticks(1);
        world.prompts.AnswerConfirm(true);
        world.Window().ui().clearLogButton->click();
        world.Ticks(2);
        // The count it is judged by, the clearing, the read that follows.
        QCOMPARE(world.Requests().mid(3), QList<int>({cmd::JournalCount, cmd::ClearJournal, cmd::JournalCount}));
        QVERIFY(world.controller.State().journal.records.empty());
        world.prompts.AnswerConfirm(true);
        world.Window().ui().fanOnButton->click();   // a fresh event, so the next read has one record
        world.Ticks(1);
        world.Window().ui().getLogButton->click();
        world.Ticks(1);
        QCOMPARE(world.program->Store().Count(), 1);
    }

    // Shows that the slot holds a single command: it stays there until answered, and a newer click
    // overwrites it instead of queueing behind it.
    void unansweredCommandIsResentOncePerTickAndANewerClickReplacesIt()
    {
        Running world(sim::mode::Test);
        world.Window().ui().fanOnButton->click();
        world.Window().ui().fanOnButton->click();   // "FanOn" twice before any reply
        // The controller ignores one request. The first FanOn goes unanswered, the second is its
        // resend and not the second click, and the third tick finds the slot free and polls the
        // status.
        world.controller.InjectFault({sim::FaultKind::Silence, 1});
        world.Ticks(3);
        QCOMPARE(world.Requests().mid(2), QList<int>({cmd::FanOn, cmd::FanOn, cmd::Status}));

        world.prompts.AnswerConfirm(true);
        // Kept to show that the replaced "Set RTC" had no effect on the controller, beyond being
        // absent from the requests.
        const QDateTime before = world.controller.State().clock.dateTime;
        world.Window().ui().setClockButton->click();   // "Set RTC", not yet sent
        world.Window().ui().fanOffButton->click();    // "FanOff" replaces it
        world.Ticks(1);
        QCOMPARE(world.Requests().last(), int(cmd::FanOff));
        QVERIFY(!world.Requests().contains(cmd::SetClock));
        QCOMPARE(world.controller.State().clock.dateTime, before);
    }

    // Follows an activation from the click through the controller's own event to the program's
    // store, where the journal read has to deliver it.
    void destroyEndsInAnActivationEventInTheGrid()
    {
        Running world(sim::mode::VtlGuard);
        world.prompts.AnswerConfirm(true);
        world.Window().ui().destroyButton->click();
        world.Ticks(2);   // the activation, then the journal read it calls for
        QCOMPARE(world.Requests().mid(2, 2), QList<int>({cmd::Activate, cmd::JournalCount}));
        const QList<JournalEntry> entries = world.program->Store().Entries();
        QVERIFY(std::any_of(entries.begin(), entries.end(),
                            [](const JournalEntry &e) { return e.code1 == sim::event::DestroyCommand; }));
    }

    void setRtcSetsTheControllersClock()
    {
        Running world(sim::mode::Test);
        world.prompts.AnswerConfirm(true);
        world.Window().ui().setClockButton->click();
        world.Ticks(1);
        // The expected value has the same digits as the frozen local time but is marked UTC: the
        // controller keeps wall-clock digits, and no time zone conversion takes place.
        QCOMPARE(world.controller.State().clock.dateTime, QDateTime(QDate(2031, 3, 5), QTime(14, 7, 9), Qt::UTC));
    }

    void factoryButtonsAppearOnlyWhenAskedForAndNameTheirCommand()
    {
        Running plain(sim::mode::Test);
        for (Button button : {&C::readClockButton, &C::range0To127Button, &C::range128To255Button,
                              &C::setProductionButton, &C::setServiceButton, &C::activationClearButton})
            QVERIFY(!plain.Get(button)->isVisible());

        Running factory(sim::mode::Test, true);
        const QList<QPair<Button, int>> buttons = {{&C::readClockButton, 0x20}, {&C::range0To127Button, 0x21},
                                                  {&C::range128To255Button, 0x22}, {&C::setProductionButton, 0x71},
                                                  {&C::setServiceButton, 0x72}, {&C::activationClearButton, 0x73}};
        for (const auto &[button, code] : buttons) {
            QVERIFY(factory.Get(button)->isVisible());
            factory.poll.ClearPending();
            factory.prompts.AnswerConfirm(false);
            factory.Get(button)->click();
            QCOMPARE(factory.poll.PendingCommand.code, 0);
            factory.prompts.AnswerConfirm(true);
            factory.Get(button)->click();
            QCOMPARE(int(factory.poll.PendingCommand.code), code);
        }
        QCOMPARE(factory.prompts.Texts(Kind::Confirm).first(),
                 QStringLiteral("Send the factory command \"Button11\" (0x20) to the controller?"));
        QCOMPARE(factory.prompts.Texts(Kind::Confirm).last(),
                 QStringLiteral("Send the factory command \"ActClear\" (0x73) to the controller?"));
        QVERIFY(!factory.Window().ui().powerOnButton->isVisible());   // "PowerOn" has no command
    }

    // In Russian every confirmation and its caption speak Russian; the
    // factory's commands keep the English captions they are known by.
    void confirmationsAreAskedInTheWindowsLanguage()
    {
        const Translations russian(Language::Russian);
        const QList<QPair<std::uint8_t, Button>> buttons = {
            {sim::mode::VtlGuard, &C::switchToTestButton}, {sim::mode::VtlGuard, &C::switchToGuardRackButton},
            {sim::mode::VtlGuard, &C::destroyButton},      {sim::mode::Test, &C::switchToGuardDeviceButton},
            {sim::mode::Test, &C::setClockButton},         {sim::mode::Test, &C::clearLogButton},
            {sim::mode::Test, &C::newPasswordButton},      {sim::mode::Test, &C::setProductionButton}};
        for (const auto &[mode, button] : buttons) {
            Running world(mode, true);
            world.prompts.AnswerConfirm(false);
            world.Get(button)->click();
            const QString name = world.Get(button)->objectName();
            QCOMPARE(world.prompts.Texts(Kind::Confirm).size(), 1);
            const ScriptedPrompts::Prompt &asked = world.prompts.asked.last();
            QVERIFY2(HasCyrillic(asked.text), qPrintable(name + ": " + asked.text));
            QVERIFY2(HasCyrillic(asked.caption), qPrintable(name + ": " + asked.caption));
            QCOMPARE(world.poll.PendingCommand.code, 0);
            if (button == &C::setProductionButton)
                QVERIFY2(asked.text.contains(QStringLiteral("SetProdact")) && asked.text.contains(QStringLiteral("0x71")),
                         qPrintable(asked.text));
        }
    }

    void exitClosesTheProgram()
    {
        Running world(sim::mode::Test);
        // The spy has to be connected before the click, or it would miss the signal. Exactly one
        // emission is expected.
        QSignalSpy finished(world.program.get(), &Program::Finished);
        world.Window().ui().exitButton->click();
        QCOMPARE(finished.size(), 1);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(OperatorCommandsTest)
#include "tst_operator_commands.moc"

// The system information dialog and the battery timer in the running
// program, on a virtual controller: opened by the controller's reply to
// 0x23, its countdown and keep-alive, and the battery timer sequence on the
// wire, including a silent or unwilling controller.

#include "core/backdrop.h"
#include "core/backdrop_window.h"
#include "dialogs/battery_timer_dialog.h"
#include "dialogs/system_info_dialog.h"
#include "link/commands.h"
#include "support/paced_ticks.h"
#include "support/program_world.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace harlix;
using namespace harlix::test;

namespace {

// A started program on one controller; Open() answers the next SystemInfoDialog with
// `act` (which may end it) and lets the poll cycle fetch 0x23.
struct SysInfoWorld : ProgramWorld {
    // The timer's members stand in the order available, maximum, current hours, so the default is
    // a usable timer with a maximum of 24 that stands at 12.
    explicit SysInfoWorld(sim::BatteryTimerState timer = {true, 24, 12})
    {
        // The controller gets its state before Start(), so whatever the program reads from it
        // already carries this timer.
        driver.AddController().State().batteryTimer = timer;
        Start();
        Ticks(1);
    }

    // True when SystemInfoDialog was shown and every dialog answer queued was used.
    [[nodiscard]] bool Open(std::function<void(SystemInfoDialog &)> act)
    {
        // The queued handler holds a reference to this local, which is valid only while Open()
        // runs. The handler therefore has to be used within the single tick below.
        bool shown = false;
        prompts.AnswerDialog({[act, &shown](QDialog &dialog) {
                                  shown = true;
                                  // The cast result is used without a null test, so the next
                                  // dialog shown must be a SystemInfoDialog. A QVERIFY or QCOMPARE
                                  // that fails inside `act` returns from the lambda only; QtTest
                                  // still records the failure, and the test function goes on after
                                  // Open().
                                  act(*qobject_cast<SystemInfoDialog *>(&dialog));
                              },
                              std::nullopt, false});
        // Marking the command pending is what makes the next poll tick ask for the record. The
        // dialog runs inside that tick, so Ticks(1) returns after it has closed.
        poll.SetPending(cmd::SysInfo);
        Ticks(1);
        // The queue must be empty as well: a BatteryTimerDialog answer queued inside `act` and
        // never asked for makes Open() return false, even though the first dialog was shown.
        return shown && prompts.dialogs.empty();
    }
    // Answers the next BatteryTimerDialog with `act`.
    void AnswerBatteryTimer(std::function<void(BatteryTimerDialog &)> act)
    {
        // Call this before the step that opens the dialog, as the dialog blocks that step until it
        // is answered. It is normally used inside the `act` given to Open(), with the system
        // information dialog still open.
        prompts.AnswerDialog({[act](QDialog &dialog) { act(*qobject_cast<BatteryTimerDialog *>(&dialog)); }, std::nullopt, false});
    }

    // A mark is the length of the request log at this moment. RequestsSince() returns what was
    // logged after it, so earlier polling and keep-alives stay out of a comparison.
    int Mark() { return int(Requests().size()); }
    QList<int> RequestsSince(int mark) { return Requests().mid(mark); }
    QByteArray LastRequestData()
    {
        // back() needs at least one logged request. The bytes are copied into the returned array,
        // so the result stays valid when the log grows.
        const sim::Frame &last = Controller().Model().Requests().back();
        return QByteArray(reinterpret_cast<const char *>(last.data.data()), int(last.data.size()));
    }
    // The cast is to a reference, so a backdrop of another type throws std::bad_cast instead of
    // reading as hidden.
    bool BackdropShown() { return dynamic_cast<MainWindowBackdrop &>(program->MainBackdrop()).Window().isVisible(); }
    bool Polling() { return Window().ui().pollTimer->isActive(); }
    int Dialogs() const
    {
        // Error messages go into the same list of prompts, so only entries of the Dialog kind are
        // counted.
        return int(std::count_if(prompts.asked.begin(), prompts.asked.end(),
                                  [](const ScriptedPrompts::Prompt &p) { return p.kind == ScriptedPrompts::Kind::Dialog; }));
    }
};

// The text goes in as key presses, not through setText(), so the field's limits on input apply as
// they do for a user. An empty text leaves the field cleared.
void Type(BatteryTimerDialog &dialog, const QString &text)
{
    dialog.ui().value->clear();
    QTest::keyClicks(dialog.ui().value, text);
}

} // namespace

class SysInfoProgramTest : public QObject {
    Q_OBJECT
private slots:
    void replyOpensTheControllersRecordOverTheBackdrop()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            QVERIFY(world.BackdropShown());
            // Polling has to rest while the dialog is open, because the dialog sends its own
            // keep-alives on the same link. It is running again once the dialog has closed.
            QVERIFY(!world.Polling());
            QCOMPARE(form.parentWidget(), &world.Window());
            const SystemInfoControls &ui = form.ui();
            // This 12 is the current value from the world's default timer, not its maximum of 24.
            QCOMPARE(ui.batteryTimerHours->text(), QString("12"));
            QCOMPARE(ui.keypadType->text(), QString("Inside"));
            QCOMPARE(ui.doorCloseSeconds->text(), QString("30"));
            QCOMPARE(ui.destroyDelaySeconds->text(), QString("15"));
            QCOMPARE(ui.totalActivations->text(), QString("0"));
            QCOMPARE(ui.serviceDate->text(), QString("No service"));
            QCOMPARE(ui.serialNumber->text(), QString("56 43 20 01"));
            QCOMPARE(ui.device->text(), QString("Vantrel 9"));
            QCOMPARE(ui.hardwareVersion->text(), QString("HW02"));
            QCOMPARE(ui.firmwareVersion->text(), QString("008.50"));
            QCOMPARE(ui.firmwareDate->text(), QString("Mar 14 2023"));
            QCOMPARE(ui.journalCapacity->text(), QString("500"));
            QVERIFY(!ui.incompleteReply->isVisibleTo(&form));
            QCOMPARE(form.ModePage(0).name->text(), QString::fromUtf8("Mode name : Service / Сервис"));
            QCOMPARE(form.ModePage(0).Box(RuleColumn::SwitchRule1, 0)->text(), QString("Keypad code"));
            QCOMPARE(form.ModePage(1).Box(RuleColumn::OutTrigger, 0)->text(), QString("Siren"));
        }));
        QCOMPARE(world.Dialogs(), 1);
        QCOMPARE(world.prompts.asked.back().caption, QString("SysInfo"));
        QVERIFY(!world.BackdropShown());
        QVERIFY(world.Polling());
        // The pending command is cleared, so the following poll tick does not open the dialog a
        // second time.
        QCOMPARE(world.poll.PendingCommand, 0);
    }

    // 40 seconds of the link's clock: 39, 38, ... a second apart; a page
    // change at 5 brings the next tick back to 40; the tick that shows 0
    // sends its keep-alive and closes.
    void autocloseCountsDownAndRestartsOnAPageChange()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            // The spy is attached before the first tick, so it catches the close whichever tick
            // brings it.
            QSignalSpy finished(&form, &QDialog::finished);
            PacedTicks<SystemInfoDialog> ticks(world.clock, form);
            const int mark = world.Mark();
            QStringList shown;
            // The count starts at 40 and the first tick shows 39, so 35 ticks end on 40 - 35 = 5.
            for (int i = 0; i < 35; ++i) {
                ticks.Next();
                shown << form.ui().autocloseSeconds->text();
            }
            QCOMPARE(shown.first(), QString("39"));
            QCOMPARE(shown.last(), QString("5"));
            QCOMPARE(form.Autoclose(), 5);

            // Two half steps make up one tick interval, which puts the page change strictly
            // between two ticks. OnTick() is then called by hand for the tick that falls due.
            world.clock.Advance(SystemInfoDialog::TickMs / 2);   // the page changes between two ticks
            form.ui().pages->setCurrentIndex(3);
            world.clock.Advance(SystemInfoDialog::TickMs / 2);
            form.OnTick();
            QCOMPARE(form.ui().autocloseSeconds->text(), QString("40"));
            // The 1 is the tick made by hand, which showed 40. Forty more go from 39 down to 0,
            // which gives 41.
            const int after = 1 + ticks.Until([&] { return !finished.isEmpty(); }, 100);
            QCOMPARE(after, 41);
            QCOMPARE(form.ui().autocloseSeconds->text(), QString("0"));
            QCOMPARE(finished.takeFirst().at(0).toInt(), int(QDialog::Accepted));
            // Every tick sent one keep-alive: 35 before the page change and 41 from the restart
            // on, 76 in all. The closing tick is among them.
            QCOMPARE(world.RequestsSince(mark), QList<int>(35 + 41, cmd::Status));
            QVERIFY(!form.ui().timer->isActive());
        }));
        QVERIFY(world.Polling());
    }

    void everyTickSendsOneKeepAliveAndBlinks()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            // A value set here by hand makes any later change to the credit visible.
            world.link.LinkCredit = 3;
            const std::int64_t start = world.clock.NowMs();
            for (int i = 1; i <= 3; ++i) {
                const int mark = world.Mark();
                const bool blink = form.ui().activity->isChecked();
                // OnTick() is called directly, without moving the clock, so the time that passes
                // is only what the exchange with the controller takes.
                form.OnTick();
                QCOMPARE(world.RequestsSince(mark), QList<int>{cmd::Status});
                QCOMPARE(form.ui().activity->isChecked(), !blink);
            }
            QCOMPARE(world.clock.NowMs(), start + 3 * wake::WaitingFrameMs);   // answered at once, after a look
            QCOMPARE(world.link.LinkCredit, 3);     // the dialog leaves the link's credit alone
        }));
    }

    // Each keep-alive waits its 200 ms and no longer; the countdown still
    // ends the dialog 40 s after its opening.
    void silentControllerDoesNotHoldTheDialogOpen()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            QSignalSpy finished(&form, &QDialog::finished);
            // The fault comes after the dialog has opened, so the 0x23 reply was received and only
            // the keep-alives go unanswered.
            world.Controller().InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
            const std::int64_t start = world.clock.NowMs();
            PacedTicks<SystemInfoDialog> ticks(world.clock, form);
            ticks.Until([&] { return !finished.isEmpty(); }, 100);
            QCOMPARE(ticks.Longest(), std::int64_t{wake::WaitingFrameMs + 200});
            const std::int64_t took = world.clock.NowMs() - start;
            // The close may come late by one tick interval and one unanswered keep-alive, no more.
            // If each wait were added to the countdown, forty of them would delay it by 40 * 200 =
            // 8000 ms.
            QVERIFY2(took >= 40000 && took <= 40000 + SystemInfoDialog::TickMs + wake::WaitingFrameMs + 200,
                     qPrintable(QString::number(took)));
        }));
    }

    // Discard, 0x34, the dialog, discard, 0x35: a frame left on the line
    // before the read and before the write is swallowed by the discards.
    void setWritesTheValueAsTypedAndTheNextRecordShowsIt()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            // Ten ticks bring the countdown from 40 to 30, a value that can be told apart from a
            // restart when the battery timer dialog has closed.
            PacedTicks<SystemInfoDialog>(world.clock, form).Next(10);
            const int mark = world.Mark();
            world.codec.SendFrame(cmd::Status, 0);   // its reply is left on the line
            world.AnswerBatteryTimer([&](BatteryTimerDialog &dialog) {
                // The timer dialog opens only after the read was answered. The values 24 and 12
                // below show that the reply left over from Status was not taken for the answer to
                // the read.
                QCOMPARE(world.RequestsSince(mark), (QList<int>{cmd::Status, cmd::BatteryTimerRead}));
                // The parent's timer is stopped while the second dialog is open. This keeps its
                // countdown from closing it underneath, and its keep-alives out of the exchange.
                QVERIFY(!form.ui().timer->isActive());
                QVERIFY(world.BackdropShown());
                QCOMPARE(dialog.parentWidget(), &form);
                QCOMPARE(dialog.ui().maximum->text(), QString("24"));
                QCOMPARE(dialog.ui().value->text(), QString("12"));
                QVERIFY(dialog.ui().setButton->isEnabled());
                // The limits are tried around the maximum of 24: 25 is refused, 24 and 0 are
                // accepted, and an empty field is refused. The first pair fixes the element type,
                // and the plain braces after it convert to that type.
                for (const auto &[typed, enabled] : {std::pair{"25", false}, {"24", true}, {"0", true}, {"", false}}) {
                    Type(dialog, typed);
                    QCOMPARE(dialog.ui().setButton->isEnabled(), enabled);
                }
                Type(dialog, "007");
                // The second leftover reply is placed just before the click, so it lies on the
                // line when the write begins.
                world.codec.SendFrame(cmd::Status, 0);
                dialog.ui().setButton->click();
            });
            // The click returns only when the read, the dialog and the write are finished, so the
            // results can be compared right after it.
            form.ui().setBatteryTimerButton->click();

            QCOMPARE(world.RequestsSince(mark),
                     (QList<int>{cmd::Status, cmd::BatteryTimerRead, cmd::Status, cmd::BatteryTimerWrite}));
            // One byte of value 7 goes out: the typed "007" is converted for the wire, while the
            // label below keeps the text as typed.
            QCOMPARE(world.LastRequestData(), QByteArray(1, 7));
            QCOMPARE(int(world.Controller().State().batteryTimer.hours), 7);
            QCOMPARE(form.ui().batteryTimerHours->text(), QString("007"));
            QVERIFY(world.BackdropShown());   // still under SystemInfoDialog, which is open
            QVERIFY(form.ui().timer->isActive());
            QCOMPARE(form.Autoclose(), 30);   // where it stood, however long it took
            PacedTicks<SystemInfoDialog>(world.clock, form).Next();
            QCOMPARE(form.ui().autocloseSeconds->text(), QString("29"));
            form.ui().closeButton->click();
        }));
        QCOMPARE(world.Dialogs(), 2);
        QCOMPARE(world.prompts.asked.back().caption, QString("Akb max timer set"));

        // A second opening fetches a new record, so the label now comes from the controller's
        // number and reads "7", without the leading zeros.
        QVERIFY(world.Open([](SystemInfoDialog &form) { QCOMPARE(form.ui().batteryTimerHours->text(), QString("7")); }));
    }

    // Zero is a value like any other here: it is sent as a single zero byte, and the label takes
    // the typed "0".
    void writingZeroShowsZero()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            world.AnswerBatteryTimer([](BatteryTimerDialog &dialog) {
                Type(dialog, "0");
                dialog.ui().setButton->click();
            });
            form.OnSetBatteryTimerClicked();
            QCOMPARE(form.ui().batteryTimerHours->text(), QString("0"));
            QCOMPARE(world.LastRequestData(), QByteArray(1, 0));
        }));
    }

    // The read goes out before the dialog can be shown, so it is in the log even when the user
    // cancels. The typed 5 reaches neither the label nor the controller.
    void cancelSendsNothingAfterTheRead()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            const int mark = world.Mark();
            world.AnswerBatteryTimer([](BatteryTimerDialog &dialog) {
                Type(dialog, "5");
                dialog.ui().cancelButton->click();
            });
            form.OnSetBatteryTimerClicked();
            QCOMPARE(world.RequestsSince(mark), QList<int>{cmd::BatteryTimerRead});
            QCOMPARE(form.ui().batteryTimerHours->text(), QString("12"));
            QCOMPARE(int(world.Controller().State().batteryTimer.hours), 12);
            QVERIFY(world.BackdropShown());
            QVERIFY(form.ui().timer->isActive());
        }));
        QCOMPARE(world.Dialogs(), 2);
    }

    // A controller that offers no timer gets no dialog; one whose reply
    // never came gets none either, and the engineer is told.
    void noDialogWithoutAUsableTimerReply_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("told");
        QTest::newRow("timer not available") << false << -1 << false;
        QTest::newRow("no reply") << true << int(sim::FaultKind::Silence) << true;
        QTest::newRow("another reply code") << true << int(sim::FaultKind::WrongCommand) << true;
        QTest::newRow("spoilt reply") << true << int(sim::FaultKind::BadCrc) << true;
    }
    void noDialogWithoutAUsableTimerReply()
    {
        QFETCH(bool, available);
        QFETCH(int, fault);
        QFETCH(bool, told);
        SysInfoWorld world({available, 24, 12});
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            const int mark = world.Mark();
            if (fault >= 0)
                world.Controller().InjectFault({sim::FaultKind(fault), 1});
            form.OnSetBatteryTimerClicked();
            QCOMPARE(world.RequestsSince(mark), QList<int>{cmd::BatteryTimerRead});
            QCOMPARE(form.ui().batteryTimerHours->text(), QString("12"));
            QVERIFY(form.ui().timer->isActive());
        }));
        QCOMPARE(world.Dialogs(), 1);
        const QStringList expected{"Контроллер не ответил на запрос таймера батареи.\n\rТаймер не изменён."};
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Error), told ? expected : QStringList{});
    }

    // The acknowledgement came, and a copy of it after: the write is
    // confirmed, and the copy answers nothing that follows.
    void aWriteAcknowledgedTwiceIsConfirmed()
    {
        SysInfoWorld world;
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            world.AnswerBatteryTimer([&](BatteryTimerDialog &dialog) {
                Type(dialog, "5");
                // The fault is set inside the dialog, when the read is already done, so that it
                // falls on the write's reply.
                world.Controller().InjectFault({sim::FaultKind::Stray, 1});
                dialog.ui().setButton->click();
            });
            form.OnSetBatteryTimerClicked();
            QCOMPARE(form.ui().batteryTimerHours->text(), QString("5"));
            QCOMPARE(int(world.Controller().State().batteryTimer.hours), 5);
        }));
        QVERIFY(world.prompts.Texts(ScriptedPrompts::Kind::Error).isEmpty());
    }

    // The old value stays shown, and the engineer is told, over the dimmed
    // window, that the new one may not be set.
    void unconfirmedWriteLeavesTheLabelAndSaysSo_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("no reply to the write") << int(sim::FaultKind::Silence);
        QTest::newRow("another reply code") << int(sim::FaultKind::WrongCommand);
    }
    void unconfirmedWriteLeavesTheLabelAndSaysSo()
    {
        QFETCH(int, fault);
        SysInfoWorld world;
        bool dimmedBehindTheMessage = false;
        // The backdrop is hidden again by the time Open() returns, so its state is noted at the
        // moment the message is asked for.
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &prompt) {
            if (prompt.kind == ScriptedPrompts::Kind::Error)
                dimmedBehindTheMessage = world.BackdropShown();
        };
        QVERIFY(world.Open([&](SystemInfoDialog &form) {
            const int mark = world.Mark();
            world.AnswerBatteryTimer([&](BatteryTimerDialog &dialog) {
                Type(dialog, "5");
                world.Controller().InjectFault({sim::FaultKind(fault), 1});
                dialog.ui().setButton->click();
            });
            form.OnSetBatteryTimerClicked();
            // The write is sent once and not retried, although its acknowledgement failed.
            QCOMPARE(world.RequestsSince(mark), (QList<int>{cmd::BatteryTimerRead, cmd::BatteryTimerWrite}));
            QCOMPARE(form.ui().batteryTimerHours->text(), QString("12"));
            QVERIFY(form.ui().timer->isActive());
        }));
        // Comparing the whole list also shows that the message came once. It quotes the typed
        // value 5, not the 12 that stays on the label.
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Error),
                 QStringList{"Контроллер не подтвердил новое значение таймера батареи: 5.\n\r"
                             "Значение могло быть не установлено."});
        QVERIFY(dimmedBehindTheMessage);
    }
};

// The test class is declared in this .cpp, so the moc output has to be included here for its
// meta-object to be compiled.
QTEST_MAIN(SysInfoProgramTest)
#include "tst_sysinfo_program.moc"

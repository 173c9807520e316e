// The keypad editor (KeypadEditor): its mirror of the keypad fed with state records,
// its three views and their rules, their texts in English and Russian, and
// what it sends to the in-process virtual controller when opened from the
// running program.

#include "core/language.h"
#include "dialog_texts.h"
#include "dialogs/dialog_replies.h"
#include "dialogs/editor_widgets.h"
#include "dialogs/keypad_editor.h"
#include "dialogs/paced_timer.h"
#include "editor_fixture.h"
#include "link/command_codes.h"
#include "status/colours.h"
#include "support/paced_ticks.h"
#include "support/program_world.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// A keypad state record from its fields.
struct KeypadBytes {
    // The order of the four flags is their order on the wire, bytes 0 to 3, so {0, 0, 1, 0} raises
    // code 1.
    std::array<int, 4> flags{};   // wrong, empty, code 1, code 2
    // The character of the key being held, or 0 for no key. The editor shows an empty current key
    // for 0.
    int key = 0;
    int lastKey = 0;
    QByteArray code{};            // bytes 7.., zeros included
    // The defaults make a record the editor can save as it stands: 30 and 15 fit a byte and type 2
    // is a known keypad type. A test that names only flags or a key therefore still has valid
    // options.
    int guard = 30;
    int type = 2;
    int activate = 15;

    // Lays the fields out as the 20-byte state record: flags in 0 to 3, keys in 4 and 5, code in 7
    // to 16, options in 17 to 19. Byte 6 is never written and stays zero.
    QByteArray Bytes() const
    {
        QByteArray record(20, '\0');
        for (int i = 0; i < 4; ++i)
            record[i] = static_cast<char>(flags[i]);
        record[4] = static_cast<char>(key);
        record[5] = static_cast<char>(lastKey);
        // Copies at most ten bytes, so a longer code cannot run into the guard time-out at byte
        // 17. A shorter one leaves zeros behind it.
        for (int i = 0; i < code.size() && i < 10; ++i)
            record[7 + i] = code[i];
        // The record carries guard, type, activate in this order, while the request that saves the
        // options carries the type first. The two layouts must not be mixed up.
        record[17] = static_cast<char>(guard);
        record[18] = static_cast<char>(type);
        record[19] = static_cast<char>(activate);
        return record;
    }
};

// The editor on its own, without the running program: the fixture answers its polls with the
// record last given to Report, and tests read the controls through ui().
struct Keypad : EditorFixture<KeypadEditor> {
    Keypad() : EditorFixture(cmd::KeypadState) {}
    void Show(const KeypadBytes &record)
    {
        // The record has to be in place before the tick, because the tick is what polls for it and
        // updates the controls.
        Report(record.Bytes());
        Tick();
    }
    const KeypadEditorControls &ui() const { return form.ui(); }
};

// Reads the colour from the widget's own palette rather than from rendered pixels, so the window
// need not be on screen.
QColor Face(const QWidget *panel)
{
    return panel->palette().color(QPalette::Window);
}

// Taken from the application's palette and not written as a constant, so the comparison holds
// under whatever style the tests run with.
QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

const QColor Silver = QColor::fromRgb(colour::Silver);

// The running program on a virtual controller, its first poll tick done.
struct KeypadWorld : ProgramWorld {
    KeypadWorld()
    {
        driver.AddController();
        Start();
        Ticks(1);
    }
    // Opens the editor through the poll cycle and runs `act` on it; the
    // editor is gone when this returns.
    void WithEditor(const std::function<void(KeypadEditor &)> &act)
    {
        // The answer is queued before the tick that opens the dialog, since the dialog runs inside
        // that tick. The cast is unchecked: it relies on the keypad editor being the dialog that
        // the pending command opens.
        prompts.AnswerDialog({[act](QDialog &dialog) { act(static_cast<KeypadEditor &>(dialog)); }, std::nullopt, false});
        // Makes the next poll tick send the enter command, so the editor opens by the same route
        // as in the running program.
        poll.SetPending(cmd::KeypadEditorEnter);
        Ticks(1);
    }
    // The requests the controller received since the editor was opened.
    QList<sim::Frame> EditorRequests()
    {
        QList<sim::Frame> frames;
        // Every enter command empties the list, so what remains is the traffic after the last
        // opening, without the enter command itself. The list does not stop at the editor's end:
        // polls sent afterwards are in it too.
        for (const sim::Frame &frame : Controller().Model().Requests()) {
            if (frame.command == cmd::KeypadEditorEnter)
                frames.clear();
            else
                frames << frame;
        }
        return frames;
    }
    // A reference into the virtual controller's state, so a test can set up the keypad before
    // opening the editor and read afterwards what the requests changed.
    sim::KeypadState &Keys() { return Controller().State().keypad; }
};

// Reduces frames to their command codes, so that a sequence of requests can be compared as one
// list.
QList<int> Codes(const QList<sim::Frame> &frames)
{
    QList<int> codes;
    for (const sim::Frame &frame : frames)
        codes << frame.command;
    return codes;
}

// Copies the payload into a byte array of its own, zeros included, because the length is passed
// explicitly. It can then be compared with the expected hex bytes in one step.
QByteArray Data(const sim::Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data.data()), int(frame.data.size()));
}

} // namespace

// Lets a whole record travel through a QVariant, which addColumn and QFETCH need. The macro has to
// stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(KeypadBytes)

class KeypadEditorTest : public QObject {
    Q_OBJECT
private slots:
    void openingShowsTheEditorOverTheBackdrop()
    {
        Keypad k;
        DialogReplies replies(k.context);
        // The values are taken while the dialog is open and compared after it has closed. Their
        // starting values differ from the expected ones, so the test also fails if the answer
        // never runs.
        int width = 0, height = 0;
        bool closeBox = true;
        k.prompts.AnswerDialog({[&](QDialog &dialog) {
                                    width = dialog.width();
                                    height = dialog.height();
                                    closeBox = dialog.windowFlags() & Qt::WindowCloseButtonHint;
                                    // Checked from inside the open dialog: at this moment the
                                    // backdrop is up and has not been taken down. The matching
                                    // hide is checked only after the call that opened the editor
                                    // has returned.
                                    QCOMPARE(k.backdrop.shown, 1);
                                    QCOMPARE(k.backdrop.hidden, 0);
                                },
                                std::nullopt, false});
        replies.OpenKeypadEditor();
        QCOMPARE(k.prompts.asked.size(), 1);
        QCOMPARE(k.prompts.asked[0].caption, QString("Keypad edit mode"));
        QCOMPARE(QSize(width, height), QSize(440, 268));
        QVERIFY(!closeBox);
        QCOMPARE(k.backdrop.hidden, 1);
    }

    // The panel column is an index into the keys array, which follows the order 123456789*0#. So
    // '5' is at 4, '*' at 9, '0' at 10 and '#' at 11.
    void heldKeyIsLoweredAndStaysGreyForThirtyRepliesAfterRelease_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("panel");
        QTest::newRow("5") << int('5') << 4;
        QTest::newRow("*") << int('*') << 9;
        QTest::newRow("0") << int('0') << 10;
        QTest::newRow("#") << int('#') << 11;
    }
    // Two signs are followed separately. The sunken frame lasts only while the key is reported as
    // held, whereas the silver face outlives the release by thirty replies.
    void heldKeyIsLoweredAndStaysGreyForThirtyRepliesAfterRelease()
    {
        QFETCH(int, key);
        QFETCH(int, panel);
        Keypad k;
        k.Show({.key = key});
        // Goes through all twelve keys, so a neighbour lowered or coloured by mistake fails the
        // test as well.
        for (int i = 0; i < 12; ++i) {
            QLabel *p = k.ui().keys[i];
            QCOMPARE(p->frameShadow(), i == panel ? QFrame::Sunken : QFrame::Raised);
            QCOMPARE(Face(p), i == panel ? Silver : ButtonFace());
        }
        QLabel *pressed = k.ui().keys[panel];
        QCOMPARE(pressed->text(), QString(QChar(key)));
        QCOMPARE(k.ui().currentKey->text(), QString(QChar(key)));

        for (int reply = 1; reply <= 30; ++reply) {
            // Key 0 is the release. The first such reply already raises the frame, and the face
            // has to be silver still at the thirtieth.
            k.Show({.key = 0});
            QCOMPARE(pressed->frameShadow(), QFrame::Raised);
            QCOMPARE(Face(pressed), Silver);
        }
        // The thirty-first reply without the key is the first one that gives the button its normal
        // face back.
        k.Show({.key = 0});
        QCOMPARE(Face(pressed), ButtonFace());
        QCOMPARE(k.ui().currentKey->text(), QString());
    }

    void keysSitOnTheirGrid()
    {
        Keypad k;
        const QString captions = "123456789*0#";
        for (int i = 0; i < 12; ++i) {
            QLabel *p = k.ui().keys[i];
            QCOMPARE(p->parentWidget(), k.ui().keyPanel);
            // Three columns and four rows, 50 pixels apart, starting at 20. The '0' at index 10 is
            // in column 10 % 3 = 1 and row 10 / 3 = 3, so its corner is at (70, 170).
            QCOMPARE(p->geometry(), QRect(20 + 50 * (i % 3), 20 + 50 * (i / 3), 30, 30));
            QCOMPARE(p->text(), QString(captions[i]));
        }
    }

    // The checked and shown columns are strings of digits, each digit naming one control, so an
    // empty string means that none is expected. The last row has a code but no flag: digits
    // without a verdict must not be displayed.
    void verdictShowsTheCodeEnteredWithoutItsGaps_data()
    {
        QTest::addColumn<KeypadBytes>("record");
        QTest::addColumn<QString>("checked");   // boxes checked: 1 empty code, 2 code 1, 3 code 2, 4 wrong code
        QTest::addColumn<QString>("shown");     // codes shown beside: 1 code 1, 2 code 2, 3 wrong code
        QTest::addColumn<QString>("code");
        // The literal is split because "\034" would be read as one octal escape instead of a zero
        // followed by 34. The length 5 is given because the array would otherwise end at the zero.
        // The editor is to show these bytes as 1234.
        const QByteArray gap("12\0" "34", 5);
        QTest::newRow("code 1") << KeypadBytes{.flags = {0, 0, 1, 0}, .code = gap} << "2" << "1" << "1234";
        QTest::newRow("code 2") << KeypadBytes{.flags = {0, 0, 0, 1}, .code = "5678"} << "3" << "2" << "5678";
        QTest::newRow("wrong") << KeypadBytes{.flags = {1, 0, 0, 0}, .code = "9090"} << "4" << "3" << "9090";
        QTest::newRow("empty") << KeypadBytes{.flags = {0, 1, 0, 0}} << "1" << "" << "";
        QTest::newRow("none") << KeypadBytes{.code = "12"} << "" << "" << "";
    }
    void verdictShowsTheCodeEnteredWithoutItsGaps()
    {
        QFETCH(KeypadBytes, record);
        QFETCH(QString, checked);
        QFETCH(QString, shown);
        QFETCH(QString, code);
        Keypad k;
        // A verdict before, so every control has to change back.
        k.Show({.flags = {1, 1, 1, 1}, .code = "777"});
        // All four flags were up before this record, so a box left checked or an old 777 left in a
        // field shows here.
        k.Show(record);
        const QCheckBox *checks[] = {k.ui().emptyCode, k.ui().code1Entered, k.ui().code2Entered, k.ui().wrongCode};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(checks[i]->isChecked(), checked.contains(QString::number(i + 1)));
        const QLineEdit *edits[] = {k.ui().code1Typed, k.ui().code2Typed, k.ui().wrongCodeTyped};
        for (int i = 0; i < 3; ++i) {
            const bool visible = shown.contains(QString::number(i + 1));
            // Asks for the control's own hidden state. isVisible() would also depend on its
            // parents and the window being shown.
            QCOMPARE(!edits[i]->isHidden(), visible);
            if (visible)
                QCOMPARE(edits[i]->text(), code);
        }
    }

    void lastKeyIsShown()
    {
        Keypad k;
        k.Show({.key = '7', .lastKey = '#'});
        QCOMPARE(k.ui().currentKey->text(), QString("7"));
        QCOMPARE(k.ui().lastKey->text(), QString("#"));
    }

    // Types 1 and 2 select the entries 0 and 1. Any other value, tried here with one below and one
    // above, selects nothing and gives -1.
    void optionsViewOpensOnTheRememberedOptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        QTest::newRow("outdoor") << 1 << 0;
        QTest::newRow("indoor") << 2 << 1;
        QTest::newRow("unknown 0") << 0 << -1;
        QTest::newRow("unknown 3") << 3 << -1;
    }
    void optionsViewOpensOnTheRememberedOptions()
    {
        QFETCH(int, type);
        QFETCH(int, index);
        Keypad k;
        // An activate time-out of 200 is above 127, so it comes back as "200" only if the byte is
        // read as unsigned. Read as signed it would be -56.
        k.Show({.guard = 45, .type = type, .activate = 200});
        k.ui().optionsButton->click();
        QCOMPARE(k.ui().keypadType->CheckedItem(), index);
        QCOMPARE(k.ui().guardTimeout->text(), QString("45"));
        QCOMPARE(k.ui().activateTimeout->text(), QString("200"));
        // No type the controller knows: nothing to save until one is chosen.
        QCOMPARE(k.ui().saveButton->isEnabled(), index >= 0);
        // Clicks the radio button itself instead of calling CheckItem, so the enabling of "Save"
        // is reached the way a user reaches it.
        k.ui().keypadType->findChild<QRadioButton *>("RadioGroup1Item1")->click();
        QVERIFY(k.ui().saveButton->isEnabled());
    }

    // Code 2 has no row here. While its flag stands the countdown stays at 20, so the final check
    // for 15 seconds could not hold for it.
    void anyChangeOfTheFlagsRestartsTheCountdown_data()
    {
        QTest::addColumn<KeypadBytes>("change");
        QTest::newRow("empty code") << KeypadBytes{.flags = {0, 1, 0, 0}};
        QTest::newRow("wrong code") << KeypadBytes{.flags = {1, 0, 0, 0}};
        QTest::newRow("code 1") << KeypadBytes{.flags = {0, 0, 1, 0}};
    }
    void anyChangeOfTheFlagsRestartsTheCountdown()
    {
        QFETCH(KeypadBytes, change);
        Keypad k;
        // A record without flags comes first, so that the later one is a change. The 100 ticks of
        // 50 ms then take the countdown from 20 to 15.
        k.Report(KeypadBytes{}.Bytes());
        k.Tick(100);   // five seconds
        QCOMPARE(k.form.Loop().Seconds(), 15);
        QCOMPARE(k.ui().autocloseSeconds->text(), QString("15"));
        k.Show(change);
        // The restart happens in the very tick that reads the changed flags, so the full 20
        // seconds are back at once. Another 100 ticks with the same flags must take it down to 15
        // again: the restart follows a change and not a flag that is merely up.
        QCOMPARE(k.form.Loop().Seconds(), 20);
        k.Tick(100);   // the flags stay: no further restart
        QCOMPARE(k.form.Loop().Seconds(), 15);
    }

    // Twenty seconds of the link's clock, however many ticks they take.
    void countdownRunsOutAfterTwentySeconds()
    {
        Keypad k;
        // One tick short of the end: 399 ticks of 50 ms are 19.95 seconds. The 0.05 seconds left
        // are still displayed as 1, so the display reaches 0 only when the time is really up.
        k.Tick(399);
        QCOMPARE(k.ui().autocloseSeconds->text(), QString("1"));
        QVERIFY(!k.Sent().contains(cmd::KeypadEditorLeave));
        k.Tick();
        // Measured on the link's clock instead of by counting ticks. The end may come up to one
        // tick late, but not early.
        QVERIFY(k.driver.clock.NowMs() >= 20000 && k.driver.clock.NowMs() < 20000 + KeypadEditor::TickMs);
        QCOMPARE(k.ui().autocloseSeconds->text(), QString("0"));
        // The tick that brings the display to 0 also sends the request to leave, and does not wait
        // for the next one.
        QCOMPARE(k.Sent().last(), cmd::KeypadEditorLeave);
        QVERIFY(k.form.Loop().Finished());   // acknowledged at once
    }

    void codeTwoHeldNeverLetsTheCountdownRunOut()
    {
        Keypad k;
        k.Report(KeypadBytes{.flags = {0, 0, 0, 1}, .code = "5678"}.Bytes());
        // 2000 ticks are 100 seconds, five times the countdown. With code 2 reported throughout,
        // the seconds must still be at their full 20.
        k.Tick(2000);
        QVERIFY(!k.Sent().contains(cmd::KeypadEditorLeave));
        QCOMPARE(k.form.Loop().Seconds(), 20);
    }

    void newCodeViewTakesDigitsOnlyAndOffersSetCodeOnceThereAreAny()
    {
        Keypad k;
        const KeypadEditorControls &ui = k.ui();
        ui.setCode2Button->click();
        QCOMPARE(ui.newCodeNumber->text(), QString("2"));
        QVERIFY(!ui.newCodeView->isHidden());
        QVERIFY(ui.optionsView->isHidden());
        for (QPushButton *b : {ui.closeButton, ui.setCode1Button, ui.setCode2Button, ui.optionsButton})
            QVERIFY(b->isHidden());
        // Opening a view swaps the enabled state: the keys and the bar go off and the state
        // display goes on. The live view has it the other way round, which is checked after
        // Cancel.
        QVERIFY(!ui.keyPanel->isEnabled() && !ui.bar->isEnabled() && ui.stateDisplay->isEnabled());
        QVERIFY(ui.setCodeButton->isHidden());
        // The letter, the dash and the space are dropped and thirteen digits remain, of which the
        // first ten are kept. Ten is also the room for a code in the state record and in the
        // request that sets it.
        QTest::keyClicks(ui.newCode, "1a2-3 4567890123");
        QCOMPARE(ui.newCode->text(), QString("1234567890"));
        QVERIFY(!ui.setCodeButton->isHidden());
        // Emptying the field from code has to hide the button too, so the button must follow the
        // text itself and not the key presses.
        ui.newCode->clear();
        QVERIFY(ui.setCodeButton->isHidden());

        ui.newCodeCancelButton->click();
        QVERIFY(ui.newCodeView->isHidden() && ui.optionsView->isHidden());
        for (QPushButton *b : {ui.closeButton, ui.setCode1Button, ui.setCode2Button, ui.optionsButton})
            QVERIFY(!b->isHidden());
        QVERIFY(ui.keyPanel->isEnabled() && ui.bar->isEnabled() && !ui.stateDisplay->isEnabled());

        ui.setCode1Button->click();   // opens empty, for code 1
        QCOMPARE(ui.newCodeNumber->text(), QString("1"));
        QVERIFY(ui.newCode->text().isEmpty());
    }

    void optionsViewAndItsCancel()
    {
        // No record is shown beforehand, so the fields open on zeros. That is where the leading
        // "0" in the expected "012" comes from.
        Keypad k;
        const KeypadEditorControls &ui = k.ui();
        ui.optionsButton->click();
        QVERIFY(!ui.optionsView->isHidden() && ui.newCodeView->isHidden());
        QVERIFY(!ui.keyPanel->isEnabled() && !ui.bar->isEnabled() && ui.stateDisplay->isEnabled());
        for (QPushButton *b : {ui.closeButton, ui.setCode1Button, ui.setCode2Button, ui.optionsButton})
            QVERIFY(b->isHidden());
        QTest::keyClicks(ui.guardTimeout, "12x345");
        QCOMPARE(ui.guardTimeout->text(), QString("012"));   // "0" from the record, then three digits at most
        ui.optionsCancelButton->click();
        QVERIFY(ui.optionsView->isHidden() && !ui.optionsButton->isHidden() && !ui.stateDisplay->isEnabled());
        // Leaving the view by Cancel asks no question and raises no error, even with a field that
        // was changed.
        QVERIFY(k.prompts.asked.isEmpty());
    }

    void escapeIsTheOpenViewsCancel_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("new code") << "Button2";
        QTest::newRow("options") << "Button6";
    }

    void escapeIsTheOpenViewsCancel()
    {
        QFETCH(QString, view);
        Keypad k;
        const KeypadEditorControls &ui = k.ui();
        k.form.findChild<QPushButton *>(view)->click();
        // The two hidden states must differ, which means that exactly one view is open, whichever
        // button the row pressed.
        QVERIFY(ui.newCodeView->isHidden() != ui.optionsView->isHidden());
        // The key goes to the dialog itself. A plain QDialog would reject on Escape, but here it
        // has to close the inner view and return to the live one.
        QTest::keyClick(&k.form, Qt::Key_Escape);
        QVERIFY(ui.newCodeView->isHidden() && ui.optionsView->isHidden());
        QVERIFY(!ui.optionsButton->isHidden() && !ui.stateDisplay->isEnabled());

        // In the live view Escape does not end the editor: only the
        // controller's acknowledgement does.
        QSignalSpy rejected(&k.form, &QDialog::rejected);
        QTest::keyClick(&k.form, Qt::Key_Escape);
        QCOMPARE(rejected.count(), 0);
        QVERIFY(k.prompts.asked.isEmpty());
    }

    void enterPressesTheFocusedButton()
    {
        Keypad k;
        const KeypadEditorControls &ui = k.ui();
        k.form.show();
        // A widget takes the keyboard focus only in a window that is on screen, so the test waits
        // for the window before it sets the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&k.form));
        ui.optionsButton->setFocus();
        QTest::keyClick(ui.optionsButton, Qt::Key_Return);
        QVERIFY(!ui.optionsView->isHidden());
        ui.optionsCancelButton->setFocus();
        QTest::keyClick(ui.optionsCancelButton, Qt::Key_Return);
        QVERIFY(ui.optionsView->isHidden());
        k.form.hide();
    }

    // 256 is the first value that no longer fits a byte, and it passes the fields' limit of three
    // digits, as 300 does. The last two columns are what the message must contain: the field's
    // name, and either the rejected number or the Russian for "not filled in".
    void saveRefusesDoorTimeoutsThatDoNotFitAByte_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<QString>("activate");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("told");
        QTest::newRow("guard empty") << "" << "15" << "Door timeout (to guard)" << "не заполнено";
        QTest::newRow("activate empty") << "30" << "" << "Door timeout (to activate)" << "не заполнено";
        QTest::newRow("guard 300") << "300" << "15" << "Door timeout (to guard)" << "300";
        QTest::newRow("activate 256") << "30" << "256" << "Door timeout (to activate)" << "256";
    }
    void saveRefusesDoorTimeoutsThatDoNotFitAByte()
    {
        QFETCH(QString, guard);
        QFETCH(QString, activate);
        QFETCH(QString, named);
        QFETCH(QString, told);
        Keypad k;
        k.Show({});
        k.ui().optionsButton->click();
        k.ui().guardTimeout->setText(guard);
        k.ui().activateTimeout->setText(activate);
        // A yes is ready although no question is expected. If the check let the value through, the
        // save would go ahead, and both the list of confirmations and the requests sent would show
        // it.
        k.prompts.AnswerConfirm(true);
        k.ui().saveButton->click();
        const QStringList errors = k.prompts.Texts(ScriptedPrompts::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(named) && errors[0].contains(told) && errors[0].contains("от 0 до 255"),
                 qPrintable(errors[0]));
        QVERIFY(k.prompts.Texts(ScriptedPrompts::Kind::Confirm).isEmpty());
        QVERIFY(!k.ui().optionsView->isHidden());   // still there to be corrected
        k.Tick();
        // The two state polls come from Show and from the tick above. A save that had been queued
        // would have been sent in that tick.
        QCOMPARE(k.Sent(), (QList<int>{cmd::KeypadState, cmd::KeypadState}));
    }

    // Each view with every text it can show (all verdicts raised with their
    // codes; a new code typed, so "Set code" is there; the options), in both
    // languages: no text cut by its control or reaching beyond its panel,
    // none lying on another where the English keeps them apart, none left
    // in English.
    void textsFitInEveryView_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("russian");
        // Two languages by three views give six rows, each named after its view and language.
        for (const bool russian : {false, true}) {
            const char *language = russian ? "Russian" : "English";
            for (const char *view : {"live", "new code", "options"})
                QTest::addRow("%s, %s", view, language) << view << russian;
        }
    }
    void textsFitInEveryView()
    {
        if (!test::TextIsMeasured())
            QSKIP("no fonts to measure with on this platform");
        QFETCH(QString, view);
        QFETCH(bool, russian);
        // Brings a form into the row's view with its longest texts. Both forms go through it, so
        // that they differ in nothing but the language. The live view needs no click.
        const auto drive = [&view](Keypad &k) {
            k.Show({.flags = {1, 1, 1, 1}, .key = '5', .lastKey = '#', .code = "1234567890"});
            if (view == "new code") {
                k.ui().setCode2Button->click();
                k.ui().newCode->setText("1234567890");
            } else if (view == "options") {
                k.ui().optionsButton->click();
            }
        };
        // The English form is built and filled before the translation is installed, because it is
        // the yardstick for the other one. In the English rows the second form is measured against
        // its own kind.
        Keypad english;
        drive(english);
        const Translations language(test::LanguageOf(russian));
        Keypad k;
        drive(k);
        const QStringList faults = FaultsAgainstEnglish(english.form, k.form, russian);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The questions and the refusal name the fields as the window does, in
    // its language.
    void questionsAndRefusalsSpeakTheWindowsLanguage()
    {
        const Translations russian(Language::Russian);
        Keypad k;
        k.Show({});
        k.ui().setCode1Button->click();
        k.ui().newCode->setText("4711");
        k.ui().setCodeButton->click();
        k.ui().optionsButton->click();
        // Entry 0 is the outdoor type. The question expected below has <Outdoor> as part of its
        // source text, not as an argument, so each type needs its own translated sentence.
        k.ui().keypadType->CheckItem(0);
        k.ui().guardTimeout->setText("30");
        k.ui().activateTimeout->setText("15");
        k.ui().saveButton->click();
        k.ui().optionsButton->click();
        // An empty guard field turns the second save into a refusal. The prompts therefore come in
        // the order question, question, error, which the captions below have to match.
        k.ui().guardTimeout->clear();
        k.ui().saveButton->click();

        // Looks the text up in the editor's own translation context. The source must match to the
        // letter, because translate() returns it unchanged when it finds no entry.
        const auto translated = [](const char *text) { return QCoreApplication::translate("harlix::KeypadEditor", text); };
        QCOMPARE(k.prompts.Texts(ScriptedPrompts::Kind::Confirm),
                 (QStringList{translated("Set code %1 to <%2> ?").arg("1", "4711"),
                              translated("Set keyboard type to <Outdoor>, \"go to guard\" timer to <%1>, "
                                         "\"do activation\" timer to <%2> second?")
                                  .arg("30", "15")}));
        const QStringList errors = k.prompts.Texts(ScriptedPrompts::Kind::Error);
        QCOMPARE(errors.size(), 1);
        // The trailing space belongs to the source text and is needed for the lookup. It is
        // trimmed only after translating, since the message need not repeat it.
        QVERIFY2(errors[0].contains(translated("Door timeout (to guard) ").trimmed()), qPrintable(errors[0]));
        QStringList captions;
        for (const ScriptedPrompts::Prompt &prompt : k.prompts.asked)
            captions << prompt.caption;
        QCOMPARE(captions, (QStringList{WarningCaption(), WarningCaption(), ErrorCaption()}));
        // Needed besides the comparison above: if the captions had no translation, both sides of
        // that comparison would be the same English words and it would pass.
        QVERIFY(!captions.contains("Warning") && !captions.contains("Error"));
    }

    // The wire, on the virtual controller of the running program.

    void setCode2SendsElevenBytesAndTheNextPollCarriesNone()
    {
        KeypadWorld world;
        world.prompts.AnswerConfirm(true);
        world.WithEditor([](KeypadEditor &f) {
            // OnTick is called by hand, so each call is one exchange at a known point. This first
            // one is a plain poll.
            f.OnTick();
            f.ui().setCode2Button->click();
            QTest::keyClicks(f.ui().newCode, "1234");
            f.ui().setCodeButton->click();
            QVERIFY(!f.ui().bar->isHidden() && f.ui().newCodeView->isHidden());   // back to normal
            // The queued code goes out in place of a poll, and the tick after it polls again. That
            // gives the three commands expected below.
            f.OnTick();
            f.OnTick();
        });
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Confirm), QStringList{"Set code 2 to <1234> ?"});
        const QList<sim::Frame> sent = world.EditorRequests();
        QCOMPARE(Codes(sent).mid(0, 3), (QList<int>{cmd::KeypadState, cmd::KeypadSetCode, cmd::KeypadState}));
        // 02 is the number of the code, 31 32 33 34 are the characters 1234, and six zeros fill
        // the ten places. One byte and ten make eleven.
        QCOMPARE(Data(sent[1]), QByteArray::fromHex("0231323334000000000000"));
        // The payload of the code request must not stay behind and go out again with the following
        // poll.
        QVERIFY(sent[2].data.empty());
        QCOMPARE(world.Keys().code2, QByteArray("1234"));
    }

    // Two presses of "Set code" are two requests: the late acknowledgement
    // of the first does not answer the second, whose code reaches the keypad.
    void twoSetCodesBothReachTheKeypadInOrderWhenTheFirstIsAcknowledgedLate()
    {
        KeypadWorld world;
        world.prompts.AnswerConfirm(true);
        world.prompts.AnswerConfirm(true);
        world.WithEditor([&](KeypadEditor &f) {
            f.OnTick();
            // The fault is injected after the first poll, so it meets the request that carries
            // "1111".
            sim::Fault late{sim::FaultKind::Late, 1};
            late.delayMs = 260;   // after its time-out, inside the next request's wait
            world.Controller().InjectFault(late);
            f.ui().setCode1Button->click();
            f.ui().newCode->setText("1111");
            f.ui().setCodeButton->click();
            f.OnTick();   // "1111" goes; its acknowledgement is late
            // The second code is confirmed before another tick runs, so it is already waiting when
            // the acknowledgement of the first arrives.
            f.ui().setCode1Button->click();
            f.ui().newCode->setText("2222");
            f.ui().setCodeButton->click();
            for (int i = 0; i < 4; ++i) {
                f.OnTick();
                // Calling OnTick directly leaves out the pause between ticks, so the clock is
                // moved on by hand.
                world.clock.Advance(KeypadEditor::TickMs);
            }
        });
        QList<QByteArray> codes;
        for (const sim::Frame &frame : world.EditorRequests())
            if (frame.command == cmd::KeypadSetCode)
                codes << Data(frame);
        // Both requests are for code 1, as the leading 01 says, and they differ in their digits.
        // Comparing the whole list shows that neither was lost, repeated or overtaken.
        QCOMPARE(codes, (QList<QByteArray>{QByteArray::fromHex("0131313131000000000000"),
                                           QByteArray::fromHex("0132323232000000000000")}));
        QCOMPARE(world.Keys().code1, QByteArray("2222"));
    }

    void saveSendsTheTypeFirstAndTheNextPollReportsIt()
    {
        KeypadWorld world;
        world.Keys().type = 1;
        world.Keys().doorToGuard = 10;
        world.Keys().doorToActivate = 20;
        world.prompts.AnswerConfirm(true);
        // CheckedItem gives -1 for no choice, so -2 marks a value that was never read.
        int reopened = -2;
        world.WithEditor([&](KeypadEditor &f) {
            f.OnTick();
            f.ui().optionsButton->click();
            QCOMPARE(f.ui().keypadType->CheckedItem(), 0);
            f.ui().keypadType->CheckItem(1);
            f.ui().guardTimeout->setText("30");
            f.ui().activateTimeout->setText("15");
            f.ui().saveButton->click();
            // The first tick sends the options and the second polls. Only then is the view opened
            // again, so the entry it shows comes from the controller's record.
            f.OnTick();
            f.OnTick();
            f.ui().optionsButton->click();
            reopened = f.ui().keypadType->CheckedItem();
        });
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Confirm),
                 QStringList{"Set keyboard type to <Indoor>, \"go to guard\" timer to <30>, "
                             "\"do activation\" timer to <15> second?"});
        const QList<sim::Frame> sent = world.EditorRequests();
        QCOMPARE(Codes(sent), (QList<int>{cmd::KeypadState, cmd::KeypadSetOptions, cmd::KeypadState}));
        // 02 is the indoor type, 1E is 30 for the guard and 0F is 15 for the activation.
        QCOMPARE(Data(sent[1]), QByteArray::fromHex("021E0F"));
        QCOMPARE(reopened, 1);
        QCOMPARE(world.Keys().doorToGuard, 30);
    }

    void cancelInTheConfirmationSendsNothing()
    {
        KeypadWorld world;
        // One refusal for the code and one for the options. Both questions must be asked, and
        // neither answer may lead to a request.
        world.prompts.AnswerConfirm(false);
        world.prompts.AnswerConfirm(false);
        world.WithEditor([](KeypadEditor &f) {
            f.OnTick();
            f.ui().setCode1Button->click();
            f.ui().newCode->setText("4321");
            f.ui().setCodeButton->click();
            f.ui().optionsButton->click();
            f.ui().saveButton->click();
            QVERIFY(f.ui().optionsView->isHidden());   // Cancel also ends the view
            f.OnTick();
        });
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Confirm).size(), 2);
        QCOMPARE(Codes(world.EditorRequests()), (QList<int>{cmd::KeypadState, cmd::KeypadState}));
        // The code the virtual controller started with, still in place after the refused change.
        QCOMPARE(world.Keys().code1, QByteArray("1234"));
    }

    void closeLeavesTheModeAndEndsOnTheAcknowledgement()
    {
        KeypadWorld world;
        bool finished = false;
        world.WithEditor([&](KeypadEditor &f) {
            f.OnTick();
            f.ui().closeButton->click();
            // The click only asks for the exit. This tick sends the request, and the
            // acknowledgement in the same exchange finishes the loop.
            f.OnTick();
            finished = f.Loop().Finished();
            f.OnTick();   // a tick after the end sends nothing
        });
        QVERIFY(finished);
        QCOMPARE(Codes(world.EditorRequests()), (QList<int>{cmd::KeypadState, cmd::KeypadEditorLeave}));
        QVERIFY(!world.Keys().editing);
        world.Ticks(1);   // polling resumes
        // The list runs on past the editor's end, so its last entry is the first request of the
        // resumed poll cycle.
        QCOMPARE(Codes(world.EditorRequests()).last(), cmd::Status);
    }

    void countdownReachingZeroAsksTheControllerToLeave()
    {
        KeypadWorld world;
        std::int64_t opened = 0;
        std::int64_t requested = -1;
        world.WithEditor([&](KeypadEditor &f) {
            opened = world.clock.NowMs();
            PacedTicks<KeypadEditor> ticks(world.clock, f);
            // The limit of 1000 ticks keeps a countdown that never ends from hanging the test. The
            // time checks below then report the failure.
            ticks.Until([&] { return f.Loop().ExitPending(); }, 1000);
            requested = world.clock.NowMs();
            ticks.Until([&] { return f.Loop().Finished(); }, 10);
        });
        QVERIFY2(requested - opened >= 20000 && requested - opened <= 20000 + KeypadEditor::TickMs,
                 qPrintable(QString::number(requested - opened)));
        const QList<int> codes = Codes(world.EditorRequests());
        // Only the last two requests are compared, because the number of polls before them depends
        // on the pace of the ticks. The request to leave comes straight after an ordinary poll and
        // is sent once.
        QCOMPARE(codes.mid(codes.size() - 2), (QList<int>{cmd::KeypadState, cmd::KeypadEditorLeave}));
        QVERIFY(!world.Keys().editing);
    }

    // Each tick waits its whole receive time-out, four times as long as the
    // pause between ticks: the countdown still ends the editor on time.
    void silentControllerIsLeftOnTime_data()
    {
        QTest::addColumn<bool>("closeClicked");
        QTest::addColumn<qint64>("exitAfterMs");   // from the opening
        QTest::newRow("silent from the opening") << false << qint64{20000};
        QTest::newRow("silent after Close") << true << qint64{0};
    }
    void silentControllerIsLeftOnTime()
    {
        QFETCH(bool, closeClicked);
        QFETCH(qint64, exitAfterMs);
        KeypadWorld world;
        std::int64_t opened = 0;
        std::int64_t requested = -1;
        std::int64_t longest = 0;
        world.WithEditor([&](KeypadEditor &f) {
            opened = world.clock.NowMs();
            world.Controller().InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
            if (closeClicked)
                f.ui().closeButton->click();
            PacedTicks<KeypadEditor> ticks(world.clock, f);
            // Stands as it is when "Close" was clicked, since the exit is then pending already and
            // the loop below does not run.
            requested = world.clock.NowMs();
            while (!f.Loop().ExitPending() && ticks.Ticks() < 1000) {
                requested = world.clock.NowMs() + KeypadEditor::TickMs;   // the start of the tick that asks
                ticks.Next();
            }
            ticks.Until([&] { return f.Loop().Finished(); }, 1000);
            longest = ticks.Longest();
        });
        // A tick may begin just before a deadline and wait its receive past it.
        const std::int64_t tick = KeypadEditor::TickMs + wake::ReceiveDeadlineMs(timeout::Poll);
        QVERIFY2(requested - opened <= exitAfterMs + tick, qPrintable(QString::number(requested - opened)));
        const std::int64_t waited = world.clock.NowMs() - requested;
        QVERIFY2(waited >= 3000 && waited <= 3000 + tick, qPrintable(QString::number(waited)));
        // No single tick may block longer than one receive wait, so a silent controller cannot
        // hold the window up through repeated waiting within a tick.
        QVERIFY2(longest <= wake::ReceiveDeadlineMs(timeout::Poll), qPrintable(QString::number(longest)));
        // The editor ends without declaring the link lost. That is left to the poll cycle, which
        // does so in the ticks that follow.
        QVERIFY(world.link.Connected);
        world.Ticks(11);   // the poll cycle's own supervision takes over
        QVERIFY(!world.link.Connected);
    }

    // After "Close", a controller that answers anything but the exit's own
    // acknowledgement (a locked link, a late acknowledgement of a code, a
    // refusal, a state record) cannot keep the editor open: three seconds
    // from the request end it, and the request is never replaced.
    void exitNotAcknowledgedEndsThreeSecondsAfterTheRequest_data()
    {
        QTest::addColumn<int>("reply");
        QTest::newRow("locked link 0x1E") << int(cmd::PasswordRequired);
        QTest::newRow("acknowledgement of a code 0x6B") << int(cmd::KeypadSetCode);
        QTest::newRow("refusal 0x6D") << int(cmd::KeypadAck);
        QTest::newRow("state record 0x6A") << int(cmd::KeypadState);
        QTest::newRow("unknown code 0x7E") << 0x7E;
    }
    void exitNotAcknowledgedEndsThreeSecondsAfterTheRequest()
    {
        QFETCH(int, reply);
        Keypad k;
        k.Tick(10);
        // Replaces the fixture's answers with the row's wrong one. It has to record the requests
        // itself, because the check at the end reads them back through Sent(). The 20 zero bytes
        // give the reply the length of a state record.
        k.bridge.responder = [&k, reply](const QByteArray &request) {
            k.frames << request;
            return WireFrame(static_cast<std::uint8_t>(reply), QByteArray(20, '\0'));
        };
        // Marks where the requests after "Close" begin, so that the ten ordinary polls before it
        // stay out of the final comparison.
        const int before = int(k.frames.size());
        k.ui().closeButton->click();
        const std::int64_t requested = k.driver.clock.NowMs();

        // "Set code" and "Save" while the exit is pending: nothing is asked or queued.
        k.prompts.AnswerConfirm(true);
        k.ui().setCode1Button->click();
        k.ui().newCode->setText("1234");
        k.ui().setCodeButton->click();
        k.ui().optionsButton->click();
        k.ui().saveButton->click();
        QVERIFY(k.prompts.Texts(ScriptedPrompts::Kind::Confirm).isEmpty());
        QCOMPARE(k.form.Loop().PendingCode(), cmd::KeypadEditorLeave);

        k.ticks.Until([&k] { return k.form.Loop().Finished(); }, 1000);
        const std::int64_t waited = k.driver.clock.NowMs() - requested;
        // The replies answer nothing asked: each tick waits its time-out, and
        // the tick that passes the 3 s ends the editor.
        QVERIFY2(waited >= 3000 && waited <= 3000 + wake::WaitingFrameMs + timeout::Poll, qPrintable(QString::number(waited)));
        const QList<int> after = k.Sent().mid(before);
        // Builds a list of the same length that holds nothing but the request to leave, so a
        // single different command fails. The number of repeats is left open, because it depends
        // on how long each tick waits.
        QCOMPARE(after, QList<int>(after.size(), cmd::KeypadEditorLeave));
    }

    // The next tick is due only once this one is over, and none once the
    // dialog is gone: the window gets the whole pause between exchanges.
    void timerArmsTheNextTickAfterThisOneAndStopsWithTheDialog()
    {
        QDialog dialog;
        dialog.show();
        QTimer timer;
        timer.setInterval(1);
        int ticks = 0;
        bool armedDuringATick = false;
        // Each tick notes whether the timer is already running, and the flag keeps a single hit. A
        // timer that repeats by itself would be active during its own tick and set it.
        PaceTicks(timer, dialog, [&] {
            armedDuringATick = armedDuringATick || timer.isActive();
            if (++ticks == 3)
                dialog.hide();
        });
        timer.start();
        QTRY_COMPARE(ticks, 3);
        // Together the two checks cover both ends: the timer is not armed while a tick is running,
        // and hiding the dialog inside the third tick leaves no further one armed.
        QVERIFY(!armedDuringATick);
        QVERIFY(!timer.isActive());
    }

    void liveKeypadMovesTheMirror()
    {
        KeypadWorld world;
        // From here the virtual controller works its keypad by itself, so the test injects no
        // records and only watches what the polls bring.
        world.Controller().SetLive(true);
        bool keySeen = false;
        bool codeSeen = false;
        world.WithEditor([&](KeypadEditor &f) {
            // Stops as soon as both signs have been seen, and after 600 ticks at the latest, so a
            // keypad that never moves fails the checks instead of looping on.
            for (int tick = 0; tick < 600 && !(keySeen && codeSeen); ++tick) {
                world.clock.Advance(KeypadEditor::TickMs);
                f.OnTick();
                // Every key is looked at in every tick and a hit is kept, because a key may be up
                // again by the next poll. For the code either verdict counts, right or wrong.
                for (QLabel *key : f.ui().keys)
                    keySeen = keySeen || key->frameShadow() == QFrame::Sunken;
                codeSeen = codeSeen || f.ui().code1Entered->isChecked() || f.ui().wrongCode->isChecked();
            }
            f.ui().closeButton->click();
            f.OnTick();
        });
        QVERIFY(keySeen);
        QVERIFY(codeSeen);
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. A slot whose
// name ends in _data supplies the rows for the slot it is named after.
QTEST_MAIN(KeypadEditorTest)
#include "tst_keypad_editor.moc"

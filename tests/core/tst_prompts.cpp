// The seam through which the program asks the user: the real message boxes
// (built and inspected, or run and answered by key or click), the fatal
// start-up texts, and the scripted prompts the other tests answer with.

#include "core/language.h"
#include "core/startup_messages.h"
#include "core/user_prompts.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace harlix;
using harlix::test::ScriptedPrompts;

namespace {

// Answers the message box that is about to run, once it is showing.
void WhenBoxShows(std::function<void(QMessageBox &)> answer)
{
    // Call this before the box is run: running a box blocks the caller, and the zero-delay timer
    // fires from the box's own event loop. Without it, a test that runs a box would wait for a
    // user.
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Leaves this lambda alone on failure, so answer is never called with a null box; the test
        // function itself carries on.
        QVERIFY(box);
        answer(*box);
    });
}

// A dialog with one edit and an accepting button, as the password dialogs.
struct EditDialog : QDialog {
    // The object names are what the scripts pass to findChild, and the title is what
    // ScriptedPrompts records as the caption. A click on the button accepts the dialog, so a
    // script can end it without naming a result.
    EditDialog()
    {
        setWindowTitle("Access control");
        edit->setObjectName("Edit1");
        button->setObjectName("Button2");
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
    }
    // Both children are created before the constructor body runs, which already uses them, and the
    // dialog as parent deletes them.
    QLineEdit *edit = new QLineEdit(this);
    QPushButton *button = new QPushButton("OK", this);
};

} // namespace

class PromptsTest : public QObject {
    Q_OBJECT
private slots:
    void displayTextShowsEachLineBreakOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("LF CR") << "one\n\rtwo" << "one\ntwo";
        QTest::newRow("CR LF") << "one\r\ntwo" << "one\ntwo";
        QTest::newRow("lone CR") << "one\rtwo" << "one\ntwo";
        QTest::newRow("LF") << "one\ntwo" << "one\ntwo";
        // Pairs have to be taken from the left: LF CR, LF CR gives two breaks. Matching the CR LF
        // in the middle first would leave LF, CR LF, CR and show three.
        QTest::newRow("two LF CR") << "a\n\r\n\rb" << "a\n\nb";
    }

    void displayTextShowsEachLineBreakOnce()
    {
        QFETCH(QString, text);
        // QTEST compares with the current row's "shown" column, so that column needs no QFETCH.
        QTEST(DisplayText(text), "shown");
    }

    void fatalStartupMessagesAreTwoLinesInAnErrorBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("dictionary missing")
            << startup_message::DictionaryMissing() << QByteArray("Файл расшифровки кодов событий не найден");
        QTest::newRow("journal file unusable")
            << startup_message::JournalFileUnusable()
            << QByteArray("Невозможно создать файл базы данных, проверьте права доступа в текущей папке, "
                          "свободное место на диске...");
        QTest::newRow("no USB device")
            << startup_message::NoUsbDevice() << QByteArray("Не обнаружено подключенных устройств");
    }

    void fatalStartupMessagesAreTwoLinesInAnErrorBox()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, firstLine);
        const QByteArray second = "Программа будет завершена!";
        // The message itself separates its lines with LF CR; the box below must show that pair as
        // a single "\n", the conversion the DisplayText rows cover.
        QCOMPARE(text.toUtf8(), firstLine + QByteArray("\x0a\x0d") + second);

        // The box is built but not run, so its properties can be read without an event loop or an
        // answer.
        const auto box = WidgetPrompts().MakeErrorBox(text, "Error");
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->text(), QString::fromUtf8(firstLine + "\n" + second));
        // Plain text keeps Qt from guessing the format and reading characters in a message as
        // markup.
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    void confirmationDefaultsToCancelUnderTheWarningIcon()
    {
        const auto box = WidgetPrompts().MakeConfirmBox("Clear hardware log?", "Warning");
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        // The default button answers Enter and the escape button answers Escape, so neither key
        // can confirm by accident. The next test presses both keys on a running box.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
        QCOMPARE(box->text(), QString("Clear hardware log?"));
        QCOMPARE(box->windowTitle(), QString("Warning"));
    }

    void confirmationIsYesOnlyForOk_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("OK clicked") << "ok" << true;
        QTest::newRow("Cancel clicked") << "cancel" << false;
        QTest::newRow("Enter") << "enter" << false;
        QTest::newRow("Escape") << "escape" << false;
    }

    void confirmationIsYesOnlyForOk()
    {
        QFETCH(QString, answer);
        // Queued before Confirm is called, as Confirm returns only once the box has been answered.
        WhenBoxShows([answer](QMessageBox &box) {
            if (answer == "ok")
                box.button(QMessageBox::Ok)->click();
            else if (answer == "cancel")
                box.button(QMessageBox::Cancel)->click();
            else
                QTest::keyClick(&box, answer == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        });
        WidgetPrompts prompts;
        QTEST(prompts.Confirm("Set new password?"), "yes");
    }

    void timedConfirmationClosesItselfWithoutAnAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<TimedAnswer>("result");
        QTest::newRow("OK in time") << "ok" << 60000 << TimedAnswer::Ok;
        QTest::newRow("Cancel in time") << "cancel" << 60000 << TimedAnswer::Cancel;
        // Nothing is clicked in this row, so the 1 ms limit has to close the box. The other rows
        // allow 60000 ms, so that the limit cannot run out before the click.
        QTest::newRow("left alone") << "" << 1 << TimedAnswer::TimedOut;
    }

    void timedConfirmationClosesItselfWithoutAnAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(int, timeoutMs);
        QFETCH(TimedAnswer, result);
        // Both flags are noted while the box is up and checked after AskTimed has returned, when
        // there is no box left to ask. They start false, so the test also fails if the lambda
        // never ran.
        bool onTop = false;
        bool cancelIsDefault = false;
        WhenBoxShows([&, answer](QMessageBox &box) {
            onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            cancelIsDefault = box.defaultButton() == box.button(QMessageBox::Cancel);
            if (answer == "ok")
                box.button(QMessageBox::Ok)->click();
            else if (answer == "cancel")
                box.button(QMessageBox::Cancel)->click();
        });
        WidgetPrompts prompts;
        QCOMPARE(prompts.AskTimed("Clear ALL PROXY1 card?", timeoutMs, "Clear warning"), result);
        QVERIFY(onTop);
        QVERIFY(cancelIsDefault);
    }

    // A box asked without a caption takes the boxes' own, in the language
    // installed when it is asked, not the one the program started with.
    void boxCaptionsAreInTheLanguageOfTheMomentTheyAreAsked_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("warning");
        QTest::newRow("in English") << false << "Error" << "Warning";
        QTest::newRow("in Russian") << true << "Ошибка" << "Предупреждение";
    }
    void boxCaptionsAreInTheLanguageOfTheMomentTheyAreAsked()
    {
        QFETCH(bool, russian);
        QFETCH(QString, error);
        QFETCH(QString, warning);
        ScriptedPrompts prompts;
        UserPrompts &ask = prompts;
        // Installed after the prompts object was made: a caption fixed at construction would stay
        // "Error" in the Russian row, where "Ошибка" is expected.
        const Translations language(russian ? Language::Russian : Language::English);
        // No answers are queued, since only the captions matter here: an error needs none, and the
        // confirmations get the cautious answer.
        ask.ShowError("one");
        ask.Confirm("two");
        ask.ConfirmTimed("three", 1000);
        QCOMPARE(prompts.asked.at(0).caption, error);
        QCOMPARE(prompts.asked.at(1).caption, warning);
        QCOMPARE(prompts.asked.at(2).caption, warning);
    }

    // Answers wait in the queues until a question of their kind takes the next one, so they can
    // all be placed up front. Questions of every kind go into the one asked list, in the order
    // they were put.
    void scriptedPromptsAnswerFromTheirQueuesAndRecordEverything()
    {
        ScriptedPrompts prompts;
        UserPrompts &ask = prompts;
        prompts.AnswerConfirm(true);
        prompts.AnswerTimed(TimedAnswer::TimedOut);
        // This script gives its result itself, because filling the edit does not close the dialog.
        prompts.AnswerDialog({[](QDialog &d) { d.findChild<QLineEdit *>("Edit1")->setText("secret1"); },
                              QDialog::Accepted});
        // An empty result leaves the outcome to the dialog: the click accepts it, and RunModal has
        // to return Accepted.
        prompts.AnswerDialog({[](QDialog &d) { d.findChild<QPushButton *>("Button2")->click(); }, {}});
        // Differs from the script before only in its last flag, and must come to the same result.
        prompts.AnswerDialog({[](QDialog &d) { d.findChild<QPushButton *>("Button2")->click(); }, {}, true});

        ask.ShowError(startup_message::NoUsbDevice());
        QVERIFY(ask.Confirm("Clear hardware log?"));
        // A time-out counts as a refusal when the caller wants only yes or no.
        QVERIFY(!ask.ConfirmTimed("Clear ALL PROXY2 card?", 4000, "Clear warning"));
        EditDialog filled;
        QCOMPARE(ask.RunModal(filled), int(QDialog::Accepted));
        QCOMPARE(filled.edit->text(), QString("secret1"));
        EditDialog clicked;
        QCOMPARE(ask.RunModal(clicked), int(QDialog::Accepted));
        EditDialog shown;
        QCOMPARE(ask.RunModal(shown), int(QDialog::Accepted));
        // The error box asked for no answer, and the two confirmations and three dialogs each
        // found one queued.
        QCOMPARE(prompts.unanswered, 0);

        // Nothing queued: the cautious answer, counted.
        EditDialog unscripted;
        QVERIFY(!ask.Confirm("Do activation?"));
        // An unscripted dialog comes back Rejected instead of waiting for input, so a forgotten
        // answer cannot hang a test.
        QCOMPARE(ask.RunModal(unscripted), int(QDialog::Rejected));
        QCOMPARE(prompts.unanswered, 2);

        // In order: the error at 0, the confirmation at 1, the timed one at 2, the dialogs at 3 to
        // 5, then the two unscripted questions at 6 and 7. Unanswered questions are recorded too.
        QCOMPARE(prompts.asked.size(), 8);
        QCOMPARE(prompts.asked.at(0).kind, ScriptedPrompts::Kind::Error);
        QCOMPARE(prompts.asked.at(0).text.toUtf8(), startup_message::NoUsbDevice().toUtf8());
        QCOMPARE(prompts.asked.at(2).caption, QString("Clear warning"));
        QCOMPARE(prompts.asked.at(2).timeoutMs, 4000);
        // Entry 3 is the first dialog, whose window title serves as its caption.
        QCOMPARE(prompts.asked.at(3).caption, QString("Access control"));
        // The timed question is missing from this list, as it is recorded under a kind other than
        // Confirm.
        QCOMPARE(prompts.Texts(ScriptedPrompts::Kind::Confirm),
                 QStringList({"Clear hardware log?", "Do activation?"}));
    }
};

// Creates the QApplication that the boxes and dialogs need and that WhenBoxShows uses as its
// timer's context.
QTEST_MAIN(PromptsTest)
#include "tst_prompts.moc"

// The password as the controller receives it, and the rules of the change
// dialog: when "Set New password" is offered and what the new-password
// fields let through, typed or pasted.

#include "access/login_dialog.h"
#include "access/password_change_dialog.h"
#include "access/password_field.h"
#include "core/language.h"
#include "support/scripted_prompts.h"
#include "support/text_fit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

using namespace harlix;
using test::AddLanguageColumn;
using test::LanguageOf;
using harlix::test::ScriptedPrompts;

namespace {

// Types `text` into `edit` key by key, as a keyboard would (any script).
void Type(QWidget *edit, const QString &text)
{
    // The key code stays 0 and the text alone carries each character, so letters without a key
    // code, such as Ж, can be sent too.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers the event before it returns, so the caller can read the edit's text
        // right after Type.
        QApplication::sendEvent(edit, &press);
    }
}

QByteArray Bytes(const PasswordField &field)
{
    // The size is passed explicitly because a password shorter than the field is followed by
    // zeros: without it the copy of "abc" would stop after 3 bytes and lose the 12 zeros the rows
    // expect.
    return QByteArray(reinterpret_cast<const char *>(field.data()), int(field.size()));
}

QChar EchoCharacter(QLineEdit *edit)
{
    // The echo character comes from the style, not from the edit's echo mode. Passing the edit
    // lets a style that treats this widget specially answer for it.
    return QChar(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit));
}

// The layouts are the same in both languages: a translation that does not
// fit is shortened, never cut off or laid over a field.

constexpr int StillOpen = 42;

// Gives `focus` the keyboard, presses Enter, and returns how the dialog
// ended (StillOpen when Enter did nothing).
int EnterOn(QDialog &dialog, const QString &focus)
{
    // exec() blocks, so the key press is queued first and runs once the dialog's own event loop
    // turns. The captured references stay valid because EnterOn does not return before exec()
    // does.
    QTimer::singleShot(0, &dialog, [&] {
        // `focus` is an object name and must belong to a child of this dialog, as the pointer is
        // used straight away.
        QWidget *target = dialog.findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // A dialog that was accepted or rejected is already hidden. One still visible ignored
        // Enter and has to be closed here, or exec() would wait forever; 42 differs from Accepted
        // (1) and Rejected (0).
        if (dialog.isVisible())
            dialog.done(StillOpen);
    });
    return dialog.exec();
}

} // namespace

// QtTest runs each slot once for every row its `_data` partner adds. The slots share no state:
// each builds its own dialogs, so a row cannot inherit text or focus from the one before.
class PasswordDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void passwordFieldIsOneLowByteACharacterThenZeros_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("field");
        // Fifteen characters fill the field completely, so a reader of it cannot count on a
        // closing zero.
        QTest::newRow("15 characters, no zero") << "ABCDEFGHIJKLMNO" << QByteArray("ABCDEFGHIJKLMNO");
        QTest::newRow("3 characters then twelve zeros") << "abc" << QByteArray("abc") + QByteArray(12, '\0');
        // U+00FF has the low byte 0xFF, which the field replaces with 0xFE; the other 14 bytes
        // stay zero.
        QTest::newRow("y with diaeresis goes as 0xFE") << QString(QChar(0x00FF)) << QByteArray("\xFE") + QByteArray(14, '\0');
        QTest::newRow("Cyrillic letter goes as its low byte")
            << QString(QChar(0x0416)) << QByteArray("\x16") + QByteArray(14, '\0');   // Ж
        // U+04FF is cut to 0xFF first and then becomes 0xFE, so the replacement goes by the low
        // byte and not by the whole character.
        QTest::newRow("a code ending in FF goes as FE") << QString(QChar(0x04FF)) << QByteArray("\xFE") + QByteArray(14, '\0');
        QTest::newRow("empty") << "" << QByteArray(15, '\0');
    }
    void passwordFieldIsOneLowByteACharacterThenZeros()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, field);
        // Comparing whole byte arrays checks the length as well: a field of 14 or 16 bytes fails
        // even if its text is right.
        QCOMPARE(Bytes(MakePasswordField(typed)), field);
    }

    void setNewPasswordIsOfferedOnlyForAWellFormedChange_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("enabled");
        // Both entries agree here, so length is the one reason to refuse: 5 is just under the
        // minimum of 6.
        QTest::newRow("5 characters never") << "old" << "abcde" << "abcde" << false;
        QTest::newRow("6 equal enables") << "old" << "abc123" << "abc123" << true;
        // Ten is the upper end of the range and also the most the two new-password fields can
        // hold.
        QTest::newRow("10 equal enables") << "old" << "abcdefghij" << "abcdefghij" << true;
        // The entries differ in b against B alone, so the comparison has to respect case.
        QTest::newRow("case differs") << "old" << "abc123" << "aBc123" << false;
        QTest::newRow("entries differ") << "old" << "abc123" << "abc124" << false;
        QTest::newRow("empty old password") << "" << "abc123" << "abc123" << false;
    }
    void setNewPasswordIsOfferedOnlyForAWellFormedChange()
    {
        QFETCH(QString, old);
        QFETCH(QString, first);
        QFETCH(QString, second);
        PasswordChangeDialog dialog;
        // A fresh dialog must start with the button disabled, otherwise the rows expecting false
        // could pass or fail for the wrong reason.
        QVERIFY(!dialog.setButton->isEnabled());
        QTest::keyClicks(dialog.oldPasswordEdit, old);
        QTest::keyClicks(dialog.newPasswordEdit, first);
        QTest::keyClicks(dialog.repeatEdit, second);
        QTEST(dialog.setButton->isEnabled(), "enabled");
    }

    void emptyingTheOldPasswordWithdrawsTheOffer()
    {
        PasswordChangeDialog dialog;
        QTest::keyClicks(dialog.oldPasswordEdit, "old");
        QTest::keyClicks(dialog.newPasswordEdit, "abc123");
        QTest::keyClicks(dialog.repeatEdit, "abc123");
        QVERIFY(dialog.setButton->isEnabled());
        // clear() empties the field without a key press, so the button has to follow the text and
        // not the keystrokes. The new entries still match, which leaves the old password as the
        // sole cause.
        dialog.oldPasswordEdit->clear();
        QVERIFY(!dialog.setButton->isEnabled());
    }

    void newPasswordTakesOnlyLettersAndDigitsTypedOrPasted()
    {
        PasswordChangeDialog dialog;
        // The hyphen, underscore, space and Ж are dropped one by one and typing goes on after
        // each, which leaves a, b, c, d, 9 and Z.
        Type(dialog.newPasswordEdit, QStringLiteral("a-b_c dЖ9Z"));
        QCOMPARE(dialog.newPasswordEdit->text(), QStringLiteral("abcd9Z"));
        // The filter must let editing keys through: Backspace still removes the Z.
        QTest::keyClick(dialog.newPasswordEdit, Qt::Key_Backspace);
        QCOMPARE(dialog.newPasswordEdit->text(), QStringLiteral("abcd9"));
        // insert() sends no key events, so a filter on key presses alone would miss it. Of the
        // eight characters x, y, 1 and 2 remain.
        dialog.repeatEdit->insert(QStringLiteral("x y-1_Ж2"));   // as a paste arrives
        QCOMPARE(dialog.repeatEdit->text(), QStringLiteral("xy12"));
        QTest::keyClicks(dialog.oldPasswordEdit, QStringLiteral("a-b c"));   // the old password is not filtered
        QCOMPARE(dialog.oldPasswordEdit->text(), QStringLiteral("a-b c"));
    }

    void fieldsHoldTheirLengthsAndHideWhatIsTyped()
    {
        PasswordChangeDialog change;
        QCOMPARE(change.size(), QSize(504, 313));
        QCOMPARE(change.windowTitle(), QStringLiteral("Set new password"));
        // Fifteen matches the size of the password field checked above, so an entry cannot outgrow
        // it.
        QCOMPARE(change.oldPasswordEdit->maxLength(), 15);
        QCOMPARE(change.newPasswordEdit->maxLength(), 10);
        QCOMPARE(change.repeatEdit->maxLength(), 10);
        QCOMPARE(change.ruleLine->text(), QStringLiteral("Enter NEW password (6..10  english/digital symbol)"));
        for (QLineEdit *edit : {change.oldPasswordEdit, change.newPasswordEdit, change.repeatEdit}) {
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QCOMPARE(EchoCharacter(edit), QChar(u'*'));
        }

        ScriptedPrompts prompts;
        LoginDialog login(prompts, QStringLiteral("Vantrel 9 found!"), 2);
        QCOMPARE(login.size(), QSize(450, 185));
        QCOMPARE(login.windowTitle(), QStringLiteral("Access control"));
        QCOMPARE(login.deviceLine->text(), QStringLiteral("Device Vantrel 9 found!"));
        // The blanks after the mode name are part of the compared text; trimming the line would
        // fail here.
        QCOMPARE(login.modeLine->text(), QStringLiteral("Mode: Test          "));
        QCOMPARE(login.passwordEdit->maxLength(), 15);
        QCOMPARE(login.passwordEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(EchoCharacter(login.passwordEdit), QChar(u'*'));
        QVERIFY(login.okButton->isDefault());
        // isHidden() is used because this dialog is not shown: isVisible() would be false for
        // every widget in it and prove nothing.
        QVERIFY(login.resetButton->isHidden());
    }

    void loginDialogTextsFitInEveryMode_data() { AddLanguageColumn(); }
    void loginDialogTextsFitInEveryMode()
    {
        if (!test::TextIsMeasured())
            QSKIP("no fonts to measure with on this platform");
        QFETCH(bool, russian);
        // Has to be in place before the caption is translated and the dialogs are built, since
        // they take their texts while being constructed.
        const Translations language(LanguageOf(russian));
        ScriptedPrompts prompts;
        // The device line carries the main window's caption as it reads in
        // the same language; every mode name, and the start mode's reset.
        const QString found = QCoreApplication::translate("harlix::MainWindow", "%1 found!").arg("Vantrel 16");
        for (int mode = 0; mode < 8; ++mode) {
            LoginDialog login(prompts, found, mode);
            // isVisibleTo() tells whether the button would appear once the dialog is shown, so it
            // works without opening a window. Of the modes 0 to 7, mode 1 alone expects it.
            QCOMPARE(login.resetButton->isVisibleTo(&login), mode == 1);
            const QStringList clipped = test::ClippedTexts(login);
            QVERIFY2(clipped.isEmpty(), qPrintable(QString::number(mode) + ": " + clipped.join(QLatin1Char('\n'))));
            // right() is the last pixel column inside the caption: one at x 10 and 90 wide ends at
            // 99, so a field starting at 100 passes and one at 99 fails.
            QVERIFY(login.passwordCaption->geometry().right() < login.passwordEdit->x());
        }
    }

    void changeDialogCaptionsEndBeforeTheirFields_data() { AddLanguageColumn(); }
    void changeDialogCaptionsEndBeforeTheirFields()
    {
        if (!test::TextIsMeasured())
            QSKIP("no fonts to measure with on this platform");
        // Its captions take the size of their text: one too long would run
        // under its field or out of the window rather than be cut.
        QFETCH(bool, russian);
        const Translations language(LanguageOf(russian));
        PasswordChangeDialog change;
        const QStringList clipped = test::ClippedTexts(change);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        const std::pair<QLabel *, QLineEdit *> rows[] = {{change.oldPasswordCaption, change.oldPasswordEdit},
                                                         {change.newPasswordCaption, change.newPasswordEdit},
                                                         {change.repeatCaption, change.repeatEdit}};
        for (const auto &[caption, edit] : rows)
            QVERIFY2(caption->geometry().right() < edit->x(), qPrintable(caption->text()));
        // The rule spans the fields' column, no further.
        QVERIFY2(change.ruleLine->geometry().right() <= change.newPasswordEdit->geometry().right(),
                 qPrintable(change.ruleLine->text()));
        // The title is measured in its own font against the label's width.
        QVERIFY(QFontMetrics(change.titleLine->font()).horizontalAdvance(change.titleLine->text())
                <= change.titleLine->width());
        // Untranslated English texts would pass all the fit checks above, so the Russian run also
        // needs a title that differs from the English one.
        if (russian)
            QVERIFY2(change.windowTitle() != QStringLiteral("Set new password"), "the window is not translated");
    }

    void enterPressesTheFocusedButtonElseTheDefault_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("result");
        QTest::newRow("login: typing the password") << "login" << "Edit1" << int(QDialog::Accepted);
        QTest::newRow("login: on Cancel") << "login" << "Button2" << int(QDialog::Rejected);
        QTest::newRow("login: on OK") << "login" << "Button1" << int(QDialog::Accepted);
        QTest::newRow("login: on Reset password") << "login" << "Button3" << int(LoginDialog::ResetResult);
        // The numbering is reversed between the dialogs: Button1 is OK in the login but Cancel
        // here, and Button2 is Cancel there but Set New password here.
        QTest::newRow("change: on Cancel") << "change" << "Button1" << int(QDialog::Rejected);
        QTest::newRow("change: on Set New password") << "change" << "Button2" << int(QDialog::Accepted);
        // With no default button, Enter in a field leaves the dialog open even though the entries
        // are valid, so EnterOn closes it with StillOpen.
        QTest::newRow("change: in a field, no default") << "change" << "Edit3" << StillOpen;
    }

    void enterPressesTheFocusedButtonElseTheDefault()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, focus);
        ScriptedPrompts prompts;
        prompts.AnswerConfirm(true);   // "Reset password" is confirmed
        if (dialog == "login") {
            // Mode 1 is needed for the Button3 row, because the reset button is hidden in the
            // other modes.
            LoginDialog login(prompts, QStringLiteral("Vantrel 9 found!"), 1);
            QTEST(EnterOn(login, focus), "result");
        } else {
            PasswordChangeDialog change;
            // The three texts form a valid change, so the set button is enabled; a disabled one
            // would not react to Enter and the Accepted row would fail.
            change.oldPasswordEdit->setText(QStringLiteral("old"));
            change.newPasswordEdit->setText(QStringLiteral("abc123"));
            change.repeatEdit->setText(QStringLiteral("abc123"));
            QTEST(EnterOn(change, focus), "result");
        }
    }
};

QTEST_MAIN(PasswordDialogsTest)
#include "tst_password_dialogs.moc"

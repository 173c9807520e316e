#include "access/password_change_dialog.h"

#include "access/password_field.h"
#include "core/dialog_controls.h"
#include "status/window_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace harlix {

namespace {

// Drops every character KeepsCharacter refuses, so pasted text obeys the
// same rule as typed text.
class KeyFilter final : public QValidator {
public:
    using QValidator::QValidator;

    // Rewrites the text in place and always answers Acceptable; answering Invalid would make the
    // edit refuse a whole paste over one bad character. The cursor moves back by the number of
    // characters dropped before it: "ab-1c" with the cursor at 4 becomes "ab1c" with the cursor at
    // 3.
    State validate(QString &input, int &position) const override
    {
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (!PasswordChangeDialog::KeepsCharacter(input.at(i)))
                continue;
            kept += input.at(i);
            if (i < position)
                ++keptBeforeCursor;
        }
        input = kept;
        position = keptBeforeCursor;
        return Acceptable;
    }
};

QLabel *Caption(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    return PlaceLabel(parent, name, text, QRect(x, y, 0, 0), 16, true);
}

// The edit belongs to its parent, so the dialog deletes it.
QLineEdit *PasswordEdit(QWidget *parent, const char *name, int maxLength, int y)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(232, y, 240, 26);
    edit->setMaxLength(maxLength);
    EchoAsterisks(*edit);
    return edit;
}

} // namespace

PasswordChangeDialog::PasswordChangeDialog(QWidget *parent)
    : QDialog(parent, FixedDialogFrame)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("Set new password"));
    setFont(WindowFont(11));
    setFixedSize(ClientWidth, ClientHeight);

    titleLine = Caption(this, "Label4", tr("Set NEW password"), 0, 14);
    titleLine->setGeometry(0, 14, ClientWidth, titleLine->height());
    titleLine->setAlignment(Qt::AlignCenter);
    oldPasswordCaption = Caption(this, "Label2", tr("Old Password"), 32, 62);
    oldPasswordEdit = PasswordEdit(this, "Edit1", PasswordFieldSize, 58);
    ruleLine = Caption(this, "Label5", tr("Enter NEW password (6..10  english/digital symbol)"), 32, 112);
    newPasswordCaption = Caption(this, "Label1", tr("New Password"), 32, 152);
    newPasswordEdit = PasswordEdit(this, "Edit2", NewPasswordMaximum, 148);
    repeatCaption = Caption(this, "Label3", tr("Repeat New Password"), 32, 196);
    repeatEdit = PasswordEdit(this, "Edit3", NewPasswordMaximum, 192);
    cancelButton = PlaceButton(this, "Button1", tr("Cancel"), QRect(96, 256, 120, 30));
    setButton = PlaceButton(this, "Button2", tr("Set New password"), QRect(288, 256, 140, 30));
    setButton->setEnabled(false);

    for (QLineEdit *edit : {newPasswordEdit, repeatEdit})
        edit->setValidator(new KeyFilter(edit));
    for (QLineEdit *edit : {oldPasswordEdit, newPasswordEdit, repeatEdit})
        connect(edit, &QLineEdit::textChanged, this, &PasswordChangeDialog::OnPasswordsEdited);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(setButton, &QPushButton::clicked, this, &QDialog::accept);
    EnterPressesFocusedButton(*this);
}

QString PasswordChangeDialog::OldPassword() const
{
    return oldPasswordEdit->text();
}

QString PasswordChangeDialog::NewPassword() const
{
    return newPasswordEdit->text();
}

void PasswordChangeDialog::OnPasswordsEdited()
{
    // The repeat needs no length test of its own, as it must equal the new password. "abc12" twice
    // is too short at five characters; "abc123" with "Abc123" fails the comparison.
    setButton->setEnabled(!oldPasswordEdit->text().isEmpty() && newPasswordEdit->text().size() >= NewPasswordMinimum
                        && newPasswordEdit->text() == repeatEdit->text());
}

bool PasswordChangeDialog::KeepsCharacter(QChar key)
{
    // Compares code ranges instead of using QChar::isLetterOrNumber, which would also let accented
    // letters and non-Latin digits through.
    const char16_t c = key.unicode();
    return c == u'\b' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace harlix

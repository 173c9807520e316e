/*
 * Builds the password dialog at fixed positions and reports the engineer's choice through the
 * dialog result. OK and Cancel give Qt's own Accepted and Rejected, while a confirmed reset ends
 * with ResetResult, whose value 2 differs from both. The dialog sends nothing to the controller
 * itself: the caller reads the result and, after OK, fetches the text with Password.
 */
#include "access/login_dialog.h"

#include "access/password_field.h"
#include "access/password_messages.h"
#include "core/dialog_controls.h"
#include "core/user_prompts.h"
#include "link/guard_modes.h"
#include "status/status_texts.h"
#include "status/window_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace harlix {

namespace {

// The label spans the full client width, so centring its text centres it in the window.
QLabel *CentredLabel(QWidget *parent, const char *name, const QString &text, int y)
{
    QLabel *label = PlaceLabel(parent, name, text, QRect(0, y, LoginDialog::ClientWidth, 24), 19, true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

LoginDialog::LoginDialog(UserPrompts &prompts, const QString &deviceText, int modeNumber, QWidget *parent)
    : QDialog(parent, FixedDialogFrame)
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Access control"));
    setFont(WindowFont(11));
    setFixedSize(ClientWidth, ClientHeight);

    deviceLine = CentredLabel(this, "Label4", tr("Device %1").arg(deviceText), 8);
    modeLine = CentredLabel(this, "Label3", tr("Mode: %1").arg(ModeName(modeNumber)), 34);
    warningLine = CentredLabel(this, "Label1", tr("Unauthorized access"), 64);

    passwordCaption = PlaceLabel(this, "Label2", tr("Password"), QRect(56, 105, 96, 22), 16, true);

    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName(QStringLiteral("Edit1"));
    passwordEdit->setFont(WindowFont(16, true));
    passwordEdit->setGeometry(160, 101, 234, 28);
    passwordEdit->setMaxLength(PasswordFieldSize);
    EchoAsterisks(*passwordEdit);

    okButton = PlaceButton(this, "Button1", tr("OK"), QRect(88, 146, 85, 27));
    cancelButton = PlaceButton(this, "Button2", tr("Cancel"), QRect(182, 146, 85, 27));
    resetButton = PlaceButton(this, "Button3", tr("Reset password"), QRect(304, 146, 120, 27));
    okButton->setDefault(true);
    // The button is built in every mode and only hidden outside start mode, so resetButton is
    // valid to use once the constructor has run.
    resetButton->setVisible(modeNumber == guard_mode::Start);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(resetButton, &QPushButton::clicked, this, &LoginDialog::OnResetPasswordClicked);
    passwordEdit->setFocus();
    EnterPressesFocusedButton(*this);
}

QString LoginDialog::Password() const
{
    // Returned exactly as typed, without trimming or a check for an empty entry.
    return passwordEdit->text();
}

void LoginDialog::OnResetPasswordClicked()
{
    // Declining leaves the dialog open with the typed password intact.
    if (prompts_.Confirm(password_message::ResetToDefaultQuestion(), WarningCaption(), DefaultAnswer::Ok))
        done(ResetResult);
}

} // namespace harlix

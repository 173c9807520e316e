#include "access/login_dialog.h"

#include "access/password_field.h"
#include "access/password_messages.h"
#include "core/dialog_controls.h"
#include "core/user_prompts.h"
#include "status/status_texts.h"
#include "status/window_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace harlix {

namespace {

constexpr int StartMode = 1;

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
    setWindowTitle(QStringLiteral("Access control"));
    setFont(WindowFont(11));
    setFixedSize(ClientWidth, ClientHeight);

    Label4 = CentredLabel(this, "Label4", QStringLiteral("Device ") + deviceText, 8);
    Label3 = CentredLabel(this, "Label3", QStringLiteral("Mode: ") + ModeName(modeNumber), 34);
    Label1 = CentredLabel(this, "Label1", QStringLiteral("Unauthorized access"), 64);

    Label2 = PlaceLabel(this, "Label2", QStringLiteral("Password"), QRect(56, 105, 96, 22), 16, true);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(WindowFont(16, true));
    Edit1->setGeometry(160, 101, 234, 28);
    Edit1->setMaxLength(PasswordFieldSize);
    EchoAsterisks(*Edit1);

    Button1 = PlaceButton(this, "Button1", QStringLiteral("OK"), QRect(88, 146, 85, 27));
    Button2 = PlaceButton(this, "Button2", QStringLiteral("Cancel"), QRect(182, 146, 85, 27));
    Button3 = PlaceButton(this, "Button3", QStringLiteral("Reset password"), QRect(304, 146, 120, 27));
    Button1->setDefault(true);
    Button3->setVisible(modeNumber == StartMode);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &LoginDialog::Button3Click);
    Edit1->setFocus();
    EnterPressesFocusedButton(*this);
}

QString LoginDialog::Password() const
{
    return Edit1->text();
}

void LoginDialog::Button3Click()
{
    if (prompts_.Confirm(password_message::ResetToDefaultQuestion(), QStringLiteral("Warning"), DefaultAnswer::Ok))
        done(ResetResult);
}

} // namespace harlix

#pragma once
// Answers for the password dialogs, to queue on ScriptedPrompts:
//   prompts.AnswerDialog(LoginWith("s3cret"));
//   prompts.AnswerDialog(ChangeTo("s3cret", "abc123"));

#include "access/login_dialog.h"
#include "access/password_change_dialog.h"
#include "support/scripted_prompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace harlix::test {

// The login dialog: `act` runs on it, then OK is clicked with `password`
// typed (nothing is typed or clicked when `password` is null).
inline ScriptedPrompts::DialogAnswer LoginWith(const QString &password, std::function<void(LoginDialog &)> act = {})
{
    return {[password, act](QDialog &dialog) {
                auto &form = static_cast<LoginDialog &>(dialog);
                if (act)
                    act(form);
                if (password.isNull())
                    return;
                form.passwordEdit->setText(password);
                form.okButton->click();
            },
            std::nullopt, false};
}

// The password change dialog, filled in and confirmed.
inline ScriptedPrompts::DialogAnswer ChangeTo(const QString &old, const QString &replacement)
{
    return {[old, replacement](QDialog &dialog) {
                auto &form = static_cast<PasswordChangeDialog &>(dialog);
                form.oldPasswordEdit->setText(old);
                form.newPasswordEdit->setText(replacement);
                form.repeatEdit->setText(replacement);
                form.setButton->click();
            },
            std::nullopt, false};
}

} // namespace harlix::test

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
                form.Edit1->setText(password);
                form.Button1->click();
            },
            std::nullopt, false};
}

// The password change dialog, filled in and confirmed.
inline ScriptedPrompts::DialogAnswer ChangeTo(const QString &old, const QString &replacement)
{
    return {[old, replacement](QDialog &dialog) {
                auto &form = static_cast<PasswordChangeDialog &>(dialog);
                form.Edit1->setText(old);
                form.Edit2->setText(replacement);
                form.Edit3->setText(replacement);
                form.Button2->click();
            },
            std::nullopt, false};
}

} // namespace harlix::test

#include "access/password_access.h"

#include "access/login_dialog.h"
#include "access/password_change_dialog.h"
#include "access/password_field.h"
#include "access/password_messages.h"
#include "core/backdrop.h"
#include "core/user_prompts.h"
#include "link/exchange.h"
#include "link/link_state.h"
#include "link/pending_slot.h"
#include "link/reply_routes.h"
#include "status/main_window.h"

#include <QLabel>
#include <QTableView>

#include <array>

namespace harlix {

namespace {

QString VerdictText(std::uint8_t reply)
{
    switch (reply) {
    case cmd::ResetPassword:
        return password_message::FactoryPasswordSet();
    case cmd::PasswordChanged:
        return password_message::PasswordChanged();
    default:
        return password_message::PasswordNotChanged();
    }
}

} // namespace

void PasswordAccess::Register(ReplyRoutes &routes)
{
    routes.Add(cmd::PasswordRequired, {[this] { Login(); }, AfterReply::KeepSlot});
    routes.Add(cmd::Login, {{}, AfterReply::ClearSlot});
    for (std::uint8_t verdict : {cmd::ResetPassword, cmd::PasswordChanged, cmd::PasswordNotChanged})
        routes.Add(verdict, {[this, verdict] { ShowVerdict(verdict); }, AfterReply::ClearSlot});
}

void PasswordAccess::Login()
{
    // The grid stays hidden until the next status reply shows it again.
    c_.mainWindow.ui().DBGrid1->hide();
    c_.backdrop.ShowBackdrop();
    Form2 dialog(c_.prompts, c_.mainWindow.ui().Label13->text(), c_.link.ModeBits());
    const int result = c_.prompts.RunModal(dialog);
    if (result == QDialog::Accepted && !dialog.Password().isEmpty()) {
        const PasswordField field = MakePasswordField(dialog.Password());
        PlacePending(c_.codec, c_.poll, cmd::Login, field);
    } else if (result == Form2::ResetResult) {
        SendFactoryReset();
    }
    c_.backdrop.HideBackdrop();
    if (result == QDialog::Rejected)
        c_.mainWindow.close();   // there is no working with a locked controller
}

void PasswordAccess::SendFactoryReset()
{
    // Sent at once, outside the slot; the next tick receives the verdict.
    SendRequest(c_.codec, CommandOf(cmd::ResetPassword, Sender::LoginDialog));
}

void PasswordAccess::ChangePassword()
{
    Form4 dialog;
    if (c_.prompts.RunModal(dialog) != QDialog::Accepted)
        return;
    const PasswordField oldField = MakePasswordField(dialog.OldPassword());
    const PasswordField newField = MakePasswordField(dialog.NewPassword());
    std::array<std::uint8_t, 2 * PasswordFieldSize> data{};
    std::copy(oldField.begin(), oldField.end(), data.begin());
    std::copy(newField.begin(), newField.end(), data.begin() + PasswordFieldSize);
    PlacePending(c_.codec, c_.poll, cmd::ChangePassword, data);
}

void PasswordAccess::ShowVerdict(std::uint8_t reply)
{
    c_.prompts.ShowError(VerdictText(reply));
}

} // namespace harlix

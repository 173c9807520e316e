#include "access/password_access.h"

#include "access/login_dialog.h"
#include "access/password_change_dialog.h"
#include "access/password_field.h"
#include "access/password_messages.h"
#include "core/backdrop.h"
#include "core/open_question.h"
#include "core/user_prompts.h"
#include "core/once_only_check.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"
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
    routes.Add(cmd::PasswordRequired, {.handler = [this] { Login(); },
                      .after = AfterReply::TakeSlot, .opensWindow = true});
    routes.Add(cmd::Login, {[this] { LoginAccepted(); }, AfterReply::KeepSlot});
    for (std::uint8_t verdict : {cmd::ResetPassword, cmd::PasswordChanged, cmd::PasswordNotChanged})
        routes.Add(verdict, {.handler = [this, verdict] { ShowVerdict(verdict); },
                          .after = AfterReply::ClearSlot, .opensWindow = true});
}

void PasswordAccess::Login()
{
    // The grid stays hidden until the next status reply shows it again.
    c_.mainWindow.ui().journalGrid->hide();
    c_.backdrop.ShowBackdrop();
    // A reset confirmed in the dialog is meant for the controller it names.
    const ControllerId shown = c_.link.Controller;
    LoginDialog dialog(c_.prompts, c_.mainWindow.ui().foundText->text(), c_.link.ModeBits());
    const int result = c_.prompts.RunModal(dialog);
    // The journal read the lock turned away (the one at start-up) runs once
    // the controller has let us in.
    c_.poll.JournalReadAfterLogin = c_.poll.JournalReadAfterLogin || c_.poll.PendingCommand == cmd::JournalCount;
    if (result == QDialog::Accepted && !dialog.Password().isEmpty()) {
        const PasswordField field = MakePasswordField(dialog.Password());
        PlacePending(c_.codec, c_.poll, cmd::Login, field);
    } else if (result == LoginDialog::ResetResult) {
        SendFactoryReset(shown);
    }
    c_.backdrop.HideBackdrop();
    if (result == QDialog::Rejected)
        c_.mainWindow.close();   // there is no working with a locked controller
}

void PasswordAccess::LoginAccepted()
{
    if (c_.poll.JournalReadAfterLogin)
        c_.poll.SetPending(cmd::JournalCount, 0);
    else
        c_.poll.ClearPending();
    c_.poll.JournalReadAfterLogin = false;
}

void PasswordAccess::SendFactoryReset(const ControllerId &confirmedFor)
{
    // Sent at once, outside the slot, and answered in the same exchange, so
    // the poll tick that follows meets only the reply to its own request.
    // It goes only to the controller the dialog named, right after it said
    // who it is; and never twice on a guess: its state cannot tell whether
    // it ran, so after a lost reply the engineer decides.
    RequestEngine &engine = c_.codec.Engine();
    const CommandInfo &reset = Command<cmd::ResetPassword, Sender::LoginDialog>();
    const IdentityCheck who = CheckIdentity(engine, confirmedFor, [](const Answer &) {});
    if (who.verdict == IdentityVerdict::Other) {
        c_.link.Connected = false;   // the next tick connects to it as to a new controller
        ++c_.link.Losses;
        c_.prompts.ShowError(once_only_message::OtherController(cmd::ResetPassword, confirmedFor, who.answered, false));
        return;
    }
    if (who.verdict != IdentityVerdict::Same) {
        c_.prompts.ShowError(password_message::ResetNotSent());
        return;
    }
    const Answer answer = engine.Ask(reset);
    if (answer.outcome == Outcome::Answered) {
        ShowVerdict(cmd::ResetPassword);
        return;
    }
    if (answer.outcome != Outcome::Silent && answer.outcome != Outcome::Foreign)
        return;
    // A reply on its way is still the reset's.
    for (const Answer &late : engine.AwaitLate(answer.request))
        if (late.request.serial == answer.request.serial && late.outcome == Outcome::Answered) {
            ShowVerdict(cmd::ResetPassword);
            return;
        }
    c_.prompts.ShowError(password_message::ResetNotConfirmed());
}

void PasswordAccess::ChangePassword(const OpenQuestion &question)
{
    PasswordChangeDialog dialog;
    if (c_.prompts.RunModal(dialog) != QDialog::Accepted || !question.StillTheSameLink(c_.prompts))
        return;
    const PasswordField oldField = MakePasswordField(dialog.OldPassword());
    const PasswordField newField = MakePasswordField(dialog.NewPassword());
    std::array<std::uint8_t, 2 * PasswordFieldSize> data{};
    std::copy(oldField.begin(), oldField.end(), data.begin());
    std::copy(newField.begin(), newField.end(), data.begin() + PasswordFieldSize);
    PlaceEngineersCommand(c_.codec, c_.poll, cmd::ChangePassword, data, question.ConfirmedFor());
}

void PasswordAccess::ShowVerdict(std::uint8_t reply)
{
    c_.prompts.ShowError(VerdictText(reply));
}

} // namespace harlix

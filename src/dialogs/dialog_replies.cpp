#include "dialogs/dialog_replies.h"

#include "core/backdrop.h"
#include "core/user_prompts.h"
#include "dialogs/keypad_editor.h"
#include "dialogs/card_editor.h"
#include "dialogs/system_info_dialog.h"
#include "link/command_codes.h"
#include "link/reply_routes.h"

namespace harlix {

namespace {

// The dialog `Form` over the backdrop, shown modally once and freed; the
// poll tick that called has stopped the poll timer and restarts it after.
template <typename Form>
void RunOnce(DialogContext &context)
{
    BackdropScope backdrop(context.backdrop);
    Form form(context, context.mainWindow);
    context.prompts.RunModal(form);
}

} // namespace

void DialogReplies::Register(ReplyRoutes &routes)
{
    routes.Add(cmd::SysInfo, {.handler = [this](const Reply &reply) { OpenSysInfo(reply); },
                      .after = AfterReply::ClearSlot, .opensWindow = true});
    routes.Add(cmd::CardEditorEnter, {.handler = [this](const Reply &) { OpenProxEditor(); },
                      .after = AfterReply::ClearSlot, .opensWindow = true});
    routes.Add(cmd::KeypadEditorEnter, {.handler = [this](const Reply &) { OpenKeypadEditor(); },
                      .after = AfterReply::ClearSlot, .opensWindow = true});
}

void DialogReplies::OpenSysInfo(const Reply &reply)
{
    RunSysInfo(context_, DecodeSystemInfoRecord(reply.data.data(), reply.count));
}

void DialogReplies::OpenProxEditor() { RunOnce<CardEditor>(context_); }

void DialogReplies::OpenKeypadEditor() { RunOnce<KeypadEditor>(context_); }

} // namespace harlix

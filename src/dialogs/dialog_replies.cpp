#include "dialogs/dialog_replies.h"

#include "dialogs/sysinfo_dialog.h"
#include "link/commands.h"
#include "link/reply_routes.h"

namespace harlix {

void DialogReplies::Register(ReplyRoutes &routes)
{
    routes.Add(cmd::SysInfo, {[this] { OpenSysInfo(); }, AfterReply::ClearSlot});
    routes.Add(cmd::ProxEditorEnter, {[this] { OpenProxEditor(); }, AfterReply::ClearSlot});
    routes.Add(cmd::KeypadEditorEnter, {[this] { OpenKeypadEditor(); }, AfterReply::ClearSlot});
}

void DialogReplies::OpenSysInfo()
{
    RunSysInfo(context_);
}

void DialogReplies::OpenProxEditor() {}

void DialogReplies::OpenKeypadEditor() {}

} // namespace harlix

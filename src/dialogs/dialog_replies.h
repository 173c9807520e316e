#pragma once
// The controller's acknowledgements that open the configuration dialogs:
// 0x23 the system information, 0x26 the proximity card editor, 0x6E the
// keypad editor. Each runs modally inside the poll tick, so the main cycle
// stands still while the dialog talks to the controller.

#include "dialogs/dialog_context.h"

namespace harlix {

class ReplyRoutes;
struct Reply;

class DialogReplies {
public:
    explicit DialogReplies(DialogContext context) : context_(context) {}

    void Register(ReplyRoutes &routes);

    void OpenSysInfo(const Reply &reply);
    void OpenProxEditor();
    void OpenKeypadEditor();

private:
    DialogContext context_;
};

} // namespace harlix

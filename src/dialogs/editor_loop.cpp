#include "dialogs/editor_loop.h"

#include "core/poll_cycle.h"
#include "dialogs/dialog_context.h"
#include "link/clock.h"
#include "link/exchange.h"
#include "link/wake_codec.h"

#include <QtGlobal>
#include <algorithm>

namespace harlix {

EditorLoop::EditorLoop(const EditorLoopTable &table, DialogContext &context, EditorHost &host)
    : table_(table),
      context_(context),
      host_(host),
      countdown_(context.clock, table.countdownSeconds),
      pendingCode_(table.poll)
{
}

void EditorLoop::Tick()
{
    if (finished_)
        return;
    if (ExitEscapeDue()) {
        Finish();
        return;
    }
    const bool runOut = countdown_.RunOut();
    host_.ShowCountdown(countdown_.Seconds());
    if (runOut && table_.atZero == AtZero::Close && !farewell_)
        farewell_ = host_.FarewellCommands();
    if (farewell_) {
        SayFarewell();
        return;
    }
    if (runOut)
        RequestExit();

    if (Exchange()) {
        host_.Heartbeat();
        context_.link.LinkCredit = PollCycle::FullCredit;
        Dispatch(context_.codec.RxCommand);
    }
    // Otherwise the pending command goes out again on the next tick.
    if (!finished_ && ExitEscapeDue())
        Finish();
}

bool EditorLoop::SetPending(std::uint8_t code, std::span<const std::uint8_t> data)
{
    Q_ASSERT(static_cast<int>(data.size()) == CommandOf(code, table_.sender).dataCount);
    if (ExitPending())
        return code == table_.exit;
    std::copy(data.begin(), data.end(), context_.codec.TxData.begin());
    if (code == table_.exit)
        exitRequestedMs_ = context_.clock.NowMs();
    pendingCode_ = code;
    pendingCount_ = static_cast<std::uint8_t>(data.size());
    return true;
}

bool EditorLoop::Exchange()
{
    return RunExchange(context_.codec, CommandOf(pendingCode_, table_.sender));
}

void EditorLoop::Dispatch(std::uint8_t reply)
{
    const auto row = std::find_if(table_.replies.begin(), table_.replies.end(),
                                  [reply](const ReplyRow &r) { return r.reply == reply; });
    if (row == table_.replies.end())
        return;
    switch (row->action) {
    case ReplyAction::Refresh:
        host_.Refresh(context_.codec.RxData.data(), context_.codec.RxCount);
        break;
    case ReplyAction::BackToPoll:
        // An acknowledgement of some other command (a late one, or one the
        // editor never sent) must not drop what is pending now.
        if (reply == pendingCode_)
            SetPending(table_.poll);
        break;
    case ReplyAction::Refusal:
        if (!ExitPending())
            SetPending(table_.poll);
        break;
    case ReplyAction::Close:
        if (reply == pendingCode_)
            Finish();
        break;
    }
}

bool EditorLoop::ExitEscapeDue() const
{
    return table_.exitEscapeMs > 0 && exitRequestedMs_
           && context_.clock.NowMs() - *exitRequestedMs_ >= table_.exitEscapeMs;
}

void EditorLoop::SayFarewell()
{
    // One attempt each, one a tick so that no tick waits for more than one
    // reply; the dialog closes whatever the controller answers.
    if (!farewell_->empty()) {
        RunExchange(context_.codec, CommandOf(farewell_->front(), table_.sender));
        farewell_->erase(farewell_->begin());
    }
    if (farewell_->empty())
        Finish();
}

void EditorLoop::Finish()
{
    finished_ = true;
    host_.Finish();
}

} // namespace harlix

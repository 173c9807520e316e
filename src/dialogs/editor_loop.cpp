#include "dialogs/editor_loop.h"

#include "core/poll_cycle.h"
#include "dialogs/dialog_context.h"
#include "link/clock.h"
#include "link/wake_codec.h"

#include <QtGlobal>
#include <algorithm>

namespace harlix {

EditorLoop::EditorLoop(const EditorLoopTable &table, DialogContext &context, EditorHost &host)
    : table_(table),
      context_(context),
      host_(host),
      countdown_(context.clock, table.countdownSeconds),
      pairing_(context.codec),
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

    // A late acknowledgement may change what is pending, or end the editor.
    TakeLateReplies();
    if (!finished_)
        Exchange(pendingCode_, pendingCount_);
    if (!finished_ && ExitEscapeDue())
        Finish();
}

bool EditorLoop::SetPending(std::uint8_t code, std::span<const std::uint8_t> data)
{
    Q_ASSERT(static_cast<int>(data.size()) == CommandOf(code, table_.sender).dataCount);
    if (ExitPending())
        return code == table_.exit;
    // What the command before carried (a user code) leaves the buffer.
    std::fill_n(context_.codec.TxData.begin(), pendingCount_, 0);
    std::copy(data.begin(), data.end(), context_.codec.TxData.begin());
    if (code == table_.exit)
        exitRequestedMs_ = context_.clock.NowMs();
    pendingCode_ = code;
    pendingCount_ = static_cast<std::uint8_t>(data.size());
    return true;
}

void EditorLoop::TakeLateReplies()
{
    while (const std::optional<SentRequest> late = pairing_.TakeLateReply())
        Handle(*late);
}

void EditorLoop::Exchange(std::uint8_t code, std::uint8_t count)
{
    const CommandInfo &command = CommandOf(code, table_.sender);
    pairing_.Send(command, count, code);
    // Without a reply the pending command goes out again on the next tick.
    while (const std::optional<SentRequest> answered = pairing_.Receive(command.timeoutMs)) {
        Handle(*answered);
        if (pairing_.IsLast(*answered) || finished_)
            return;
    }
}

void EditorLoop::Handle(const SentRequest &request)
{
    const std::uint8_t reply = context_.codec.RxCommand;
    host_.Heartbeat();
    // Only a reply to what was asked shows that the controller is there.
    if (IsReplyTo(*request.command, reply))
        context_.link.LinkCredit = PollCycle::FullCredit;
    if (!finished_ && !farewell_)
        Dispatch(reply, request.tag);
}

void EditorLoop::Dispatch(std::uint8_t reply, std::uint8_t answered)
{
    const auto row = std::find_if(table_.replies.begin(), table_.replies.end(),
                                  [reply](const ReplyRow &r) { return r.reply == reply; });
    if (row == table_.replies.end())
        return;
    // An acknowledgement acts only on the pending command it answers: a late
    // one of an earlier command, or one the editor never asked for, must not
    // drop what is pending now.
    const bool answersPending = answered == pendingCode_;
    switch (row->action) {
    case ReplyAction::Refresh:
        host_.Refresh(context_.codec.RxData.data(), context_.codec.RxCount);
        break;
    case ReplyAction::BackToPoll:
        if (answersPending && reply == pendingCode_)
            SetPending(table_.poll);
        break;
    case ReplyAction::Refusal:
        if (answersPending && !ExitPending())
            SetPending(table_.poll);
        break;
    case ReplyAction::Close:
        if (answersPending && reply == pendingCode_)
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
        const std::uint8_t code = farewell_->front();
        farewell_->erase(farewell_->begin());
        TakeLateReplies();
        Exchange(code, 0);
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

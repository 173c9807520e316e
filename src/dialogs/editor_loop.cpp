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
      engine_(context.codec.Engine()),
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
    HandleLate(engine_.TakeLateReplies());
    if (!finished_)
        Exchange(pendingCode_, pendingCount_, pendingPlacing_);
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
    pendingPlacing_ = ++placings_;
    return true;
}

void EditorLoop::HandleLate(const std::vector<Answer> &late)
{
    for (const Answer &answer : late)
        if (!finished_ && answer.request.command->sender == table_.sender)
            Handle(answer);
}

void EditorLoop::Exchange(std::uint8_t code, std::uint8_t count, std::uint64_t placing)
{
    // Without a reply the pending command goes out again on the next tick.
    const Answer answer = engine_.Ask(CommandOf(code, table_.sender), count);
    sent_.push_back({answer.request.serial, placing});
    while (sent_.size() > 8)
        sent_.pop_front();
    HandleLate(answer.late);
    if (!finished_ && answer.Replied())
        Handle(answer);
}

void EditorLoop::Handle(const Answer &answer)
{
    host_.Heartbeat();
    // Only a reply to what was asked shows that the controller is there.
    context_.link.LinkCredit = PollCycle::FullCredit;
    if (finished_ || farewell_)
        return;
    // An acknowledgement acts only on the placing of the pending command it
    // answers: a late one of an earlier command (even of the same code), or
    // one the editor never asked for, must not drop what is pending now.
    const auto sent = std::find_if(sent_.begin(), sent_.end(),
                                   [&](const Sent &s) { return s.request == answer.request.serial; });
    const bool answersPending = sent != sent_.end() && sent->placing == pendingPlacing_;
    context_.codec.Restore(answer.reply);
    Dispatch(answer, answersPending);
}

void EditorLoop::Dispatch(const Answer &answer, bool answersPending)
{
    const std::uint8_t reply = answer.reply.code;
    const std::optional<ReplyAction> action = ActionOf(table_, reply);
    if (!action)
        return;
    switch (*action) {
    case ReplyAction::Refresh:
        host_.Refresh(answer.reply.data.data(), answer.reply.count);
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
        HandleLate(engine_.TakeLateReplies());
        Exchange(code, 0, 0);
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

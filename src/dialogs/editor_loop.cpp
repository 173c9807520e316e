#include "dialogs/editor_loop.h"

#include "core/poll_cycle.h"
#include "dialogs/dialog_context.h"
#include "link/clock.h"
#include "link/exchange.h"
#include "link/wake_codec.h"

#include <QtGlobal>
#include <algorithm>

namespace harlix {

Countdown::Countdown(int seconds, int ticksPerStep)
    : start_(seconds), reload_(ticksPerStep - 1), seconds_(seconds), ticks_(reload_)
{
}

void Countdown::Tick()
{
    if (seconds_ == 0)
        return;
    if (ticks_ > 0) {
        --ticks_;
        return;
    }
    --seconds_;
    ticks_ = reload_;
}

void Countdown::Restart(bool newPhase)
{
    seconds_ = start_;
    if (newPhase)
        ticks_ = reload_;
}

EditorLoop::EditorLoop(const EditorLoopTable &table, DialogContext &context, EditorHost &host)
    : table_(table),
      context_(context),
      host_(host),
      countdown_(table.countdownSeconds, table.ticksPerStep),
      pendingCode_(table.poll),
      lastValidReplyMs_(context.clock.NowMs())
{
}

void EditorLoop::Tick()
{
    if (finished_)
        return;
    countdown_.Tick();
    const bool runOut = countdown_.Seconds() == 0;
    if (runOut && table_.atZero == AtZero::RequestExit)
        RequestExit();
    host_.ShowCountdown(countdown_.Seconds());
    if (runOut && table_.atZero == AtZero::Close) {
        Finish();
        return;
    }

    if (!Exchange()) {
        // The pending command goes out again on the next tick.
        if (SilentTooLongAfterExit())
            Finish();
        return;
    }
    lastValidReplyMs_ = context_.clock.NowMs();
    host_.Heartbeat();
    context_.link.LinkCredit = PollCycle::FullCredit;
    Dispatch(context_.codec.RxCommand);
}

void EditorLoop::SetPending(std::uint8_t code, std::span<const std::uint8_t> data)
{
    Q_ASSERT(static_cast<int>(data.size()) == CommandOf(code, table_.sender).dataCount);
    std::copy(data.begin(), data.end(), context_.codec.TxData.begin());
    if (code == table_.exit && pendingCode_ != table_.exit)
        exitPendingSinceMs_ = context_.clock.NowMs();
    else if (code != table_.exit)
        exitPendingSinceMs_.reset();
    pendingCode_ = code;
    pendingCount_ = static_cast<std::uint8_t>(data.size());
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
        SetPending(table_.poll);
        break;
    case ReplyAction::Close:
        Finish();
        break;
    }
}

bool EditorLoop::SilentTooLongAfterExit() const
{
    if (table_.silentExitMs <= 0 || !exitPendingSinceMs_)
        return false;
    const std::int64_t silentSince = std::max(*exitPendingSinceMs_, lastValidReplyMs_);
    return context_.clock.NowMs() - silentSince >= table_.silentExitMs;
}

void EditorLoop::Finish()
{
    finished_ = true;
    host_.Finish();
}

} // namespace harlix

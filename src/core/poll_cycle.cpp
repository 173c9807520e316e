#include "core/poll_cycle.h"

#include "core/connection.h"
#include "link/commands.h"
#include "link/pending_slot.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"

#include <algorithm>

namespace harlix {

PollCycle::PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, const ReplyRoutes &routes)
    : codec_(codec), link_(link), poll_(poll), window_(window), routes_(routes), pairing_(codec)
{
}

QString PollCycle::ForeignRepliesReason()
{
    return QStringLiteral("the controller answers, but not to status requests");
}

void PollCycle::Timer1Timer()
{
    if (inTick_)
        return;
    inTick_ = true;
    window_.ToggleActivity();
    window_.SetPollTimerEnabled(false);

    if (!link_.Connected) {
        // Reconnecting hides the main window and may ask the engineer: not
        // under an open question. The tick after its answer reconnects.
        if (!QuestionOpen())
            Reconnect();
        // Nothing of the cycle's is on its way: a frame now answers nothing
        // asked, and only the time-out counts.
        if (!codec_.ReceiveFrame(CommandOf(cmd::Status, Sender::PollCycle).timeoutMs))
            LoseCredit();
    } else {
        PollOnce();
    }

    inTick_ = false;
    if (!stopped_)
        window_.SetPollTimerEnabled(true);
}

void PollCycle::StartPolling()
{
    if (!inTick_)
        window_.SetPollTimerEnabled(true);
}

void PollCycle::Stop()
{
    stopped_ = true;
    window_.SetPollTimerEnabled(false);
}

void PollCycle::Reconnect()
{
    window_.HideForReconnect();
    ConnectDevice(codec_, link_, window_.DeviceIdView());
    if (link_.Connected) {
        window_.ShowAfterReconnect();
        link_.LinkCredit = FullCredit;
        foreignReplies_ = false;
        return;
    }
    // A controller that kept answering with codes nobody asked for is not
    // silent, whatever the identify request met.
    const QString problem = foreignReplies_ ? ForeignRepliesReason() : link_.AccessProblem;
    if (!window_.AskRescan(link_.WrongVersion, problem)) {
        Stop();
        window_.CloseMainWindow();
    }
}

void PollCycle::PollOnce()
{
    if (!QuestionOpen())
        DeliverHeldReply();
    // A reply that came after its time-out is the last tick's, and is
    // handled as that request's before anything new goes out.
    while (const std::optional<SentRequest> late = pairing_.TakeLateReply())
        Deliver(*late);
    SendPending();
    const std::uint32_t timeoutMs = CommandOf(cmd::Status, Sender::PollCycle).timeoutMs;
    while (const std::optional<SentRequest> answered = pairing_.Receive(timeoutMs)) {
        if (!pairing_.IsLast(*answered)) {
            Deliver(*answered);   // the tick before's late reply; ours may follow
            continue;
        }
        // Only a reply to what was asked shows that the controller is there.
        foreignReplies_ = !IsReplyTo(*answered->command, codec_.RxCommand);
        if (foreignReplies_)
            LoseCredit();
        else
            link_.LinkCredit = FullCredit;
        Deliver(*answered);
        return;
    }
    foreignReplies_ = false;
    LoseCredit();
}

void PollCycle::SendPending()
{
    // While the engineer is being asked, the status request only keeps the
    // link alive; what is pending waits for the answer.
    if (QuestionOpen()) {
        pairing_.Send(CommandOf(cmd::Status, Sender::PollCycle), 0, 0);
        return;
    }
    const PollRequest request = PollRequestFor(poll_.PendingCommand, poll_.PendingCount);
    pairing_.Send(CommandOf(request.code, Sender::PollCycle), request.count, poll_.PendingCommand);
}

void PollCycle::LoseCredit()
{
    if (link_.LinkCredit > 0) {
        --link_.LinkCredit;
    } else if (link_.Connected) {
        link_.Connected = false;
        ++link_.Losses;
    }
}

void PollCycle::Deliver(const SentRequest &request)
{
    const ReplyRoute *route = routes_.Find(codec_.RxCommand);
    if (QuestionOpen() && route && route->opensWindow)
        Hold(request);
    else
        Dispatch(request);
}

void PollCycle::Hold(const SentRequest &request)
{
    HeldReply held{request, codec_.RxCommand, codec_.RxCount, {}, link_.Losses};
    std::copy_n(codec_.RxData.begin(), held.count, held.data.begin());
    held_ = held;
}

void PollCycle::DeliverHeldReply()
{
    if (!held_)
        return;
    const HeldReply held = *held_;
    held_.reset();
    // A reply from before a lost link may be another controller's.
    if (held.losses != link_.Losses)
        return;
    codec_.RxCommand = held.command;
    codec_.RxCount = held.count;
    std::copy_n(held.data.begin(), held.count, codec_.RxData.begin());
    Dispatch(held.request);
}

void PollCycle::Dispatch(const SentRequest &request)
{
    // A command placed after the request went out waits for its own turn:
    // neither this reply nor what its handler queues may replace it.
    const bool answersSlot = poll_.PendingCommand == request.tag;
    const SavedSlot waiting(codec_, poll_);
    const ReplyRoute *route = routes_.Find(codec_.RxCommand);
    if (route && route->handler)
        route->handler();
    const AfterReply after = route ? route->after : AfterReply::ClearSlot;
    if (!answersSlot && after != AfterReply::TakeSlot)
        waiting.Restore(codec_, poll_);
    else if (answersSlot && after == AfterReply::ClearSlot)
        poll_.ClearPending();
    if (route && route->settlesPollInterval)
        window_.SetPollInterval(RunningInterval);
    // The data of a command that was answered or replaced leave the buffer.
    WipeStaleSlotData(codec_, poll_);
}

} // namespace harlix

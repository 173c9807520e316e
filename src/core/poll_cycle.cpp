#include "core/poll_cycle.h"

#include "core/connection.h"
#include "core/once_only_check.h"
#include "link/commands.h"
#include "link/pending_slot.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"

#include <algorithm>

namespace harlix {

namespace {
// Requests whose placing is remembered for a reply that comes late.
constexpr std::size_t RememberedRequests = 8;
} // namespace

PollCycle::PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, const ReplyRoutes &routes)
    : codec_(codec), engine_(codec.Engine()), link_(link), poll_(poll), window_(window), routes_(routes)
{
}

QString PollCycle::ForeignRepliesReason()
{
    return QStringLiteral("the controller answers, but not to status requests");
}

void PollCycle::Tick()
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
        if (!stopped_) {
            engine_.Drain(Command<cmd::Status, Sender::PollCycle>().timeoutMs);
            LoseCredit();
        }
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
        DeliverHeldReplies();
    // A reply that came after its time-out is its own request's, handled
    // before anything new goes out: its command is then not sent again.
    DeliverLate(engine_.TakeLateReplies());
    if (stopped_ || !link_.Connected)
        return;

    // While the engineer is being asked, the status request only keeps the
    // link alive; what is pending waits for the answer.
    if (QuestionOpen()) {
        Exchange(Command<cmd::Status, Sender::PollCycle>(), 0, 0);
        return;
    }
    const PollRequest request = PollRequestFor(poll_.PendingCommand, poll_.PendingCount);
    const CommandInfo &command = CommandOf(request.code, Sender::PollCycle);
    if (MustNotRunTwice(command) && !CheckedBeforeSending(command))
        return;
    Exchange(command, request.count, poll_.PendingSerial);
}

bool PollCycle::CheckedBeforeSending(const CommandInfo &command)
{
    const std::uint64_t slot = poll_.PendingSerial;
    const bool wasSent = unansweredSlot_ == slot;
    if (!wasSent && !engine_.LostSinceAnswered())
        return true;
    const OnceOnlyResult result = CheckBeforeSending(
        engine_, link_, command, wasSent, [this](const Answer &late) { DeliverLate({late}); },
        [this, slot] { return poll_.PendingSerial == slot; });
    if (stopped_)
        return false;
    switch (result.verdict) {
    case OnceOnlyVerdict::Send:
        link_.LinkCredit = FullCredit;
        if (!result.message.isEmpty())
            window_.TellEngineer(result.message);
        return poll_.PendingSerial == slot;
    case OnceOnlyVerdict::RanAlready:
        link_.LinkCredit = FullCredit;
        if (poll_.PendingSerial == slot) {
            window_.TellEngineer(result.message);
            // Its state said what its reply would have: the reply's route
            // runs as if it had come (a verdict, a fresh journal read).
            Answer stateSaid;
            stateSaid.outcome = Outcome::Answered;
            stateSaid.request.command = &command;
            stateSaid.reply.code = *command.reply;
            Dispatch(stateSaid, slot);
        }
        return false;
    case OnceOnlyVerdict::OtherController:
        poll_.ClearPending();
        WipeStaleSlotData(codec_, poll_);
        // The next tick connects to whoever answers, as at start-up.
        link_.Connected = false;
        ++link_.Losses;
        window_.TellEngineer(result.message);
        return false;
    case OnceOnlyVerdict::NoAnswer:
        LoseCredit();
        return false;
    }
    return false;
}

void PollCycle::Exchange(const CommandInfo &command, std::uint8_t count, std::uint64_t slot)
{
    const Answer answer = engine_.Ask(command, count);
    sent_.push_back({answer.request.serial, slot});
    while (sent_.size() > RememberedRequests)
        sent_.pop_front();
    DeliverLate(answer.late);
    switch (answer.outcome) {
    case Outcome::Stopped:
        return;
    case Outcome::Answered:
    case Outcome::Locked:
        foreignReplies_ = false;
        link_.LinkCredit = FullCredit;
        if (unansweredSlot_ == slot)
            unansweredSlot_ = 0;
        Deliver(answer);
        return;
    case Outcome::Foreign:
    case Outcome::Silent:
        // Only a reply to what was asked shows that the controller is there.
        foreignReplies_ = answer.outcome == Outcome::Foreign;
        if (slot != 0 && command.code == poll_.PendingCommand)
            unansweredSlot_ = slot;
        LoseCredit();
        return;
    }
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

std::uint64_t PollCycle::SlotOf(const Request &request) const
{
    for (const SentFromSlot &sent : sent_)
        if (sent.request == request.serial)
            return sent.slot;
    return 0;
}

void PollCycle::DeliverLate(const std::vector<Answer> &late)
{
    for (const Answer &answer : late)
        if (answer.request.command && answer.request.command->sender == Sender::PollCycle) {
            if (unansweredSlot_ != 0 && unansweredSlot_ == SlotOf(answer.request))
                unansweredSlot_ = 0;
            Deliver(answer);
        }
}

void PollCycle::Deliver(const Answer &answer)
{
    const ReplyRoute *route = routes_.Find(answer.reply.code);
    if (QuestionOpen() && route && route->opensWindow) {
        // Every reply is kept, in order; a second one of a code already
        // waiting would only open the same window again (the lock met by
        // every keep-alive of the question).
        const bool waiting = std::any_of(held_.begin(), held_.end(), [&](const HeldReply &held) {
            return held.answer.reply.code == answer.reply.code;
        });
        if (!waiting)
            held_.push_back({answer, link_.Losses});
    } else
        Dispatch(answer, SlotOf(answer.request));
}

void PollCycle::DeliverHeldReplies()
{
    // Every reply held is handled, in the order it came.
    while (!held_.empty() && !QuestionOpen() && !stopped_) {
        const HeldReply held = held_.front();
        held_.pop_front();
        // A reply from before a lost link may be another controller's.
        if (held.losses == link_.Losses)
            Dispatch(held.answer, SlotOf(held.answer.request));
    }
}

bool PollCycle::RoutedBefore(const Answer &answer, std::uint64_t slot)
{
    // The status request carries no placing of its own; and every lock is
    // answered anew: the login it opens may be turned down and the command
    // meet the lock again.
    const std::uint8_t code = answer.reply.code;
    const bool placed = answer.request.command && answer.request.command->slot != Slot::NotSent;
    if (slot == 0 || !placed || code == cmd::PasswordRequired)
        return false;
    const bool before = std::any_of(routed_.begin(), routed_.end(),
                                    [&](const Routed &r) { return r.slot == slot && r.code == code; });
    if (!before) {
        routed_.push_back({slot, code});
        while (routed_.size() > RememberedRequests)
            routed_.pop_front();
    }
    return before;
}

void PollCycle::Dispatch(const Answer &answer, std::uint64_t slot)
{
    if (RoutedBefore(answer, slot))
        return;
    codec_.Restore(answer.reply);
    // A command placed after the request went out waits for its own turn:
    // neither this reply nor what its handler queues may replace it.
    const bool answersSlot = slot != 0 && poll_.PendingSerial == slot;
    const SavedSlot waiting(codec_, poll_);
    const ReplyRoute *route = routes_.Find(answer.reply.code);
    if (route && route->handler)
        route->handler();
    const AfterReply after = route ? route->after : AfterReply::ClearSlot;
    if (!answersSlot && after != AfterReply::TakeSlot && waiting.HeldCommand())
        waiting.Restore(codec_, poll_);
    else if (answersSlot && after == AfterReply::ClearSlot)
        poll_.ClearPending();
    if (route && route->settlesPollInterval)
        window_.SetPollInterval(RunningInterval);
    // The data of a command that was answered or replaced leave the buffer.
    WipeStaleSlotData(codec_, poll_);
}

} // namespace harlix

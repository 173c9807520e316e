#include "core/poll_cycle.h"

#include "core/connection.h"
#include "core/once_only_check.h"
#include "link/command_index.h"
#include "link/pending_slot.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"

#include <QCoreApplication>

#include <algorithm>

namespace harlix {

namespace {
// Requests whose placing is remembered for a reply that comes late.
constexpr std::size_t RememberedRequests = 8;
} // namespace

PollCycle::PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, const ReplyRoutes &routes)
    : codec_(codec), engine_(codec.Engine()), link_(link), poll_(poll), window_(window), routes_(routes)
{
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(StartInterval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

namespace {
constexpr const char *ForeignReplies =
    QT_TRANSLATE_NOOP("harlix::DeviceNotFoundDialog", "the controller answers, but not to status requests");
} // namespace

BilingualText PollCycle::ForeignRepliesReason()
{
    return BilingualText("harlix::DeviceNotFoundDialog", ForeignReplies);
}

void PollCycle::Tick()
{
    // The engine lets the event loop run while it waits, this timer with it:
    // a tick in the middle of another exchange (the start-up's
    // identification, which runs outside a tick) would be a second sender
    // on the line. It waits for the next tick.
    if (inTick_ || engine_.Busy())
        return;
    inTick_ = true;
    window_.ToggleActivity();
    timer_.stop();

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
        timer_.start();
}

void PollCycle::StartPolling()
{
    if (!inTick_)
        timer_.start();
}

void PollCycle::Stop()
{
    stopped_ = true;
    timer_.stop();
}

bool PollCycle::RunBetweenTicks(const std::function<void(const LateReplies &late)> &exchanges)
{
    if (inTick_ || stopped_ || !link_.Connected)
        return false;
    inTick_ = true;
    holdWindows_ = true;
    timer_.stop();
    DeliverLate(engine_.TakeLateReplies());
    exchanges([this](const Answer &answer) { DeliverLate({answer}); });
    holdWindows_ = false;
    inTick_ = false;
    if (!stopped_)
        timer_.start();
    return true;
}

void PollCycle::Reconnect()
{
    window_.HideForReconnect();
    ConnectDevice(codec_, link_, window_.DeviceIdView());
    if (link_.Connected) {
        // Showing the window again places the start-up's journal read.
        const bool outcomeOpen = poll_.OutcomeOpen();
        const OnceOnlyPlacing placed = poll_.OnceOnly;
        QueuedCommand held = poll_.PendingCommand;
        window_.ShowAfterReconnect();
        if (outcomeOpen) {
            KeepOpenOutcome(held);
        } else if (placed.placing != 0 && placed.placing == held.placing
                   && poll_.PendingCommand.placing != placed.placing) {
            // Confirmed but not yet sent when the link went, it gave way to
            // the journal read: the engineer learns that it never went.
            poll_.OnceOnly = {};
            window_.TellEngineer(once_only_message::NotSentLinkLost(placed.code));
        }
        held.Wipe();
        link_.LinkCredit = FullCredit;
        foreignReplies_ = false;
        return;
    }
    // A controller that kept answering with codes nobody asked for is not
    // silent, whatever the identify request met.
    const QString problem = foreignReplies_ ? ForeignRepliesReason().English() : link_.AccessProblem;
    const QString shownProblem = foreignReplies_ ? ForeignRepliesReason().Shown() : link_.ShownAccessProblem;
    if (!window_.AskRescan(link_.WrongVersion, problem, shownProblem)) {
        Stop();
        window_.CloseMainWindow();
    }
}

void PollCycle::KeepOpenOutcome(const QueuedCommand &held)
{
    const OnceOnlyPlacing placing = poll_.OnceOnly;
    if (link_.Controller != placing.confirmedFor) {
        poll_.OnceOnly = {};
        window_.TellEngineer(once_only_message::ControllerChanged(placing.code, placing.confirmedFor, link_.Controller));
        return;
    }
    // Its outcome is settled first; the journal read follows, unless the
    // engineer gave a command meanwhile, which goes first then.
    if (poll_.Waiting.command.code == 0)
        MoveToWaiting(poll_);
    poll_.PendingCommand = held;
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
    TellLostOutcome();
    TakeWaiting(poll_);
    const PollRequest request = PollRequestFor(poll_.PendingCommand.code, poll_.PendingCommand.count);
    const CommandInfo &command = CommandOf(request.code, Sender::PollCycle);
    if (MustNotRunTwice(command)) {
        SendOnceOnly(command, request.count);
        return;
    }
    if (command.sendsAtMost != 0 && !ReadyToSendAgain(command))
        return;
    Exchange(command, request.count, poll_.PendingCommand.placing);
}

void PollCycle::SendOnceOnly(const CommandInfo &command, std::uint8_t count)
{
    const std::uint64_t slot = poll_.PendingCommand.placing;
    OnceOnlyPlacing &placing = poll_.OnceOnly;
    if (placing.placing != slot || !placing.confirmedFor.Known()) {
        DropPending();
        window_.TellEngineer(once_only_message::NotConfirmed(command.code));
        return;
    }
    // Replies to earlier requests met on the way are handled once the
    // command went: nothing that may wait on a person comes between the
    // identity answer and the command.
    std::vector<Answer> met;
    const LateReplies keep = [&met](const Answer &answer) { met.push_back(answer); };
    std::optional<Evidence> evidence;
    if (placing.outcomeOpen && !placing.resendAllowed) {
        // Its reply may still come; once it is taken for lost, the
        // controller's state tells whether it ran.
        DeliverLate(engine_.AwaitLate(last_.request));
        if (stopped_ || poll_.PendingCommand.placing != slot)
            return;
        evidence = WhetherItRan(engine_, command, placing.before, keep);
        if (evidence->ran == Ran::NoAnswer) {
            DeliverLate(met);
            LoseCredit();   // asked again on the next tick
            return;
        }
    } else if (!placing.outcomeOpen) {
        bool answered = true;
        placing.before = StateBeforeSending(engine_, command, link_, keep, answered);
        if (!answered) {
            DeliverLate(met);
            LoseCredit();
            return;
        }
    }

    // The state just read, and the command about to go, are that
    // controller's only when it says so now.
    const IdentityCheck who = CheckIdentity(engine_, placing.confirmedFor, keep);
    if (who.verdict != IdentityVerdict::Same) {
        DeliverLate(met);
        if (who.verdict == IdentityVerdict::NoAnswer) {
            LoseCredit();   // asked again on the next tick
            return;
        }
        const OnceOnlyPlacing dropped = placing;
        DropPending();
        // The next tick connects to it, as at start-up.
        link_.Connected = false;
        ++link_.Losses;
        window_.TellEngineer(once_only_message::OtherController(command.code, dropped.confirmedFor, who.answered,
                                                                dropped.outcomeOpen));
        return;
    }
    if (evidence && evidence->ran != Ran::No) {
        DeliverLate(met);
        ActOnEvidence(command, *evidence, slot);
        return;
    }
    const bool again = placing.outcomeOpen;
    const bool asAsked = placing.resendAllowed;
    const Answer answer = Send(command, count, slot);
    if (answer.outcome != Outcome::Stopped) {
        placing.outcomeOpen = !answer.Replied();
        placing.resendAllowed = false;
    }
    DeliverLate(met);
    DeliverLate(answer.late);
    if (again && answer.outcome != Outcome::Stopped)
        window_.TellEngineer(asAsked ? once_only_message::SentAgainAsAsked(command.code)
                                     : once_only_message::SentAgain(command.code, *evidence));
    Settle(answer);
}

void PollCycle::ActOnEvidence(const CommandInfo &command, const Evidence &evidence, std::uint64_t slot)
{
    switch (evidence.ran) {
    case Ran::Yes: {
        link_.LinkCredit = FullCredit;
        poll_.OnceOnly = {};
        window_.TellEngineer(once_only_message::RanAlready(command.code, evidence));
        // Its state said what its reply would have: the reply's route runs
        // as if it had come (a verdict, a fresh journal read).
        Answer stateSaid;
        stateSaid.outcome = Outcome::Answered;
        stateSaid.request.command = &command;
        stateSaid.reply.code = *command.reply;
        Dispatch(stateSaid, slot);
        return;
    }
    case Ran::Locked:
        // The next status request meets the lock, and the login follows.
        link_.LinkCredit = FullCredit;
        DropPending();
        window_.TellEngineer(once_only_message::NotSentLocked(command.code));
        return;
    case Ran::Unknown:
        link_.LinkCredit = FullCredit;
        // The answer only marks it: the next tick asks who is on the line
        // before it goes, whatever happened while the question was open.
        if (window_.AskEngineer(once_only_message::ResendQuestion(command.code, evidence))) {
            if (poll_.PendingCommand.placing == slot)
                poll_.OnceOnly.resendAllowed = true;
        } else if (poll_.PendingCommand.placing == slot) {
            DropPending();
        }
        return;
    case Ran::NoAnswer:
        LoseCredit();   // asked again on the next tick
        return;
    case Ran::No:
        return;
    }
}

void PollCycle::TellLostOutcome()
{
    const OnceOnlyPlacing placing = poll_.OnceOnly;
    if (placing.placing == 0 || placing.placing == poll_.PendingCommand.placing)
        return;
    poll_.OnceOnly = {};
    if (placing.outcomeOpen)
        window_.TellEngineer(once_only_message::OutcomeUnknown(placing.code));
}

bool PollCycle::ReadyToSendAgain(const CommandInfo &command)
{
    const std::uint64_t slot = poll_.PendingCommand.placing;
    if (!SentUnanswered(slot))
        return true;
    DeliverLate(engine_.AwaitLate(last_.request));
    if (stopped_ || poll_.PendingCommand.placing != slot)
        return false;   // its late reply settled it
    if (last_.sends < command.sendsAtMost)
        return true;
    // Given up: the controller's next answer to the status request (its
    // lock again, or its state) shows where things stand.
    poll_.ClearPending();
    return false;
}

void PollCycle::DropPending()
{
    poll_.OnceOnly = {};
    poll_.ClearPending();
}

void PollCycle::Exchange(const CommandInfo &command, std::uint8_t count, std::uint64_t slot)
{
    const Answer answer = Send(command, count, slot);
    DeliverLate(answer.late);
    Settle(answer);
}

Answer PollCycle::Send(const CommandInfo &command, std::uint8_t count, std::uint64_t slot)
{
    const bool fromSlot = slot != 0 && command.code == poll_.PendingCommand.code;
    const Answer answer = [&] {
        const DataOnTheWire data(codec_, fromSlot ? poll_.PendingCommand : QueuedCommand{});
        return engine_.Ask(command, count);
    }();
    sent_.push_back({answer.request.serial, slot});
    while (sent_.size() > RememberedRequests)
        sent_.pop_front();
    if (fromSlot) {
        last_.sends = last_.slot == slot ? last_.sends + 1 : 1;
        last_.slot = slot;
        last_.request = answer.request;
        last_.answered = false;
    }
    if (answer.Replied())
        Answered(answer.request);
    return answer;
}

void PollCycle::Settle(const Answer &answer)
{
    switch (answer.outcome) {
    case Outcome::Stopped:
        return;
    case Outcome::Answered:
    case Outcome::Locked:
        foreignReplies_ = false;
        link_.LinkCredit = FullCredit;
        Deliver(answer);
        return;
    case Outcome::Foreign:
    case Outcome::Silent:
        // Only a reply to what was asked shows that the controller is there.
        foreignReplies_ = answer.outcome == Outcome::Foreign;
        LoseCredit();
        return;
    }
}

void PollCycle::Answered(const Request &request)
{
    if (last_.request.serial != request.serial || last_.slot == 0)
        return;
    last_.answered = true;
    if (poll_.OnceOnly.placing == last_.slot)
        poll_.OnceOnly.outcomeOpen = false;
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
            // A late reply shows the controller is there as much as a
            // timely one.
            foreignReplies_ = false;
            link_.LinkCredit = FullCredit;
            Answered(answer.request);
            Deliver(answer);
        }
}

void PollCycle::Deliver(const Answer &answer)
{
    const ReplyRoute *route = routes_.Find(answer.reply.code);
    if ((QuestionOpen() || holdWindows_) && route && route->opensWindow) {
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
    while (!held_.empty() && !QuestionOpen() && !holdWindows_ && !stopped_) {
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
    // A command placed after the request went out waits for its own turn:
    // neither this reply nor what its handler queues may replace it.
    const bool answersSlot = slot != 0 && poll_.PendingCommand.placing == slot;
    QueuedCommand waiting = poll_.PendingCommand;
    const ReplyRoute *route = routes_.Find(answer.reply.code);
    if (route && route->handler)
        route->handler(answer.reply);
    const AfterReply after = route ? route->after : AfterReply::ClearSlot;
    if (!answersSlot && after != AfterReply::TakeSlot && waiting.code != 0)
        poll_.PendingCommand = waiting;
    else if (answersSlot && after == AfterReply::ClearSlot)
        poll_.ClearPending();
    waiting.Wipe();
    if (route && route->settlesPollInterval)
        timer_.setInterval(RunningInterval);
}

} // namespace harlix

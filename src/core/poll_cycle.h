#pragma once
// The main window's poll cycle: one request per tick (the pending command or
// the status request), one reply, handed to whichever subsystem registered
// its code; and the supervision of the link that hides the window and
// reconnects.

#include "core/once_only_check.h"
#include "link/bilingual_text.h"
#include "link/link_state.h"
#include "link/poll_state.h"
#include "link/request_engine.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>

namespace harlix {

class IdentityView;
class ReplyRoutes;
struct ReplyRoute;
class WakeCodec;

// What the cycle does to the main window.
class PollWindow {
public:
    virtual ~PollWindow() = default;
    virtual void ToggleActivity() = 0;
    virtual IdentityView *DeviceIdView() = 0;
    // Around a reconnection: hidden while no controller answers, shown again
    // (which runs the start-up sequence) when one does.
    virtual void HideForReconnect() = 0;
    virtual void ShowAfterReconnect() = 0;
    // Device-not-found window, naming the refused firmware and why a bridge
    // could not be opened when there was such (`accessProblem` in English
    // for standard error, `shownProblem` in the window's language); true for
    // "Rescan", false for "Cancel".
    virtual bool AskRescan(const QByteArray &wrongVersion, const QString &accessProblem,
                           const QString &shownProblem) = 0;
    virtual void CloseMainWindow() = 0;
    // What became of a command the engineer gave, when it is not what its
    // reply would have said (a command that must not run twice and whose
    // reply was lost).
    virtual void TellEngineer(const QString &message) = 0;
    // A yes-or-no question about such a command; true for yes.
    virtual bool AskEngineer(const QString &question) = 0;
};

class PollCycle {
public:
    static constexpr int StartInterval = 200;
    static constexpr int RunningInterval = 500;
    static constexpr std::int32_t FullCredit = 10;

    PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, const ReplyRoutes &routes);

    // One tick of the poll timer. A tick never runs inside another: one
    // started from a nested event loop of the running tick does nothing.
    void Tick();

    // The poll timer ("Timer1"): off until polling starts, off while a tick
    // runs, at StartInterval until the first reply that settles the pace.
    const QTimer &Timer() const { return timer_; }

    // Switches polling on; inside a tick, the tick does it when it ends.
    void StartPolling();
    // The program is ending: no tick restarts the timer any more.
    void Stop();

    // Runs `exchanges` between two ticks as a tick runs its own requests:
    // the poll timer stopped, the late replies to the cycle's own earlier
    // requests handled first, and those that come meanwhile (handed to
    // `late`) handled as the cycle's; a reply whose route opens a window
    // waits for the next tick. False, and nothing runs, while a tick is
    // under way, the link is down or the program is ending.
    bool RunBetweenTicks(const std::function<void(const LateReplies &late)> &exchanges);

    // Why the link was lost when no bridge problem says it: the controller
    // kept answering, but never to what the cycle asked.
    static BilingualText ForeignRepliesReason();

private:
    // A request the cycle sent, and which placing of the slot it carried
    // (0: none, the status request kept the link alive).
    struct SentFromSlot {
        std::uint64_t request = 0;
        std::uint64_t slot = 0;
    };
    // The latest placing of the slot that went out.
    struct LastSent {
        std::uint64_t slot = 0;
        Request request;
        int sends = 0;
        bool answered = true;
    };
    // A reply whose handler would open a window while a question is open,
    // kept until the question is answered.
    struct HeldReply {
        Answer answer;
        std::uint32_t losses = 0;   // the link's losses when it came
    };

    bool QuestionOpen() const { return poll_.OpenQuestions > 0; }
    void Reconnect();
    // After a reconnection: a command whose outcome is open keeps the slot
    // when the controller it was confirmed for is back (`held` is the slot
    // as it was), and is told lost otherwise.
    void KeepOpenOutcome(const QueuedCommand &held);
    void PollOnce();
    // A command that must not run twice: its state before, the identity
    // check and the command; after a lost reply, the evidence first.
    void SendOnceOnly(const CommandInfo &command, std::uint8_t count);
    // What the evidence of a lost reply leads to, short of sending again.
    void ActOnEvidence(const CommandInfo &command, const Evidence &evidence, std::uint64_t slot);
    // A route took the slot from a command whose outcome was open.
    void TellLostOutcome();
    // A command whose row limits its sends goes again only once its reply
    // is taken for lost, and not more often than the row allows; false when
    // it is not sent this tick.
    bool ReadyToSendAgain(const CommandInfo &command);
    bool SentUnanswered(std::uint64_t slot) const { return last_.slot == slot && !last_.answered; }
    void DropPending();
    void Exchange(const CommandInfo &command, std::uint8_t count, std::uint64_t slot);
    Answer Send(const CommandInfo &command, std::uint8_t count, std::uint64_t slot);
    // What an exchange's own answer does to the link and the slot.
    void Settle(const Answer &answer);
    // `request` was answered, in time or late.
    void Answered(const Request &request);
    void LoseCredit();
    std::uint64_t SlotOf(const Request &request) const;
    // Replies to the cycle's own earlier requests; other senders' are
    // theirs alone.
    void DeliverLate(const std::vector<Answer> &late);
    // Held while a question is open and its handler would open a window,
    // dispatched otherwise.
    void Deliver(const Answer &answer);
    void DeliverHeldReplies();
    // Its route runs, and only the command it answers (the slot's placing
    // `slot`) leaves the slot.
    void Dispatch(const Answer &answer, std::uint64_t slot);
    // A reply of this code to this placing of a command ran its route
    // already; remembers it otherwise.
    bool RoutedBefore(const Answer &answer, std::uint64_t slot);

    QTimer timer_;
    WakeCodec &codec_;
    RequestEngine &engine_;
    LinkState &link_;
    PollState &poll_;
    PollWindow &window_;
    const ReplyRoutes &routes_;
    bool inTick_ = false;
    bool stopped_ = false;
    bool holdWindows_ = false;      // exchanges between ticks run: no route opens a window
    bool foreignReplies_ = false;   // the last replies answered nothing asked
    LastSent last_;
    std::deque<SentFromSlot> sent_;
    std::deque<HeldReply> held_;
    // Placings whose reply ran its route, with the reply's code: a command
    // sent again after a missed time-out may be answered twice, and its
    // route (a journal read, a verdict) runs once.
    struct Routed {
        std::uint64_t slot = 0;
        std::uint8_t code = 0;
    };
    std::deque<Routed> routed_;
};

} // namespace harlix

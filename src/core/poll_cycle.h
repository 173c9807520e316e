#pragma once
// The main window's poll cycle: one request per tick (the pending command or
// the status request), one reply, handed to whichever subsystem registered
// its code; and the supervision of the link that hides the window and
// reconnects.

#include "link/link_state.h"
#include "link/poll_state.h"
#include "link/request_pairing.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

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
    virtual void SetPollTimerEnabled(bool enabled) = 0;
    virtual void SetPollInterval(int ms) = 0;
    virtual IdentityView *DeviceIdView() = 0;
    // Around a reconnection: hidden while no controller answers, shown again
    // (which runs the start-up sequence) when one does.
    virtual void HideForReconnect() = 0;
    virtual void ShowAfterReconnect() = 0;
    // Device-not-found window, naming the refused firmware and why a bridge
    // could not be opened when there was such; true for "Rescan", false for
    // "Cancel".
    virtual bool AskRescan(const QByteArray &wrongVersion, const QString &accessProblem) = 0;
    virtual void CloseMainWindow() = 0;
};

class PollCycle {
public:
    static constexpr int StartInterval = 200;
    static constexpr int RunningInterval = 500;
    static constexpr std::int32_t FullCredit = 10;

    PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, const ReplyRoutes &routes);

    // One tick of the poll timer. A tick never runs inside another: one
    // started from a nested event loop of the running tick does nothing.
    void Timer1Timer();

    // Switches polling on; inside a tick, the tick does it when it ends.
    void StartPolling();
    // The program is ending: no tick restarts the timer any more.
    void Stop();

    // Why the link was lost when no bridge problem says it: the controller
    // kept answering, but never to what the cycle asked.
    static QString ForeignRepliesReason();

private:
    // A reply whose handler would open a window while a question is open,
    // kept until the question is answered.
    struct HeldReply {
        SentRequest request;
        std::uint8_t command = 0;
        std::uint8_t count = 0;
        std::array<std::uint8_t, 256> data{};
        std::uint32_t losses = 0;   // the link's losses when it came
    };

    bool QuestionOpen() const { return poll_.OpenQuestions > 0; }
    void Reconnect();
    void PollOnce();
    void SendPending();
    void LoseCredit();
    // The reply standing in the codec, to `request`: held while a question
    // is open and its handler would open a window, dispatched otherwise.
    void Deliver(const SentRequest &request);
    void Hold(const SentRequest &request);
    void DeliverHeldReply();
    // Its route runs, and only the command it answers leaves the slot.
    void Dispatch(const SentRequest &request);

    WakeCodec &codec_;
    LinkState &link_;
    PollState &poll_;
    PollWindow &window_;
    const ReplyRoutes &routes_;
    RequestPairing pairing_;
    bool inTick_ = false;
    bool stopped_ = false;
    bool foreignReplies_ = false;   // the last replies answered nothing asked
    std::optional<HeldReply> held_;
};

} // namespace harlix

#pragma once
// The main window's poll cycle: one request per tick (the pending command or
// the status request), one reply, dispatched on its command code; and the
// supervision of the link that hides the window and reconnects.

#include "core/link_state.h"
#include "core/poll_state.h"

#include <QString>
#include <cstdint>

namespace harlix {

class WakeCodec;
class IdentityView;
struct StatusRecord;
struct ClockRecord;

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
    // Device-not-found window, naming the refused firmware when there was
    // one; true for "Rescan", false for "Cancel".
    virtual bool AskRescan(const QByteArray &wrongVersion) = 0;
    virtual void CloseMainWindow() = 0;
    virtual void ShowStatus(const StatusRecord &record) = 0;
    virtual void ShowClock(const ClockRecord &record) = 0;
    virtual bool ClockVisible() const = 0;
    virtual void ShowDeviceClock(const QDateTime &clock) = 0;
    virtual void SetJournalGridVisible(bool visible) = 0;
    virtual bool AutoReloadChecked() const = 0;
};

// Replies that hand over to other parts of the program. Each runs inside the
// tick, with the poll timer stopped.
class ReplyHooks {
public:
    virtual ~ReplyHooks() = default;
    // 0x24: the record count is in RxData; reads the journal and clears the slot.
    virtual void JournalCountArrived() = 0;
    // 0x1E: the controller wants its USB access password.
    virtual void PasswordRequired() = 0;
    // 0x12, 0x14, 0x15: the controller's verdict on a password request.
    virtual void PasswordVerdict(std::uint8_t reply) = 0;
    virtual void OpenSysInfo() = 0;
    virtual void OpenProxEditor() = 0;
    virtual void OpenKeypadEditor() = 0;
};

class PollCycle {
public:
    static constexpr int StartInterval = 200;
    static constexpr int RunningInterval = 500;
    static constexpr std::int32_t FullCredit = 10;
    static constexpr int StatusRepliesPerClockRead = 20;

    PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, ReplyHooks &hooks);

    // One tick of the poll timer.
    void Timer1Timer();
    // Once a second: the displayed controller clock runs on.
    void Timer3Timer();

    // The program is ending: the tick in progress does not restart the timer.
    void Stop() { stopped_ = true; }

private:
    void Reconnect();
    void SendPending();
    void Dispatch(std::uint8_t reply);
    void StatusReply();
    void ClockReply();

    WakeCodec &codec_;
    LinkState &link_;
    PollState &poll_;
    PollWindow &window_;
    ReplyHooks &hooks_;
    bool stopped_ = false;
};

} // namespace harlix

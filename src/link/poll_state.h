#pragma once
// The main window's one-command slot and the poll cycle's counters. One
// instance, owned by the program entry.

#include "link/identity.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace harlix {

// The most data bytes a slot command carries (the password change).
inline constexpr int MaxSlotData = 30;

// A command for the poll tick to send: its code, the data that go with it,
// and which placing it is (two commands with the same code placed one after
// the other are two requests, and the reply to the first does not answer
// the second). Its data may be a password: they are wiped when it goes.
struct QueuedCommand {
    std::uint8_t code = 0;    // 0: none, the status request goes
    std::uint8_t count = 0;
    std::array<std::uint8_t, MaxSlotData> data{};
    std::uint64_t placing = 0;

    std::span<const std::uint8_t> Data() const { return {data.data(), count}; }
    void Wipe() { data.fill(0); }
};

// A command that must not run twice, from its placing until its outcome is
// known.
struct OnceOnlyPlacing {
    std::uint64_t placing = 0;    // the slot's placing it is; 0: none
    std::uint8_t code = 0;
    // The controller the window showed when the engineer confirmed it.
    ControllerId confirmedFor;
    // Its state before it went out, where telling whether it ran needs one.
    std::optional<int> before;
    bool outcomeOpen = false;     // it went out and its reply never came
    bool resendAllowed = false;   // the engineer chose to send it again
};

// A command the engineer gave while an open outcome held the slot: it goes
// once that outcome is settled. A newer one replaces it, as in the slot.
struct WaitingCommand {
    QueuedCommand command;        // code 0: none waits
    ControllerId confirmedFor;
};

struct PollState {
    // The command sent on the next tick. Only a reply clears or replaces it.
    QueuedCommand PendingCommand;
    std::uint8_t StatusReplyCount = 0;
    // The controller holds journal records not read yet.
    bool JournalPendingFlag = false;
    // A journal read that the locked link turned away: it runs once the
    // controller has let us in.
    bool JournalReadAfterLogin = false;
    // The controller's clock as last read, advanced once a second.
    QDateTime DeviceClock;
    // Questions to the engineer opened from the main window and not yet
    // answered: the tick keeps the link alive and opens no window over them.
    int OpenQuestions = 0;
    // The command in the slot that must not run twice, while it is there.
    OnceOnlyPlacing OnceOnly;
    WaitingCommand Waiting;

    // The slot holds a command that must not run twice whose reply never
    // came: nothing replaces it until its outcome is known.
    bool OutcomeOpen() const
    {
        return OnceOnly.outcomeOpen && OnceOnly.placing == PendingCommand.placing && PendingCommand.placing != 0;
    }

    // `code` with `data` (at most MaxSlotData bytes) as a new placing; what
    // the slot held is gone, its data with it.
    void SetPending(std::uint8_t code, std::span<const std::uint8_t> data = {})
    {
        PendingCommand = {};
        PendingCommand.code = code;
        PendingCommand.count = static_cast<std::uint8_t>(std::min<std::size_t>(data.size(), MaxSlotData));
        std::copy_n(data.begin(), PendingCommand.count, PendingCommand.data.begin());
        PendingCommand.placing = ++placings_;
    }
    void ClearPending() { SetPending(0); }

private:
    std::uint64_t placings_ = 0;
};

} // namespace harlix

#pragma once
// The main window's one-command slot and the poll cycle's counters. One
// instance, owned by the program entry.

#include "link/identity.h"

#include <QDateTime>
#include <array>
#include <cstdint>
#include <optional>

namespace harlix {

// The most data bytes a slot command carries (the password change).
inline constexpr int MaxSlotData = 30;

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
    std::uint8_t code = 0;        // 0: none waits
    std::uint8_t count = 0;
    std::array<std::uint8_t, MaxSlotData> data{};
    ControllerId confirmedFor;
};

struct PollState {
    // Command sent on the next tick; 0 sends the status request. Only a
    // reply clears or replaces it.
    std::uint8_t PendingCommand = 0;
    // Data bytes (already in TxData) that go with 0x13, 0x1B, 0x24 and 0x75.
    std::uint8_t PendingCount = 0;
    // Which placing of a command the slot holds: two commands with the same
    // code placed one after the other are two requests, and the reply to
    // the first does not answer the second.
    std::uint64_t PendingSerial = 0;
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
        return OnceOnly.outcomeOpen && OnceOnly.placing == PendingSerial && PendingSerial != 0;
    }

    void SetPending(std::uint8_t command, std::uint8_t count = 0)
    {
        PendingCommand = command;
        PendingCount = count;
        PendingSerial = ++placings_;
    }
    void ClearPending() { SetPending(0); }
    // Puts back a command that was taken out of the slot for a while, as the
    // same placing.
    void RestorePending(std::uint8_t command, std::uint8_t count, std::uint64_t serial)
    {
        PendingCommand = command;
        PendingCount = count;
        PendingSerial = serial;
    }

private:
    std::uint64_t placings_ = 0;
};

} // namespace harlix

#pragma once
// Placing a command in the pending-command slot, and keeping TxData free of
// the data of commands that are gone: a password typed for a login or a
// change must not linger in the shared buffer once its command was answered
// or replaced.

#include "link/poll_state.h"

#include <array>
#include <cstdint>
#include <span>

namespace harlix {

class WakeCodec;

// Writes `data` to TxData, wipes whatever an earlier command left behind it,
// and makes `code` pending with data.size() bytes.
void PlacePending(WakeCodec &codec, PollState &poll, std::uint8_t code, std::span<const std::uint8_t> data = {});

// A command the engineer gave: into the slot, or, while the slot holds a
// command whose outcome is still open, to wait behind it. A command that
// must not run twice carries the controller it was confirmed for.
void PlaceEngineersCommand(WakeCodec &codec, PollState &poll, std::uint8_t code,
                           std::span<const std::uint8_t> data = {}, const ControllerId &confirmedFor = {});

// The slot's command goes to wait (replacing whatever waited), leaving the
// slot empty.
void MoveToWaiting(WakeCodec &codec, PollState &poll);

// A waiting command takes the empty slot; false when none waits or the slot
// is not free.
bool TakeWaiting(WakeCodec &codec, PollState &poll);

// Wipes the TxData bytes the command now pending does not send (all of
// them when nothing is pending).
void WipeStaleSlotData(WakeCodec &codec, const PollState &poll);

// The pending command with its data, kept aside while a handler may place
// another, and put back. The copy of the data is wiped when it goes.
class SavedSlot {
public:
    SavedSlot(const WakeCodec &codec, const PollState &poll);
    ~SavedSlot();
    SavedSlot(const SavedSlot &) = delete;
    SavedSlot &operator=(const SavedSlot &) = delete;

    void Restore(WakeCodec &codec, PollState &poll) const;
    // A command was pending (not only the status request).
    bool HeldCommand() const { return code_ != 0; }

private:
    std::uint8_t code_;
    std::uint8_t count_;
    std::uint64_t serial_;
    std::array<std::uint8_t, MaxSlotData> data_{};
};

} // namespace harlix

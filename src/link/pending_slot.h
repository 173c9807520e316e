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

// The most data bytes a slot command carries (the password change).
inline constexpr int MaxSlotData = 30;

// Writes `data` to TxData, wipes whatever an earlier command left behind it,
// and makes `code` pending with data.size() bytes.
void PlacePending(WakeCodec &codec, PollState &poll, std::uint8_t code, std::span<const std::uint8_t> data = {});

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

#pragma once
// The rules of the pending-command slot beyond placing a command: what the
// engineer gives while an open outcome holds the slot waits behind it, and
// a queued command's data stand in TxData only while it goes out.

#include "link/poll_state.h"

#include <cstdint>
#include <span>

namespace harlix {

class WakeCodec;

// A command the engineer gave: into the slot, or, while the slot holds a
// command whose outcome is still open, to wait behind it. A command that
// must not run twice carries the controller it was confirmed for.
void PlaceEngineersCommand(PollState &poll, std::uint8_t code, std::span<const std::uint8_t> data = {},
                           const ControllerId &confirmedFor = {});

// The slot's command goes to wait (replacing whatever waited), leaving the
// slot empty.
void MoveToWaiting(PollState &poll);

// A waiting command takes the empty slot; false when none waits or the slot
// is not free.
bool TakeWaiting(PollState &poll);

// A queued command's data in TxData for the one exchange that sends it,
// wiped from there when it ends.
class DataOnTheWire {
public:
    DataOnTheWire(WakeCodec &codec, const QueuedCommand &command);
    ~DataOnTheWire();
    DataOnTheWire(const DataOnTheWire &) = delete;
    DataOnTheWire &operator=(const DataOnTheWire &) = delete;

private:
    WakeCodec &codec_;
};

} // namespace harlix

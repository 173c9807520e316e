/*
 * Keeps the pending command in PollState and its data in the codec's TxData in step, and zeroes
 * bytes in the slot's range that no longer belong to a command.
 */
#include "link/pending_slot.h"

#include "link/commands.h"
#include "link/wake_codec.h"

#include <algorithm>

namespace harlix {

namespace {

void WipeFrom(WakeCodec &codec, int first)
{
    std::fill(codec.TxData.begin() + first, codec.TxData.begin() + MaxSlotData, std::uint8_t{0});
}

} // namespace

void PlacePending(WakeCodec &codec, PollState &poll, std::uint8_t code, std::span<const std::uint8_t> data)
{
    // Data beyond MaxSlotData is cut off. With 4 bytes, places 4 to 29 are then zeroed.
    const int count = static_cast<int>(std::min<std::size_t>(data.size(), MaxSlotData));
    std::copy_n(data.begin(), count, codec.TxData.begin());
    WipeFrom(codec, count);
    poll.SetPending(code, static_cast<std::uint8_t>(count));
}

void WipeStaleSlotData(WakeCodec &codec, const PollState &poll)
{
    const PollRequest request = PollRequestFor(poll.PendingCommand, poll.PendingCount);
    // If the request to be sent has another code than the pending command, no data goes with it
    // and the wipe starts at 0.
    const bool carriesData = request.code == poll.PendingCommand;
    WipeFrom(codec, carriesData ? std::min<int>(request.count, MaxSlotData) : 0);
}

SavedSlot::SavedSlot(const WakeCodec &codec, const PollState &poll)
    : code_(poll.PendingCommand),
      count_(std::min<std::uint8_t>(poll.PendingCount, MaxSlotData)),
      serial_(poll.PendingSerial)
{
    std::copy_n(codec.TxData.begin(), count_, data_.begin());
}

SavedSlot::~SavedSlot()
{
    std::fill(data_.begin(), data_.end(), std::uint8_t{0});
}

void SavedSlot::Restore(WakeCodec &codec, PollState &poll) const
{
    PlacePending(codec, poll, code_, std::span<const std::uint8_t>(data_.data(), count_));
    // Must come second: PlacePending has just drawn a new serial, and this puts the saved one
    // back.
    poll.RestorePending(code_, count_, serial_);
}

} // namespace harlix

#include "link/pending_slot.h"

#include "link/commands.h"
#include "link/wake_codec.h"

#include <algorithm>
#include <utility>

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

void PlaceEngineersCommand(WakeCodec &codec, PollState &poll, std::uint8_t code, std::span<const std::uint8_t> data,
                           const ControllerId &confirmedFor)
{
    if (poll.OutcomeOpen()) {
        WaitingCommand &waiting = poll.Waiting;
        const int count = static_cast<int>(std::min<std::size_t>(data.size(), MaxSlotData));
        waiting.data.fill(0);
        std::copy_n(data.begin(), count, waiting.data.begin());
        waiting.code = code;
        waiting.count = static_cast<std::uint8_t>(count);
        waiting.confirmedFor = confirmedFor;
        return;
    }
    PlacePending(codec, poll, code, data);
    const CommandInfo *command = FindCommand(code, Sender::PollCycle);
    if (command && command->onceOnly)
        poll.OnceOnly = {.placing = poll.PendingSerial, .code = code, .confirmedFor = confirmedFor};
}

void MoveToWaiting(WakeCodec &codec, PollState &poll)
{
    const std::uint8_t count = std::min<std::uint8_t>(poll.PendingCount, MaxSlotData);
    WaitingCommand &waiting = poll.Waiting;
    waiting.data.fill(0);
    std::copy_n(codec.TxData.begin(), count, waiting.data.begin());
    waiting.code = poll.PendingCommand;
    waiting.count = count;
    waiting.confirmedFor = poll.OnceOnly.placing == poll.PendingSerial ? poll.OnceOnly.confirmedFor : ControllerId{};
    poll.ClearPending();
    WipeStaleSlotData(codec, poll);
}

bool TakeWaiting(WakeCodec &codec, PollState &poll)
{
    WaitingCommand &waiting = poll.Waiting;
    if (waiting.code == 0 || poll.PendingCommand != 0)
        return false;
    WaitingCommand taken = std::exchange(waiting, WaitingCommand{});
    PlaceEngineersCommand(codec, poll, taken.code, std::span<const std::uint8_t>(taken.data.data(), taken.count),
                          taken.confirmedFor);
    taken.data.fill(0);   // the copy may hold a password
    return true;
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

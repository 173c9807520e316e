#include "link/pending_slot.h"

#include "link/commands.h"
#include "link/wake_codec.h"

#include <algorithm>
#include <utility>

namespace harlix {

void PlaceEngineersCommand(PollState &poll, std::uint8_t code, std::span<const std::uint8_t> data,
                           const ControllerId &confirmedFor)
{
    if (poll.OutcomeOpen()) {
        WaitingCommand &waiting = poll.Waiting;
        waiting.command = {};
        waiting.command.code = code;
        waiting.command.count = static_cast<std::uint8_t>(std::min<std::size_t>(data.size(), MaxSlotData));
        std::copy_n(data.begin(), waiting.command.count, waiting.command.data.begin());
        waiting.confirmedFor = confirmedFor;
        return;
    }
    poll.SetPending(code, data);
    const CommandInfo *command = FindCommand(code, Sender::PollCycle);
    if (command && command->onceOnly) {
        poll.OnceOnly = {};
        poll.OnceOnly.placing = poll.PendingCommand.placing;
        poll.OnceOnly.code = code;
        poll.OnceOnly.confirmedFor = confirmedFor;
    }
}

void MoveToWaiting(PollState &poll)
{
    const bool onceOnly = poll.OnceOnly.placing == poll.PendingCommand.placing;
    poll.Waiting = {poll.PendingCommand, onceOnly ? poll.OnceOnly.confirmedFor : ControllerId{}};
    poll.ClearPending();
}

bool TakeWaiting(PollState &poll)
{
    if (poll.Waiting.command.code == 0 || poll.PendingCommand.code != 0)
        return false;
    WaitingCommand taken = std::exchange(poll.Waiting, WaitingCommand{});
    PlaceEngineersCommand(poll, taken.command.code, taken.command.Data(), taken.confirmedFor);
    taken.command.Wipe();
    return true;
}

DataOnTheWire::DataOnTheWire(WakeCodec &codec, const QueuedCommand &command) : codec_(codec)
{
    std::copy_n(command.data.begin(), command.count, codec_.TxData.begin());
}

DataOnTheWire::~DataOnTheWire()
{
    std::fill(codec_.TxData.begin(), codec_.TxData.begin() + MaxSlotData, std::uint8_t{0});
}

} // namespace harlix

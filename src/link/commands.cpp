#include "link/command_index.h"

#include <QtGlobal>
#include <array>

namespace harlix {


std::span<const CommandInfo> CommandIndex()
{
    return command_index::Rows;
}

const CommandInfo *FindCommand(std::uint8_t code, Sender sender)
{
    for (const auto &info : command_index::Rows)
        if (info.code == code && info.sender == sender)
            return &info;
    return nullptr;
}

const CommandInfo &CommandOf(std::uint8_t code, Sender sender)
{
    const CommandInfo *info = FindCommand(code, sender);
    if (!info)
        qFatal("command 0x%02X is not in the index for this sender", code);
    return *info;
}

const CommandInfo *FindCommand(std::uint8_t code)
{
    for (const auto &info : command_index::Rows)
        if (info.code == code)
            return &info;
    return nullptr;
}

// Looks past the first match, since rows sharing a code may differ in the flag.
bool CarriesSecret(std::uint8_t code)
{
    for (const auto &info : command_index::Rows)
        if (info.code == code && info.secret)
            return true;
    return false;
}

PollRequest PollRequestFor(std::uint8_t pending, std::uint8_t pendingCount)
{
    // Login with 15 pending bytes gives {0x1B, 15}; Clock gives {0x20, 0} whatever the count. A
    // code without a poll-cycle row falls back to the status request.
    const CommandInfo *info = FindCommand(pending, Sender::PollCycle);
    if (!info || info->slot == Slot::NotSent)
        return {cmd::Status, 0};
    return {pending, info->slot == Slot::WithPendingCount ? pendingCount : std::uint8_t{0}};
}

} // namespace harlix

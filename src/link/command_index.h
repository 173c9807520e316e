#pragma once
// The rows of the command index: one per command and sender, with its data
// count, reply code, time-outs and what it carries. A sender that names its
// command while compiling (Command<code, sender>()) includes this; a pair
// that is not in the index does not compile where it is asked for.

#include "link/command_codes.h"
#include "link/commands.h"

#include <array>

namespace harlix {

// The rows of the index. A new command is one row here (and its code in
// command_codes.h); senders name it by code and sender.
namespace command_index {

using E = Exchange;
using S = Sender;
using namespace cmd;

constexpr std::uint32_t NoDiscard = 0;

// A command of the main window, sent by the poll tick from PendingCommand.
constexpr CommandInfo FromSlot(std::uint8_t code, const char *name, int dataCount, std::optional<std::uint8_t> reply,
                               Slot slot = Slot::WithoutData)
{
    return {code, name, dataCount, reply, timeout::Poll, NoDiscard, E::RequestReply, S::PollCycle, slot};
}

// A command a dialog sends from its own timer, request and reply.
constexpr CommandInfo OfDialog(S sender, std::uint8_t code, const char *name, int dataCount,
                               std::optional<std::uint8_t> reply)
{
    return {code, name, dataCount, reply, timeout::Poll, NoDiscard, E::RequestReply, sender};
}

constexpr CommandInfo WithAlsoReply(CommandInfo info, std::uint8_t reply)
{
    info.alsoReply = reply;
    return info;
}

constexpr CommandInfo ReplyOnlyCode(std::uint8_t code, const char *name)
{
    return {code, name, -1, std::nullopt, 0, NoDiscard, E::ReplyOnly, S::Controller};
}

constexpr CommandInfo Secret(CommandInfo info)
{
    info.secret = true;
    return info;
}

constexpr CommandInfo OnceOnly(CommandInfo info)
{
    info.onceOnly = true;
    return info;
}

constexpr CommandInfo SentAtMost(std::uint8_t times, CommandInfo info)
{
    info.sendsAtMost = times;
    return info;
}

inline constexpr std::array Rows = {
    // Sent through the poll cycle's pending-command slot.
    OnceOnly(Secret(WithAlsoReply(FromSlot(ChangePassword, "ChangePassword", 30, PasswordChanged, Slot::WithPendingCount),
                                  PasswordNotChanged))),
    // A password is not sprayed at a controller that answers late.
    SentAtMost(2, Secret(FromSlot(Login, "Login", 15, Login, Slot::WithPendingCount))),
    FromSlot(cmd::Clock, "Clock", 0, cmd::Clock),
    FromSlot(Range0To127, "Range0To127", 0, Range0To127),
    FromSlot(Range128To255, "Range128To255", 0, Range128To255),
    FromSlot(SysInfo, "SysInfo", 0, SysInfo),
    FromSlot(JournalCount, "JournalCount", 0, JournalCount, Slot::WithPendingCount),
    FromSlot(CardEditorEnter, "CardEditorEnter", 0, CardEditorEnter),
    OnceOnly(FromSlot(ClearJournal, "ClearJournal", 0, ClearJournal)),
    FromSlot(FanOn, "FanOn", 0, FanOn),
    FromSlot(FanOff, "FanOff", 0, FanOff),
    FromSlot(SwitchToTest, "SwitchToTest", 0, SwitchToTest),
    FromSlot(SwitchDoorToGuardDevice, "SwitchDoorToGuardDevice", 0, SwitchDoorToGuardDevice),
    FromSlot(SwitchTestToGuardDevice, "SwitchTestToGuardDevice", 0, SwitchTestToGuardDevice),
    FromSlot(SwitchToGuardRack, "SwitchToGuardRack", 0, SwitchToGuardRack),
    FromSlot(KeypadEditorEnter, "KeypadEditorEnter", 0, KeypadEditorEnter),
    OnceOnly(FromSlot(Activate, "Activate", 0, Activate)),
    FromSlot(SetProduction, "SetProduction", 0, SetProduction),
    FromSlot(SetService, "SetService", 0, SetService),
    FromSlot(ActivationClear, "ActivationClear", 0, ActivationClear),
    FromSlot(SetClock, "SetClock", 6, SetClock, Slot::WithPendingCount),
    // What the tick sends when nothing is pending; never placed in the slot.
    FromSlot(Status, "Status", 0, Status, Slot::NotSent),

    // Sent by the main window outside the poll cycle's send step.
    CommandInfo{Identify, "Identify", 0, Identify, timeout::Identify, NoDiscard, E::RequestReply, S::Connection},
    OnceOnly(CommandInfo{ResetPassword, "ResetPassword", 0, ResetPassword, timeout::Poll, timeout::ResetDiscard,
                         E::DiscardRequestReply, S::LoginDialog}),
    CommandInfo{JournalStream, "JournalStream", 0, JournalStream, timeout::JournalBlock, timeout::JournalDiscard, E::DiscardRequestStream,
                S::JournalDownload},

    // Asked around a command that must not run twice, to tell whether it ran.
    OfDialog(S::StateCheck, Status, "Status", 0, Status),
    OfDialog(S::StateCheck, JournalCount, "JournalCount", 0, JournalCount),

    // Asked for the service report while the poll cycle stands still; none
    // of them changes the controller.
    CommandInfo{Identify, "Identify", 0, Identify, timeout::Identify, NoDiscard, E::RequestReply, S::Report},
    OfDialog(S::Report, Status, "Status", 0, Status),
    OfDialog(S::Report, cmd::Clock, "Clock", 0, cmd::Clock),
    OfDialog(S::Report, SysInfo, "SysInfo", 0, SysInfo),
    CommandInfo{BatteryTimerRead, "BatteryTimerRead", 0, BatteryTimerRead, timeout::BatteryTimer, NoDiscard,
                E::RequestReply, S::Report},
    OfDialog(S::Report, JournalCount, "JournalCount", 0, JournalCount),

    // Sent by the dialogs while the poll cycle stands still.
    OfDialog(S::SysInfoDialog, Status, "Status", 0, Status),
    CommandInfo{BatteryTimerRead, "BatteryTimerRead", 0, BatteryTimerRead, timeout::BatteryTimer, timeout::BatteryDiscard,
                E::DiscardRequestReply, S::SysInfoDialog},
    CommandInfo{BatteryTimerWrite, "BatteryTimerWrite", 1, BatteryTimerWrite, timeout::BatteryTimer, timeout::BatteryDiscard,
                E::DiscardRequestReply, S::SysInfoDialog},
    CommandInfo{BatteryTimerRead, "BatteryTimerRead", 0, BatteryTimerRead, timeout::BatteryTimer, NoDiscard, E::RequestReply,
                S::BatteryTimerDialog},
    // The keypad's state carries the code being typed, and a new code is a
    // keypad password.
    Secret(OfDialog(S::KeypadEditor, KeypadState, "KeypadState", 0, KeypadState)),
    // A code or options the keypad refuses are answered 0x6D.
    Secret(WithAlsoReply(OfDialog(S::KeypadEditor, KeypadSetCode, "KeypadSetCode", 11, KeypadSetCode), KeypadAck)),
    WithAlsoReply(OfDialog(S::KeypadEditor, KeypadSetOptions, "KeypadSetOptions", 3, KeypadSetOptions), KeypadAck),
    OfDialog(S::KeypadEditor, KeypadEditorLeave, "KeypadEditorLeave", 0, KeypadEditorLeave),
    OfDialog(S::CardEditor, CardState, "CardState", 0, CardState),
    OfDialog(S::CardEditor, CardStopRegistration1, "CardStopRegistration1", 0, CardStopRegistration1),
    OfDialog(S::CardEditor, CardStopRegistration2, "CardStopRegistration2", 0, CardStopRegistration2),
    OfDialog(S::CardEditor, CardEditorLeave, "CardEditorLeave", 0, CardEditorLeave),
    OfDialog(S::CardEditor, CardClear1, "CardClear1", 0, CardClear1),
    OfDialog(S::CardEditor, CardClear2, "CardClear2", 0, CardClear2),
    OfDialog(S::CardEditor, CardStartRegistration1, "CardStartRegistration1", 0, CardStartRegistration1),
    OfDialog(S::CardEditor, CardStartRegistration2, "CardStartRegistration2", 0, CardStartRegistration2),

    // Replies that are never requests.
    ReplyOnlyCode(PasswordChanged, "PasswordChanged"),
    ReplyOnlyCode(PasswordNotChanged, "PasswordNotChanged"),
    ReplyOnlyCode(PasswordRequired, "PasswordRequired"),
    ReplyOnlyCode(KeypadAck, "KeypadAck"),
};

} // namespace command_index

// The row of `code` sent by `sender`; asked for by Command<>() while compiling, a pair that is
// not in the index does not compile where it is asked for.
constexpr std::size_t RowOf(std::uint8_t code, Sender sender)
{
    for (std::size_t row = 0; row < command_index::Rows.size(); ++row)
        if (command_index::Rows[row].code == code && command_index::Rows[row].sender == sender)
            return row;
    throw "this command is not in the index for this sender";
}

// The same, for tables of codes checked while compiling (static_assert).
constexpr bool InIndex(std::uint8_t code, Sender sender)
{
    for (const CommandInfo &info : command_index::Rows)
        if (info.code == code && info.sender == sender)
            return true;
    return false;
}

template <std::uint8_t Code, Sender From>
const CommandInfo &Command()
{
    constexpr std::size_t row = RowOf(Code, From);
    return command_index::Rows[row];
}

} // namespace harlix

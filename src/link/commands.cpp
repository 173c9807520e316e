#include "link/commands.h"

#include <QtGlobal>
#include <array>

namespace harlix {

namespace {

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

constexpr std::array Index = {
    // Sent through the poll cycle's pending-command slot.
    OnceOnly(Secret(WithAlsoReply(FromSlot(ChangePassword, "ChangePassword", 30, PasswordChanged, Slot::WithPendingCount),
                                  PasswordNotChanged))),
    Secret(FromSlot(Login, "Login", 15, Login, Slot::WithPendingCount)),
    FromSlot(Clock, "Clock", 0, Clock),
    FromSlot(Range0To127, "Range0To127", 0, Range0To127),
    FromSlot(Range128To255, "Range128To255", 0, Range128To255),
    FromSlot(SysInfo, "SysInfo", 0, SysInfo),
    FromSlot(JournalCount, "JournalCount", 0, JournalCount, Slot::WithPendingCount),
    FromSlot(ProxEditorEnter, "ProxEditorEnter", 0, ProxEditorEnter),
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

    // Asked before a command that must not run twice goes out again.
    OfDialog(S::StateCheck, Status, "Status", 0, Status),
    OfDialog(S::StateCheck, JournalCount, "JournalCount", 0, JournalCount),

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
    OfDialog(S::ProxEditor, ProxState, "ProxState", 0, ProxState),
    OfDialog(S::ProxEditor, ProxStopRegistration1, "ProxStopRegistration1", 0, ProxStopRegistration1),
    OfDialog(S::ProxEditor, ProxStopRegistration2, "ProxStopRegistration2", 0, ProxStopRegistration2),
    OfDialog(S::ProxEditor, ProxEditorLeave, "ProxEditorLeave", 0, ProxEditorLeave),
    OfDialog(S::ProxEditor, ProxClear1, "ProxClear1", 0, ProxClear1),
    OfDialog(S::ProxEditor, ProxClear2, "ProxClear2", 0, ProxClear2),
    OfDialog(S::ProxEditor, ProxStartRegistration1, "ProxStartRegistration1", 0, ProxStartRegistration1),
    OfDialog(S::ProxEditor, ProxStartRegistration2, "ProxStartRegistration2", 0, ProxStartRegistration2),

    // Replies that are never requests.
    ReplyOnlyCode(PasswordChanged, "PasswordChanged"),
    ReplyOnlyCode(PasswordNotChanged, "PasswordNotChanged"),
    ReplyOnlyCode(PasswordRequired, "PasswordRequired"),
    ReplyOnlyCode(KeypadAck, "KeypadAck"),
};

} // namespace

std::span<const CommandInfo> CommandIndex()
{
    return Index;
}

const CommandInfo *FindCommand(std::uint8_t code, Sender sender)
{
    for (const auto &info : Index)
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
    for (const auto &info : Index)
        if (info.code == code)
            return &info;
    return nullptr;
}

bool CarriesSecret(std::uint8_t code)
{
    for (const auto &info : Index)
        if (info.code == code && info.secret)
            return true;
    return false;
}

PollRequest PollRequestFor(std::uint8_t pending, std::uint8_t pendingCount)
{
    const CommandInfo *info = FindCommand(pending, Sender::PollCycle);
    if (!info || info->slot == Slot::NotSent)
        return {cmd::Status, 0};
    return {pending, info->slot == Slot::WithPendingCount ? pendingCount : std::uint8_t{0}};
}

} // namespace harlix

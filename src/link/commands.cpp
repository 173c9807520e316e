#include "link/commands.h"

#include <array>

namespace harlix {

namespace {

using E = Exchange;
using S = Sender;
using namespace cmd;

constexpr std::array Index = {
    // Sent through the poll cycle's pending-command slot.
    CommandInfo{ChangePassword, "ChangePassword", 30, std::nullopt, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{Login, "Login", 15, Login, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{Clock, "Clock", 0, Clock, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{Range0To127, "Range0To127", 0, std::nullopt, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{Range128To255, "Range128To255", 0, std::nullopt, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SysInfo, "SysInfo", 0, SysInfo, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{JournalCount, "JournalCount", 0, JournalCount, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{ProxEditorEnter, "ProxEditorEnter", 0, ProxEditorEnter, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{Status, "Status", 0, Status, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{ClearJournal, "ClearJournal", 0, ClearJournal, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{FanOn, "FanOn", 0, FanOn, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{FanOff, "FanOff", 0, FanOff, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SwitchToTest, "SwitchToTest", 0, SwitchToTest, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SwitchDoorToGuardDevice, "SwitchDoorToGuardDevice", 0, SwitchDoorToGuardDevice, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SwitchTestToGuardDevice, "SwitchTestToGuardDevice", 0, SwitchTestToGuardDevice, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SwitchToGuardRack, "SwitchToGuardRack", 0, SwitchToGuardRack, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{KeypadEditorEnter, "KeypadEditorEnter", 0, KeypadEditorEnter, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{Activate, "Activate", 0, Activate, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SetProduction, "SetProduction", 0, SetProduction, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SetService, "SetService", 0, SetService, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{ActivationClear, "ActivationClear", 0, ActivationClear, timeout::Poll, E::RequestReply, S::PollCycle},
    CommandInfo{SetClock, "SetClock", 6, SetClock, timeout::Poll, E::RequestReply, S::PollCycle},

    // Sent by the main window outside the poll cycle's send step.
    CommandInfo{Identify, "Identify", 0, Identify, timeout::Identify, E::RequestReply, S::Connection},
    CommandInfo{ResetPassword, "ResetPassword", 0, ResetPassword, timeout::ResetDiscard, E::DiscardRequest, S::LoginDialog},
    CommandInfo{JournalStream, "JournalStream", 0, JournalStream, timeout::JournalBlock, E::RequestStream, S::JournalDownload},

    // Sent by the dialogs while the poll cycle stands still.
    CommandInfo{Status, "Status", 0, std::nullopt, timeout::Poll, E::RequestReply, S::SysInfoDialog},
    CommandInfo{BatteryTimerRead, "BatteryTimerRead", 0, BatteryTimerRead, timeout::BatteryTimer, E::DiscardRequestReply, S::SysInfoDialog},
    CommandInfo{BatteryTimerRead, "BatteryTimerRead", 0, std::nullopt, timeout::BatteryTimer, E::RequestReply, S::BatteryTimerDialog},
    CommandInfo{BatteryTimerWrite, "BatteryTimerWrite", 1, BatteryTimerWrite, timeout::BatteryTimer, E::DiscardRequestReply, S::SysInfoDialog},
    CommandInfo{KeypadState, "KeypadState", 0, KeypadState, timeout::Poll, E::RequestReply, S::KeypadEditor},
    CommandInfo{KeypadSetCode, "KeypadSetCode", 11, KeypadSetCode, timeout::Poll, E::RequestReply, S::KeypadEditor},
    CommandInfo{KeypadSetOptions, "KeypadSetOptions", 3, KeypadSetOptions, timeout::Poll, E::RequestReply, S::KeypadEditor},
    CommandInfo{KeypadEditorLeave, "KeypadEditorLeave", 0, KeypadEditorLeave, timeout::Poll, E::RequestReply, S::KeypadEditor},
    CommandInfo{ProxState, "ProxState", 0, ProxState, timeout::Poll, E::RequestReply, S::ProxEditor},
    CommandInfo{ProxStopRegistration1, "ProxStopRegistration1", 0, ProxStopRegistration1, timeout::Poll, E::RequestReply, S::ProxEditor},
    CommandInfo{ProxStopRegistration2, "ProxStopRegistration2", 0, ProxStopRegistration2, timeout::Poll, E::RequestReply, S::ProxEditor},
    CommandInfo{ProxEditorLeave, "ProxEditorLeave", 0, ProxEditorLeave, timeout::Poll, E::RequestReply, S::ProxEditor},
    CommandInfo{ProxClear1, "ProxClear1", 0, ProxClear1, timeout::Poll, E::RequestReply, S::ProxEditor},
    CommandInfo{ProxClear2, "ProxClear2", 0, ProxClear2, timeout::Poll, E::RequestReply, S::ProxEditor},
    CommandInfo{ProxStartRegistration1, "ProxStartRegistration1", 0, ProxStartRegistration1, timeout::Poll, E::RequestReply, S::ProxEditor},
    CommandInfo{ProxStartRegistration2, "ProxStartRegistration2", 0, ProxStartRegistration2, timeout::Poll, E::RequestReply, S::ProxEditor},

    // Replies that are never requests.
    CommandInfo{PasswordChanged, "PasswordChanged", -1, std::nullopt, 0, E::ReplyOnly, S::Controller},
    CommandInfo{PasswordNotChanged, "PasswordNotChanged", -1, std::nullopt, 0, E::ReplyOnly, S::Controller},
    CommandInfo{PasswordRequired, "PasswordRequired", -1, std::nullopt, 0, E::ReplyOnly, S::Controller},
    CommandInfo{KeypadAck, "KeypadAck", -1, std::nullopt, 0, E::ReplyOnly, S::Controller},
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

const CommandInfo *FindCommand(std::uint8_t code)
{
    for (const auto &info : Index)
        if (info.code == code)
            return &info;
    return nullptr;
}

bool IsPollCommand(std::uint8_t code)
{
    const CommandInfo *info = FindCommand(code, Sender::PollCycle);
    return info && code != cmd::Status;
}

bool CarriesPendingData(std::uint8_t code)
{
    const CommandInfo *info = FindCommand(code, Sender::PollCycle);
    return info && (info->dataCount > 0 || code == cmd::JournalCount);
}

} // namespace harlix

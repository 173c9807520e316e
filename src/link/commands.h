#pragma once
// Every command code exchanged with the controller, with its data count,
// expected reply and receive time-out. Senders and reply handlers name codes
// from here; no other file spells a command number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace harlix {

namespace cmd {
constexpr std::uint8_t Identify = 0x11;
constexpr std::uint8_t ResetPassword = 0x12;      // also the "factory password set" reply
constexpr std::uint8_t ChangePassword = 0x13;
constexpr std::uint8_t PasswordChanged = 0x14;    // reply only
constexpr std::uint8_t PasswordNotChanged = 0x15; // reply only
constexpr std::uint8_t Login = 0x1B;
constexpr std::uint8_t PasswordRequired = 0x1E;   // reply only: the link is locked
constexpr std::uint8_t Clock = 0x20;
constexpr std::uint8_t Range0To127 = 0x21;
constexpr std::uint8_t Range128To255 = 0x22;
constexpr std::uint8_t SysInfo = 0x23;
constexpr std::uint8_t JournalCount = 0x24;
constexpr std::uint8_t JournalStream = 0x25;
constexpr std::uint8_t CardEditorEnter = 0x26;
constexpr std::uint8_t CardStopRegistration1 = 0x27;
constexpr std::uint8_t CardStopRegistration2 = 0x28;
constexpr std::uint8_t CardEditorLeave = 0x29;
constexpr std::uint8_t CardState = 0x2A;
constexpr std::uint8_t CardClear1 = 0x2B;
constexpr std::uint8_t CardClear2 = 0x2C;
constexpr std::uint8_t CardStartRegistration1 = 0x2D;
constexpr std::uint8_t CardStartRegistration2 = 0x2E;
constexpr std::uint8_t Status = 0x31;
constexpr std::uint8_t BatteryTimerRead = 0x34;
constexpr std::uint8_t BatteryTimerWrite = 0x35;
constexpr std::uint8_t ClearJournal = 0x44;
constexpr std::uint8_t FanOn = 0x51;
constexpr std::uint8_t FanOff = 0x52;
constexpr std::uint8_t SwitchToTest = 0x61;
constexpr std::uint8_t SwitchDoorToGuardDevice = 0x62;  // from mode 5
constexpr std::uint8_t SwitchTestToGuardDevice = 0x64;  // from mode 2
constexpr std::uint8_t SwitchToGuardRack = 0x65;
constexpr std::uint8_t KeypadState = 0x6A;
constexpr std::uint8_t KeypadSetCode = 0x6B;
constexpr std::uint8_t KeypadSetOptions = 0x6C;
constexpr std::uint8_t KeypadAck = 0x6D;                // reply only
constexpr std::uint8_t KeypadEditorEnter = 0x6E;
constexpr std::uint8_t KeypadEditorLeave = 0x6F;
constexpr std::uint8_t Activate = 0x70;
constexpr std::uint8_t SetProduction = 0x71;
constexpr std::uint8_t SetService = 0x72;
constexpr std::uint8_t ActivationClear = 0x73;
constexpr std::uint8_t SetClock = 0x75;
} // namespace cmd

// Receive time-outs of the link, in milliseconds.
namespace timeout {
constexpr std::uint32_t Poll = 200;          // poll cycle, editors, keep-alives
constexpr std::uint32_t Identify = 300;      // identity
constexpr std::uint32_t JournalDiscard = 300; // swallowing a stray frame before 0x25
constexpr std::uint32_t BatteryTimer = 400;  // battery timer exchanges
constexpr std::uint32_t BatteryDiscard = 200; // swallowing a stray frame before 0x34 and 0x35
constexpr std::uint32_t ResetDiscard = 400;  // swallowing a stray frame before 0x12
constexpr std::uint32_t JournalBlock = 800;  // each frame of the journal stream
} // namespace timeout

enum class Exchange {
    RequestReply,          // send, receive once
    DiscardRequestReply,   // swallow a stray frame, send, receive
    DiscardRequestStream,  // swallow a stray frame, send once, receive frame after frame
    ReplyOnly,             // never sent by this program, only received
};

enum class Sender {
    PollCycle,         // the main window's tick
    Connection,
    LoginDialog,
    JournalDownload,
    SysInfoDialog,
    BatteryTimerDialog,
    KeypadEditor,
    CardEditor,
    // Asks the controller's state around a command that must not run twice,
    // to tell afterwards whether it ran.
    StateCheck,
    Controller,        // replies that are never requests
};

// How the poll cycle's send step treats a code found in PendingCommand.
enum class Slot {
    NotSent,           // never placed in the slot: the status request goes instead
    WithoutData,       // sent as it is, no data bytes
    WithPendingCount,  // sent with PendingCount data bytes from TxData
};

struct CommandInfo {
    std::uint8_t code;
    const char *name;
    int dataCount;                // request data bytes; -1 for replies only
    std::optional<std::uint8_t> reply;  // the reply code; none for replies only
    std::uint32_t timeoutMs;      // receive time-out of the reply (0: none)
    std::uint32_t discardMs;      // the swallowing receive before the send (0: none)
    Exchange exchange;
    Sender sender;
    Slot slot = Slot::NotSent;
    std::optional<std::uint8_t> alsoReply = std::nullopt;   // a second reply code it may get
    // Its data carry a password or an access code: whatever records the
    // traffic shows them masked.
    bool secret = false;
    // It must not run twice or reach another controller (it destroys,
    // clears or changes for good): it goes out only right after an identity
    // answer that matches the controller the engineer confirmed it for, and
    // after a lost reply only when the controller's state shows it did not
    // run, or the engineer says so.
    bool onceOnly = false;
    // How often one placing goes out at most when its reply never comes (0:
    // until answered); each time again only once the reply is taken for lost.
    std::uint8_t sendsAtMost = 0;
};

// The rows of the index. A new command is one row here (and its code
// above); senders name it by code and sender.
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

// The whole index; a code may appear more than once when two senders use it
// with different patterns (0x31 by the poll cycle and the system dialog).
std::span<const CommandInfo> CommandIndex();
// The entry for `code` sent by `sender`, or nullptr.
const CommandInfo *FindCommand(std::uint8_t code, Sender sender);
// The same, for a pair the program is built on: a missing one is a fault of
// the index, and stops the program at once rather than sending a wrong frame.
const CommandInfo &CommandOf(std::uint8_t code, Sender sender);
// First entry for `code`, whoever sends it, or nullptr.
const CommandInfo *FindCommand(std::uint8_t code);

// Some entry of `code` carries a secret (in the request or the reply).
bool CarriesSecret(std::uint8_t code);

// The poll cycle's send step for a pending code: what goes on the wire and
// with how many data bytes.
struct PollRequest {
    std::uint8_t code;
    std::uint8_t count;
};
PollRequest PollRequestFor(std::uint8_t pending, std::uint8_t pendingCount);

} // namespace harlix

#pragma once
// Every command code exchanged with the controller, with its data count,
// expected reply and receive time-out. Senders and reply handlers name codes
// from here; no other file spells a command number.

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
constexpr std::uint8_t ProxEditorEnter = 0x26;
constexpr std::uint8_t ProxStopRegistration1 = 0x27;
constexpr std::uint8_t ProxStopRegistration2 = 0x28;
constexpr std::uint8_t ProxEditorLeave = 0x29;
constexpr std::uint8_t ProxState = 0x2A;
constexpr std::uint8_t ProxClear1 = 0x2B;
constexpr std::uint8_t ProxClear2 = 0x2C;
constexpr std::uint8_t ProxStartRegistration1 = 0x2D;
constexpr std::uint8_t ProxStartRegistration2 = 0x2E;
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
    ProxEditor,
    // Asks the controller's state before a command that must not run twice
    // goes out again after a lost reply.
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
    // It must not run twice (it destroys, clears or changes for good): after
    // a lost reply it is not sent again before the controller's identity
    // and state have been asked.
    bool onceOnly = false;
};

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

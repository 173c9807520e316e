#pragma once
// What the index knows of a command (CommandInfo) and how the program finds
// it while running: by code and sender, for whatever records, judges or
// sends a request. The rows themselves, and the lookups made while
// compiling, are in command_index.h: a new command recompiles what names its
// row, not every file that sends.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace harlix {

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
    // Reads the controller for the service report: read-only questions
    // only, each with a row of its own, so no reply route of the poll cycle
    // (the system information dialog's among them) takes its replies.
    Report,
    Controller,        // replies that are never requests
};

// How the poll cycle's send step treats a code found in PendingCommand.
enum class Slot {
    NotSent,           // never placed in the slot: the status request goes instead
    WithoutData,       // sent as it is, no data bytes
    WithPendingCount,  // sent with the queued command's data bytes (PendingCommand.count)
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

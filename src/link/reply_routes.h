#pragma once
// Where the poll tick sends each reply code. The subsystem that owns a reply
// registers it (the journal its count and stream, the password dialogs
// theirs, each dialog the reply that opens it); the poll cycle only looks
// codes up. A reply nobody registered clears the pending command.

#include "link/reply.h"

#include <array>
#include <cstdint>
#include <functional>

namespace harlix {

// What becomes of PendingCommand once the handler has run.
enum class AfterReply {
    ClearSlot,   // the command was answered
    KeepSlot,    // the handler decides (it may have placed a follow-up); a
                 // command placed after the request went out still stands
    TakeSlot,    // the handler decides, even over a command placed since:
                 // a locked link lets nothing else through
};

struct ReplyRoute {
    // Runs inside the poll tick with the poll timer stopped, given the
    // reply it handles.
    std::function<void(const Reply &)> handler;
    AfterReply after = AfterReply::ClearSlot;
    // The first such reply turns the poll interval from start pace to
    // running pace.
    bool settlesPollInterval = false;
    // The handler opens a window or asks the engineer (a dialog, a verdict,
    // the login, the journal read with its messages): while a question is
    // open such a reply waits until it is answered.
    bool opensWindow = false;
};

class ReplyRoutes {
public:
    // Registers `reply`; registering a code twice is a wiring fault and
    // stops the program at once.
    void Add(std::uint8_t reply, ReplyRoute route);
    // The route of `reply`, or nullptr when nobody registered it.
    const ReplyRoute *Find(std::uint8_t reply) const;

private:
    struct Entry {
        bool registered = false;
        ReplyRoute route;
    };
    std::array<Entry, 128> entries_{};   // reply codes are 7 bits
};

} // namespace harlix

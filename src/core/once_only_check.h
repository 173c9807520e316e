#pragma once
// Commands that must not run twice (activation, journal clearing, password
// change) are never sent again blindly. After a lost reply the line is
// drained, the controller asked who it is, and, when it is the same one, its
// state tells whether the command ran: only a command that did not run goes
// out again, and the engineer is told what happened either way. Before such
// a command goes out the first time after any lost reply, the controller is
// identified first, so it never reaches a controller nobody was asked about.

#include "link/request_engine.h"

#include <QString>

#include <functional>

namespace harlix {

struct LinkState;

// What the check found.
enum class OnceOnlyVerdict {
    Send,              // the command may go out (again)
    RanAlready,        // its state shows it ran: not sent again
    OtherController,   // another controller answers on the line: dropped
    NoAnswer,          // the controller did not answer the check: ask again next tick
};

struct OnceOnlyResult {
    OnceOnlyVerdict verdict = OnceOnlyVerdict::Send;
    // For the engineer; empty when there is nothing to say (a first send).
    QString message;
};

// The command's row says whether it must not run twice.
bool MustNotRunTwice(const CommandInfo &command);

// Checks before `command` goes out. `wasSent`: it went out already and its
// reply never came. Replies of earlier requests met on the way go to
// `late`; `stillPending` is asked after the drain (a late reply may have
// answered the command meanwhile).
OnceOnlyResult CheckBeforeSending(RequestEngine &engine, const LinkState &link, const CommandInfo &command,
                                  bool wasSent, const std::function<void(const Answer &)> &late,
                                  const std::function<bool()> &stillPending);

// The engineer's name of the command (its button caption).
QString OnceOnlyCaption(std::uint8_t code);

} // namespace harlix

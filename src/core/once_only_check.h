#pragma once
// Commands that must not run twice or go astray (activation, journal
// clearing, password change, factory reset) reach only the controller the
// engineer confirmed them for: each goes out right after an identity answer
// that matches that controller (serial number, type, and a firmware the
// program accepts), with nothing between the two that waits on a person.
// A lost reply is settled by evidence, the controller's state against what
// was known before the command went out; where the state cannot tell, the
// engineer decides. Nothing is sent again blindly, and the engineer is told
// what happened after it happened.

#include "link/identity.h"
#include "link/request_engine.h"

#include <QString>

#include <functional>
#include <optional>

namespace harlix {

struct LinkState;

// Replies of earlier requests met on the way, for the caller to handle.
using LateReplies = std::function<void(const Answer &)>;

// The command's row says whether it must not run twice.
bool MustNotRunTwice(const CommandInfo &command);

// The engineer's name of the command (its button caption, in the window's
// language).
QString OnceOnlyCaption(std::uint8_t code);

enum class IdentityVerdict {
    Same,       // the controller the command was confirmed for
    Other,      // another serial, type or firmware, or a firmware not accepted
    NoAnswer,   // silence, or a reply that is no identity
};

struct IdentityCheck {
    IdentityVerdict verdict = IdentityVerdict::NoAnswer;
    ControllerId answered;   // who answered, for Other
};

// Asks the controller on the line who it is and compares it with `confirmed`.
IdentityCheck CheckIdentity(RequestEngine &engine, const ControllerId &confirmed, const LateReplies &late);

// The state a command's outcome is judged by, as it stands before the
// command goes out: asked of the controller where the link's state does not
// already hold it. `answered` turns false when the controller did not say.
std::optional<int> StateBeforeSending(RequestEngine &engine, const CommandInfo &command, const LinkState &link,
                                      const LateReplies &late, bool &answered);

enum class Ran {
    Yes,        // its state shows it ran
    No,         // its state shows it did not
    Unknown,    // its state cannot tell: the engineer decides
    Locked,     // the controller locked its link: its state cannot be read
    NoAnswer,   // the controller did not answer the state question
};

struct Evidence {
    Ran ran = Ran::NoAnswer;
    QString seen;   // what the state showed, for the engineer
};

// Asks the controller's state after `command`'s reply was lost and judges it
// against `before`.
Evidence WhetherItRan(RequestEngine &engine, const CommandInfo &command, std::optional<int> before,
                      const LateReplies &late);

// What the engineer is told, each after the fact it names, in the window's
// language.
namespace once_only_message {
QString RanAlready(std::uint8_t code, const Evidence &evidence);
QString SentAgain(std::uint8_t code, const Evidence &evidence);
QString SentAgainAsAsked(std::uint8_t code);
QString ResendQuestion(std::uint8_t code, const Evidence &evidence);
QString NotSentLocked(std::uint8_t code);
QString OutcomeUnknown(std::uint8_t code);
QString NotConfirmed(std::uint8_t code);
// Confirmed, but the link was lost before it went out.
QString NotSentLinkLost(std::uint8_t code);
// `outcomeOpen`: it went out to the confirmed controller and its reply never came.
QString OtherController(std::uint8_t code, const ControllerId &confirmed, const ControllerId &answered,
                        bool outcomeOpen);
QString ControllerChanged(std::uint8_t code, const ControllerId &confirmed, const ControllerId &now);
} // namespace once_only_message

} // namespace harlix

#pragma once
// The link as a command-line run uses it: connect and identify as at
// start-up, then ask the controller one question at a time through the
// main window's command slot, the way the poll tick sends it. A locked link
// (0x1E) is unlocked with a password from standard input, sent as the login
// dialog sends it (0x1B); without one the run ends with its own exit code.

#include "headless/exit_codes.h"
#include "headless/secret_text.h"
#include "link/identity.h"
#include "link/request_engine.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace harlix {

class WakeCodec;
struct LinkState;
struct PollState;

// Why a run cannot go on: its exit code and one English line for a person.
struct RunFailure {
    ExitCode code;
    QString message;
};

class HeadlessSession {
public:
    // Gives the password when the controller asks for one; empty without
    // --password-stdin. Asked at most once per run.
    using PasswordSource = std::function<std::optional<SecretText>()>;

    // Failed exchanges in a row the session tolerates before it gives the
    // controller up, as many as the poll cycle tolerates.
    static constexpr int Tolerance = 10;
    // Connection attempts before the controller is given up: as the window
    // makes at start-up before it says no controller answered.
    static constexpr int ConnectAttempts = 2;

    HeadlessSession(WakeCodec &codec, LinkState &link, PollState &poll, PasswordSource password);
    ~HeadlessSession();

    // Counts the bridges and identifies the controller on the first that
    // has an acceptable one.
    std::optional<RunFailure> Connect();
    const Identity &ControllerIdentity() const { return identity_; }

    // What became of a question that may go unanswered: answered (with its
    // reply), unanswered, or a failure that ends the run.
    struct Asked {
        bool answered = false;
        std::optional<RunFailure> failure;
        Reply reply;   // when answered
    };
    // Sends `code` as the poll tick sends it from the slot (0x31 when it
    // cannot be placed there) until it is answered, logging in on the way
    // when the link is locked; unanswered, it is a failure.
    Asked Ask(std::uint8_t code);
    // Asks `code` once, logging in on the way when the link is locked: a
    // controller that stays silent lacks what was asked, and the session
    // goes on.
    Asked AskOnce(std::uint8_t code);
    // Asks `command`, a row of a sender of its own rather than the slot's:
    // as Ask does when it is `required` (a failure when it stays
    // unanswered), else as AskOnce does.
    Asked AskRow(const CommandInfo &command, bool required);

private:
    // `command` goes from the slot when it is the poll cycle's row.
    Asked AskTrying(const CommandInfo &command, int tries);
    // One exchange of the slot's command, as one poll tick runs it.
    Answer ExchangePending();
    // `command` placed in the slot when it goes from there, or the slot emptied.
    void Place(const CommandInfo &command);
    std::optional<RunFailure> Login();
    std::optional<RunFailure> SendLogin();
    std::optional<RunFailure> LoginVerdict(const Answer &answer);
    RunFailure StoppedAnswering() const;
    RunFailure Interrupted() const;

    WakeCodec &codec_;
    LinkState &link_;
    PollState &poll_;
    PasswordSource password_;
    bool passwordUsed_ = false;
    Identity identity_;
};

} // namespace harlix

#pragma once
// The pending-command loop of the keypad and card editors. One command is
// pending at a time (its data already in TxData); every timer tick counts
// the Autoclose countdown down, sends the pending command, waits for one
// reply and hands it on as the dialog's table says. Buttons only replace
// the pending command; the controller's acknowledgement turns it back into
// the state poll.

#include "link/commands.h"

#include <cstdint>
#include <optional>
#include <span>

namespace harlix {

struct DialogContext;

// What a reply with a given code does.
enum class ReplyAction {
    Refresh,      // a state record: show it
    BackToPoll,   // an acknowledgement: the state poll is pending again
    Close,        // the controller has left the edit mode
};

struct ReplyRow {
    std::uint8_t reply;
    ReplyAction action;
};

// What happens on the tick the countdown reaches 0.
enum class AtZero {
    RequestExit,  // the leave command becomes pending; its acknowledgement closes
    Close,        // the dialog closes at once, sending nothing more
};

// One editor's rules for the loop.
struct EditorLoopTable {
    Sender sender;
    std::uint8_t poll;             // the state poll, pending when nothing else is
    std::uint8_t exit;             // the command that leaves the edit mode
    std::span<const ReplyRow> replies;   // codes not listed are ignored
    int countdownSeconds;          // where the countdown starts
    int ticksPerStep;              // ticks a step of the countdown takes
    bool restartResetsPhase;       // a restart also starts a fresh step
    AtZero atZero;
    // With the exit pending and no valid reply for this long, the dialog
    // closes anyway (0: never).
    std::int64_t silentExitMs;
};

// The dialog side of the loop.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual void Refresh(const std::uint8_t *data, int count) = 0;
    virtual void ShowCountdown(int seconds) = 0;
    // Every valid reply, before it is handled.
    virtual void Heartbeat() {}
    // The loop is over: end the modal showing.
    virtual void Finish() = 0;
};

// Autoclose: a seconds counter and the ticks left in the current step.
class Countdown {
public:
    Countdown(int seconds, int ticksPerStep);
    // One tick; the seconds drop when a step is complete.
    void Tick();
    void Restart(bool newPhase);
    int Seconds() const { return seconds_; }

private:
    int start_;
    int reload_;   // ticks left at the start of a step, not counting the step's own tick
    int seconds_;
    int ticks_;
};

class EditorLoop {
public:
    EditorLoop(const EditorLoopTable &table, DialogContext &context, EditorHost &host);

    // One timer tick.
    void Tick();

    // Replaces the pending command; `data` goes to TxData and must be as long
    // as the command index says.
    void SetPending(std::uint8_t code, std::span<const std::uint8_t> data = {});
    void RequestExit() { SetPending(table_.exit); }
    void RestartCountdown() { countdown_.Restart(table_.restartResetsPhase); }

    std::uint8_t PendingCode() const { return pendingCode_; }
    std::uint8_t PendingCount() const { return pendingCount_; }
    int Seconds() const { return countdown_.Seconds(); }
    bool Finished() const { return finished_; }

private:
    bool Exchange();
    void Dispatch(std::uint8_t reply);
    bool SilentTooLongAfterExit() const;
    void Finish();

    const EditorLoopTable &table_;
    DialogContext &context_;
    EditorHost &host_;
    Countdown countdown_;
    std::uint8_t pendingCode_;
    std::uint8_t pendingCount_ = 0;
    std::optional<std::int64_t> exitPendingSinceMs_;
    std::int64_t lastValidReplyMs_;
    bool finished_ = false;
};

} // namespace harlix

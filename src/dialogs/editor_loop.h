#pragma once
// The pending-command loop of the keypad and card editors. One command is
// pending at a time (its data already in TxData); every timer tick looks at
// the Autoclose countdown, sends the pending command, waits for one reply
// and hands it on as the dialog's table says. Buttons only replace the
// pending command; the controller's acknowledgement of that command turns it
// back into the state poll. Requests and replies stay paired: a reply that
// came after its time-out is handled as its own request's before the next
// request goes out, so a command whose acknowledgement came late is not sent
// again, and a copy of a reply is dropped.

#include "dialogs/countdown.h"
#include "link/command_index.h"
#include "link/request_engine.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace harlix {

struct DialogContext;

// What a reply does, by its code.
enum class ReplyAction {
    Refresh,      // the poll's reply, a state record: show it
    BackToPoll,   // acknowledges the pending command of the same code: the state poll is pending again
    Refusal,      // the controller turned the pending command down: the state poll, unless the exit is pending
    Close,        // acknowledges the pending exit: the controller has left the edit mode
};

// What happens on the tick the countdown has run out.
enum class AtZero {
    RequestExit,  // the leave command becomes pending; its acknowledgement closes
    Close,        // the dialog closes, after its farewell commands (one a tick)
};

// One editor's rules for the loop.
struct EditorLoopTable {
    Sender sender;
    std::uint8_t poll;             // the state poll, pending when nothing else is
    std::uint8_t exit;             // the command that leaves the edit mode
    std::span<const std::uint8_t> acknowledged;   // replies that acknowledge a command of their own code
    std::optional<std::uint8_t> refusal;          // the reply that turns a command down, if there is one
    int countdownSeconds;          // where the countdown starts, in seconds of the link's clock
    AtZero atZero;
    // With the exit pending this long and not acknowledged, the dialog
    // closes anyway (0: never); counted from the exit request.
    std::int64_t exitEscapeMs;
};

// What the reply `code` does under `table`; nothing for a code it does not
// name, which is ignored.
constexpr std::optional<ReplyAction> ActionOf(const EditorLoopTable &table, std::uint8_t code)
{
    if (code == table.poll)
        return ReplyAction::Refresh;
    if (code == table.exit)
        return ReplyAction::Close;
    if (code == table.refusal)
        return ReplyAction::Refusal;
    for (std::uint8_t acknowledged : table.acknowledged)
        if (code == acknowledged)
            return ReplyAction::BackToPoll;
    return std::nullopt;
}

// The loop's own commands and the editor's `others` are in the command
// index for the editor: checked while compiling.
constexpr bool SendsFromIndex(const EditorLoopTable &table, std::span<const std::uint8_t> others)
{
    for (std::uint8_t code : others)
        if (!InIndex(code, table.sender))
            return false;
    return InIndex(table.poll, table.sender) && InIndex(table.exit, table.sender);
}
constexpr bool SendsFromIndex(const EditorLoopTable &table, std::initializer_list<std::uint8_t> others)
{
    return SendsFromIndex(table, std::span<const std::uint8_t>(others.begin(), others.size()));
}

// The dialog side of the loop.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual void Refresh(const std::uint8_t *data, int count) = 0;
    virtual void ShowCountdown(int seconds) = 0;
    // Every valid reply, before it is handled.
    virtual void Heartbeat() {}
    // Sent once each, in this order and one a tick, when the countdown
    // closes the dialog; asked on the tick the countdown runs out.
    virtual std::vector<std::uint8_t> FarewellCommands() const { return {}; }
    // The loop is over: end the modal showing.
    virtual void Finish() = 0;
};

class EditorLoop {
public:
    EditorLoop(const EditorLoopTable &table, DialogContext &context, EditorHost &host);

    // One timer tick.
    void Tick();

    // Replaces the pending command; `data` goes to TxData and must be as long
    // as the command index says. A pending exit is never replaced: false then.
    bool SetPending(std::uint8_t code, std::span<const std::uint8_t> data = {});
    void RequestExit() { SetPending(table_.exit); }
    void RestartCountdown() { countdown_.Restart(); }

    std::uint8_t PendingCode() const { return pendingCode_; }
    std::uint8_t PendingCount() const { return pendingCount_; }
    bool ExitPending() const { return exitRequestedMs_.has_value(); }
    int Seconds() const { return countdown_.Seconds(); }
    bool Finished() const { return finished_; }

private:
    // A request the loop sent and which placing of the pending command it
    // carried (0: a farewell command).
    struct Sent {
        std::uint64_t request = 0;
        std::uint64_t placing = 0;
    };

    // Replies of the editor's earlier requests, each handled as its own
    // request's; other senders' are dropped.
    void HandleLate(const std::vector<Answer> &late);
    // Sends `code` with `count` data bytes from TxData and handles what
    // answers it.
    void Exchange(std::uint8_t code, std::uint8_t count, std::uint64_t placing);
    void Handle(const Answer &answer);
    void Dispatch(const Answer &answer, bool answersPending);
    bool ExitEscapeDue() const;
    void SayFarewell();
    void Finish();

    const EditorLoopTable &table_;
    DialogContext &context_;
    EditorHost &host_;
    Countdown countdown_;
    RequestEngine &engine_;
    std::uint8_t pendingCode_;
    std::uint8_t pendingCount_ = 0;
    std::uint64_t pendingPlacing_ = 1;   // two presses of one button are two placings
    std::uint64_t placings_ = 1;
    std::deque<Sent> sent_;
    std::optional<std::int64_t> exitRequestedMs_;
    std::optional<std::vector<std::uint8_t>> farewell_;   // once the countdown has closed the dialog
    bool finished_ = false;
};

} // namespace harlix

#pragma once
// RequestEngine: the one way a request is asked on the line. Every sender
// (the poll tick, the editors, the dialogs, the journal read, the factory
// reset, the runs without a window) asks through it, so one rule pairs every
// request with its reply:
//
//   a frame answers a request only when its code is that request's reply
//   code (or its second reply code, or 0x1E, the locked link's answer);
//   anything else is dropped and the wait goes on to the deadline.
//
// Replies come in the order their requests went out, so a frame that could
// answer an earlier request whose reply never came is that request's late
// reply, not the current one's: it is handed back as such, and a command
// whose reply has arrived is never taken for unanswered.
//
//   RequestEngine &engine = codec.Engine();
//   const Answer answer = engine.Ask(Command<cmd::FanOn, Sender::PollCycle>());
//   for (const Answer &late : answer.late) ...        // earlier requests' replies
//   if (answer.outcome == Outcome::Answered) ...      // answer.reply is a copy
//
// Between frames, and every few milliseconds of a wait, the engine runs its
// idle hook (the program lets its event loop run there), so no exchange
// holds the window for longer than wake::ListenSliceMs plus one frame.

#include "link/commands.h"
#include "link/wake_codec.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace harlix {

// A request as it went on the line: its sequence number (unique for the
// line's life), its index row and its data count.
struct Request {
    std::uint64_t serial = 0;
    const CommandInfo *command = nullptr;
    std::uint8_t count = 0;
};

enum class Outcome {
    Answered,   // its reply came
    Locked,     // the controller answered 0x1E: its USB link is locked
    Silent,     // nothing answered it before its deadline
    Foreign,    // frames came, but none of them answered it (nor an earlier request)
    Stopped,    // the program is ending: the wait was given up
};

struct Answer {
    Outcome outcome = Outcome::Silent;
    Request request;
    Reply reply;                 // valid for Answered and Locked
    // Replies that came during this request's wait for earlier requests of
    // the line whose own wait had ended, oldest first. Each is its own
    // request's: the caller that asked it handles it, any other ignores it.
    std::vector<Answer> late;

    bool Replied() const { return outcome == Outcome::Answered || outcome == Outcome::Locked; }
};

// True when a frame with code `reply` answers a request of `command`.
bool IsReplyTo(const CommandInfo &command, std::uint8_t reply);

class RequestEngine {
public:
    // Runs while the engine waits; returns false once the program is
    // ending, which gives up the wait under way (Outcome::Stopped).
    using IdleHook = std::function<bool()>;

    explicit RequestEngine(WakeCodec &codec);

    void SetIdleHook(IdleHook hook) { idle_ = std::move(hook); }

    // Asks `command` with the first `count` bytes of TxData (the row's data
    // count when negative): the row's discarding receive, when it has one,
    // then the request, then the wait for its reply with the row's time-out.
    // The reply also stands in the codec's RxCommand / RxCount / RxData.
    Answer Ask(const CommandInfo &command, int count = -1);

    // The next frame of a stream that `stream` started (the journal's
    // blocks), with the row's time-out.
    Answer Next(const Request &stream);

    // Replies already waiting on the line for earlier requests; everything
    // else waiting is dropped. A look of one millisecond when nothing is.
    std::vector<Answer> TakeLateReplies();

    // Waits `ms` for whatever is still on its way, keeping the replies of
    // earlier requests and dropping the rest.
    std::vector<Answer> Drain(std::uint32_t ms);

    // Waits until `request`'s reply has come or `msAfterSent` have passed
    // since it went out (at most LateReplyWindowMs, after which a reply is
    // taken for lost), keeping the replies of earlier requests, its own among
    // them when it came. Nothing is waited for a request already answered.
    // Before a command that must not be repeated lightly goes out again;
    // `stopped` turns true when the program is ending.
    std::vector<Answer> AwaitLate(const Request &request, std::int64_t msAfterSent = LateReplyWindowMs,
                                  bool *stopped = nullptr);

    // The line was opened anew: nothing sent before can be answered on it.
    void Forget() { unanswered_.clear(); }

    // The last request sent on the line.
    const Request &Last() const { return last_; }

    // A request is being asked or waited on (the idle hook runs inside).
    bool Busy() const { return busy_ > 0; }

    // How many requests that went unanswered are still looked out for, and
    // for how long after they were sent: a reply later than that is taken
    // for lost.
    static constexpr std::size_t MaxUnanswered = 4;
    static constexpr std::int64_t LateReplyWindowMs = 3000;

private:
    struct Unanswered {
        Request request;
        std::int64_t sentMs = 0;
    };

    // The earliest request still looked out for that the frame standing in
    // the codec answers, if any.
    // Only requests sent before `before` count.
    const Unanswered *EarlierRequestAnswered(std::uint64_t before = UINT64_MAX) const;
    // `request`'s reply came: it, and every earlier request still looked
    // out for, are no longer (replies come in the order of their requests).
    void Settle(std::uint64_t serial);
    Answer WaitFor(const Request &current, std::uint32_t timeoutMs);
    // Listens until `deadlineMs` on the link's clock, keeping replies of
    // earlier requests and dropping anything else; `enough`, asked after
    // each frame, ends it sooner.
    std::vector<Answer> ListenUntil(std::int64_t deadlineMs, const std::function<bool()> &enough,
                                    bool *stopped = nullptr);
    std::vector<Answer> Listen(std::uint32_t ms, bool untilFirstFrame, bool *stopped = nullptr);
    Answer Copy(const Request &request, Outcome outcome) const;
    Answer LateAnswer(const Unanswered &earlier);
    // Nothing more can come on the line: no bridge, or reads that fail.
    bool LineGone(WakeCodec::Receipt receipt, const Clock &clock);
    void Dropped(const char *why) const;
    bool Idle();

    WakeCodec &codec_;
    IdleHook idle_;
    std::uint64_t nextSerial_ = 1;
    Request last_;
    bool justLooked_ = false;   // nothing happened on the line since the last look
    int busy_ = 0;
    std::int64_t stuckAtMs_ = -1;
    int stuckReads_ = 0;
    // Requests whose wait ended without their reply, oldest first.
    std::deque<Unanswered> unanswered_;
};

} // namespace harlix

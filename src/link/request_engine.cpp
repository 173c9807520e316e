#include "link/request_engine.h"

#include "link/command_codes.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"

#include <algorithm>

namespace harlix {

namespace {
// Counts the engine busy while it lives.
class BusyScope {
public:
    // A counter rather than a flag, because scopes nest: Ask raises it to 1, TakeLateReplies
    // inside it to 2, and Busy() must stay true when the inner one ends.
    explicit BusyScope(int &busy) : busy_(busy) { ++busy_; }
    ~BusyScope() { --busy_; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int &busy_;
};
} // namespace

bool IsReplyTo(const CommandInfo &command, std::uint8_t reply)
{
    if (reply == cmd::PasswordRequired)
        return true;
    return (command.reply && reply == *command.reply) || (command.alsoReply && reply == *command.alsoReply);
}

RequestEngine::RequestEngine(WakeCodec &codec) : codec_(codec) {}

bool RequestEngine::Idle()
{
    return !idle_ || idle_();
}

bool RequestEngine::LineGone(WakeCodec::Receipt receipt, const Clock &clock)
{
    if (receipt == WakeCodec::Receipt::NoLine)
        return true;
    // A driver whose reads neither wait nor bring a frame would hold the
    // wait forever on a clock that does not move by itself.
    const std::int64_t now = clock.NowMs();
    // A frame or a moved clock restarts the count. With the clock newly standing at 500, the first
    // empty read stores 500, the next sixteen count up to 16, and one more makes 17 and ends the
    // wait.
    if (receipt == WakeCodec::Receipt::Frame || now != stuckAtMs_) {
        stuckAtMs_ = now;
        stuckReads_ = 0;
        return false;
    }
    return ++stuckReads_ > 16;
}

Answer RequestEngine::Copy(const Request &request, Outcome outcome) const
{
    Answer answer;
    answer.outcome = outcome;
    answer.request = request;
    answer.reply.code = codec_.RxCommand;
    answer.reply.count = codec_.RxCount;
    std::copy_n(codec_.RxData.begin(), codec_.RxCount, answer.reply.data.begin());
    return answer;
}

const RequestEngine::Unanswered *RequestEngine::EarlierRequestAnswered(std::uint64_t before) const
{
    const std::int64_t now = codec_.Port().Driver().LinkClock().NowMs();
    // The queue is oldest first, so when several requests share a reply code, or the frame is
    // 0x1E, the earliest one wins. With the window of 3000 ms, an entry stamped 1000 still matches
    // at 4000 but not at 4001.
    for (const Unanswered &earlier : unanswered_)
        if (earlier.request.serial < before && now - earlier.sentMs <= LateReplyWindowMs
            && IsReplyTo(*earlier.request.command, codec_.RxCommand))
            return &earlier;
    return nullptr;
}

void RequestEngine::Settle(std::uint64_t serial)
{
    // Serials rise towards the back, so popping from the front is enough: settling 6 with 4, 5 and
    // 8 queued leaves only 8.
    while (!unanswered_.empty() && unanswered_.front().request.serial <= serial)
        unanswered_.pop_front();
}

Answer RequestEngine::LateAnswer(const Unanswered &earlier)
{
    // Copied first because `earlier` refers to an element of unanswered_ that Settle removes; the
    // reference must not be used afterwards.
    const Request request = earlier.request;
    Settle(request.serial);
    if (WireTrace *trace = codec_.Trace())
        trace->Note("the frame is the late reply of request " + QByteArray::number(qulonglong(request.serial)) + " ("
                    + CommandLabel(request.command->code) + ")");
    return Copy(request, codec_.RxCommand == cmd::PasswordRequired ? Outcome::Locked : Outcome::Answered);
}

void RequestEngine::Dropped(const char *why) const
{
    if (WireTrace *trace = codec_.Trace())
        trace->Note(QByteArray("the frame is dropped: ") + why);
}

std::vector<Answer> RequestEngine::ListenUntil(std::int64_t deadlineMs, const std::function<bool()> &enough,
                                               bool *stopped)
{
    Clock &clock = codec_.Port().Driver().LinkClock();
    std::vector<Answer> late;
    for (;;) {
        if (!Idle()) {
            if (stopped)
                *stopped = true;
            return late;
        }
        const std::int64_t left = deadlineMs - clock.NowMs();
        if (left <= 0)
            return late;
        const auto slice = static_cast<std::uint32_t>(std::min<std::int64_t>(left, wake::ListenSliceMs));
        const WakeCodec::Receipt receipt = codec_.Listen(slice);
        if (LineGone(receipt, clock))
            return late;
        if (receipt != WakeCodec::Receipt::Frame)
            continue;
        if (const Unanswered *earlier = EarlierRequestAnswered())
            late.push_back(LateAnswer(*earlier));
        else
            Dropped("it answers nothing asked");
        if (enough && enough())
            return late;
    }
}

std::vector<Answer> RequestEngine::Listen(std::uint32_t ms, bool untilFirstFrame, bool *stopped)
{
    const std::int64_t deadline = codec_.Port().Driver().LinkClock().NowMs() + ms;
    return ListenUntil(deadline, untilFirstFrame ? std::function<bool()>([] { return true; }) : nullptr, stopped);
}

std::vector<Answer> RequestEngine::TakeLateReplies()
{
    const BusyScope busy(busy_);
    justLooked_ = true;
    std::vector<Answer> late;
    // Frames that have arrived follow each other at once: a look of one
    // millisecond each, until the line is quiet.
    for (int frame = 0; frame < 4; ++frame) {
        if (codec_.Listen(wake::WaitingFrameMs) != WakeCodec::Receipt::Frame)
            break;
        if (const Unanswered *earlier = EarlierRequestAnswered())
            late.push_back(LateAnswer(*earlier));
        else
            Dropped("it answers nothing asked");
    }
    return late;
}

std::vector<Answer> RequestEngine::Drain(std::uint32_t ms)
{
    const BusyScope busy(busy_);
    justLooked_ = false;
    return Listen(ms, false);
}

std::vector<Answer> RequestEngine::AwaitLate(const Request &request, std::int64_t msAfterSent, bool *stopped)
{
    const BusyScope busy(busy_);
    justLooked_ = false;
    const auto waited = [this, serial = request.serial] {
        return std::find_if(unanswered_.begin(), unanswered_.end(),
                            [serial](const Unanswered &u) { return u.request.serial == serial; });
    };
    if (waited() == unanswered_.end())
        return {};
    const std::int64_t deadline = waited()->sentMs + std::min(msAfterSent, LateReplyWindowMs);
    return ListenUntil(deadline, [&] { return waited() == unanswered_.end(); }, stopped);
}

Answer RequestEngine::Ask(const CommandInfo &command, int count)
{
    const BusyScope busy(busy_);
    // The caller may just have looked itself, to handle late replies before
    // it chose what to ask.
    std::vector<Answer> late;
    if (!justLooked_)
        late = TakeLateReplies();
    // Cleared even when TakeLateReplies has just set it: a look counts for one request only.
    justLooked_ = false;
    if (command.discardMs > 0) {
        // Whatever is still on its way must not meet this request.
        bool stopped = false;
        // Ends at the first frame or after discardMs, whichever is sooner; a frame that answers an
        // earlier request is still kept as late.
        std::vector<Answer> swallowed = Listen(command.discardMs, true, &stopped);
        late.insert(late.end(), swallowed.begin(), swallowed.end());
        if (stopped) {
            Answer answer;
            answer.outcome = Outcome::Stopped;
            answer.late = std::move(late);
            return answer;
        }
    }
    // A count of -1 takes the row's own: 3 there gives 3, and a negative row value gives 0. An
    // explicit 0 sends no data whatever the row says.
    const auto dataCount = static_cast<std::uint8_t>(count < 0 ? std::max(command.dataCount, 0) : count);
    const Request request{nextSerial_++, &command, dataCount};
    codec_.SendFrame(command.code, dataCount);
    last_ = request;
    Answer answer = WaitFor(request, command.timeoutMs);
    late.insert(late.end(), answer.late.begin(), answer.late.end());
    answer.late = std::move(late);
    return answer;
}

Answer RequestEngine::Next(const Request &stream)
{
    const BusyScope busy(busy_);
    justLooked_ = false;
    // The opening request's serial is kept, so a time-out here is recorded under it and not as a
    // new request.
    return WaitFor(stream, stream.command->timeoutMs);
}

Answer RequestEngine::WaitFor(const Request &current, std::uint32_t timeoutMs)
{
    Clock &clock = codec_.Port().Driver().LinkClock();
    const std::int64_t sentMs = clock.NowMs();
    const std::int64_t deadline = sentMs + timeoutMs;
    Answer answer;
    answer.request = current;
    // A frame that answers both this request and an earlier one waits for
    // the deadline: when a second such frame follows, the first was the
    // earlier request's late reply; when none does, it was this one's.
    std::optional<Answer> doubtful;
    bool foreign = false;
    bool readFailed = false;
    const bool stream = current.command->exchange == Exchange::DiscardRequestStream;

    const auto answered = [&](Answer reply) {
        Settle(current.serial);
        reply.late = std::move(answer.late);
        return reply;
    };

    for (;;) {
        if (!Idle()) {
            answer.outcome = Outcome::Stopped;
            return answer;
        }
        const std::int64_t left = deadline - clock.NowMs();
        if (left <= 0)
            break;
        const auto slice = static_cast<std::uint32_t>(std::min<std::int64_t>(left, wake::ListenSliceMs));
        const WakeCodec::Receipt receipt = codec_.Listen(slice);
        if (LineGone(receipt, clock)) {
            // The codec has written why the bridge could not be read; no
            // time-out passed.
            readFailed = receipt == WakeCodec::Receipt::NoLine;
            break;
        }
        if (receipt != WakeCodec::Receipt::Frame)
            continue;
        const std::uint8_t code = codec_.RxCommand;
        const bool answersThis = IsReplyTo(*current.command, code);
        // A stream answers with frame after frame of its own code: those
        // are its, and its discarding receive swallowed what came before.
        const Unanswered *earlier =
            answersThis && stream ? nullptr : EarlierRequestAnswered(current.serial);
        if (doubtful && (answersThis || earlier)) {
            // Two candidates now: the first frame was the earlier request's.
            const Reply kept = codec_.Copy();
            codec_.Restore(doubtful->reply);
            if (const Unanswered *first = EarlierRequestAnswered(current.serial))
                answer.late.push_back(LateAnswer(*first));
            codec_.Restore(kept);
            doubtful.reset();
            earlier = EarlierRequestAnswered(current.serial);
        }
        if (answersThis && earlier) {
            doubtful = Copy(current, code == cmd::PasswordRequired ? Outcome::Locked : Outcome::Answered);
            continue;
        }
        if (earlier) {
            answer.late.push_back(LateAnswer(*earlier));
            continue;
        }
        if (answersThis)
            return answered(Copy(current, code == cmd::PasswordRequired ? Outcome::Locked : Outcome::Answered));
        foreign = true;
        Dropped("it answers neither this request nor an earlier one");
    }
    if (doubtful) {
        codec_.Restore(doubtful->reply);
        return answered(*doubtful);
    }
    if (WireTrace *trace = codec_.Trace(); trace && !readFailed)
        trace->TimedOut(timeoutMs);
    if (unanswered_.empty() || unanswered_.back().request.serial != current.serial)
        unanswered_.push_back({current, sentMs});
    while (unanswered_.size() > MaxUnanswered)
        unanswered_.pop_front();
    answer.outcome = foreign ? Outcome::Foreign : Outcome::Silent;
    return answer;
}

} // namespace harlix

#include "link/request_pairing.h"

#include "link/wake_codec.h"

namespace harlix {

bool IsReplyTo(const CommandInfo &request, std::uint8_t reply)
{
    if (reply == cmd::PasswordRequired || !request.reply)
        return true;
    return reply == *request.reply || (request.alsoReply && reply == *request.alsoReply);
}

bool RequestPairing::LastOnTheLine(const SentRequest &request) const
{
    return request.command && request.serial == codec_.FramesSent();
}

std::optional<SentRequest> RequestPairing::TakeLateReply()
{
    for (int frame = 0; frame < MaxFramesPerCall; ++frame) {
        if (!codec_.ReceiveWaitingFrame())
            return std::nullopt;
        if (LastOnTheLine(last_) && !last_.answered && IsReplyTo(*last_.command, codec_.RxCommand)) {
            last_.answered = true;
            return last_;
        }
    }
    return std::nullopt;
}

bool RequestPairing::Send(const CommandInfo &command, std::uint8_t count, std::uint8_t tag)
{
    // The request before counts only while nothing of another sender's
    // stands between it and this one.
    before_ = LastOnTheLine(last_) ? last_ : SentRequest{};
    const bool sent = codec_.SendFrame(command.code, count);
    last_ = {&command, tag, codec_.FramesSent(), false};
    return sent;
}

std::optional<SentRequest> RequestPairing::Receive(std::uint32_t timeoutMs)
{
    // Frames that were not this request's reply leave it only the rest of
    // its own time: the receive takes no longer than with a quiet line.
    Clock &clock = codec_.Port().Driver().LinkClock();
    const std::int64_t endMs = clock.NowMs() + timeoutMs;
    for (int frame = 0; frame < MaxFramesPerCall; ++frame) {
        const std::int64_t leftMs = frame == 0 ? timeoutMs : endMs - clock.NowMs();
        if (leftMs <= 0 || !codec_.ReceiveFrame(static_cast<std::uint32_t>(leftMs)))
            return std::nullopt;
        const std::uint8_t reply = codec_.RxCommand;
        const bool forBefore = before_.command && IsReplyTo(*before_.command, reply)
                               && !(last_.command && IsReplyTo(*last_.command, reply));
        if (!forBefore) {
            last_.answered = true;
            return last_;
        }
        if (!before_.answered) {
            before_.answered = true;
            return before_;
        }
        // A copy of the earlier reply: nobody's any more.
    }
    return std::nullopt;
}

} // namespace harlix

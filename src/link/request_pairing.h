#pragma once
// Keeps one sender's requests and replies paired on a line where a reply can
// come late, get lost or come twice. A frame is handled as the reply of the
// request it belongs to, never as the next one's, so a command whose reply
// has arrived is not sent again, while one whose reply never came is.
//
//   RequestPairing pairing(codec);
//   if (auto late = pairing.TakeLateReply()) ...   // RxCommand answers *late
//   pairing.Send(CommandOf(code, sender), count, tag);
//   while (auto answered = pairing.Receive(timeoutMs)) {
//       ...                                        // RxCommand answers *answered
//       if (answered->serial == pairing.Last().serial) break;
//   }

#include "link/commands.h"

#include <cstdint>
#include <optional>

namespace harlix {

class WakeCodec;

// True when `reply` can answer `request`: its reply code (any code where the
// index fixes none), or 0x1E, which a locked controller sends instead.
bool IsReplyTo(const CommandInfo &request, std::uint8_t reply);

struct SentRequest {
    const CommandInfo *command = nullptr;   // nullptr: nothing sent yet
    std::uint8_t tag = 0;        // the sender's note, handed back with the reply
    std::uint64_t serial = 0;    // the codec's count of frames sent, after this one
    bool answered = false;
};

class RequestPairing {
public:
    explicit RequestPairing(WakeCodec &codec) : codec_(codec) {}

    // Before the next request. A whole frame already waiting is read: when
    // it answers the last request, which went unanswered and is still the
    // last frame sent on the line, that request is returned (and counts as
    // answered). Anything else waiting (a copy of a reply that came, a reply
    // to another sender) is dropped.
    std::optional<SentRequest> TakeLateReply();

    // Sends `command` with `count` data bytes from TxData.
    bool Send(const CommandInfo &command, std::uint8_t count, std::uint8_t tag = 0);

    // A frame for the request just sent. A frame that answers the request
    // before it and not this one is that request's late reply, returned as
    // such (once at most); a copy of a reply that already came is dropped.
    // nullopt when nothing (more) came.
    std::optional<SentRequest> Receive(std::uint32_t timeoutMs);

    const SentRequest &Last() const { return last_; }
    bool IsLast(const SentRequest &request) const { return request.serial == last_.serial; }

private:
    // Frames one call reads at most: a line that keeps sending copies must
    // not hold the caller.
    static constexpr int MaxFramesPerCall = 3;

    // `request` went out last on the line: no other sender's frame followed.
    bool LastOnTheLine(const SentRequest &request) const;

    WakeCodec &codec_;
    SentRequest last_;
    SentRequest before_;
};

} // namespace harlix

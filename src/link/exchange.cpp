#include "link/exchange.h"

#include "link/wake_codec.h"

namespace harlix {

bool SendRequest(WakeCodec &codec, const CommandInfo &command)
{
    if (command.discardMs > 0)
        codec.DiscardFrame(command.discardMs);   // a frame still on its way is thrown away
    return codec.SendFrame(command.code, static_cast<std::uint8_t>(command.dataCount));
}

bool RunExchange(WakeCodec &codec, const CommandInfo &command)
{
    SendRequest(codec, command);
    return codec.ReceiveFrame(command.timeoutMs);
}

} // namespace harlix

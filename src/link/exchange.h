#pragma once
// The exchange patterns of the command index, run on the shared buffers:
// every sender outside the poll tick's own send step goes through here, so
// counts, discards and time-outs come from the index alone.

#include "link/commands.h"

namespace harlix {

class WakeCodec;

// The discarding receive when the pattern has one, then the request with the
// index's data count (the data already stand in TxData).
bool SendRequest(WakeCodec &codec, const CommandInfo &command);

// SendRequest, then one receive with the index's time-out. True when a good
// frame arrived; RxCommand says which reply it was.
bool RunExchange(WakeCodec &codec, const CommandInfo &command);

} // namespace harlix

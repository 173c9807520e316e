#pragma once
// ConnectDevice: find a controller among the bridges counted at the last
// enumeration, identify it and keep it open.

#include "link/identity.h"
#include "link/link_state.h"

namespace harlix {

class WakeCodec;

// Returns the accepted controller's identity; the outcome is also in
// state.Connected. `view` may be null.
std::optional<Identity> ConnectDevice(WakeCodec &codec, LinkState &state, IdentityView *view);

// The reason kept for a bridge that opened but where nothing answered, in
// English as the trace and standard error give it.
QString SilentBridgeText(const QString &bridgeName);
// A reason a connection attempt kept, as the device-not-found window shows
// it: ours in the window's language, a driver's own as it came.
QString ShownAccessProblem(const QString &reason);

} // namespace harlix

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

// The reason kept for a bridge that opened but where nothing answered.
QString SilentBridgeText(const QString &bridgeName);

} // namespace harlix

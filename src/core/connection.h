#pragma once
// ConnectDevice: find a controller among the bridges counted at the last
// enumeration, identify it and keep it open.

#include "link/bilingual_text.h"
#include "link/identity.h"
#include "link/link_state.h"

namespace harlix {

class WakeCodec;

// Returns the accepted controller's identity; the outcome is also in
// state.Connected. `view` may be null.
std::optional<Identity> ConnectDevice(WakeCodec &codec, LinkState &state, IdentityView *view);

// The reason kept for a bridge that opened but where nothing answered: in
// English for the trace and standard error, in the window's language for the
// device-not-found window.
BilingualText SilentBridgeText(const QString &bridgeName);

} // namespace harlix

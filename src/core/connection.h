#pragma once
// ConnectDevice: find a controller among the bridges counted at the last
// enumeration, identify it and keep it open.

#include "core/identity.h"
#include "core/link_state.h"

namespace harlix {

class WakeCodec;

// What the "Device ID" box and the window show of a connection attempt.
class IdentityView {
public:
    virtual ~IdentityView() = default;
    // An attempt starts: "Not Found!", device and firmware captions emptied.
    virtual void ShowSearching() = 0;
    // A controller was accepted: window opaque, identity captions shown,
    // module panels reset.
    virtual void ShowAccepted(const Identity &identity) = 0;
};

// Returns the accepted controller's identity; the outcome is also in
// state.Connected. `view` may be null.
std::optional<Identity> ConnectDevice(WakeCodec &codec, LinkState &state, IdentityView *view);

} // namespace harlix

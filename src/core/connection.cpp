/*
 * Tries the counted bridges in index order and keeps the first whose controller identifies itself
 * with the required firmware. Each bridge is opened, configured and asked; one that fails the
 * asking or the firmware check is closed before the next is tried, since all of them share the
 * codec's one port. The result goes to the caller and into LinkState, which also keeps the reasons
 * for a failure.
 */
#include "core/connection.h"

#include "link/command_index.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"

#include <QCoreApplication>

namespace harlix {

namespace {

// Asks the open bridge who it is; nullopt for silence, a bad frame, another
// reply code or a reply too short to be an identity.
std::optional<Identity> RequestIdentity(WakeCodec &codec)
{
    const Answer answer = codec.Engine().Ask(Command<cmd::Identify, Sender::Connection>());
    if (answer.outcome != Outcome::Answered)
        return std::nullopt;
    return DecodeIdentity(answer.reply.data.data(), answer.reply.count);
}

constexpr const char *SilentBridge =
    QT_TRANSLATE_NOOP("harlix::DeviceNotFoundDialog", "%1: the bridge opened, but no controller answered");

} // namespace

BilingualText SilentBridgeText(const QString &bridgeName)
{
    return BilingualText("harlix::DeviceNotFoundDialog", SilentBridge).arg(bridgeName);
}

std::optional<Identity> ConnectDevice(WakeCodec &codec, LinkState &state, IdentityView *view)
{
    UsbPort &port = codec.Port();
    if (view)
        view->ShowSearching();
    state.Connected = false;
    state.AccessProblem.clear();
    state.ShownAccessProblem.clear();
    port.CloseDevice();
    WireTrace *trace = codec.Trace();
    if (trace)
        trace->ConnectionAttempt(port.DeviceCount);

    for (std::uint32_t index = 0; index < port.DeviceCount; ++index) {
        if (port.OpenDevice(static_cast<int>(index)) != FT_OK) {
            // The first problem met is the one kept: if bridge 0 cannot be opened and bridge 1
            // stays silent, the text is about bridge 0. The English and the shown text are set
            // together so they describe the same bridge.
            if (state.AccessProblem.isEmpty()) {
                state.AccessProblem = port.Driver().OpenProblem();
                state.ShownAccessProblem = port.Driver().ShownOpenProblem();
            }
            continue;
        }
        port.ConfigureLine();
        codec.Engine().Forget();   // nothing asked before this opening can be answered now
        const std::optional<Identity> identity = RequestIdentity(codec);
        if (!identity) {
            if (state.AccessProblem.isEmpty()) {
                const BilingualText silent = SilentBridgeText(port.Driver().BridgeName(index));
                state.AccessProblem = silent.English();
                state.ShownAccessProblem = silent.Shown();
            }
            port.CloseDevice();
            continue;
        }
        if (!identity->HasRequiredFirmware()) {
            // Unlike the access problem, a later refusal replaces an earlier one, so the version
            // kept is that of the last controller refused.
            state.WrongVersion = identity->firmware;
            port.CloseDevice();
            continue;
        }
        // Bridges tried earlier in this loop may have left reasons behind; an accepted controller
        // makes them void.
        state.WrongVersion.clear();
        state.AccessProblem.clear();
        state.ShownAccessProblem.clear();
        state.LinkCredit = 0;
        state.Connected = true;
        state.DeviceMode = identity->mode;
        state.Controller = ControllerId::Of(*identity);
        if (view)
            view->ShowAccepted(*identity);
        if (trace)
            trace->Connected(index, Identity::Text(identity->firmware));
        return identity;
    }
    // Reached only when no bridge was accepted, which includes a count of zero, where the loop
    // never runs and the access problem stays empty.
    if (trace)
        trace->NotConnected(state.WrongVersion, state.AccessProblem);
    return std::nullopt;
}

} // namespace harlix

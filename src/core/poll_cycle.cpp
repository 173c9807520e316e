#include "core/poll_cycle.h"

#include "core/connection.h"
#include "link/commands.h"
#include "link/pending_slot.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"

namespace harlix {

PollCycle::PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, const ReplyRoutes &routes)
    : codec_(codec), link_(link), poll_(poll), window_(window), routes_(routes)
{
}

void PollCycle::Timer1Timer()
{
    if (inTick_)
        return;
    inTick_ = true;
    window_.ToggleActivity();
    window_.SetPollTimerEnabled(false);

    if (!link_.Connected)
        Reconnect();
    else
        SendPending();

    // After a reconnecting tick this receive usually finds nothing: it
    // either times out once or fails at once with no bridge open.
    if (!codec_.ReceiveFrame(CommandOf(cmd::Status, Sender::PollCycle).timeoutMs)) {
        if (link_.LinkCredit > 0)
            --link_.LinkCredit;
        else
            link_.Connected = false;
    } else {
        link_.LinkCredit = FullCredit;
        Dispatch(codec_.RxCommand);
    }

    inTick_ = false;
    if (!stopped_)
        window_.SetPollTimerEnabled(true);
}

void PollCycle::StartPolling()
{
    if (!inTick_)
        window_.SetPollTimerEnabled(true);
}

void PollCycle::Stop()
{
    stopped_ = true;
    window_.SetPollTimerEnabled(false);
}

void PollCycle::Reconnect()
{
    window_.HideForReconnect();
    ConnectDevice(codec_, link_, window_.DeviceIdView());
    if (link_.Connected) {
        window_.ShowAfterReconnect();
        link_.LinkCredit = FullCredit;
        return;
    }
    if (!window_.AskRescan(link_.WrongVersion, link_.AccessProblem)) {
        Stop();
        window_.CloseMainWindow();
    }
}

void PollCycle::SendPending()
{
    const PollRequest request = PollRequestFor(poll_.PendingCommand, poll_.PendingCount);
    codec_.SendFrame(request.code, request.count);
}

void PollCycle::Dispatch(std::uint8_t reply)
{
    if (const ReplyRoute *route = routes_.Find(reply))
        Follow(*route);
    else
        poll_.ClearPending();
    // The data of a command that was answered or replaced leave the buffer.
    WipeStaleSlotData(codec_, poll_);
}

void PollCycle::Follow(const ReplyRoute &route)
{
    if (route.handler)
        route.handler();
    if (route.after == AfterReply::ClearSlot)
        poll_.ClearPending();
    if (route.settlesPollInterval)
        window_.SetPollInterval(RunningInterval);
}

} // namespace harlix

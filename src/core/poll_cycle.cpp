#include "core/poll_cycle.h"

#include "core/connection.h"
#include "link/commands.h"
#include "link/wake_codec.h"
#include "status/clock_record.h"
#include "status/status_record.h"

namespace harlix {

namespace {

enum class ReplyAction {
    PasswordVerdict,   // message, clear
    Clear,
    PasswordRequired,  // grid hidden, login; slot left as it is
    Clock,
    SysInfo,
    JournalCount,
    JournalBlock,      // a stray block: grid shown, slot left as it is
    ProxEditor,
    Status,
    ReadJournalNext,   // the journal changed: read it on the next tick
    KeypadEditor,
};

struct ReplyRoute {
    std::uint8_t reply;
    ReplyAction action;
};

// Replies not listed here clear the slot.
constexpr ReplyRoute ReplyRoutes[] = {
    {cmd::ResetPassword, ReplyAction::PasswordVerdict},
    {cmd::PasswordChanged, ReplyAction::PasswordVerdict},
    {cmd::PasswordNotChanged, ReplyAction::PasswordVerdict},
    {cmd::Login, ReplyAction::Clear},
    {cmd::PasswordRequired, ReplyAction::PasswordRequired},
    {cmd::Clock, ReplyAction::Clock},
    {cmd::SysInfo, ReplyAction::SysInfo},
    {cmd::JournalCount, ReplyAction::JournalCount},
    {cmd::JournalStream, ReplyAction::JournalBlock},
    {cmd::ProxEditorEnter, ReplyAction::ProxEditor},
    {cmd::ProxEditorLeave, ReplyAction::Clear},
    {cmd::Status, ReplyAction::Status},
    {cmd::ClearJournal, ReplyAction::ReadJournalNext},
    {cmd::KeypadEditorEnter, ReplyAction::KeypadEditor},
    {cmd::Activate, ReplyAction::ReadJournalNext},
};

ReplyAction ActionFor(std::uint8_t reply)
{
    for (const ReplyRoute &route : ReplyRoutes)
        if (route.reply == reply)
            return route.action;
    return ReplyAction::Clear;
}

} // namespace

PollCycle::PollCycle(WakeCodec &codec, LinkState &link, PollState &poll, PollWindow &window, ReplyHooks &hooks)
    : codec_(codec), link_(link), poll_(poll), window_(window), hooks_(hooks)
{
}

void PollCycle::Timer1Timer()
{
    window_.ToggleActivity();
    window_.SetPollTimerEnabled(false);

    if (!link_.Connected)
        Reconnect();
    else
        SendPending();

    // After a reconnecting tick this receive usually finds nothing: it
    // either times out once or fails at once with no bridge open.
    if (!codec_.ReceiveFrame(timeout::Poll)) {
        if (link_.LinkCredit > 0)
            --link_.LinkCredit;
        else
            link_.Connected = false;
    } else {
        link_.LinkCredit = FullCredit;
        Dispatch(codec_.RxCommand);
    }

    if (!stopped_)
        window_.SetPollTimerEnabled(true);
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
    if (!window_.AskRescan(link_.WrongVersion)) {
        Stop();
        window_.CloseMainWindow();
    }
}

void PollCycle::SendPending()
{
    const std::uint8_t pending = poll_.PendingCommand;
    if (!IsPollCommand(pending)) {
        codec_.SendFrame(cmd::Status, 0);
        return;
    }
    codec_.SendFrame(pending, CarriesPendingData(pending) ? poll_.PendingCount : 0);
}

void PollCycle::Dispatch(std::uint8_t reply)
{
    switch (ActionFor(reply)) {
    case ReplyAction::PasswordVerdict:
        hooks_.PasswordVerdict(reply);
        poll_.ClearPending();
        break;
    case ReplyAction::Clear:
        poll_.ClearPending();
        break;
    case ReplyAction::PasswordRequired:
        window_.SetJournalGridVisible(false);
        hooks_.PasswordRequired();
        break;
    case ReplyAction::Clock:
        ClockReply();
        poll_.ClearPending();
        break;
    case ReplyAction::SysInfo:
        hooks_.OpenSysInfo();
        poll_.ClearPending();
        break;
    case ReplyAction::JournalCount:
        hooks_.JournalCountArrived();
        window_.SetPollInterval(RunningInterval);
        break;
    case ReplyAction::JournalBlock:
        window_.SetJournalGridVisible(true);
        window_.SetPollInterval(RunningInterval);
        break;
    case ReplyAction::ProxEditor:
        hooks_.OpenProxEditor();
        poll_.ClearPending();
        break;
    case ReplyAction::Status:
        StatusReply();
        break;
    case ReplyAction::ReadJournalNext:
        poll_.SetPending(cmd::JournalCount, 0);
        break;
    case ReplyAction::KeypadEditor:
        hooks_.OpenKeypadEditor();
        poll_.ClearPending();
        break;
    }
}

void PollCycle::StatusReply()
{
    if (++poll_.StatusReplyCount >= StatusRepliesPerClockRead) {
        // This record goes undisplayed; the next tick reads the clock.
        poll_.StatusReplyCount = 0;
        poll_.SetPending(cmd::Clock, 0);
        return;
    }
    const StatusRecord record = DecodeStatusRecord(codec_.RxData.data(), codec_.RxCount);
    if (link_.LinkCredit > 0)
        --link_.LinkCredit;
    if (record.main.headerComplete) {
        link_.DeviceMode = record.PowerModeByte();
        poll_.JournalPendingFlag = record.JournalPending();
    }
    window_.ShowStatus(record);
    window_.SetJournalGridVisible(true);
    if (window_.AutoReloadChecked() && poll_.JournalPendingFlag)
        poll_.SetPending(cmd::JournalCount, 0);
    window_.SetPollInterval(RunningInterval);
}

void PollCycle::ClockReply()
{
    const ClockRecord record = DecodeClockRecord(codec_.RxData.data(), codec_.RxCount);
    if (const std::optional<QDateTime> clock = ReportedClock(record))
        poll_.DeviceClock = *clock;
    window_.ShowClock(record);
}

void PollCycle::Timer3Timer()
{
    if (!window_.ClockVisible())
        return;
    poll_.DeviceClock = poll_.DeviceClock.addSecs(1);
    window_.ShowDeviceClock(poll_.DeviceClock);
}

} // namespace harlix

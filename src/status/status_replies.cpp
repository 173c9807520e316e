#include "status/status_replies.h"

#include "link/command_codes.h"
#include "link/reply_routes.h"
#include "link/wake_codec.h"
#include "status/clock_record.h"
#include "status/status_record.h"

namespace harlix {

StatusReplies::StatusReplies(LinkState &link, PollState &poll, StatusView &view)
    : link_(link), poll_(poll), view_(view)
{
    clockTimer_.setObjectName(QStringLiteral("Timer3"));
    clockTimer_.setInterval(ClockTickMs);
    QObject::connect(&clockTimer_, &QTimer::timeout, [this] { ClockTick(); });
    clockTimer_.start();
}

void StatusReplies::Register(ReplyRoutes &routes)
{
    routes.Add(cmd::Status, {[this](const Reply &reply) { StatusReply(reply); }, AfterReply::KeepSlot, true});
    routes.Add(cmd::Clock, {[this](const Reply &reply) { ClockReply(reply); }, AfterReply::ClearSlot});
}

void StatusReplies::StatusReply(const Reply &reply)
{
    if (++poll_.StatusReplyCount >= StatusRepliesPerClockRead) {
        // This record goes undisplayed; the next tick reads the clock.
        poll_.StatusReplyCount = 0;
        poll_.SetPending(cmd::Clock);
        return;
    }
    const StatusRecord record = DecodeStatusRecord(reply.data.data(), reply.count);
    if (link_.LinkCredit > 0)
        --link_.LinkCredit;
    if (record.main.headerComplete) {
        link_.DeviceMode = record.PowerModeByte();
        poll_.JournalPendingFlag = record.JournalPending();
    }
    view_.ShowStatus(record);
    view_.SetJournalGridVisible(true);
    if (view_.AutoReloadChecked() && poll_.JournalPendingFlag)
        poll_.SetPending(cmd::JournalCount);
}

void StatusReplies::ClockReply(const Reply &reply)
{
    const ClockRecord record = DecodeClockRecord(reply.data.data(), reply.count);
    if (const std::optional<QDateTime> clock = ReportedClock(record))
        poll_.DeviceClock = *clock;
    view_.ShowClock(record);
}

void StatusReplies::ClockTick()
{
    if (!view_.ClockVisible())
        return;
    poll_.DeviceClock = poll_.DeviceClock.addSecs(1);
    view_.ShowDeviceClock(poll_.DeviceClock);
}

} // namespace harlix

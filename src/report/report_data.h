#pragma once
// Everything a service report says, as plain values: who the controller is,
// its state, its clock against the computer's, its system information and
// its journal, and when and by what it was read. Filled by ReadServiceReport
// (or by a test), turned into pages by DescribeServiceReport and
// RenderReportPdf; nothing here reaches the link or a window.

#include "dialogs/battery_timer_reply.h"
#include "dialogs/system_info_record.h"
#include "journal/journal_record.h"
#include "link/identity.h"
#include "status/clock_record.h"
#include "status/status_record.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace harlix {

struct ServiceReportData {
    QDateTime madeAt;          // the computer's local time when the read began
    QString programVersion;    // the harlix that made it
    QString port;              // the bridge it was read through

    Identity identity;
    StatusRecord status;
    // The clock and its counters; nothing when the controller did not answer.
    std::optional<ClockRecord> clock;
    QDateTime clockReadAt;     // the computer's local time when the clock came
    SystemInfoRecord systemInfo;
    // What the battery timer's own read says (its maximum); nothing when the
    // controller did not answer it.
    std::optional<BatteryTimerReply> batteryTimer;
    QList<JournalEntry> journal;   // in time order, oldest first
};

} // namespace harlix

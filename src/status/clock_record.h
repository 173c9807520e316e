#pragma once
// The controller's running-time counters and clock (reply to the clock
// request) as plain values, and the texts the window shows of them.

#include "journal/date_bytes.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace harlix {

struct ClockRecord {
    static constexpr int CountersSize = 12;
    static constexpr int Size = CountersSize + DateBytes::Size;

    bool countersComplete = false;   // the three counters were received
    bool dateComplete = false;       // the six date-time bytes were received
    std::uint32_t workTime = 0;      // seconds
    std::uint32_t modeTime = 0;
    std::uint32_t powerTime = 0;
    DateBytes date;
};

ClockRecord DecodeClockRecord(const std::uint8_t *data, int count);

// The date-time value that stands for "no valid clock": 30 December 1899.
QDateTime ClockEpoch();

// The controller's clock as a zone-less wall time (kept in UTC so that no
// daylight-saving gap or shift touches it): nullopt when the date bytes were
// not received, the epoch when they do not form a valid date and time.
std::optional<QDateTime> ReportedClock(const ClockRecord &record);

// "HHHHH:MM.SS", hours right-aligned in five characters; longer hour counts
// widen the field rather than wrap.
QString FormatRunTime(std::uint32_t seconds);

// The clock label's text: the system's short date and long time, the time
// left out at exactly midnight; "Unknown" for an invalid value.
QString ClockText(const QDateTime &clock, const QLocale &locale = QLocale::system());

} // namespace harlix

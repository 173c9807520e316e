#include "status/clock_record.h"

#include "journal/journal_record.h"

#include <QCoreApplication>

namespace harlix {

namespace {

std::uint32_t LittleEndian32(const std::uint8_t *b)
{
    // Each byte is widened to unsigned before its shift; as a plain int, 0x80 shifted by 24 would
    // reach the sign bit.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

} // namespace

ClockRecord DecodeClockRecord(const std::uint8_t *data, int count)
{
    ClockRecord record;
    if (count >= ClockRecord::CountersSize) {
        record.workTime = LittleEndian32(data);
        record.modeTime = LittleEndian32(data + 4);
        record.powerTime = LittleEndian32(data + 8);
        record.countersComplete = true;
    }
    // The date follows the 12 counter bytes, so a 15-byte reply yields the counters but no date.
    if (count >= ClockRecord::Size) {
        record.date = DateBytes::From(data + ClockRecord::CountersSize);
        record.dateComplete = true;
    }
    return record;
}

QDateTime ClockEpoch() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC); }

std::optional<QDateTime> ReportedClock(const ClockRecord &record)
{
    if (!record.dateComplete)
        return std::nullopt;
    return record.date.WallTime().value_or(ClockEpoch());
}

QString FormatRunTime(std::uint32_t seconds)
{
    // For 3725 seconds: 1 hour, 125 left over, hence 2 minutes and 5 seconds, shown as "
    // 1:02.05".
    const std::uint32_t hours = seconds / 3600;
    const std::uint32_t minutes = seconds % 3600 / 60;
    return QStringLiteral("%1:%2.%3")
        .arg(hours, 5, 10, QLatin1Char(' '))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ClockText(const QDateTime &clock, const QLocale &locale)
{
    // The same short date and long time as the journal's event times.
    return clock.isValid() ? FormatEventTime(clock, locale) : QCoreApplication::translate("harlix::MainWindow", "Unknown");
}

} // namespace harlix

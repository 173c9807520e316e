#pragma once
// The controller's date and time as it sends them everywhere (clock reply,
// journal records, production and service dates): six bytes, day, month,
// year since 2000, hour, minute, second, unchecked. What counts as a date
// that is none, and what stands in for it, is each reader's own rule; the
// bytes only say whether they name a real date and time.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace harlix {

// How strictly the bytes are read before the calendar is asked.
enum class DateFields {
    Calendar,          // any value the calendar accepts
    TwoDecimalDigits,  // each byte stands for two decimal digits: 100 or more is never valid
};

struct DateBytes {
    static constexpr int Size = 6;

    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;   // years since 2000
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    // The six bytes at `at`, in the order they are sent.
    static DateBytes From(const std::uint8_t *at) { return {at[0], at[1], at[2], at[3], at[4], at[5]}; }

    // The wall time the bytes name, held as UTC so that no daylight-saving
    // rule moves it or finds it in a gap; nothing when they name no real
    // date and time.
    std::optional<QDateTime> WallTime(DateFields fields = DateFields::Calendar) const
    {
        if (fields == DateFields::TwoDecimalDigits) {
            constexpr int TwoDigits = 100;
            for (const int field : {day, month, year, hour, minute, second})
                if (field >= TwoDigits)
                    return std::nullopt;
        }
        const QDate date(2000 + year, month, day);
        const QTime time(hour, minute, second);
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        return QDateTime(date, time, Qt::UTC);
    }

    // "dd.mm.yyyy hh:mm:ss" of the bytes as they came, for a date that is none.
    QString Digits() const
    {
        const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
        return QStringLiteral("%1.%2.%3 %4:%5:%6")
            .arg(two(day), two(month), QString::number(2000 + year), two(hour), two(minute), two(second));
    }

    bool operator==(const DateBytes &) const = default;
};

} // namespace harlix

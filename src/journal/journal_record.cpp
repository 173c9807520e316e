#include "journal/journal_record.h"

#include <QLocale>
#include <algorithm>

namespace harlix {

namespace {

// Long time formats of some locales end in a time zone ("t"); event times
// have none, so it is dropped (quoted literal text is kept).
QString WithoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            result += c;
    }
    return result.simplified();
}

} // namespace


JournalRecord JournalRecord::FromBytes(std::span<const std::uint8_t, kSize> b)
{
    return {DateBytes::From(b.data()), b[6], b[7]};
}

QDateTime FallbackEventTime() { return QDateTime(QDate(2014, 2, 12), QTime(10, 10, 10), Qt::UTC); }

QDateTime RecordTime(const JournalRecord &r)
{
    // Each byte is taken as two decimal digits, so 100 or more is never a
    // valid field, even where the calendar alone would accept the value.
    return r.date.WallTime(DateFields::TwoDecimalDigits).value_or(FallbackEventTime());
}

JournalEntry ToJournalEntry(const JournalRecord &record)
{
    return {RecordTime(record), record.code1, record.code2};
}

QList<JournalEntry> JournalEntriesFromBytes(std::span<const std::uint8_t> buffer, int count)
{
    QList<JournalEntry> entries;
    const auto available = static_cast<int>(buffer.size() / JournalRecord::kSize);
    count = std::clamp(count, 0, available);
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto bytes = buffer.subspan(static_cast<std::size_t>(i) * JournalRecord::kSize).first<JournalRecord::kSize>();
        entries.append(ToJournalEntry(JournalRecord::FromBytes(bytes)));
    }
    return entries;
}

QString FormatEventTime(const QDateTime &time, const QLocale &locale)
{
    const QString date = locale.toString(time.date(), QLocale::ShortFormat);
    if (time.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(time.time(), WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace harlix

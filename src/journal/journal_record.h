#pragma once
// One journal record as the controller keeps it and sends it (8 bytes), and
// the entry the local store keeps for it: the event time and its two codes.

#include "journal/date_bytes.h"

#include <QDateTime>
#include <QList>
#include <QLocale>

#include <array>
#include <cstdint>
#include <span>

namespace harlix {

struct JournalRecord {
    static constexpr int kSize = 8;
    DateBytes date;
    std::uint8_t code1 = 0; // event code
    std::uint8_t code2 = 0; // event parameter

    static JournalRecord FromBytes(std::span<const std::uint8_t, kSize> bytes);
};

// Event times are the controller's wall-clock time. They carry no time zone
// and are held as UTC so that no daylight-saving rule ever shifts them.
struct JournalEntry {
    QDateTime time;
    int code1 = 0;
    int code2 = 0;
    friend bool operator==(const JournalEntry &, const JournalEntry &) = default;
};

// The time given to a record whose date or time is not a real one (any
// byte of 100 or more included): 12 February 2014, 10:10:10.
QDateTime FallbackEventTime();
QDateTime RecordTime(const JournalRecord &record);
JournalEntry ToJournalEntry(const JournalRecord &record);

// The system's short date and long time (no time zone); the date alone at
// exactly midnight.
QString FormatEventTime(const QDateTime &time, const QLocale &locale = QLocale::system());

// `count` records of 8 bytes each from a download buffer, in journal order.
QList<JournalEntry> JournalEntriesFromBytes(std::span<const std::uint8_t> buffer, int count);

} // namespace harlix

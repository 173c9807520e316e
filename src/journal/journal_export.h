#pragma once
// The journal as a CSV file (RFC 4180, UTF-8, CRLF) for service reports:
// the four grid columns, the time in ISO 8601, the texts from the dictionary.
// The store is only read; it is never created or changed by an export.

#include "journal/journal_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace harlix {

class EventDictionary;

struct ExportResult {
    bool ok = false;
    int rows = 0;
    QString message; // what was written, or what went wrong, for a person
};

// Why `csvPath` must not be written over: it is the journal file or the
// dictionary itself. Nothing when it may be written.
std::optional<QString> ExportTargetProblem(const QString &csvPath, const QString &storePath,
                                           const QString &dictionaryPath);

ExportResult ExportJournalCsv(const QString &storePath, const QString &dictionaryPath, const QString &csvPath);

// Writes `entries` to `csvPath` whole or not at all; refuses to write over
// any of `keptFiles` (the journal file, the dictionary).
ExportResult WriteJournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary,
                             const QString &csvPath, const QStringList &keptFiles = {});

// The CSV text itself: header row, then one row per entry, in the given
// order. Event texts lose the blanks around them that the window keeps.
QByteArray JournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary);
QString CsvField(const QString &value);

} // namespace harlix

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

// The plain CSV is for scripts. The spreadsheet form opens as columns in a
// spreadsheet set up for a comma as decimal mark: a UTF-8 byte order mark,
// ';' between the fields, and a text that a spreadsheet would take for a
// formula (=, +, -, @, a tab or a carriage return first) kept as text with a
// leading apostrophe.
struct CsvStyle {
    bool spreadsheet = false;
};

// The file name that stands for standard output.
inline constexpr char StandardOutputName[] = "-";
bool IsStandardOutput(const QString &path);
// "x.csv", or "standard output" for "-".
QString OutputName(const QString &path);

// Why `csvPath` must not be written over: it is the journal file or the
// dictionary itself. Nothing when it may be written.
std::optional<QString> ExportTargetProblem(const QString &csvPath, const QString &storePath,
                                           const QString &dictionaryPath);
// Why a file cannot be written at `path` at all, found before any work is
// done: a folder, a folder that does not exist or does not let us write, a
// file we may not write. Nothing for standard output or a writable place.
std::optional<QString> OutputPathProblem(const QString &path);
// `a` and `b` name the same file, whether it exists yet or not.
bool SameFile(const QString &a, const QString &b);

ExportResult ExportJournalCsv(const QString &storePath, const QString &dictionaryPath, const QString &csvPath,
                              CsvStyle style = {});

// Writes `entries` to `csvPath` whole or not at all; refuses to write over
// any of `keptFiles` (the journal file, the dictionary). A regular file is
// written beside and renamed over the old one; standard output ("-"), a
// pipe or a device are written straight. Every write, the flush and the
// close are checked: a failure says the file and the system's reason.
ExportResult WriteJournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary,
                             const QString &csvPath, const QStringList &keptFiles = {}, CsvStyle style = {});

// Writes `bytes` to `path` whole or not at all, as WriteJournalCsv writes
// its CSV (standard output, a pipe or a device straight); the failure with
// the file and the system's reason.
std::optional<QString> WriteOutputFile(const QString &path, const QByteArray &bytes);

// The CSV text itself: header row, then one row per entry, in the given
// order. Event texts lose the blanks around them that the window keeps.
QByteArray JournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary, CsvStyle style = {});
QString CsvField(const QString &value, CsvStyle style = {});

} // namespace harlix

/*
 * Turns journal entries into CSV text and puts it into a file, a device or standard output. An
 * export first makes sure that the target is neither the journal nor the dictionary, then loads
 * both, builds the whole text in memory and writes it by the way that suits the target. Failures
 * travel back as message texts, either in an optional that is empty on success or in an
 * ExportResult. OutputPathProblem and ExportTargetProblem let a caller learn of a bad target
 * before any work is done; the writing functions still report their own failures.
 */
#include "journal/journal_export.h"

#include "journal/event_dictionary.h"
#include "journal/journal_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace harlix {
namespace {

// No zone is written: the column shows the entry's time just as it is held.
constexpr auto kIsoTime = "yyyy-MM-ddTHH:mm:ss";

// Why a file cannot be written is said in the windows' language where a
// window says it (the report's and the export's error boxes); the runs
// without a window install no translation, so theirs stay English.
QString Translated(const char *text) { return QCoreApplication::translate("harlix::JournalExport", text); }

QChar Delimiter(CsvStyle style) { return style.spreadsheet ? QLatin1Char(';') : QLatin1Char(','); }

QByteArray CsvRow(const QStringList &fields, CsvStyle style)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << CsvField(field, style);
    // Each field is already quoted where it needs it, so a delimiter inside a value cannot split
    // the row.
    return quoted.join(Delimiter(style)).toUtf8() + "\r\n";
}

// A spreadsheet runs a cell that starts like this as a formula.
bool LooksLikeFormula(const QString &value)
{
    static const QString kFormulaStart = QStringLiteral("=+-@\t\r");
    // The emptiness test must come first, since front() needs a character. A plain "-5" counts as
    // a formula as well.
    return !value.isEmpty() && kFormulaStart.contains(value.front());
}

ExportResult Failed(const QString &message) { return {false, 0, message}; }

bool Overwrites(const QString &csvPath, const QStringList &keptFiles)
{
    // One match is enough; the paths are compared by the file they lead to, not by their spelling.
    return std::any_of(keptFiles.cbegin(), keptFiles.cend(), [&](const QString &kept) { return SameFile(csvPath, kept); });
}

QString OverwriteProblem(const QString &csvPath)
{
    return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport",
                                        "The file %1 to write is the journal file or the dictionary itself"))
        .arg(csvPath);
}

} // namespace

bool SameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    // Canonical paths see through symbolic links, but Qt gives an empty one for a missing file, so
    // two missing files would look the same. Unless both exist, the cleaned absolute paths are
    // compared instead, so that "a/../b.csv" still equals "b.csv".
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

bool IsStandardOutput(const QString &path) { return path == QLatin1String(StandardOutputName); }

QString OutputName(const QString &path)
{
    return IsStandardOutput(path) ? Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "standard output")) : path;
}

QString CsvField(const QString &value, CsvStyle style)
{
    // The delimiter is part of the set, so "a,b" is quoted in the plain style and left bare in the
    // spreadsheet style, where "a;b" is quoted.
    const QString special = QStringLiteral("\"\r\n") + Delimiter(style);
    const bool formula = style.spreadsheet && LooksLikeFormula(value);
    const bool needsQuotes =
        formula || std::any_of(value.cbegin(), value.cend(), [&](QChar c) { return special.contains(c); });
    if (!needsQuotes)
        return value;
    // The apostrophe makes the cell text and goes inside the quotes: =1+"a" becomes "'=1+""a""".
    // Quotes must be doubled before the outer pair is added, or that pair would be doubled too.
    QString escaped = formula ? QLatin1Char('\'') + value : value;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray JournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary, CsvStyle style)
{
    // The UTF-8 byte order mark tells a spreadsheet the encoding; the plain style goes without it.
    QByteArray csv = style.spreadsheet ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    csv += CsvRow({QStringLiteral("Event time"), QStringLiteral("Event description"), QStringLiteral("ID1"),
                   QStringLiteral("ID2")},
                  style);
    for (const JournalEntry &entry : entries) {
        // The text is trimmed before CsvField sees it, so a formula sign behind leading blanks is
        // found at the front.
        csv += CsvRow({entry.time.toString(QLatin1String(kIsoTime)), dictionary.EventText(entry.code1, entry.code2).trimmed(),
                       QString::number(entry.code1), QString::number(entry.code2)},
                      style);
    }
    return csv;
}

std::optional<QString> OutputPathProblem(const QString &path)
{
    if (IsStandardOutput(path))
        return std::nullopt;
    const QFileInfo target(path);
    if (target.isDir())
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot write %1: it is a folder")).arg(path);
    // Leaves before the folder is probed, because nothing is created beside such a target.
    if (target.exists() && !target.isFile())
        return std::nullopt;   // a pipe or a device: written straight, checked on write
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot write %1: the folder %2 does not exist"))
            .arg(path, folder);
    // The file is written beside its place and renamed over it, so the
    // folder itself must take a new file; asking the system is the only
    // answer that holds for every user and file system.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".harlix-XXXXXX")));
    // Opening creates a file under a unique name; the probe removes it again when it goes out of
    // scope.
    if (!probe.open())
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport",
                                            "Cannot write %1: the folder %2 takes no new file: %3"))
            .arg(path, folder, probe.errorString());
    // The probe speaks only for the folder; a read-only file already at the target needs its own
    // test.
    if (target.exists() && !target.isWritable())
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot write %1: Permission denied")).arg(path);
    return std::nullopt;
}

std::optional<QString> ExportTargetProblem(const QString &csvPath, const QString &storePath,
                                           const QString &dictionaryPath)
{
    if (Overwrites(csvPath, {storePath, dictionaryPath}))
        return OverwriteProblem(csvPath);
    return std::nullopt;
}

ExportResult ExportJournalCsv(const QString &storePath, const QString &dictionaryPath, const QString &csvPath,
                              CsvStyle style)
{
    const QStringList keptFiles{storePath, dictionaryPath};
    // Comes before either file is opened, so a refused target costs no reading.
    if (Overwrites(csvPath, keptFiles))
        return Failed(OverwriteProblem(csvPath));

    EventDictionary dictionary;
    if (!dictionary.Load(dictionaryPath))
        return Failed(QStringLiteral("The event dictionary %1 cannot be read: %2")
                          .arg(dictionaryPath, dictionary.LastLoadFailure().English()));

    JournalStore store;
    const StoreResult opened = store.OpenReadOnly(storePath);
    if (!opened.ok)
        return Failed(opened.message);
    // The entries are held in a list of their own, so the store can be closed before the slower
    // work of writing.
    const QList<JournalEntry> entries = store.Entries(JournalOrder::ByTime);
    store.Close();
    return WriteJournalCsv(entries, dictionary, csvPath, keptFiles, style);
}

namespace {

// Standard output, a pipe or a device: no file to put in place, so the
// bytes go straight there.
std::optional<QString> WriteStraight(const QString &csvPath, const QByteArray &csv)
{
    QFile out;
    // DontCloseHandle leaves stdout open for the rest of the program. In the other branch the
    // comma sets the name before opening, and Unbuffered lets a device's refusal show at the write
    // itself.
    const bool opened = IsStandardOutput(csvPath)
                            ? out.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
                            : (out.setFileName(csvPath), out.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    if (!opened)
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot create %1: %2"))
            .arg(OutputName(csvPath), out.errorString());
    // Without the flush, bytes could still wait in a buffer and a full or closed target would go
    // unnoticed here.
    if (out.write(csv) != csv.size() || !out.flush())
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot write %1: %2"))
            .arg(OutputName(csvPath), out.errorString());
    out.close();
    // close() returns nothing, so a failure in closing can be seen only through error().
    if (out.error() != QFileDevice::NoError)
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot write %1: %2"))
            .arg(OutputName(csvPath), out.errorString());
    return std::nullopt;
}

// A regular file: written beside and renamed over the old one, so a reader
// never sees half of it and a failure leaves the old one.
std::optional<QString> WriteWhole(const QString &csvPath, const QByteArray &csv)
{
    QSaveFile out(csvPath);
    if (!out.open(QIODevice::WriteOnly))
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot create %1: %2")).arg(csvPath, out.errorString());
    // The reason is taken where the write fails: committing a file whose
    // write failed clears it.
    if (out.write(csv) != csv.size() || !out.flush()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        // After cancelWriting, commit throws the temporary file away instead of renaming it; its
        // result has nothing to add.
        out.commit();
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot write %1: %2")).arg(csvPath, reason);
    }
    // The rename happens here; up to this point the old file is untouched.
    if (!out.commit())
        return Translated(QT_TRANSLATE_NOOP("harlix::JournalExport", "Cannot write %1: %2")).arg(csvPath, out.errorString());
    return std::nullopt;
}

} // namespace

std::optional<QString> WriteOutputFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    // A path that does not exist yet counts as a regular file. A folder goes to WriteWhole as
    // well, where opening fails with a message.
    const bool straight = IsStandardOutput(path) || (target.exists() && !target.isFile() && !target.isDir());
    return straight ? WriteStraight(path, bytes) : WriteWhole(path, bytes);
}

ExportResult WriteJournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary,
                             const QString &csvPath, const QStringList &keptFiles, CsvStyle style)
{
    // Checked here too, for callers that bring their own entries and do not come through
    // ExportJournalCsv.
    if (Overwrites(csvPath, keptFiles))
        return Failed(OverwriteProblem(csvPath));
    if (const std::optional<QString> failure = WriteOutputFile(csvPath, JournalCsv(entries, dictionary, style)))
        return Failed(*failure);
    // The heading row is not counted: an empty journal gives a file with the heading alone and
    // reports 0 records.
    const auto rows = static_cast<int>(entries.size());
    return {true, rows, QStringLiteral("Journal written to %1: %2 records").arg(OutputName(csvPath)).arg(rows)};
}

} // namespace harlix

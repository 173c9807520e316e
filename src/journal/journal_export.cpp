#include "journal/journal_export.h"

#include "journal/event_dictionary.h"
#include "journal/journal_store.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace harlix {
namespace {

constexpr auto kIsoTime = "yyyy-MM-ddTHH:mm:ss";

QByteArray CsvRow(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << CsvField(field);
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

bool SameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

ExportResult Failed(const QString &message) { return {false, 0, message}; }

bool Overwrites(const QString &csvPath, const QStringList &keptFiles)
{
    return std::any_of(keptFiles.cbegin(), keptFiles.cend(), [&](const QString &kept) { return SameFile(csvPath, kept); });
}

QString OverwriteProblem(const QString &csvPath)
{
    return QStringLiteral("The export file %1 is the journal file or the dictionary itself").arg(csvPath);
}

} // namespace

QString CsvField(const QString &value)
{
    static const QString kSpecial = QStringLiteral(",\"\r\n");
    const bool needsQuotes = std::any_of(value.cbegin(), value.cend(), [](QChar c) { return kSpecial.contains(c); });
    if (!needsQuotes)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray JournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary)
{
    QByteArray csv = CsvRow({QStringLiteral("Event time"), QStringLiteral("Event description"), QStringLiteral("ID1"),
                             QStringLiteral("ID2")});
    for (const JournalEntry &entry : entries) {
        csv += CsvRow({entry.time.toString(QLatin1String(kIsoTime)), dictionary.EventText(entry.code1, entry.code2).trimmed(),
                       QString::number(entry.code1), QString::number(entry.code2)});
    }
    return csv;
}

std::optional<QString> ExportTargetProblem(const QString &csvPath, const QString &storePath,
                                           const QString &dictionaryPath)
{
    if (Overwrites(csvPath, {storePath, dictionaryPath}))
        return OverwriteProblem(csvPath);
    return std::nullopt;
}

ExportResult ExportJournalCsv(const QString &storePath, const QString &dictionaryPath, const QString &csvPath)
{
    const QStringList keptFiles{storePath, dictionaryPath};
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
    const QList<JournalEntry> entries = store.Entries(JournalOrder::ByTime);
    store.Close();
    return WriteJournalCsv(entries, dictionary, csvPath, keptFiles);
}

ExportResult WriteJournalCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary,
                             const QString &csvPath, const QStringList &keptFiles)
{
    if (Overwrites(csvPath, keptFiles))
        return Failed(OverwriteProblem(csvPath));
    QSaveFile out(csvPath);
    if (!out.open(QIODevice::WriteOnly))
        return Failed(QStringLiteral("Cannot create %1: %2").arg(csvPath, out.errorString()));
    out.write(JournalCsv(entries, dictionary));
    if (!out.commit())
        return Failed(QStringLiteral("Cannot write %1: %2").arg(csvPath, out.errorString()));
    const auto rows = static_cast<int>(entries.size());
    return {true, rows, QStringLiteral("Journal written to %1: %2 records").arg(csvPath).arg(rows)};
}

} // namespace harlix

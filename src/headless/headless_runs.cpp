#include "headless/headless_runs.h"

#include "journal/event_dictionary.h"
#include "journal/journal_download.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "link/command_codes.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"
#include "report/report_content.h"
#include "report/report_pdf.h"
#include "report/report_reader.h"
#include "status/read_only_facts.h"
#include "status/status_json.h"
#include "status/status_record.h"

#include <QJsonDocument>

namespace harlix {

namespace {

RunResult Failed(const RunFailure &failure) { return {failure.code, failure.message, {}}; }

RunResult JournalFailed(const QString &message) { return {ExitCode::JournalFailed, message, {}}; }

bool Interrupted(const HeadlessContext &c) { return c.interrupted && c.interrupted(); }

RunResult StoppedBySignal(const QString &message = QLatin1String(NothingWritten))
{
    return {ExitCode::Interrupted, message, {}};
}

// A failure that a signal brought about is the signal's: the link was cut
// on purpose.
RunResult FailedUnlessInterrupted(const HeadlessContext &c, const RunFailure &failure)
{
    return Interrupted(c) ? StoppedBySignal() : Failed(failure);
}

// A bridge that another program holds is worth another try later; a script
// tells it from a controller that does not answer by its own code.
RunResult ConnectFailed(const HeadlessContext &c, RunFailure failure)
{
    // NoController alone is turned into BridgeBusy; other codes, such as a refused password, pass
    // through. The signal check comes last, so an interrupted run reports the signal even when the
    // bridge was busy.
    if (failure.code == ExitCode::NoController && c.codec.Port().Driver().LastOpenBusy())
        failure.code = ExitCode::BridgeBusy;
    return FailedUnlessInterrupted(c, failure);
}

// The CSV to its file, or for "-" into the run's standard output.
ExportResult WriteCsv(const QList<JournalEntry> &entries, const EventDictionary &dictionary, const HeadlessContext &c,
                      const QString &csvPath, QByteArray *output)
{
    // For a file, output is left untouched and the run has no CSV to print. The standard output
    // branch builds the text in memory and reports success itself, with the row count taken from
    // the list.
    if (!IsStandardOutput(csvPath))
        return WriteJournalCsv(entries, dictionary, csvPath, {c.files.journalPath, c.files.dictionaryPath}, c.csvStyle);
    *output = JournalCsv(entries, dictionary, c.csvStyle);
    const auto rows = static_cast<int>(entries.size());
    return {true, rows, QStringLiteral("Journal written to %1: %2 records").arg(OutputName(csvPath)).arg(rows)};
}

// The journal is worth nothing without its texts: checked before the link.
std::optional<QString> LoadDictionary(EventDictionary &dictionary, const QString &path)
{
    if (dictionary.Load(path))
        return std::nullopt;
    return QStringLiteral("The event dictionary %1 cannot be read: %2")
        .arg(path, dictionary.LastLoadFailure().English());
}

// Refills the store first and then writes the CSV from it, so a failed refill leaves no new CSV
// behind. The signal is checked before each of the two steps, while that step can still be left
// undone.
RunResult StoreAndWrite(JournalStore &store, const QList<JournalEntry> &entries, const EventDictionary &dictionary,
                        const HeadlessContext &c, const QString &csvPath)
{
    if (Interrupted(c))
        return StoppedBySignal();
    // In the failure message below, section(": ", 1) keeps what follows the first colon and space:
    // "a: b: c" becomes "b: c".
    const StoreResult refilled = store.Refill(entries);
    // The store words its failure for the window; after its colon stands
    // the database's own reason, which the English line keeps.
    if (!refilled.ok)
        return JournalFailed(QStringLiteral("The journal was read but %1 could not be refilled; its previous records "
                                            "are kept: %2")
                                 .arg(c.files.journalPath, refilled.message.section(QStringLiteral(": "), 1)));
    // The refill is one transaction of a few milliseconds; a signal during
    // it finds the journal file refilled and the CSV not yet begun.
    if (Interrupted(c))
        return StoppedBySignal(QStringLiteral("interrupted; %1 was refilled, %2 was not written")
                                   .arg(c.files.journalPath, OutputName(csvPath)));
    // What --export-journal writes: the journal as stored, in time order.
    QByteArray output;
    const ExportResult written = WriteCsv(store.Entries(JournalOrder::ByTime), dictionary, c, csvPath, &output);
    if (!written.ok)
        return JournalFailed(written.message);
    return {ExitCode::Ok,
            QStringLiteral("%1 records read; %2 refilled; %3").arg(entries.size()).arg(c.files.journalPath, written.message),
            output};
}

// An empty journal leaves kv_data.kvf as "Get log" leaves it; the file
// written says what the controller holds: nothing.
RunResult WriteEmpty(const EventDictionary &dictionary, const HeadlessContext &c, const QString &csvPath)
{
    if (Interrupted(c))
        return StoppedBySignal();
    QByteArray output;
    const ExportResult written = WriteCsv({}, dictionary, c, csvPath, &output);
    if (!written.ok)
        return JournalFailed(written.message);
    return {ExitCode::Ok,
            QStringLiteral("The controller's journal is empty; %1 left as it was; %2").arg(c.files.journalPath, written.message),
            output};
}

// What a run that writes `outputPath` and refills the journal file needs
// before the link is touched, found now rather than after a read of
// minutes: a place the file can be written, the dictionary, the journal
// file. Nothing when all is ready.
std::optional<RunResult> Prepare(const HeadlessContext &c, const QString &outputPath, EventDictionary &dictionary,
                                 JournalStore &store)
{
    if (const std::optional<QString> problem = ExportTargetProblem(outputPath, c.files.journalPath, c.files.dictionaryPath))
        return RunResult{ExitCode::Usage, *problem, {}};
    if (const std::optional<QString> problem = OutputPathProblem(outputPath))
        return RunResult{ExitCode::Usage, *problem, {}};
    if (const std::optional<QString> failure = LoadDictionary(dictionary, c.files.dictionaryPath))
        return JournalFailed(*failure);
    const StoreOpenResult opened = store.Open(c.files.journalPath);
    if (!opened.ok())
        return JournalFailed(opened.message);
    return std::nullopt;
}

// The report's questions through the session: a locked link is logged into
// on the way, and what ends the run keeps its exit code.
class SessionQuestions final : public ReportQuestions {
public:
    explicit SessionQuestions(HeadlessSession &session) : session_(session) {}

    Question Ask(const CommandInfo &command, bool required) override
    {
        HeadlessSession::Asked asked = session_.AskRow(command, required);
        if (asked.failure) {
            failure_ = std::move(asked.failure);
            return {Asked::RunEnds, {}};
        }
        return {asked.answered ? Asked::Answered : Asked::Unanswered, asked.reply};
    }
    const RunFailure &Failure() const { return *failure_; }

private:
    HeadlessSession &session_;
    std::optional<RunFailure> failure_;
};

// Why the report was not made, with the run's exit code.
RunResult ReportNotRead(const HeadlessContext &c, const ReportRead &read, const SessionQuestions &questions)
{
    if (Interrupted(c) || read.end == ReportRead::End::Stopped)
        return StoppedBySignal();
    switch (read.end) {
    case ReportRead::End::Questions:
        return Failed(questions.Failure());
    case ReportRead::End::CutShort:
        return {ExitCode::NoController, read.problem, {}};
    default:
        return JournalFailed(read.problem);
    }
}

} // namespace

RunResult ReadJournal(HeadlessContext c, const QString &csvPath, DownloadProgress *progress)
{
    EventDictionary dictionary;
    JournalStore store;
    if (std::optional<RunResult> unready = Prepare(c, csvPath, dictionary, store))
        return *unready;

    HeadlessSession session(c.codec, c.link, c.poll, std::move(c.password));
    if (std::optional<RunFailure> failure = session.Connect())
        return ConnectFailed(c, *failure);
    const HeadlessSession::Asked counted = session.Ask(cmd::JournalCount);
    if (counted.failure)
        return FailedUnlessInterrupted(c, *counted.failure);

    JournalDownload download(c.codec, progress);
    const int count = JournalDownload::CountOf(counted.reply).value_or(0);
    if (count == 0)
        return WriteEmpty(dictionary, c, csvPath);
    if (!JournalDownload::CountIsReadable(count))
        return JournalFailed(QStringLiteral("The controller reports %1 journal records; at most %2 can be read.")
                                 .arg(count)
                                 .arg(JournalDownload::MaxRecords));
    const std::optional<QList<JournalEntry>> entries = download.Run(count);
    if (Interrupted(c))
        return StoppedBySignal();
    if (!entries)
        return JournalFailed(
            ReadStoppedText(download, QStringLiteral("%1 and the file were left as they were.").arg(c.files.journalPath)));
    return StoreAndWrite(store, *entries, dictionary, c, csvPath);
}

RunResult ShowStatus(HeadlessContext c)
{
    EventDictionary dictionary;
    QString note;
    if (const std::optional<QString> failure = LoadDictionary(dictionary, c.files.dictionaryPath)) {
        dictionary = EventDictionary();
        note = *failure + QStringLiteral("; inputs keep their default names. ");
    }

    HeadlessSession session(c.codec, c.link, c.poll, std::move(c.password));
    if (std::optional<RunFailure> failure = session.Connect())
        return ConnectFailed(c, *failure);
    const HeadlessSession::Asked asked = session.Ask(cmd::Status);
    if (asked.failure)
        return FailedUnlessInterrupted(c, *asked.failure);
    const StatusRecord status = DecodeStatusRecord(asked.reply.data.data(), asked.reply.count);
    if (!status.Complete())
        return {ExitCode::NoController, QStringLiteral("The controller's status reply was cut short."), {}};
    QJsonObject document = StatusDocument(session.ControllerIdentity(), status, dictionary);
    for (const ReadOnlyFact &fact : ReadOnlyFacts()) {
        const HeadlessSession::Asked answer = session.AskOnce(fact.code);
        if (answer.failure)
            return FailedUnlessInterrupted(c, *answer.failure);
        if (Interrupted(c))
            return StoppedBySignal();
        const QString key = QLatin1String(fact.jsonKey);
        if (answer.answered) {
            document.insert(key, fact.decode({answer.reply.data.data(), std::size_t(answer.reply.count)}));
        } else {
            document.insert(key, QJsonValue::Null);
            note += QStringLiteral("The controller did not answer the %1 question; \"%2\" is null. ")
                        .arg(QLatin1String(fact.caption), key);
        }
    }
    // Where and when this document was taken, by what.
    document.insert(QStringLiteral("schema_version"), StatusSchemaVersion);
    document.insert(QStringLiteral("read_at"), LocalTimeWithZone());
    document.insert(QStringLiteral("harlix_version"), c.programVersion);
    UsbPort &port = c.codec.Port();
    document.insert(QStringLiteral("port"), port.Driver().BridgeName(std::uint32_t(port.OpenIndex)));
    return {ExitCode::Ok, note + QStringLiteral("Status of %1 %2 read.")
                                     .arg(session.ControllerIdentity().TypeName(), session.ControllerIdentity().SerialText()),
            QJsonDocument(document).toJson(QJsonDocument::Indented)};
}

RunResult ServiceReport(HeadlessContext c, const QString &pdfPath, DownloadProgress *progress)
{
    EventDictionary dictionary;
    JournalStore store;
    if (std::optional<RunResult> unready = Prepare(c, pdfPath, dictionary, store))
        return *unready;

    HeadlessSession session(c.codec, c.link, c.poll, std::move(c.password));
    if (std::optional<RunFailure> failure = session.Connect())
        return ConnectFailed(c, *failure);
    SessionQuestions questions(session);
    ReportRead read = ReadServiceReport(questions, c.codec, progress);
    if (read.end != ReportRead::End::Complete)
        return ReportNotRead(c, read, questions);
    ServiceReportData &data = read.data;
    data.programVersion = c.programVersion;
    UsbPort &port = c.codec.Port();
    data.port = port.Driver().BridgeName(std::uint32_t(port.OpenIndex));

    const std::optional<ReportPdf> pdf =
        RenderReportPdf(DescribeServiceReport(data, dictionary), [&c] { return !Interrupted(c); });
    if (!pdf || Interrupted(c))
        return StoppedBySignal();
    QByteArray output;
    if (IsStandardOutput(pdfPath))
        output = pdf->bytes;
    else if (const std::optional<QString> failure = WriteOutputFile(pdfPath, pdf->bytes))
        return JournalFailed(*failure);
    QString said = QStringLiteral("Service report of %1 %2 written to %3: %4 pages, %5 journal records")
                       .arg(data.identity.TypeName(), data.identity.SerialText(), OutputName(pdfPath))
                       .arg(pdf->pages)
                       .arg(data.journal.size());
    // The journal read is kept as "Get log" keeps it; an empty one leaves
    // the journal file as it was.
    if (data.journal.isEmpty())
        return {ExitCode::Ok, said, output};
    const StoreResult refilled = store.Refill(data.journal);
    if (!refilled.ok)
        return {ExitCode::JournalFailed,
                said + QStringLiteral("; but %1 could not be refilled, its previous records are kept: %2")
                           .arg(c.files.journalPath, refilled.message.section(QStringLiteral(": "), 1)),
                output};
    return {ExitCode::Ok, said + QStringLiteral("; %1 refilled").arg(c.files.journalPath), output};
}

} // namespace harlix

#pragma once
// The command-line runs on a controller, with no window: --read-journal
// reads the whole journal into kv_data.kvf and a CSV file, --show-status
// prints the controller's state as JSON, --report writes the service report. Each uses the program's own link,
// connection, journal and decoders, and ends with an exit code and one
// English line for standard error.

#include "core/program_lifecycle.h"
#include "headless/headless_session.h"
#include "journal/journal_export.h"

#include <QByteArray>
#include <QString>

namespace harlix {

class DownloadProgress;

struct HeadlessContext {
    WakeCodec &codec;
    LinkState &link;
    PollState &poll;
    HeadlessSession::PasswordSource password;   // empty without --password-stdin
    ProgramFiles files;                         // the dictionary and kv_data.kvf
    // Whether the run was asked to end (a signal); asked between the steps
    // that change a file. Empty: never.
    std::function<bool()> interrupted;
    CsvStyle csvStyle;                          // of the CSV --read-journal writes
    QString programVersion;                     // for the status document
};

// The version of the status document's keys: raised when a key changes its
// meaning or goes; new keys keep it.
inline constexpr int StatusSchemaVersion = 1;

struct RunResult {
    ExitCode code = ExitCode::Ok;
    QString message;     // for standard error
    QByteArray output;   // for standard output (the JSON document)
};

// The English line of a run that ended on a signal before it wrote anything.
inline constexpr char NothingWritten[] = "interrupted; nothing was written";

// `progress` (may be null) sees each block arrive. "-" as `csvPath` puts
// the CSV on standard output (RunResult::output).
RunResult ReadJournal(HeadlessContext context, const QString &csvPath, DownloadProgress *progress);
RunResult ShowStatus(HeadlessContext context);
// The service report as a PDF file ("-": on standard output, in
// RunResult::output); the journal it read refills the journal file as
// --read-journal's does.
RunResult ServiceReport(HeadlessContext context, const QString &pdfPath, DownloadProgress *progress);

} // namespace harlix

#pragma once
// The command-line runs on a controller, with no window: --read-journal
// reads the whole journal into kv_data.kvf and a CSV file, --show-status
// prints the controller's state as JSON. Each uses the program's own link,
// connection, journal and decoders, and ends with an exit code and one
// English line for standard error.

#include "core/program_lifecycle.h"
#include "headless/headless_session.h"

#include <QByteArray>
#include <QString>

namespace harlix {

class DownloadDiagnostics;

struct HeadlessContext {
    WakeCodec &codec;
    LinkState &link;
    PollState &poll;
    HeadlessSession::PasswordSource password;   // empty without --password-stdin
    ProgramFiles files;                         // the dictionary and kv_data.kvf
};

struct RunResult {
    ExitCode code = ExitCode::Ok;
    QString message;     // for standard error
    QByteArray output;   // for standard output (the JSON document)
};

// `progress` (may be null) sees each block arrive.
RunResult ReadJournal(HeadlessContext context, const QString &csvPath, DownloadDiagnostics *progress);
RunResult ShowStatus(HeadlessContext context);

} // namespace harlix

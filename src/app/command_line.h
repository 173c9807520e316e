#pragma once
// harlix's command line. Without options the program behaves as its users
// know it; every option is opt-in.

#include "sim/scenario.h"

#include <QString>
#include <QStringList>

namespace harlix {

struct CommandLine {
    enum class Action { Run, Help, Version, ExportJournal, ReadJournal, ShowStatus, Report, Error };

    Action action = Action::Run;
    bool simulate = false;
    QString port;              // --port: that serial device as the only bridge
    QString exportFile;        // --export-journal
    QString journalCsv;        // --read-journal
    QString reportFile;        // --report: the service report's PDF
    bool passwordStdin = false;    // --password-stdin
    QString traceFile;         // --trace: the wire trace, appended
    QString journalFile;       // --journal-file: instead of kv_data.kvf in the current folder
    bool spreadsheet = false;  // --spreadsheet: the CSV with a BOM, ';' and formulas kept as text
    bool factoryButtons = false;   // --factory-buttons
    QString language;          // --language: en or ru, as given
    sim::Scenario scenario;    // with --simulate
    QString text;              // help text, or what is wrong
};

// `arguments` includes the program name first, as argv does.
CommandLine ParseCommandLine(const QStringList &arguments);

} // namespace harlix

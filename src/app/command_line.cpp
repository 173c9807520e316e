#include "app/command_line.h"

#include "headless/exit_codes.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace harlix {

namespace {

// What a scripting user looks for first: a whole job, and how to tell a
// retry from a failure, in the way jobs are run on the system at hand.
#if defined(Q_OS_WIN)
constexpr char ScriptExample[] =
    "\nExample: a nightly journal pull that Task Scheduler runs, a .cmd file in the site's folder\n"
    "in your profile (only you may read it, and so the password file beside it), the journal file\n"
    "and the CSV of one site in that folder:\n"
    "  schtasks /create /tn \"harlix site1\" /sc daily /st 02:00 /tr %USERPROFILE%\\sites\\site1\\pull.cmd\n"
    "pull.cmd:\n"
    "  @echo off\n"
    "  cd /d \"%~dp0\"\n"
    "  \"C:\\Program Files\\harlix\\harlix-cli.exe\" --read-journal journal.csv --journal-file kv_data.kvf ^\n"
    "      --password-stdin < password.txt 2>> harlix.log\n"
    "  set code=%errorlevel%\n"
    "  if %code%==3 echo controller away: try again later>> harlix.log\n"
    "  if %code%==6 echo bridge busy: try again later>> harlix.log\n"
    "  exit /b %code%\n"
    "harlix-cli finds the bridge by itself; --port COM5 names its COM port instead. Add\n"
    "--trace wire.trace for the maker's support; --read-journal - writes the CSV to standard\n"
    "output (every message stays on standard error).\n";
#else
constexpr char ScriptExample[] =
    "\nExample: a nightly journal pull from cron, the password in a file only its owner can read\n"
    "(chmod 600), the journal file and the CSV of one site in their own folder:\n"
    "  harlix --read-journal /srv/site1/journal.csv --journal-file /srv/site1/kv_data.kvf \\\n"
    "         --port /dev/ttyUSB0 --password-stdin < /srv/site1/password 2>> /srv/site1/harlix.log\n"
    "  case $? in 0) ;; 3|6) echo 'controller away or bridge busy: try again later' ;;\n"
    "             *) echo 'the pull failed: see harlix.log' ;; esac\n"
    "Add --trace /srv/site1/wire.trace for the maker's support; --read-journal - writes the CSV\n"
    "to standard output (every message stays on standard error).\n";
#endif

CommandLine Failure(const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text = text;
    return line;
}

// Scenario options set without --simulate would be silently ignored.
QStringList ScenarioOptionsUsed(const QCommandLineParser &parser, const QStringList &own)
{
    QStringList used;
    for (const QString &name : parser.optionNames())
        if (!own.contains(name))
            used << name;
    return used;
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vantrel dev tools: live state, journal and service commands of a Vantrel controller.\n"
        "Without options harlix looks for the controller on the FTDI USB bridges attached\n"
        "(through the D2XX library when it is installed, else the serial driver)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the program's version."));
    const QCommandLineOption simulate(QStringLiteral("simulate"),
                                      QStringLiteral("Run on the built-in virtual controller (scenario options below)."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Use this serial device as the only bridge (e.g. /dev/ttyUSB0, COM3, "
                                                 "or the path harlix-sim prints)."),
                                  QStringLiteral("path"));
    const QCommandLineOption exportJournal(QStringLiteral("export-journal"),
                                           QStringLiteral("Write the journal of kv_data.kvf in the current folder to a "
                                                          "CSV file (- for standard output) and exit; no window opens."),
                                           QStringLiteral("file"));
    const QCommandLineOption factoryButtons(
        QStringLiteral("factory-buttons"),
        QStringLiteral("Also offer the factory's commands, each behind a confirmation: \"Button11\" (0x20, reads "
                       "the clock), \"SetProdact\" (0x71), \"SetService\" (0x72), \"ActClear\" (0x73), \"0..127\" "
                       "(0x21), \"128..255\" (0x22). They are known by their captions alone and meant for the "
                       "factory."));
    const QCommandLineOption readJournal(
        QStringLiteral("read-journal"),
        QStringLiteral("Read the controller's whole journal as \"Get log\" does, refill kv_data.kvf in the current "
                       "folder and write the journal to a CSV file (as --export-journal; - for standard output); no "
                       "window opens."),
        QStringLiteral("file"));
    const QCommandLineOption showStatus(
        QStringLiteral("show-status"),
        QStringLiteral("Print the controller's identity, live state and clock as one JSON document on standard "
                       "output; no window opens."));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Read the controller (identity, clock, state, system information, the whole journal as "
                       "--read-journal reads it, refilling kv_data.kvf) and write the service report, a PDF of A4 "
                       "pages (- for standard output); no window opens."),
        QStringLiteral("file"));
    const QCommandLineOption passwordStdin(
        QStringLiteral("password-stdin"),
        QStringLiteral("With --read-journal, --show-status or --report: when the controller's USB link is locked, read its "
                       "password from one line of standard input (not echoed on a terminal) and log in."));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Append every frame, time-out and discard on the link to this file, one line each with "
                       "the run's id and milliseconds since start, between a header (version, command line, device, "
                       "pid, start time) and a closing line (exit code); passwords are written as **. Never the "
                       "journal file, the dictionary or the CSV."),
        QStringLiteral("file"));
    const QCommandLineOption journalFile(
        QStringLiteral("journal-file"),
        QStringLiteral("The local journal file to refill, export or show, instead of kv_data.kvf in the current "
                       "folder (for cron jobs and several sites)."),
        QStringLiteral("path"));
    const QCommandLineOption spreadsheet(
        QStringLiteral("spreadsheet"),
        QStringLiteral("With --read-journal or --export-journal: write the CSV for a spreadsheet: a UTF-8 byte order "
                       "mark, ';' between the fields, and texts that a spreadsheet would run as a formula (=, +, -, @ "
                       "first) kept as text."));
    parser.addOptions({help, version, simulate, port, exportJournal, readJournal, showStatus, report, passwordStdin,
                       trace, journalFile, spreadsheet, factoryButtons});
    sim::AddScenarioOptions(parser);

    if (!parser.parse(arguments))
        return Failure(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Failure(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    CommandLine line;
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        // Without an application object the parser cannot know our name.
        line.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("harlix"))
                    + QLatin1Char('\n') + QLatin1String(ExitCodeHelp) + QLatin1String(ScriptExample);
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    const QStringList own{QStringLiteral("simulate"),     QStringLiteral("port"),
                          QStringLiteral("export-journal"), QStringLiteral("read-journal"),
                          QStringLiteral("show-status"),  QStringLiteral("password-stdin"),
                          QStringLiteral("trace"),        QStringLiteral("factory-buttons"),
                          QStringLiteral("journal-file"), QStringLiteral("spreadsheet"),
                          QStringLiteral("report")};
    const QStringList scenarioOptions = ScenarioOptionsUsed(parser, own);
    // An empty name would trace nothing or write nowhere, and say nothing.
    for (const QCommandLineOption *named : {&port, &exportJournal, &readJournal, &report, &trace, &journalFile})
        if (parser.isSet(*named) && parser.value(*named).isEmpty())
            return Failure(QStringLiteral("--%1 needs a file name; it was given an empty one.").arg(named->names().last()));
    if (parser.isSet(simulate) && parser.isSet(port))
        return Failure(QStringLiteral("--simulate and --port exclude each other."));
    if (!parser.isSet(simulate) && !scenarioOptions.isEmpty())
        return Failure(QStringLiteral("--%1 describes the virtual controller and needs --simulate.")
                           .arg(scenarioOptions.first()));
    if (parser.isSet(exportJournal)) {
        if (parser.isSet(simulate) || parser.isSet(port) || parser.isSet(trace) || parser.isSet(readJournal)
            || parser.isSet(showStatus) || parser.isSet(report))
            return Failure(QStringLiteral("--export-journal works on the journal file alone."));
        line.action = CommandLine::Action::ExportJournal;
        line.exportFile = parser.value(exportJournal);
        line.journalFile = parser.value(journalFile);
        line.spreadsheet = parser.isSet(spreadsheet);
        return line;
    }
    const int runs = int(parser.isSet(readJournal)) + int(parser.isSet(showStatus)) + int(parser.isSet(report));
    if (runs > 1)
        return Failure(QStringLiteral("--read-journal, --show-status and --report exclude each other; run harlix once "
                                      "for each."));
    const bool headless = runs == 1;
    if (parser.isSet(passwordStdin) && !headless)
        return Failure(QStringLiteral("--password-stdin goes with --read-journal, --show-status or --report; the "
                                      "window asks for the password itself."));
    if (parser.isSet(spreadsheet) && !parser.isSet(readJournal))
        return Failure(QStringLiteral("--spreadsheet goes with --read-journal or --export-journal; it shapes their CSV."));
    if (headless && parser.isSet(factoryButtons))
        return Failure(QStringLiteral("--factory-buttons offers buttons on the window; no window opens here."));
    if (parser.isSet(readJournal)) {
        line.action = CommandLine::Action::ReadJournal;
        line.journalCsv = parser.value(readJournal);
    } else if (parser.isSet(showStatus)) {
        line.action = CommandLine::Action::ShowStatus;
    } else if (parser.isSet(report)) {
        line.action = CommandLine::Action::Report;
        line.reportFile = parser.value(report);
    }
    line.passwordStdin = parser.isSet(passwordStdin);
    line.traceFile = parser.value(trace);
    line.journalFile = parser.value(journalFile);
    line.spreadsheet = parser.isSet(spreadsheet);
    line.simulate = parser.isSet(simulate);
    line.port = parser.value(port);
    line.factoryButtons = parser.isSet(factoryButtons);
    if (line.simulate) {
        QString error;
        line.scenario = sim::ScenarioFromParser(parser, &error);
        if (!error.isEmpty())
            return Failure(error);
    }
    return line;
}

} // namespace harlix

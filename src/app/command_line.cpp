#include "app/command_line.h"

#include "app/options.h"
#include "core/language.h"
#include "headless/exit_codes.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <vector>

namespace harlix {

namespace {

// What a scripting user looks for first: a whole job, and how to tell a
// retry from a failure, in the way jobs are run on the system at hand.
#if defined(Q_OS_WIN)
constexpr char ScriptExample[] =
    "\nExample: a nightly journal pull that Task Scheduler runs, a .cmd file in the site's folder\n"
    "in your profile (only you may read it, and so the password file beside it), the journal file\n"
    "and the CSV of one site in that folder:\n"
    "  schtasks /create /tn \"harlix site1\" /sc daily /st 02:00 ^\n"
    "      /tr \"\\\"%USERPROFILE%\\sites\\site1\\pull.cmd\\\"\"\n"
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

// Starts from a fresh CommandLine, so whatever the caller had filled in is dropped and only the
// action and the text are set. main prints the text and exits with the usage code.
CommandLine Failure(const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text = text;
    return line;
}

// The parser with harlix's options from their table, then the scenario's.
struct Parsed {
    QCommandLineParser parser;
    std::vector<QCommandLineOption> options;

    Parsed()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Vantrel dev tools: live state, journal and service commands of a Vantrel controller.\n"
            "Without options harlix looks for the controller on the FTDI USB bridges attached\n"
            "(through the D2XX library when it is installed, else the serial driver)."));
        for (const OptionRow &row : OwnOptions()) {
            QStringList names{QLatin1String(row.name)};
            if (row.option == Option::Help)
                names.prepend(QStringLiteral("h"));
            options.emplace_back(names, QLatin1String(row.help), row.value ? QLatin1String(row.value) : QString());
        }
        parser.addOptions({options.begin(), options.end()});
        sim::AddScenarioOptions(parser);
    }
    bool Is(Option option) const { return parser.isSet(options[static_cast<std::size_t>(option)]); }
    QString Value(Option option) const { return parser.value(options[static_cast<std::size_t>(option)]); }
};

// Scenario options set without --simulate would be silently ignored.
QStringList ScenarioOptionsUsed(const QCommandLineParser &parser)
{
    const QStringList own = OwnOptionNames();
    QStringList used;
    for (const QString &name : parser.optionNames())
        if (!own.contains(name))
            used << name;
    return used;
}

// Which options go together: what is refused, with the reason; empty when
// the line holds together.
QString Refusal(const Parsed &p)
{
    // An empty name would trace nothing or write nowhere, and say nothing.
    for (const OptionRow &row : OwnOptions())
        if (row.namesAFile && p.Is(row.option) && p.Value(row.option).isEmpty())
            return QStringLiteral("--%1 needs a file name; it was given an empty one.").arg(QLatin1String(row.name));
    if (p.Is(Option::Simulate) && p.Is(Option::Port))
        return QStringLiteral("--simulate and --port exclude each other.");
    const QStringList scenarioOptions = ScenarioOptionsUsed(p.parser);
    if (!p.Is(Option::Simulate) && !scenarioOptions.isEmpty())
        return QStringLiteral("--%1 describes the virtual controller and needs --simulate.").arg(scenarioOptions.first());
    if (p.Is(Option::Language)) {
        if (!LanguageNamed(p.Value(Option::Language)))
            return QStringLiteral("--language takes en or ru, not '%1'.").arg(p.Value(Option::Language));
        for (Option run : {Option::ExportJournal, Option::ReadJournal, Option::ShowStatus, Option::Report})
            if (p.Is(run))
                return QStringLiteral("--language chooses the windows' language; no window opens here, and the runs "
                                      "without a window speak English.");
    }
    if (p.Is(Option::ExportJournal)) {
        for (Option other : {Option::Simulate, Option::Port, Option::Trace, Option::ReadJournal, Option::ShowStatus,
                             Option::Report})
            if (p.Is(other))
                return QStringLiteral("--export-journal works on the journal file alone.");
        return {};
    }
    const int runs = int(p.Is(Option::ReadJournal)) + int(p.Is(Option::ShowStatus)) + int(p.Is(Option::Report));
    if (runs > 1)
        return QStringLiteral("--read-journal, --show-status and --report exclude each other; run harlix once for "
                              "each.");
    const bool headless = runs == 1;
    if (p.Is(Option::PasswordStdin) && !headless)
        return QStringLiteral("--password-stdin goes with --read-journal, --show-status or --report; the window asks "
                              "for the password itself.");
    if (p.Is(Option::Spreadsheet) && !p.Is(Option::ReadJournal))
        return QStringLiteral("--spreadsheet goes with --read-journal or --export-journal; it shapes their CSV.");
    if (headless && p.Is(Option::FactoryButtons))
        return QStringLiteral("--factory-buttons offers buttons on the window; no window opens here.");
    return {};
}

CommandLine::Action ActionOf(const Parsed &p)
{
    if (p.Is(Option::ExportJournal))
        return CommandLine::Action::ExportJournal;
    if (p.Is(Option::ReadJournal))
        return CommandLine::Action::ReadJournal;
    if (p.Is(Option::ShowStatus))
        return CommandLine::Action::ShowStatus;
    if (p.Is(Option::Report))
        return CommandLine::Action::Report;
    return CommandLine::Action::Run;
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    Parsed p;
    if (!p.parser.parse(arguments))
        return Failure(p.parser.errorText());
    if (!p.parser.positionalArguments().isEmpty())
        return Failure(QStringLiteral("Unexpected argument: %1").arg(p.parser.positionalArguments().first()));

    CommandLine line;
    if (p.Is(Option::Help)) {
        line.action = CommandLine::Action::Help;
        // Without an application object the parser cannot know our name.
        line.text = p.parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("harlix"))
                    + QLatin1Char('\n') + QLatin1String(ExitCodeHelp) + QLatin1String(ScriptExample);
        return line;
    }
    if (p.Is(Option::Version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    if (const QString refused = Refusal(p); !refused.isEmpty())
        return Failure(refused);

    line.action = ActionOf(p);
    line.exportFile = p.Value(Option::ExportJournal);
    line.journalCsv = p.Value(Option::ReadJournal);
    line.reportFile = p.Value(Option::Report);
    line.journalFile = p.Value(Option::JournalFile);
    line.spreadsheet = p.Is(Option::Spreadsheet);
    if (line.action == CommandLine::Action::ExportJournal)
        return line;
    line.passwordStdin = p.Is(Option::PasswordStdin);
    line.traceFile = p.Value(Option::Trace);
    line.simulate = p.Is(Option::Simulate);
    line.port = p.Value(Option::Port);
    line.factoryButtons = p.Is(Option::FactoryButtons);
    line.language = p.Value(Option::Language);
    if (line.simulate) {
        QString error;
        line.scenario = sim::ScenarioFromParser(p.parser, &error);
        if (!error.isEmpty())
            return Failure(error);
    }
    return line;
}

} // namespace harlix

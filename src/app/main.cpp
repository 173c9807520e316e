// harlix: the program entry. Builds the program's few process-wide objects,
// runs the splash (which shows the main window on its way) and then the main
// message loop.

#include "app/command_line.h"
#include "app/console_output.h"
#include "app/driver_choice.h"
#include "app/exit_signals.h"
#include "app/program.h"
#include "app/program_link.h"
#include "core/desktop_look.h"
#include "core/language.h"
#include "core/splash_window.h"
#include "core/user_prompts.h"
#include "headless/headless_runs.h"
#include "headless/terminal_progress.h"
#include "journal/journal_export.h"
#include "link/request_engine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace harlix;

namespace {

QStringList ArgumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The program's files as the command line asks for them.
ProgramFiles FilesOf(const CommandLine &line)
{
    ProgramFiles files = ProgramFiles::Standard();
    if (!line.journalFile.isEmpty())
        files.journalPath = line.journalFile;
    return files;
}

int ExportJournal(const CommandLine &line)
{
    const ProgramFiles files = FilesOf(line);
    if (const std::optional<QString> problem = OutputPathProblem(line.exportFile)) {
        Say(*problem);
        return int(ExitCode::Usage);
    }
    const ExportResult result =
        ExportJournalCsv(files.journalPath, files.dictionaryPath, line.exportFile, CsvStyle{line.spreadsheet});
    Say(result.message);
    return result.ok ? 0 : 1;
}

// The report sets text in fonts, which takes Qt's GUI part; its pages are
// drawn into a file, so it needs no display: on Linux no X server is asked
// (over SSH, in cron) unless a platform is named.
std::unique_ptr<QCoreApplication> HeadlessApplication(int &argc, char *argv[], const CommandLine &line)
{
    if (line.action != CommandLine::Action::Report)
        return std::make_unique<QCoreApplication>(argc, argv);
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#elif defined(Q_OS_WIN)
    // Windows' fonts come through its own platform alone: the offscreen one
    // looks for font files beside Qt, where there are none.
    qputenv("QT_QPA_PLATFORM", "windows");
#endif
    // A run from cron has no XDG_RUNTIME_DIR, and Qt's GUI part says so on
    // standard error while it starts; this run keeps no runtime files, and a
    // script's log gets its one line only.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            previous(type, context, message);
    });
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

// --read-journal, --show-status and --report: no window, no display needed.
int RunHeadless(int argc, char *argv[], const CommandLine &line)
{
    const std::unique_ptr<QCoreApplication> app = HeadlessApplication(argc, argv, line);
    // No event loop turns here: the run asks between its steps. Calls that
    // a signal breaks return, so a password prompt does not hold it.
    ExitSignals exitSignals(nullptr, ExitSignals::Interrupting::BreakCalls);
    const auto interrupted = [] { return ExitSignals::Caught() != 0; };
    const ProgramFiles files = FilesOf(line);
    ProgramLink wire(line, interrupted);
    if (!wire.AttachTrace(line, files, QCoreApplication::arguments(), HARLIX_VERSION))
        return int(ExitCode::Usage);
    if (wire.trace)
        wire.trace->SetFailureHandler(SayTraceFailure);
    // A wait under way gives up at once on a signal.
    wire.codec.Engine().SetIdleHook([interrupted] { return !interrupted(); });
    LinkState link;
    PollState poll;
    HeadlessSession::PasswordSource password;
    if (line.passwordStdin)
        password = [] { return ReadPasswordLine(); };
    const HeadlessContext context{wire.codec,  link,        poll,
                                  password,    files,       interrupted,
                                  CsvStyle{line.spreadsheet}, QStringLiteral(HARLIX_VERSION)};

    RunResult result;
    if (line.action == CommandLine::Action::ReadJournal) {
        TerminalProgress progress(stderr, StandardErrorIsTerminal());
        result = ReadJournal(context, line.journalCsv, &progress);
    } else if (line.action == CommandLine::Action::Report) {
        TerminalProgress progress(stderr, StandardErrorIsTerminal());
        result = ServiceReport(context, line.reportFile, &progress);
    } else {
        result = ShowStatus(context);
    }
    int code = int(result.code);
    if (result.code == ExitCode::Interrupted) {
        code = 128 + ExitSignals::Caught();
    } else if (const std::optional<QString> failure = WriteStandardOutput(result.output)) {
        result.message = QStringLiteral("Cannot write standard output: %1").arg(*failure);
        code = int(ExitCode::JournalFailed);
    }
    if (!wire.CloseTrace(code, result.message) && code == 0)
        code = int(ExitCode::JournalFailed);
    if (!result.message.isEmpty())
        Say(result.message);
    return code;
}

// Runs `what` from the event loop once no request is being waited on: the
// event loop also runs inside those waits, where a message box would hold
// the exchange.
void WhenLineIdle(QObject &context, RequestEngine &engine, std::function<void()> what)
{
    QTimer::singleShot(engine.Busy() ? 50 : 0, &context, [&context, &engine, what] {
        if (engine.Busy())
            WhenLineIdle(context, engine, what);
        else
            what();
    });
}

int RunProgram(int argc, char *argv[], const CommandLine &line)
{
    QApplication app(argc, argv);
    ApplyDesktopLook(app);
    // The main window hides while no controller answers; the program ends
    // when that window closes, not when no window happens to be visible.
    app.setQuitOnLastWindowClosed(false);
    ExitSignals exitSignals;

    const ProgramFiles files = FilesOf(line);
    ProgramLink wire(line);
    if (!wire.AttachTrace(line, files, QCoreApplication::arguments(), HARLIX_VERSION))
        return int(ExitCode::Usage);
    QString refusedLanguage;
    const Language language = ChooseLanguage(line.language, qEnvironmentVariable("HARLIX_LANGUAGE"), QLocale::system(),
                                             &refusedLanguage);
    if (!refusedLanguage.isEmpty())
        Say(QStringLiteral("HARLIX_LANGUAGE=%1 is neither en nor ru; it is passed over").arg(refusedLanguage));
    // Before the first window, each taking its texts as it is built; after
    // the bridge driver's choice, whose reasons (the system's own words
    // among them) standard error keeps in English.
    const Translations translations(language);
    SystemClock &clock = wire.clock;
    UsbPort &port = wire.port;
    WakeCodec &codec = wire.codec;
    LinkState link;
    PollState poll;
    WidgetPrompts prompts;
    port.SetErrorReporter([&prompts](const QString &message) { prompts.ShowError(message); });

    ProgramOptions options;
    options.files = files;
    options.factoryButtons = line.factoryButtons;
    options.programVersion = QStringLiteral(HARLIX_VERSION);
    Program program(codec, link, poll, prompts, clock, options);
    prompts.SetParent(&program.Window());
    // While the line is waited on, the window repaints and a signal ends the
    // program at once. Input waits for the exchange to end: a click could
    // otherwise start a second sender in the middle of this one.
    codec.Engine().SetIdleHook([&program] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !program.Ended();
    });
    if (wire.trace) {
        // Told when the exchange under way is over, not inside it.
        wire.trace->SetFailureHandler([&program, &prompts, &codec](const QString &failure) {
            SayTraceFailure(failure);
            WhenLineIdle(program, codec.Engine(), [&prompts, failure] {
                prompts.ShowError(QCoreApplication::translate("harlix::Program",
                                                              "The trace could not be written, tracing stopped: %1")
                                      .arg(failure));
            });
        });
    }
    QString ending = QStringLiteral("the program was closed");
    QObject::connect(&exitSignals, &ExitSignals::Received, &program, [&program, &ending](int number) {
        ending = QStringLiteral("%1 received").arg(ExitSignals::Name(number));
        Say(QStringLiteral("%1 received, ending").arg(ExitSignals::Name(number)));
        program.EndNow();
    });
    bool over = false;
    QObject::connect(&program, &Program::Finished, &app, [&over](int code) {
        over = true;
        QCoreApplication::exit(code);
    });

    if (wire.trace) {
        wire.trace->Note("start-up: the windows speak " + LanguageName(translations.Installed()).toLatin1());
        wire.trace->Note("start-up: the windows are built");
    }
    // Making the main window's native window takes Wine 0.7 s: done while
    // the logo holds still, not when the window is due to show.
    SplashWindow splash([&program] { program.Window().show(); },
                        [&program] { return program.Window().windowOpacity() >= 1.0; },
                        [&program] { program.Window().winId(); });
    program.SetSplash(&splash);
    splash.show();
    if (wire.trace)
        wire.trace->Note("start-up: the splash shows");
    RunStartLoop(splash);
    const int code = over ? program.ExitCode() : app.exec();
    wire.CloseTrace(code, ending);
    return code;
}

// Qt ends a program that finds no display with an abort and a hint to
// reinstall it. Where the display is missing for sure, say what works.
bool NoDisplay()
{
#if defined(Q_OS_LINUX)
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return false;
    return true;
#else
    return false;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt's own warnings and ours name the program too, as every line a
    // script's log gets from it.
    qSetMessagePattern(QStringLiteral("harlix: %{message}"));
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    if (line.action != CommandLine::Action::Run)
        UseParentConsole();
    if (line.action == CommandLine::Action::ExportJournal || line.action == CommandLine::Action::ReadJournal
        || line.action == CommandLine::Action::ShowStatus || line.action == CommandLine::Action::Report)
        BinaryStandardOutput();
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(qUtf8Printable(line.text), stdout);
        std::fputs(qUtf8Printable(QLatin1Char('\n') + BridgeDiagnostics()), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("harlix %s\n", HARLIX_VERSION);
        return 0;
    case CommandLine::Action::Error:
        Say(line.text + (line.text.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."))
            + QStringLiteral(" See harlix --help."));
        return int(ExitCode::Usage);
    case CommandLine::Action::ExportJournal: {
        QCoreApplication app(argc, argv);
        return ExportJournal(line);
    }
    case CommandLine::Action::ReadJournal:
    case CommandLine::Action::ShowStatus:
    case CommandLine::Action::Report:
        return RunHeadless(argc, argv, line);
    case CommandLine::Action::Run:
        break;
    }
    if (NoDisplay()) {
        Say(QStringLiteral("No display to show the window on (DISPLAY is not set). Without a window: --read-journal, "
                           "--show-status, --report, --export-journal; over SSH log in with ssh -X, or use a virtual screen: "
                           "xvfb-run -a harlix ..."));
        return int(ExitCode::Usage);
    }
    return RunProgram(argc, argv, line);
}

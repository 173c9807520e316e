// harlix: the program entry. Builds the program's few process-wide objects,
// runs the splash (which shows the main window on its way) and then the main
// message loop.

#include "app/command_line.h"
#include "app/console_output.h"
#include "app/driver_choice.h"
#include "app/exit_signals.h"
#include "app/program.h"
#include "core/desktop_look.h"
#include "core/splash_window.h"
#include "core/user_prompts.h"
#include "headless/headless_runs.h"
#include "headless/terminal_progress.h"
#include "journal/journal_export.h"
#include "link/clock.h"
#include "link/request_engine.h"
#include "link/d2xx_driver.h"
#include "link/interruptible_driver.h"
#include "link/system_serial.h"
#include "link/usb_port.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"
#include "sim/simulated_driver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The driver the command line asks for: the virtual controller, one serial
// device, or the FTDI bridges through whichever driver can open them.
std::unique_ptr<UsbDriver> MakeDriver(const CommandLine &line, Clock &clock)
{
    if (line.simulate) {
        auto driver = std::make_unique<sim::SimulatedDriver>(clock);
        driver->AddController(line.scenario);
        return driver;
    }
    if (!line.port.isEmpty())
        return MakeSystemSerialDriver(line.port);
    auto d2xx = std::make_unique<D2xxDriver>();
    if (!d2xx->IsLoaded())
        return MakeSystemSerialDriver({}, d2xx->LoadProblem());
    return ChooseBridgeDriver(std::move(d2xx), MakeSystemSerialDriver());
}

// Every message of the program: one line on standard error, "harlix: "
// first, so that a script's log says whose it is.
void Say(const QString &message) { std::fprintf(stderr, "harlix: %s\n", qUtf8Printable(message)); }

// `bytes` on standard output, flushed; the system's reason when they could
// not all be written (a full disk, a closed pipe).
std::optional<QString> WriteStandardOutput(const QByteArray &bytes)
{
    const auto size = std::size_t(bytes.size());
    if (size > 0 && std::fwrite(bytes.constData(), 1, size, stdout) != size)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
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

// Why the trace must not go to `path`: it is one of the program's own files
// or the CSV the run writes, and lines appended to it would spoil it.
std::optional<QString> TraceTargetProblem(const QString &path, const CommandLine &line, const ProgramFiles &files)
{
    const QList<std::pair<QString, QString>> kept{
        {files.journalPath, QStringLiteral("the journal file")},
        {files.dictionaryPath, QStringLiteral("the event dictionary")},
        {line.journalCsv, QStringLiteral("the CSV file this run writes")},
        {line.reportFile, QStringLiteral("the report this run writes")},
    };
    for (const auto &[file, what] : kept)
        if (!file.isEmpty() && !IsStandardOutput(file) && SameFile(path, file))
            return QStringLiteral("The trace %1 is %2; name another file for --trace.").arg(path, what);
    if (QFileInfo(path).isDir())
        return QStringLiteral("Cannot write the trace %1: it is a folder").arg(path);
    return std::nullopt;
}

// The command line as the trace's header shows it: every password option's
// value masked.
QByteArray MaskedCommandLine(const QStringList &arguments)
{
    QStringList shown;
    bool secretNext = false;
    for (const QString &argument : arguments) {
        if (secretNext) {
            shown << QString::fromLatin1(WireTrace::Masked);
            secretNext = false;
            continue;
        }
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const bool secret = name.startsWith(QLatin1String("--")) && name.contains(QLatin1String("password"))
                            && name != QLatin1String("--password-stdin");
        if (secret && argument.contains(QLatin1Char('=')))
            shown << name + QLatin1Char('=') + QString::fromLatin1(WireTrace::Masked);
        else
            shown << argument;
        secretNext = secret && !argument.contains(QLatin1Char('='));
    }
    if (!shown.isEmpty())
        shown.first() = QStringLiteral("harlix");
    return shown.join(QLatin1Char(' ')).toUtf8();
}

QByteArray DeviceOf(const CommandLine &line, const UsbDriver &driver)
{
    if (line.simulate)
        return "the virtual controller (--simulate)";
    if (!line.port.isEmpty())
        return line.port.toUtf8();
    return "the FTDI bridges through " + driver.Name().toUtf8();
}

// The program's one link as the command line asks for it: the driver, the
// bridge, the codec, and the wire trace when one is wanted. With
// `interrupted`, every wait on the bridge ends soon after it says yes.
struct ProgramLink {
    ProgramLink(const CommandLine &line, std::function<bool()> interrupted = {})
        : driver(MakeDriver(line, clock)),
          interruptible(interrupted ? std::make_unique<InterruptibleDriver>(*driver, std::move(interrupted)) : nullptr),
          port(interruptible ? static_cast<UsbDriver &>(*interruptible) : *driver), codec(port)
    {
    }

    // False, with the reason on standard error, when the trace file cannot
    // be written.
    bool AttachTrace(const CommandLine &line, const ProgramFiles &files, const QStringList &arguments)
    {
        const QString &path = line.traceFile;
        if (path.isEmpty())
            return true;
        if (const std::optional<QString> problem = TraceTargetProblem(path, line, files)) {
            Say(*problem);
            return false;
        }
        trace = std::make_unique<WireTrace>(driver->LinkClock(), path);
        const QList<QByteArray> header{
            QByteArrayLiteral("harlix " HARLIX_VERSION ", pid ") + QByteArray::number(QCoreApplication::applicationPid()),
            "command line: " + MaskedCommandLine(arguments),
            "device: " + DeviceOf(line, *driver),
        };
        QString error;
        if (!trace->Open(&error, header)) {
            const QString reason = error.startsWith(path) ? error : path + QStringLiteral(": ") + error;
            Say(QStringLiteral("Cannot write the trace %1").arg(reason));
            trace.reset();
            return false;
        }
        codec.SetTrace(trace.get());
        return true;
    }

    // Writes the trace's closing line; false when the trace could not be
    // written whole.
    bool CloseTrace(int exitCode, const QString &outcome)
    {
        if (!trace)
            return true;
        codec.SetTrace(nullptr);
        return trace->Close("run ends: exit " + QByteArray::number(exitCode) + ": " + outcome.toUtf8());
    }
    ~ProgramLink() { codec.SetTrace(nullptr); }

    SystemClock clock;
    const std::unique_ptr<UsbDriver> driver;
    const std::unique_ptr<InterruptibleDriver> interruptible;
    UsbPort port;
    WakeCodec codec;
    std::unique_ptr<WireTrace> trace;
};

void SayTraceFailure(const QString &failure)
{
    Say(QStringLiteral("The trace could not be written, tracing stopped: %1").arg(failure));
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
    if (!wire.AttachTrace(line, files, QCoreApplication::arguments()))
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
    if (!wire.AttachTrace(line, files, QCoreApplication::arguments()))
        return int(ExitCode::Usage);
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
                prompts.ShowError(QStringLiteral("The trace could not be written, tracing stopped: %1").arg(failure));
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

    if (wire.trace)
        wire.trace->Note("start-up: the windows are built");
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
        || line.action == CommandLine::Action::ShowStatus)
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

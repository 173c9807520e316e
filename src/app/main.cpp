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
#include "link/d2xx_driver.h"
#include "link/system_serial.h"
#include "link/usb_port.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"
#include "sim/simulated_driver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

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
        return MakeSystemSerialDriver({}, d2xx->LoadError());
    return ChooseBridgeDriver(std::move(d2xx), MakeSystemSerialDriver());
}

int ExportJournal(int argc, char *argv[], const QString &csvPath)
{
    QCoreApplication app(argc, argv);
    const ProgramFiles files = ProgramFiles::Standard();
    const ExportResult result =
        ExportJournalCsv(files.journalPath, files.dictionaryPath, csvPath);
    QTextStream(result.ok ? stdout : stderr) << result.message << Qt::endl;
    return result.ok ? 0 : 1;
}

// The program's one link as the command line asks for it: the driver, the
// bridge, the codec, and the wire trace when one is wanted.
struct ProgramLink {
    explicit ProgramLink(const CommandLine &line) : driver(MakeDriver(line, clock)), port(*driver), codec(port) {}

    // False, with the reason on standard error, when the trace file cannot
    // be written.
    bool AttachTrace(const QString &path)
    {
        if (path.isEmpty())
            return true;
        trace = std::make_unique<WireTrace>(driver->LinkClock(), path);
        QString error;
        if (!trace->Open(&error)) {
            std::fprintf(stderr, "harlix: cannot write the trace %s: %s\n", qUtf8Printable(path), qUtf8Printable(error));
            return false;
        }
        codec.SetTrace(trace.get());
        return true;
    }
    ~ProgramLink() { codec.SetTrace(nullptr); }

    SystemClock clock;
    const std::unique_ptr<UsbDriver> driver;
    UsbPort port;
    WakeCodec codec;
    std::unique_ptr<WireTrace> trace;
};

// --read-journal and --show-status: no window, no display needed.
int RunHeadless(int argc, char *argv[], const CommandLine &line)
{
    QCoreApplication app(argc, argv);
    ProgramLink wire(line);
    if (!wire.AttachTrace(line.traceFile))
        return int(ExitCode::Usage);
    LinkState link;
    PollState poll;
    HeadlessSession::PasswordSource password;
    if (line.passwordStdin)
        password = [] { return ReadPasswordLine(); };
    const HeadlessContext context{wire.codec, link, poll, password, ProgramFiles::Standard()};

    RunResult result;
    if (line.action == CommandLine::Action::ReadJournal) {
        TerminalProgress progress(stderr, StandardErrorIsTerminal());
        result = ReadJournal(context, line.journalCsv, &progress);
    } else {
        result = ShowStatus(context);
    }
    std::fwrite(result.output.constData(), 1, std::size_t(result.output.size()), stdout);
    if (!result.message.isEmpty())
        std::fprintf(stderr, "harlix: %s\n", qUtf8Printable(result.message));
    return int(result.code);
}

int RunProgram(int argc, char *argv[], const CommandLine &line)
{
    QApplication app(argc, argv);
    ApplyDesktopLook(app);
    // The main window hides while no controller answers; the program ends
    // when that window closes, not when no window happens to be visible.
    app.setQuitOnLastWindowClosed(false);
    ExitSignals exitSignals;

    ProgramLink wire(line);
    if (!wire.AttachTrace(line.traceFile))
        return int(ExitCode::Usage);
    SystemClock &clock = wire.clock;
    UsbPort &port = wire.port;
    WakeCodec &codec = wire.codec;
    LinkState link;
    PollState poll;
    WidgetPrompts prompts;
    port.SetErrorReporter([&prompts](const QString &message) { prompts.ShowError(message); });

    ProgramOptions options;
    options.factoryButtons = line.factoryButtons;
    Program program(codec, link, poll, prompts, clock, options);
    prompts.SetParent(&program.MainWindow());
    QObject::connect(&exitSignals, &ExitSignals::Received, &program, [&program](int number) {
        std::fprintf(stderr, "harlix: %s received, ending\n", qUtf8Printable(ExitSignals::Name(number)));
        program.EndNow();
    });
    bool over = false;
    QObject::connect(&program, &Program::Finished, &app, [&over](int code) {
        over = true;
        QCoreApplication::exit(code);
    });

    Form9 splash([&program] { program.MainWindow().show(); },
                 [&program] { return program.MainWindow().windowOpacity() >= 1.0; });
    program.SetSplash(&splash);
    splash.show();
    RunStartLoop(splash);
    if (over)
        return program.ExitCode();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    if (line.action != CommandLine::Action::Run)
        UseParentConsole();
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(qUtf8Printable(line.text), stdout);
        std::fputs(qUtf8Printable(QLatin1Char('\n') + BridgeDiagnostics()), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("harlix %s\n", HARLIX_VERSION);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "harlix: %s\nTry 'harlix --help'.\n", qUtf8Printable(line.text));
        return 2;
    case CommandLine::Action::ExportJournal:
        return ExportJournal(argc, argv, line.exportFile);
    case CommandLine::Action::ReadJournal:
    case CommandLine::Action::ShowStatus:
        return RunHeadless(argc, argv, line);
    case CommandLine::Action::Run:
        break;
    }
    return RunProgram(argc, argv, line);
}

/*
 * Turns a parsed command line into a working link: it picks a driver, stacks an optional
 * interruptible wrapper, the port and the codec on it, and hooks a wire trace to the codec when
 * one is asked for. The constructor builds the chain; AttachTrace comes after it, and CloseTrace
 * takes the trace off the codec before it writes the outcome. A trace target is checked against
 * the run's other files before anything is opened. The trace header shows the command line with
 * its password values masked.
 */
#include "app/program_link.h"

#include "app/console_output.h"
#include "app/driver_choice.h"
#include "journal/journal_export.h"
#include "link/d2xx_driver.h"
#include "link/system_serial.h"
#include "sim/simulated_driver.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace harlix {

namespace {

// The driver the command line asks for: the virtual controller, one serial
// device, or the FTDI bridges through whichever driver can open them.
std::unique_ptr<UsbDriver> MakeDriver(const CommandLine &line, Clock &clock)
{
    // The simulator wins over a port: with both given, the port is not looked at. DeviceOf tests
    // in the same order, so the trace header names the choice made here.
    if (line.simulate) {
        auto driver = std::make_unique<sim::SimulatedDriver>(clock);
        driver->AddController(line.scenario);
        return driver;
    }
    if (!line.port.isEmpty())
        return MakeSystemSerialDriver(line.port);
    auto d2xx = std::make_unique<D2xxDriver>();
    // Without the D2XX library the serial driver works alone, and it is handed the reason the
    // library did not load.
    if (!d2xx->IsLoaded())
        return MakeSystemSerialDriver({}, d2xx->LoadProblem());
    return ChooseBridgeDriver(std::move(d2xx), MakeSystemSerialDriver());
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
    // An empty name is a file this run does not use, and standard output is no file on disk, so
    // neither can clash with the trace.
    for (const auto &[file, what] : kept)
        if (!file.isEmpty() && !IsStandardOutput(file) && SameFile(path, file))
            return QStringLiteral("The trace %1 is %2; name another file for --trace.").arg(path, what);
    if (QFileInfo(path).isDir())
        return QStringLiteral("Cannot write the trace %1: it is a folder").arg(path);
    return std::nullopt;
}

QByteArray DeviceOf(const CommandLine &line, const UsbDriver &driver)
{
    if (line.simulate)
        return "the virtual controller (--simulate)";
    if (!line.port.isEmpty())
        return line.port.toUtf8();
    return "the FTDI bridges through " + driver.Name().toUtf8();
}

} // namespace

QByteArray MaskedCommandLine(const QStringList &arguments)
{
    QStringList shown;
    bool secretNext = false;
    for (const QString &argument : arguments) {
        // This argument is the value of the password option before it, so it is masked whatever it
        // looks like: "--password 1234" keeps the name and loses the 1234.
        if (secretNext) {
            shown << QString::fromLatin1(WireTrace::Masked);
            secretNext = false;
            continue;
        }
        // The name ends at the first '=', so a value holding '=' itself is still masked whole:
        // "--password=a=b" gives the name "--password". The one exempt name, --password-stdin,
        // leaves the argument after it readable.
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

// Members are initialised in the order the header declares them, and the chain relies on it: the
// driver uses the clock, the wrapper refers to the driver, the port to one of those two, the codec
// to the port. Reordering the declarations would hand out references to objects not yet built. An
// empty `interrupted` makes no wrapper, and the port then talks to the driver directly.
ProgramLink::ProgramLink(const CommandLine &line, std::function<bool()> interrupted)
    : driver(MakeDriver(line, clock)),
      interruptible(interrupted ? std::make_unique<InterruptibleDriver>(*driver, std::move(interrupted)) : nullptr),
      port(interruptible ? static_cast<UsbDriver &>(*interruptible) : *driver), codec(port)
{
}

ProgramLink::~ProgramLink()
{
    // The trace is declared last and so destroyed first; detaching it here keeps the codec from
    // holding a pointer to a trace that is gone.
    codec.SetTrace(nullptr);
}

bool ProgramLink::AttachTrace(const CommandLine &line, const ProgramFiles &files, const QStringList &arguments,
                              const QByteArray &version)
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
        "harlix " + version + ", pid " + QByteArray::number(QCoreApplication::applicationPid()),
        "command line: " + MaskedCommandLine(arguments),
        "device: " + DeviceOf(line, *driver),
    };
    QString error;
    if (!trace->Open(&error, header)) {
        // The error may already begin with the path; it is put in front only when missing, so the
        // message names the file once.
        const QString reason = error.startsWith(path) ? error : path + QStringLiteral(": ") + error;
        Say(QStringLiteral("Cannot write the trace %1").arg(reason));
        // With the trace dropped, a later CloseTrace finds nothing to close and returns true. The
        // codec has not been given the pointer yet.
        trace.reset();
        return false;
    }
    codec.SetTrace(trace.get());
    return true;
}

bool ProgramLink::CloseTrace(int exitCode, const QString &outcome)
{
    if (!trace)
        return true;
    // Detached first, so the codec can add no line after the closing one.
    codec.SetTrace(nullptr);
    return trace->Close("run ends: exit " + QByteArray::number(exitCode) + ": " + outcome.toUtf8());
}

void SayTraceFailure(const QString &failure)
{
    Say(QStringLiteral("The trace could not be written, tracing stopped: %1").arg(failure));
}


} // namespace harlix

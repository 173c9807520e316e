// harlix-sim: the virtual controller on a pseudo-terminal. The first line of
// standard output is the path to open; SIGINT or SIGTERM end it cleanly.

#include "link/clock.h"
#include "sim/pty_server.h"
#include "sim/scenario.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace harlix;
using namespace harlix::sim;

// Returns 2 for a bad command line or scenario, 1 when the terminal cannot be opened, 0 after help
// or version, and otherwise what the server's loop returns.
int main(int argc, char *argv[])
{
    // Blocked before anything else so every thread leaves the stop signals
    // to the server's signal descriptor.
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, s);
    // Threads inherit the mask of the thread that creates them, so this has to come before Qt or
    // the controller can start one.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // Writing to a closed pipe then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("harlix-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HARLIX_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The virtual controller on a pseudo-terminal. Prints the device path on the first line;\n"
        "connect with: harlix --port PATH. Stops on Ctrl+C or SIGTERM."));
    // Our own help and version: Qt's would show the program's whole path and
    // its own --help-all.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the program's version."));
    parser.addOptions({help, version});
    AddScenarioOptions(parser);
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Write each request to standard error: milliseconds since start "
                                                  "and the command code in hexadecimal."));
    parser.addOption(trace);
    // parse only reports an error, where process would print its own message and exit, so the
    // prefix and exit code stay ours.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "harlix-sim: %s (see harlix-sim --help)\n", qPrintable(parser.errorText()));
        return 2;
    }
    // Help and version come before the checks on arguments and scenario, so they work even beside
    // a wrong value.
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QCoreApplication::arguments().constFirst(), QStringLiteral("harlix-sim"));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("harlix-sim %s\n", HARLIX_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "harlix-sim: unexpected argument: %s (see harlix-sim --help)\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }

    QString error;
    // An empty error text is the sign of success here; the scenario is not used otherwise.
    const Scenario scenario = ScenarioFromParser(parser, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "harlix-sim: %s\n", qPrintable(error));
        return 2;
    }

    SystemClock clock;
    const auto controller = MakeController(scenario, clock);
    // The server keeps a reference to the controller, so the controller must be declared first:
    // locals are destroyed in reverse order.
    PtyServer server(*controller, scenario.paced);
    server.SetTrace(parser.isSet(trace));
    if (!server.Open(&error)) {
        std::fprintf(stderr, "harlix-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.SlavePath()));
    // Standard output to a pipe is buffered in full, so without the flush a program waiting for
    // the path would get nothing while Run loops.
    std::fflush(stdout);
    std::fprintf(stderr, "harlix-sim: the virtual controller listens on %s; connect with harlix --port %s. "
                         "Ctrl+C ends it.\n",
                 qPrintable(server.SlavePath()), qPrintable(server.SlavePath()));
    return server.Run();
}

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

int main(int argc, char *argv[])
{
    // Blocked before anything else so every thread leaves the stop signals
    // to the server's signal descriptor.
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, s);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("harlix-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HARLIX_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The virtual controller on a pseudo-terminal. Prints the device path on the first line;\n"
        "connect with: harlix --port PATH. Stops on Ctrl+C or SIGTERM."));
    parser.addHelpOption();
    parser.addVersionOption();
    AddScenarioOptions(parser);
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Write each request to standard error: milliseconds since start "
                                                  "and the command code in hexadecimal."));
    parser.addOption(trace);
    parser.process(app);

    QString error;
    const Scenario scenario = ScenarioFromParser(parser, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "harlix-sim: %s\n", qPrintable(error));
        return 2;
    }

    SystemClock clock;
    const auto controller = MakeController(scenario, clock);
    PtyServer server(*controller, scenario.paced);
    server.SetTrace(parser.isSet(trace));
    if (!server.Open(&error)) {
        std::fprintf(stderr, "harlix-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.SlavePath()));
    std::fflush(stdout);
    std::fprintf(stderr, "harlix-sim: the virtual controller listens on %s; connect with harlix --port %s. "
                         "Ctrl+C ends it.\n",
                 qPrintable(server.SlavePath()), qPrintable(server.SlavePath()));
    return server.Run();
}

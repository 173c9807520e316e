// What the identity check costs a command that must not run twice, against
// harlix-sim on a pseudo-terminal paced at 115200 baud 8N1: the round trip
// of the identity exchange that goes right before such a command, of the
// journal count asked before "ClearLog", and of a command alone, each next
// to its wire time.
//
//   bench_once_only [exchanges] [path/to/harlix-sim]   (default 100; next to this program)

#include "link/commands.h"
#include "link/request_engine.h"
#include "paced_sim_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace harlix;

namespace {

struct Timed {
    double medianMs = 0;
    double ninetiethMs = 0;
    double wireMs = 0;
};

Timed TimeExchanges(bench::PacedSimLink &sim, const CommandInfo &command, int count)
{
    std::vector<double> roundTrips;
    const std::uint64_t outBefore = sim.driver->bytesOut;
    const std::uint64_t inBefore = sim.driver->bytesIn;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        const Answer answer = sim.codec->Engine().Ask(command);
        roundTrips.push_back(timer.nsecsElapsed() / 1e6);
        if (answer.outcome != Outcome::Answered)
            std::fprintf(stderr, "%s: no reply\n", command.name);
    }
    std::sort(roundTrips.begin(), roundTrips.end());
    const double bytes = double(sim.driver->bytesOut - outBefore + sim.driver->bytesIn - inBefore) / count;
    return {roundTrips[roundTrips.size() / 2], roundTrips[roundTrips.size() * 9 / 10], bytes * bench::ByteMs};
}

void Print(const char *what, const Timed &timed)
{
    std::printf("  %-34s %6.2f ms median, %6.2f ms 90th percentile (wire %5.2f ms)\n", what, timed.medianMs,
                timed.ninetiethMs, timed.wireMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 100;
    bench::PacedSimLink sim;
    if (!sim.Start(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(), {QStringLiteral("--journal"), QStringLiteral("30"),
                                                                            QStringLiteral("--live"), QStringLiteral("off")}))
        return 1;

    const Timed identity = TimeExchanges(sim, Command<cmd::Identify, Sender::Connection>(), count);
    const Timed journalCount = TimeExchanges(sim, CommandOf(cmd::JournalCount, Sender::StateCheck), count);
    // A command that may run any number of times, as a yardstick.
    const Timed fan = TimeExchanges(sim, Command<cmd::FanOn, Sender::PollCycle>(), count);

    std::printf("Commands that must not run twice, against harlix-sim paced 115200 8N1 (%d exchanges each):\n", count);
    Print("identity before each such command", identity);
    Print("journal count before \"ClearLog\"", journalCount);
    Print("a command alone (\"FanOn\")", fan);
    std::printf("  added to \"Destroy\" and \"New Password\": %.2f ms; to \"ClearLog\": %.2f ms (medians)\n",
                identity.medianMs, identity.medianMs + journalCount.medianMs);
    sim.sim.terminate();
    sim.sim.waitForFinished(5000);
    return 0;
}

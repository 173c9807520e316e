// A full 500-record journal read through harlix-sim on a pseudo-terminal,
// paced at 115200 baud 8N1: the wall time of the read next to the wire time
// of the bytes that crossed the line, and the refill of the local journal.
//
//   bench_journal_download [path/to/harlix-sim]    (default: next to this program)

#include "journal/journal_download.h"
#include "journal/journal_store.h"
#include "link/command_codes.h"
#include "paced_sim_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace harlix;

namespace {

// Reads the same simulated journal five times over one open link and prints the figures of the
// median pass. Each pass asks for the count, lets a JournalDownload take it from that reply, reads
// the stream and then refills one shared store. The three times of a pass stay together in one
// record, so sorting by download time keeps each wire time beside the read it belongs to. A
// missing count reply or a short download ends the program with 1.
struct Run {
    double downloadMs = 0;
    double wireMs = 0;
    double refillMs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::PacedSimLink sim;
    if (!sim.Start(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(),
                    {QStringLiteral("--journal"), QStringLiteral("500"), QStringLiteral("--live"), QStringLiteral("off")}))
        return 1;
    WakeCodec &codec = *sim.codec;
    bench::CountingDriver &driver = *sim.driver;

    QTemporaryDir dir;
    JournalStore store;
    store.Open(dir.filePath(QStringLiteral("kv_data.kvf")));

    std::vector<Run> runs;
    for (int i = 0; i < 5; ++i) {
        if (!codec.SendFrame(cmd::JournalCount, 0) || !codec.ReceiveFrame(timeout::Poll)) {
            std::fprintf(stderr, "no count reply\n");
            return 1;
        }
        JournalDownload download(codec);
        const int count = JournalDownload::CountOf(codec.Copy()).value_or(0);
        Run run;
        const std::uint64_t before = driver.bytesIn;
        QElapsedTimer timer;
        timer.start();
        const auto entries = download.Run(count);
        run.downloadMs = timer.nsecsElapsed() / 1e6;
        run.wireMs = (driver.bytesIn - before) * bench::ByteMs;
        if (!entries || entries->size() != 500) {
            std::fprintf(stderr, "download failed\n");
            return 1;
        }
        timer.restart();
        store.Refill(*entries);
        run.refillMs = timer.nsecsElapsed() / 1e6;
        runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.downloadMs < b.downloadMs; });
    const Run &median = runs[runs.size() / 2];
    const double limit = median.wireMs + timeout::JournalDiscard;
    std::printf("500-record journal read, paced 115200 8N1, median of %zu:\n", runs.size());
    std::printf("  wire time of the stream      %8.1f ms\n", median.wireMs);
    std::printf("  + one %u ms discard          %8.1f ms (the physical limit)\n", timeout::JournalDiscard, limit);
    std::printf("  wall time of the read        %8.1f ms (%+.1f %%)\n", median.downloadMs,
                (median.downloadMs / limit - 1) * 100);
    std::printf("  refill of the local journal  %8.1f ms\n", median.refillMs);
    sim.sim.terminate();
    sim.sim.waitForFinished(5000);
    return 0;
}

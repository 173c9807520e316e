// `harlix --read-journal` of a 500-record journal against harlix-sim --pace
// (115200 baud 8N1 on a pseudo-terminal): the wall time of the run next to
// the wire time of its exchanges (identity, count, the 300 ms discarding
// receive, the stream), in-process and as the whole program, with the peak
// memory of each.
//
//   bench_read_journal [path/to/harlix-sim [path/to/harlix]]   (default: next to this program)

#include "headless/headless_runs.h"
#include "journal/journal_download.h"
#include "link/command_codes.h"
#include "link/link_state.h"
#include "link/poll_state.h"
#include "paced_sim_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace harlix;

namespace {

// Measures the same journal read in two ways: first as a call inside this process over the counted
// link, then as a separate program started on the same pseudo-terminal. The in-process passes
// supply the wire time that both are compared with, since the bytes of the separate program do not
// pass through the counter. The link is closed between the two halves. One failed pass in either
// half ends the benchmark with 1.
constexpr int Runs = 5;

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; five
// values give the third smallest, and an even number gives the upper of the middle two.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The whole program as a script starts it; its wall time in ms and its
// peak resident memory in KiB.
bool RunProgram(const QString &harlix, const QString &port, const QString &folder, double &ms, long &peakKiB)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    // The child leaves only through execl or _exit. A plain exit would also run the exit handlers
    // and flush the output buffers it inherited from the parent.
    if (child == 0) {
        // The CSV is named without a folder, so the working directory decides where it lands.
        if (chdir(folder.toLocal8Bit().constData()) != 0)
            _exit(127);
        const QByteArray program = harlix.toLocal8Bit(), path = port.toLocal8Bit();
        execl(program.constData(), program.constData(), "--read-journal", "x.csv", "--port", path.constData(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage would merge all children waited
    // for so far. A failed chdir or execl shows up here as exit status 127. On failure, ms and
    // peakKiB are left as they were.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    ms = timer.nsecsElapsed() / 1e6;
    peakKiB = usage.ru_maxrss;
    return true;
}

// Notes when the last block of the stream came in.
class StreamEnd final : public DownloadProgress {
public:
    explicit StreamEnd(const QElapsedTimer &timer) : timer_(timer) {}
    void ShowProgress(int read, int count) override
    {
        if (read == count)
            ms = timer_.nsecsElapsed() / 1e6;
    }
    double ms = 0;

private:
    // Held by reference, so the timer must outlive this object, but it may be started after this
    // object is built.
    const QElapsedTimer &timer_;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString harlix = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/harlix");
    bench::PacedSimLink sim;
    if (!sim.Start(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(),
                   {QStringLiteral("--journal"), QStringLiteral("500"), QStringLiteral("--live"), QStringLiteral("off")}))
        return 1;

    QTemporaryDir dir;
    ProgramFiles files;
    files.dictionaryPath = QCoreApplication::applicationDirPath() + QStringLiteral("/kvlogo.lst");
    files.journalPath = dir.filePath(QStringLiteral("kv_data.kvf"));

    std::vector<double> wall, wire, onLink;
    for (int i = 0; i < Runs; ++i) {
        LinkState link;
        PollState poll;
        const std::uint64_t before = sim.driver->bytesIn + sim.driver->bytesOut;
        QElapsedTimer timer;
        StreamEnd streamEnd(timer);
        timer.start();
        const RunResult result =
            ReadJournal({*sim.codec, link, poll, {}, files, {}, {}, {}}, dir.filePath(QStringLiteral("x.csv")), &streamEnd);
        wall.push_back(timer.nsecsElapsed() / 1e6);
        onLink.push_back(streamEnd.ms);
        if (result.code != ExitCode::Ok) {
            std::fprintf(stderr, "read failed: %s\n", qPrintable(result.message));
            return 1;
        }
        wire.push_back((sim.driver->bytesIn + sim.driver->bytesOut - before) * bench::ByteMs + timeout::JournalDiscard);
    }
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    sim.port->CloseDevice();

    std::vector<double> programWall;
    long programPeak = 0;
    for (int i = 0; i < Runs; ++i) {
        double ms = 0;
        long peak = 0;
        if (!RunProgram(harlix, sim.path, dir.path(), ms, peak)) {
            std::fprintf(stderr, "%s --read-journal failed\n", qPrintable(harlix));
            return 1;
        }
        programWall.push_back(ms);
        programPeak = std::max(programPeak, peak);
    }

    const double wireMs = Median(wire), inProcess = Median(wall), program = Median(programWall);
    const double linkMs = Median(onLink);
    std::printf("--read-journal of 500 records, paced 115200 8N1, median of %d:\n", Runs);
    std::printf("  wire time of its exchanges + the %u ms discard  %8.1f ms\n", timeout::JournalDiscard, wireMs);
    std::printf("  in-process run (connect, read, refill, CSV)    %8.1f ms  ratio %.3f\n", inProcess, inProcess / wireMs);
    std::printf("    of it on the link, to the last block           %8.1f ms  ratio %.3f\n", linkMs, linkMs / wireMs);
    std::printf("    of it after: refill of kv_data.kvf, CSV file  %8.1f ms\n", inProcess - linkMs);
    std::printf("  the whole program (start-up to exit)           %8.1f ms  ratio %.3f\n", program, program / wireMs);
    std::printf("  peak memory: bench process %ld KiB, harlix %ld KiB\n", self.ru_maxrss, programPeak);
    sim.sim.terminate();
    sim.sim.waitForFinished(5000);
    return 0;
}

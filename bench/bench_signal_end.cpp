// How soon a signal ends `harlix --read-journal` in the middle of its read:
// harlix-sim on a pseudo-terminal answers the identity and the count, then
// keeps the journal stream silent, so the run waits for a block (800 ms
// each) when SIGTERM comes. The time from the signal to the end of the
// process (port closed, lock file removed), median and longest of the runs.
//
//   bench_signal_end [path/to/harlix-sim [path/to/harlix]]   (default: next to this program)

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 10;

QByteArray FileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One run: the milliseconds from SIGTERM to the end of harlix, or -1.
double OneRun(const QString &harlixSim, const QString &harlix)
{
    QProcess sim;
    // Every run's own controller: its faults count the frames of one client.
    sim.start(harlixSim, {"--journal", "500", "--live", "off", "--fault", "late:1:2", "--fault", "silence"});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return -1;
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QTemporaryDir dir;
    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.start(harlix, {"--read-journal", "x.csv", "--port", path, "--trace", "wire.trace"});
    if (!run.waitForStarted(5000))
        return -1;
    const QDeadlineTimer deadline(20000);
    while (!FileText(dir.filePath("wire.trace")).contains("sent 0x25") && !deadline.hasExpired())
        QThread::msleep(2);
    QThread::msleep(100);   // well into the wait for the first block
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(run.processId()), SIGTERM);
    if (!run.waitForFinished(5000) || run.exitCode() != 128 + SIGTERM)
        return -1;
    const double ms = ending.nsecsElapsed() / 1e6;
    sim.terminate();
    sim.waitForFinished(5000);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString harlixSim = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder + QStringLiteral("/harlix-sim");
    const QString harlix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : folder + QStringLiteral("/harlix");
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        const double ms = OneRun(harlixSim, harlix);
        if (ms < 0) {
            std::fprintf(stderr, "run %d did not end on SIGTERM with 143\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("SIGTERM during --read-journal's wait for a block, %d runs:\n", Runs);
    std::printf("  signal to the end of the process: median %.0f ms, longest %.0f ms (bound: 500 ms)\n",
                times[times.size() / 2], times.back());
    return 0;
}

// A full 500-record journal read through harlix-sim on a pseudo-terminal,
// paced at 115200 baud 8N1: the wall time of the read next to the wire time
// of the bytes that crossed the line, and the refill of the local journal.
//
//   bench_journal_download [path/to/harlix-sim]    (default: next to this program)

#include "journal/journal_download.h"
#include "journal/journal_store.h"
#include "link/commands.h"
#include "link/serial_driver.h"
#include "link/wake_codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace harlix;

namespace {

constexpr double ByteMs = 10.0 / 115200 * 1000;   // 8N1: ten bits a byte

// Counts the bytes that come in over the wrapped driver.
class CountingDriver final : public UsbDriver {
public:
    explicit CountingDriver(UsbDriver &inner) : inner_(inner) {}
    std::uint64_t received = 0;

    FtStatus CountDevices(std::uint32_t &c) override { return inner_.CountDevices(c); }
    FtStatus ListByIndex(std::uint32_t i, std::uint32_t w, char *b, int s) override { return inner_.ListByIndex(i, w, b, s); }
    FtStatus Open(int i, FtHandle &h) override { return inner_.Open(i, h); }
    FtStatus Close(FtHandle h) override { return inner_.Close(h); }
    FtStatus Read(FtHandle h, std::uint8_t *b, std::uint32_t l, std::uint32_t &r) override
    {
        const FtStatus status = inner_.Read(h, b, l, r);
        received += r;
        return status;
    }
    FtStatus Write(FtHandle h, const std::uint8_t *b, std::uint32_t l, std::uint32_t &w) override { return inner_.Write(h, b, l, w); }
    FtStatus SetBaudRate(FtHandle h, std::uint32_t b) override { return inner_.SetBaudRate(h, b); }
    FtStatus SetDataCharacteristics(FtHandle h, std::uint8_t a, std::uint8_t b, std::uint8_t c) override { return inner_.SetDataCharacteristics(h, a, b, c); }
    FtStatus SetFlowControl(FtHandle h, std::uint16_t f, std::uint8_t x, std::uint8_t y) override { return inner_.SetFlowControl(h, f, x, y); }
    FtStatus SetTimeouts(FtHandle h, std::uint32_t r, std::uint32_t w) override { return inner_.SetTimeouts(h, r, w); }

private:
    UsbDriver &inner_;
};

struct Run {
    double downloadMs = 0;
    double wireMs = 0;
    double refillMs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString simProgram = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                        : QCoreApplication::applicationDirPath() + QStringLiteral("/harlix-sim");
    QProcess sim;
    sim.start(simProgram, {QStringLiteral("--pace"), QStringLiteral("--journal"), QStringLiteral("500"),
                           QStringLiteral("--live"), QStringLiteral("off")});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(simProgram));
        return 1;
    }
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();

    SerialDriver serial(path);
    CountingDriver driver(serial);
    UsbPort port(driver);
    port.ReportErrors = false;
    WakeCodec codec(port);
    port.GetDeviceCount();
    if (port.OpenDevice(0) != FT_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    port.ConfigureLine();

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
        const int count = download.CountFromReply();
        Run run;
        const std::uint64_t before = driver.received;
        QElapsedTimer timer;
        timer.start();
        const auto entries = download.Run(count);
        run.downloadMs = timer.nsecsElapsed() / 1e6;
        run.wireMs = (driver.received - before) * ByteMs;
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
    sim.terminate();
    sim.waitForFinished(5000);
    return 0;
}

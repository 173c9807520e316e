// What the wire trace costs the idle poll tick: the link work of one tick
// (status request and its reply) on the virtual controller, with no trace
// and with a trace file, in processor time; then that cost at the idle
// pace of two ticks a second, as a share of one core.
//
//   bench_wire_trace [exchanges]   (default 20000)

#include "link/clock.h"
#include "link/command_codes.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"
#include "sim/simulated_driver.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <ctime>
#include <cstdio>
#include <cstdlib>

using namespace harlix;

namespace {

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Processor time of one idle tick's exchange, in microseconds.
double TickMicroseconds(int exchanges, WireTrace *trace)
{
    ManualClock clock;
    sim::SimulatedDriver driver(clock);
    driver.AddController();
    UsbPort port(driver);
    WakeCodec codec(port);
    port.GetDeviceCount();
    port.OpenDevice(0);
    port.ConfigureLine();
    codec.SetTrace(trace);
    const double start = CpuSeconds();
    for (int i = 0; i < exchanges; ++i) {
        codec.SendFrame(cmd::Status, 0);
        if (!codec.ReceiveFrame(timeout::Poll)) {
            std::fprintf(stderr, "no status reply\n");
            std::exit(1);
        }
    }
    return (CpuSeconds() - start) / exchanges * 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int exchanges = argc > 1 ? std::atoi(argv[1]) : 20000;
    QTemporaryDir dir;
    ManualClock traceClock;
    WireTrace trace(traceClock, dir.filePath(QStringLiteral("wire.trace")));
    if (!trace.Open(nullptr))
        return 1;

    TickMicroseconds(exchanges / 10, nullptr);   // warm up
    const double plain = TickMicroseconds(exchanges, nullptr);
    const double traced = TickMicroseconds(exchanges, &trace);
    constexpr double TicksPerSecond = 2;   // the idle poll's 500 ms pace
    const double share = (traced - plain) * TicksPerSecond / 1e6 * 100;
    std::printf("idle poll tick's exchange (0x31 and its reply), %d exchanges:\n", exchanges);
    std::printf("  without a trace   %8.2f us of processor time\n", plain);
    std::printf("  with a trace file %8.2f us (+%.2f us: two lines written, each flushed)\n", traced, traced - plain);
    std::printf("  the trace's cost at two ticks a second: %.4f %% of a core\n", share);
    return 0;
}

// Frame codec throughput: encoding and decoding whole frames through
// UsbPort over an in-memory bridge, and the bare CRC-8, in bytes per second.

#include "link/wake_codec.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

using namespace harlix;

namespace {

// A bridge that hands back whatever was queued, with no waiting at all.
class LoopbackDriver final : public UsbDriver {
public:
    std::deque<std::uint8_t> incoming;
    std::size_t writtenBytes = 0;

    FtStatus CountDevices(std::uint32_t &count) override { count = 1; return FT_OK; }
    FtStatus ListByIndex(std::uint32_t, std::uint32_t, char *buffer, int) override { buffer[0] = 0; return FT_OK; }
    FtStatus Open(int, FtHandle &handle) override { handle = 1; return FT_OK; }
    FtStatus Close(FtHandle) override { return FT_OK; }
    FtStatus Read(FtHandle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override
    {
        received = 0;
        while (received < length && !incoming.empty()) {
            buffer[received++] = incoming.front();
            incoming.pop_front();
        }
        return FT_OK;
    }
    FtStatus Write(FtHandle, const std::uint8_t *, std::uint32_t length, std::uint32_t &written) override
    {
        writtenBytes += length;
        written = length;
        return FT_OK;
    }
    FtStatus SetBaudRate(FtHandle, std::uint32_t) override { return FT_OK; }
    FtStatus SetDataCharacteristics(FtHandle, std::uint8_t, std::uint8_t, std::uint8_t) override { return FT_OK; }
    FtStatus SetFlowControl(FtHandle, std::uint16_t, std::uint8_t, std::uint8_t) override { return FT_OK; }
    FtStatus SetTimeouts(FtHandle, std::uint32_t, std::uint32_t) override { return FT_OK; }
};

// Data bytes of a frame: plain, or every one of them needing an escape.
std::vector<std::uint8_t> Payload(int count, bool stuffed)
{
    std::vector<std::uint8_t> data(count);
    for (int i = 0; i < count; ++i)
        data[i] = stuffed ? (i % 2 ? 0xC0 : 0xDB) : static_cast<std::uint8_t>(0x20 + i % 0x60);
    return data;
}

// A codec on an open loopback bridge, with the benchmark's payload:
// range(0) data bytes, range(1) whether every one needs an escape.
struct LoopbackLink {
    LoopbackDriver driver;
    UsbPort port{driver};
    WakeCodec codec{port};
    std::uint8_t count;
    std::vector<std::uint8_t> data;

    explicit LoopbackLink(const benchmark::State &state)
        : count(static_cast<std::uint8_t>(state.range(0))), data(Payload(count, state.range(1) != 0))
    {
        port.OpenDevice(0);
    }
};

void Encode(benchmark::State &state)
{
    LoopbackLink link(state);
    std::copy(link.data.begin(), link.data.end(), link.codec.TxData.begin());
    for (auto _ : state)
        benchmark::DoNotOptimize(link.codec.SendFrame(0x25, link.count));
    state.SetBytesProcessed(static_cast<std::int64_t>(link.driver.writtenBytes));
}

void Decode(benchmark::State &state)
{
    LoopbackLink link(state);
    const auto frame = wake::EncodeFrame(0x25, link.data.data(), link.count);
    std::int64_t bytes = 0;
    // Refilling the loopback is timed too: it stands for the driver's copy.
    for (auto _ : state) {
        link.driver.incoming.insert(link.driver.incoming.end(), frame.begin(), frame.end());
        if (!link.codec.ReceiveFrame(200))
            state.SkipWithError("frame not decoded");
        bytes += static_cast<std::int64_t>(frame.size());
    }
    state.SetBytesProcessed(bytes);
}

void Crc(benchmark::State &state)
{
    const auto data = Payload(4096, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(wake::Crc8(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}

} // namespace

BENCHMARK(Encode)->ArgsProduct({{0, 16, 255}, {0, 1}})->ArgNames({"data", "stuffed"});
BENCHMARK(Decode)->ArgsProduct({{0, 16, 255}, {0, 1}})->ArgNames({"data", "stuffed"});
BENCHMARK(Crc);

BENCHMARK_MAIN();

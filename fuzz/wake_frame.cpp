// The frame receiver on a line that delivers the input: the first byte sets
// the gap between bytes (0..255 ms), the rest are the bytes on the wire.
// Frames are received until the input is used up. Every receive ends within
// its deadline, and a frame received and encoded again is received alike.

#include "fuzz_line.h"
#include "link/wake_codec.h"

#include <algorithm>

using namespace harlix;
using namespace harlix::fuzz;

namespace {

constexpr std::uint32_t TimeoutMs = 200;

void ExpectReceivedAgain(std::uint8_t command, const std::uint8_t *data, std::uint8_t count)
{
    const std::vector<std::uint8_t> wire = wake::EncodeFrame(command, data, count);
    Expect(wire.size() <= std::size_t(wake::MaxFrameSize));
    FuzzLine line(wire.data(), wire.size());
    UsbPort port(line);
    port.OpenDevice(0);
    WakeCodec codec(port);
    Expect(codec.ReceiveFrame(TimeoutMs));
    Expect(codec.RxCommand == command && codec.RxCount == count);
    Expect(std::equal(data, data + count, codec.RxData.begin()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzLine line(data + 1, size - 1, data[0]);
    UsbPort port(line);
    port.OpenDevice(0);
    WakeCodec codec(port);
    while (line.HasMore()) {
        const std::int64_t startMs = line.clock.NowMs();
        const bool received = codec.ReceiveFrame(TimeoutMs);
        Expect(line.clock.NowMs() - startMs <= wake::ReceiveDeadlineMs(TimeoutMs));
        if (received) {
            Expect(codec.RxCommand < 0x80);
            ExpectReceivedAgain(codec.RxCommand, codec.RxData.data(), codec.RxCount);
        }
    }
    return 0;
}

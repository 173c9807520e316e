// The journal read on a line that delivers the input: first a count reply,
// then (when its count is readable) the stream. The first input byte sets
// the gap between bytes (0..255 ms). The count never exceeds 500, a read
// gives exactly the records counted or nothing, and it ends within its bound.

#include "fuzz_line.h"
#include "journal/journal_download.h"
#include "link/wake_codec.h"

using namespace harlix;
using namespace harlix::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzLine line(data + 1, size - 1, data[0]);
    UsbPort port(line);
    port.OpenDevice(0);
    WakeCodec codec(port);
    JournalDownload download(codec);
    if (!codec.ReceiveFrame(200))
        return 0;
    const int count = JournalDownload::CountOf(codec.Copy()).value_or(0);
    Expect(count >= 0 && count <= 0xFFFF);
    if (!JournalDownload::CountIsReadable(count))
        return 0;
    Expect(count <= JournalDownload::MaxRecords);

    const std::int64_t startMs = line.clock.NowMs();
    const auto entries = download.Run(count);
    Expect(line.clock.NowMs() - startMs <= JournalDownload::LongestRunMs(count));
    if (!entries)
        return 0;
    Expect(entries->size() == count);
    for (const JournalEntry &entry : *entries)
        Expect(entry.time.isValid() && entry.code1 >= 0 && entry.code1 <= 255 && entry.code2 >= 0 && entry.code2 <= 255);
    return 0;
}

// The clock decoder on any reply data: nothing is read past the data, and
// the clock and running-time texts come out for any bytes.

#include "status/clock_record.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>

using namespace harlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ClockRecord record = DecodeClockRecord(data, static_cast<int>(size));
    if (record.dateComplete && !record.countersComplete)
        __builtin_trap();
    for (std::uint32_t seconds : {record.workTime, record.modeTime, record.powerTime})
        if (FormatRunTime(seconds).size() < 11)
            __builtin_trap();
    if (const auto clock = ReportedClock(record)) {
        if (!clock->isValid())
            __builtin_trap();
        (void)ClockText(*clock, QLocale::c());
    }
    return 0;
}

/*
 * Backs the real clock with steady_clock, so changes to the system time do not disturb measured
 * intervals.
 */
#include "link/clock.h"

#include <chrono>
#include <thread>

namespace harlix {

std::int64_t SystemClock::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Wait(std::int64_t ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace harlix

/*
 * Measures the time left against a clock deadline, so it needs no ticks of its own; while held,
 * the stored remainder stands in for the deadline.
 */
#include "dialogs/countdown.h"

#include "link/clock.h"

#include <algorithm>

namespace harlix {

namespace {
constexpr std::int64_t SecondMs = 1000;
}

Countdown::Countdown(const Clock &clock, int seconds) : clock_(clock), seconds_(seconds)
{
    Restart();
}

void Countdown::Restart()
{
    heldLeftMs_.reset();
    deadlineMs_ = clock_.NowMs() + seconds_ * SecondMs;
}

std::int64_t Countdown::LeftMs() const
{
    if (heldLeftMs_)
        return *heldLeftMs_;
    return std::max<std::int64_t>(0, deadlineMs_ - clock_.NowMs());
}

int Countdown::Seconds() const
{
    // Rounds up: 19001 ms left gives 20, 1 ms gives 1, and only 0 ms gives 0.
    return static_cast<int>((LeftMs() + SecondMs - 1) / SecondMs);
}

void Countdown::Hold()
{
    if (!heldLeftMs_)
        heldLeftMs_ = LeftMs();
}

void Countdown::Resume()
{
    if (!heldLeftMs_)
        return;
    deadlineMs_ = clock_.NowMs() + *heldLeftMs_;
    heldLeftMs_.reset();
}

} // namespace harlix

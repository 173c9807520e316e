#pragma once
// A dialog's timer that leaves the event loop room between two ticks: the
// next tick is due only once this one has ended, after what is left of the
// interval, and never sooner than half an interval. A controller that
// answers at once is asked at the timer's own rate; a tick that waited on
// the link still leaves the window time to answer before the next one.
// Once the dialog is hidden (it has ended) no further tick is due.

#include <algorithm>
#include <cstdint>
#include <functional>

class QTimer;
class QWidget;

namespace harlix {

// The pause after a tick that took `tickMs`, for a timer of `intervalMs`.
constexpr std::int64_t PauseAfterTick(std::int64_t intervalMs, std::int64_t tickMs)
{
    return std::max(intervalMs - tickMs, intervalMs / 2);
}

// Makes `timer` single-shot and runs `tick` on each of its time-outs, then
// starts it again, after PauseAfterTick, while `dialog` is still shown.
// The timer's interval then holds the last pause: whoever starts it anew
// names the whole interval.
void PaceTicks(QTimer &timer, QWidget &dialog, std::function<void()> tick);

// A dialog's timer, whole: a child of `dialog` named `name` (its
// objectName), of `intervalMs`, paced by PaceTicks. Not started: the dialog
// starts it (with `intervalMs`) once it is shown.
QTimer *AddPacedTimer(QWidget &dialog, const char *name, int intervalMs, std::function<void()> tick);

} // namespace harlix

#pragma once
// A dialog's timer whose interval is the pause between two ticks: the next
// tick is due an interval after this one has ended, so the event loop gets
// the whole interval however long a tick waits on the link. Once the dialog
// is hidden (it has ended) no further tick is due.

#include <functional>

class QTimer;
class QWidget;

namespace harlix {

// Makes `timer` single-shot and runs `tick` on each of its time-outs, then
// starts it again while `dialog` is still shown.
void PaceTicks(QTimer &timer, QWidget &dialog, std::function<void()> tick);

} // namespace harlix

/*
 * Runs a dialog's periodic work on a single-shot timer that is started again by hand after each
 * tick, so ticks never pile up.
 */
#include "dialogs/paced_timer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace harlix {

void PaceTicks(QTimer &timer, QWidget &dialog, std::function<void()> tick)
{
    timer.setSingleShot(true);
    // Kept now, because each later start(ms) overwrites the timer's own interval.
    const int interval = timer.interval();
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&timer, &dialog, interval, tick = std::move(tick)] {
        QElapsedTimer took;
        took.start();
        tick();
        // The tick may itself have hidden the dialog or restarted the timer; neither is
        // overridden.
        if (!dialog.isVisible() || timer.isActive())
            return;
        // At 50 ms, a tick of 20 leaves a pause of 30, one of 200 a pause of 25.
        timer.start(static_cast<int>(PauseAfterTick(interval, took.elapsed())));
    });
}

QTimer *AddPacedTimer(QWidget &dialog, const char *name, int intervalMs, std::function<void()> tick)
{
    auto *timer = new QTimer(&dialog);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    PaceTicks(*timer, dialog, std::move(tick));
    return timer;
}

} // namespace harlix

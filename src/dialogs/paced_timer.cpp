#include "dialogs/paced_timer.h"

#include <QTimer>
#include <QWidget>

namespace harlix {

void PaceTicks(QTimer &timer, QWidget &dialog, std::function<void()> tick)
{
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&timer, &dialog, tick = std::move(tick)] {
        tick();
        if (dialog.isVisible() && !timer.isActive())
            timer.start();
    });
}

} // namespace harlix

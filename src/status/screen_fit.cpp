/*
 * Moves top-level windows so that their frames lie inside the screen's available area. The event
 * filter reacts to Show events and calls FitOnScreen, which fits each axis separately and moves
 * the window only if the result differs.
 */
#include "status/screen_fit.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace harlix {

namespace {

int FittedStart(int start, int length, int areaStart, int areaLength)
{
    // Also keeps the clamp valid, since its upper bound would otherwise fall below its lower one.
    if (length >= areaLength)
        return areaStart;
    // On an area from 0 of length 1366, a frame of length 200 starting at 1300 moves back to 1166.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

bool KeptOnScreen(const QWidget &widget)
{
    if (!widget.isWindow())
        return false;
    // Menus, tool tips and the like place themselves; the backdrop and the
    // splash follow their own rules.
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

} // namespace

QPoint FittedTopLeft(const QRect &frame, const QRect &available)
{
    return {FittedStart(frame.left(), frame.width(), available.left(), available.width()),
            FittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

QPoint CentredTopLeft(const QRect &frame, const QRect &available)
{
    QRect centred = frame;
    centred.moveCenter(available.center());
    return FittedTopLeft(centred, available);
}

void FitOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    const QPoint topLeft = FittedTopLeft(frame, screen->availableGeometry());
    // Moving by the difference keeps the frame's offset out of the calculation, and skipping a
    // zero move avoids needless move events.
    if (topLeft != frame.topLeft())
        window.move(window.pos() + (topLeft - frame.topLeft()));
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (KeptOnScreen(*widget)) {
            FitOnScreen(*widget);
            // The window manager tells the frame's size only once the window
            // is up; fit again when it has.
            QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
                // The window may have been closed or deleted before the timer fires; QPointer is
                // null in the latter case.
                if (window && window->isVisible())
                    FitOnScreen(*window);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace harlix

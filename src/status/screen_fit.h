#pragma once
// Windows keep their fixed sizes, so on a small or scaled screen (a 1366 x
// 768 laptop, QT_SCALE_FACTOR=2) a centred window would hang off its edges
// with the title bar out of reach. Every window's frame is kept inside the
// screen's available area; one larger than the area starts at its top-left.

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace harlix {

// Where a frame of `frame`'s size goes so that it lies inside `available`:
// moved in as little as it needs, at the area's top-left edge in every
// direction it is larger than the area.
QPoint FittedTopLeft(const QRect &frame, const QRect &available);

// The frame's top-left that centres `frame` in `available`, fitted.
QPoint CentredTopLeft(const QRect &frame, const QRect &available);

// Moves `window` so that its frame lies inside its screen's available area.
void FitOnScreen(QWidget &window);

// Fits every top-level window as it is shown (installed on the application).
class ScreenFit final : public QObject {
public:
    explicit ScreenFit(QObject *parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace harlix

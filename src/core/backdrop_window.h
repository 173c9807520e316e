#pragma once
// BackdropWindow, the backdrop: a black, half-see-through layer painted
// inside the main window while a dialog or confirmation runs, so the main
// window looks dimmed and cannot be clicked. Painted by the window itself, it needs no
// compositing window manager, and it can never cover another window (the
// system information dialog under the battery timer stays undimmed and
// above). Created hidden at start-up, kept for the run.

#include <QWidget>

namespace harlix {

inline constexpr int BackdropAlpha = 50;   // of 255

class BackdropWindow : public QWidget {
    Q_OBJECT
public:
    // Laid over `mainWindow` when one is given; stays hidden.
    explicit BackdropWindow(QWidget *mainWindow = nullptr);

    // Covers the whole of `mainWindow` and brings it to the front; the
    // modal dialog shown next lies above it.
    void ShowBackdrop(QWidget &mainWindow);
    // Removes the backdrop and brings the main window back to the front.
    void HideBackdrop(QWidget &mainWindow);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FollowMainWindow(QWidget &mainWindow);
};

} // namespace harlix

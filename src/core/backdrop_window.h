#pragma once
// The backdrop Form8: a black, half-see-through window laid exactly over the
// main window while a dialog or confirmation runs, so the main window looks
// dimmed and cannot be clicked. Created hidden at start-up, kept for the run.

#include <QWidget>

namespace harlix {

inline constexpr int BackdropAlpha = 50;   // of 255

class Form8 : public QWidget {
    Q_OBJECT
public:
    // Takes `mainWindow`'s rectangle when one is given; stays hidden.
    explicit Form8(QWidget *mainWindow = nullptr);

    // Covers `mainWindow`'s frame and lies above it; the modal dialog shown
    // next lies above the backdrop.
    void ShowBackdrop(QWidget &mainWindow);
    // Removes the backdrop and brings the main window back to the front.
    void HideBackdrop(QWidget &mainWindow);

private:
    void FollowMainWindow(QWidget &mainWindow);
};

} // namespace harlix

#pragma once
// The closing fade of the main window.

class QTimer;
class QWidget;

namespace harlix {

class SplashWindow;

inline constexpr int CloseFadeSteps = 51;

// Fades `mainWindow` from alpha 255 down to 5 in 51 steps of 5, at most one
// step per tick of `timer2` (started here, stopped at the end), waiting in an
// event loop so the other timers keep firing. Then sets the splash timer to
// 1 ms so a splash still dimming finishes at once; `splash` may be null.
// It does not close the window: the caller does that afterwards.
void CloseFade(QWidget &mainWindow, QTimer &timer2, SplashWindow *splash);

} // namespace harlix

#pragma once
// What the whole program looks like on the desktop, beyond its own windows:
// one face for every window and message box, the logo as the windows' icon,
// and every window kept on the screen.

class QApplication;

namespace harlix {

void ApplyDesktopLook(QApplication &app);

} // namespace harlix

#pragma once
// The main window's fixed controls: one table row per control, with its
// parent, caption, place, font and state at start.

#include <QFont>
#include <QHash>
#include <QString>

class QWidget;

namespace harlix {

// Fonts of the window: Tahoma at a pixel height, or the closest the system has.
QFont WindowFont(int pixelSize, bool bold = false);
constexpr int DefaultFontPixels = 11;

// Creates every fixed control of the main window inside `form` and returns
// them by objectName (the form itself is not in the map).
QHash<QString, QWidget *> BuildFixedControls(QWidget *form);

} // namespace harlix

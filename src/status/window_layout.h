#pragma once
// The main window's design: its client size and its fixed controls, one table
// row per control with its objectName, parent, caption, place, font and state
// at start. The window is built from this table, and its layout test checks
// the built window against it.

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <Qt>

#include <span>

class QWidget;

namespace harlix {

// Fonts of the window: Tahoma at a pixel height, or the closest the system has.
QFont WindowFont(int pixelSize, bool bold = false);
constexpr int DefaultFontPixels = 11;

// The main window's client area.
inline constexpr QSize MainWindowClientSize{1287, 786};

enum class ControlKind { Group, Label, Button, Check, Panel, Grid };

// Where a control lies. Out of view: placed beyond its group's visible width
// on purpose (the design keeps it without showing it); it may lie outside its
// parent and on its siblings.
enum class Placement { InView, OutOfView };

inline constexpr int AlignRight = int(Qt::AlignRight | Qt::AlignVCenter);
inline constexpr int AlignCentre = int(Qt::AlignCenter);
inline constexpr int AlignLeft = int(Qt::AlignLeft | Qt::AlignVCenter);

struct ControlRow {
    ControlKind kind;
    const char *name;       // objectName
    const char *parent;     // objectName; nullptr: the window itself
    const char *caption;    // English; shown through LayoutCaption
    int x, y, w, h;         // w 0: as wide as the caption
    int fontPixels = DefaultFontPixels;
    bool bold = false;
    bool visible = true;
    int align = AlignLeft;
    Placement placement = Placement::InView;
};

// Every fixed control of the main window; parents come before their children.
std::span<const ControlRow> MainWindowLayout();
// A row's caption in the window's language.
QString LayoutCaption(const ControlRow &row);

// Creates every control of MainWindowLayout inside `form` and returns them by
// objectName (the form itself is not in the map).
QHash<QString, QWidget *> BuildFixedControls(QWidget *form);

} // namespace harlix

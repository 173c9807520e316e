// The main window's design positions and names: one row per fixed control.

#include "status/window_layout.h"

#include "status/indicator_rows.h"
#include "status/journal_grid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>

#include <array>

namespace harlix {

namespace {

using Kind = ControlKind;
// Alignments travel through the table as int; Create turns them back into Qt::Alignment for the
// labels.
constexpr int Right = AlignRight;
constexpr int Centre = AlignCentre;
// Used by the three lamp rows, whose x of 301 to 354 lies beyond the 203 pixel width of GroupBox4,
// so the parent clips them even where visible is true. BuildFixedControls does not read the
// placement; it puts these controls where the row says like the others.
constexpr Placement OutOfView = Placement::OutOfView;

// Parents come before their children; the order is the Tab order.
constexpr std::array Controls{
    // Group boxes of the window.
    ControlRow{Kind::Group, "GroupBox1", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "In port"), 8, 9, 187, 395},
    ControlRow{Kind::Group, "GroupBox2", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Devices"), 8, 409, 187, 193},
    ControlRow{Kind::Group, "GroupBox3", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Out port"), 201, 8, 125, 199},
    ControlRow{Kind::Group, "GroupBox5", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Device ID"), 201, 410, 125, 192},
    ControlRow{Kind::Group, "GroupBox9", nullptr, "", 332, 8, 81, 395},
    ControlRow{Kind::Group, "GB_MOD", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Main Device №1"), 411, 8, 220, 395},
    ControlRow{Kind::Group, "GB_MOD2", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Device №2"), 629, 8, 220, 395},
    ControlRow{Kind::Group, "GB_MOD3", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Device №3"), 847, 8, 220, 395},
    ControlRow{Kind::Group, "GB_MOD4", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Device №4"), 1065, 8, 220, 395},
    ControlRow{Kind::Group, "GroupBox4", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Status"), 332, 409, 203, 193},

    ControlRow{Kind::Label, "Label30", "GroupBox1", QT_TRANSLATE_NOOP("harlix::MainWindow", "Battery time"), 3, 365, 181, 17, 13, false, true, Centre},

    // Covers of the further devices' groups while they are not connected.
    ControlRow{Kind::Panel, "Paneldis2", "GB_MOD2", QT_TRANSLATE_NOOP("harlix::MainWindow", "Disconnected"), 2, 14, 216, 379, 19, true},
    ControlRow{Kind::Panel, "Paneldis3", "GB_MOD3", QT_TRANSLATE_NOOP("harlix::MainWindow", "Disconnected"), 2, 14, 216, 379, 19, true},
    ControlRow{Kind::Panel, "Paneldis4", "GB_MOD4", QT_TRANSLATE_NOOP("harlix::MainWindow", "Disconnected"), 2, 14, 216, 379, 19, true},

    // "Device ID": identity of the connected controller, its clock, heartbeat.
    ControlRow{Kind::Label, "Label13", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "Not Found!"), 2, 18, 121, 14, 11, false, true, Centre},
    ControlRow{Kind::Label, "Label15", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "Device"), 6, 40, 0, 14, 11, false, false},
    ControlRow{Kind::Label, "Label14", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "Not Found!"), 58, 40, 0, 14, 11, false, false},
    ControlRow{Kind::Label, "Label17", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "Firmware"), 6, 58, 0, 14, 11, false, false},
    ControlRow{Kind::Label, "Label16", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "Not Found!"), 58, 58, 0, 14, 11, false, false},
    ControlRow{Kind::Label, "Label29", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "Version"), 6, 76, 0, 14, 11, false, false},
    ControlRow{Kind::Label, "Label28", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "unknown"), 58, 76, 0, 14, 11, false, false},
    ControlRow{Kind::Label, "Label11", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "S/N"), 6, 94, 0, 14},
    ControlRow{Kind::Label, "Label18", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "unknown"), 58, 94, 0, 14},
    ControlRow{Kind::Label, "Label31", "GroupBox5", "", 3, 122, 119, 14, 11, false, false, Centre},
    ControlRow{Kind::Check, "CheckBox37", "GroupBox5", QT_TRANSLATE_NOOP("harlix::MainWindow", "Activity"), 6, 164, 80, 17},

    // Row titles beside the device groups.
    ControlRow{Kind::Label, "RowTitleType", "GroupBox9", QT_TRANSLATE_NOOP("harlix::MainWindow", "Type"), 14, 14, 0, 14},
    ControlRow{Kind::Label, "RowTitleAddress", "GroupBox9", QT_TRANSLATE_NOOP("harlix::MainWindow", "Address"), 14, 31, 0, 14},
    ControlRow{Kind::Label, "RowTitleTimeout", "GroupBox9", QT_TRANSLATE_NOOP("harlix::MainWindow", "Timeout"), 14, 48, 0, 14},
    ControlRow{Kind::Label, "RowTitleCharge", "GroupBox9", QT_TRANSLATE_NOOP("harlix::MainWindow", "Charge"), 14, 65, 0, 14},
    ControlRow{Kind::Label, "RowTitleHvEnable", "GroupBox9", ModuleBitNames[0], 14, 86, 0, 14},
    ControlRow{Kind::Label, "RowTitleCharged", "GroupBox9", ModuleBitNames[1], 14, 106, 0, 14},
    ControlRow{Kind::Label, "RowTitleDestroyed", "GroupBox9", ModuleBitNames[2], 14, 126, 0, 14},
    ControlRow{Kind::Label, "RowTitleDestroyOk", "GroupBox9", ModuleBitNames[3], 14, 146, 0, 14},
    ControlRow{Kind::Label, "RowTitleChargerOn", "GroupBox9", ModuleBitNames[4], 14, 166, 0, 14},
    ControlRow{Kind::Label, "RowTitleChargErr", "GroupBox9", ModuleBitNames[5], 14, 186, 0, 14},
    ControlRow{Kind::Label, "RowTitleDischErr", "GroupBox9", ModuleBitNames[6], 14, 206, 0, 14},
    ControlRow{Kind::Label, "RowTitleStopErr", "GroupBox9", ModuleBitNames[7], 14, 226, 0, 14},
    ControlRow{Kind::Label, "RowTitleEnergy", "GroupBox9", QT_TRANSLATE_NOOP("harlix::MainWindow", "Energy"), 14, 271, 0, 14},
    // Holders of the journal download's diagnostic texts; never shown.
    ControlRow{Kind::Button, "Button21", "GroupBox9", "CRC", 3, 300, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button22", "GroupBox9", "LOST", 3, 330, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button23", "GroupBox9", "", 3, 360, 75, 25, 11, false, false},

    // "Status": the controller's mode, source, power and running times.
    ControlRow{Kind::Label, "Label19", "GroupBox4", QT_TRANSLATE_NOOP("harlix::MainWindow", "Work time"), 10, 26, 88, 19, 16, false, false, Right},
    ControlRow{Kind::Label, "Label5", "GroupBox4", "", 104, 26, 94, 19, 16, false, false},
    ControlRow{Kind::Label, "Label22", "GroupBox4", QT_TRANSLATE_NOOP("harlix::MainWindow", "Mode"), 31, 51, 0, 21, 17, true},
    ControlRow{Kind::Label, "Label1", "GroupBox4", "", 104, 51, 0, 21, 17, true},
    ControlRow{Kind::Label, "Label20", "GroupBox4", QT_TRANSLATE_NOOP("harlix::MainWindow", "Mode time"), 10, 76, 88, 19, 16, false, false, Right},
    ControlRow{Kind::Label, "Label7", "GroupBox4", "", 104, 78, 81, 17, 16, false, false},
    ControlRow{Kind::Label, "Label24", "GroupBox4", QT_TRANSLATE_NOOP("harlix::MainWindow", "Source"), 31, 101, 0, 21, 17, true},
    ControlRow{Kind::Label, "Label2", "GroupBox4", "", 104, 101, 0, 21, 17, true},
    ControlRow{Kind::Label, "Label23", "GroupBox4", QT_TRANSLATE_NOOP("harlix::MainWindow", "Power"), 31, 128, 0, 21, 17, true},
    ControlRow{Kind::Label, "Label3", "GroupBox4", "", 104, 128, 0, 21, 17, true},
    ControlRow{Kind::Label, "Label21", "GroupBox4", QT_TRANSLATE_NOOP("harlix::MainWindow", "Power time"), 10, 155, 88, 19, 16, false, false, Right},
    ControlRow{Kind::Label, "Label9", "GroupBox4", "", 104, 155, 81, 22, 16, false, false},
    // Lamps of the further devices, outside the group's visible width.
    ControlRow{Kind::Label, "Label25", "GroupBox4", "O", 301, 17, 33, 16, 11, false, true, Centre, OutOfView},
    ControlRow{Kind::Label, "Label26", "GroupBox4", "O", 347, 17, 33, 16, 11, false, false, Centre, OutOfView},
    ControlRow{Kind::Label, "Label27", "GroupBox4", "O", 354, 17, 33, 16, 11, false, true, Centre, OutOfView},

    // Operator controls. The service buttons of test mode stand together
    // below the Out port group, the mode switches and the journal below the
    // port groups; "Destroy" apart from the rest.
    ControlRow{Kind::Button, "Button2", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "FanOn"), 226, 218, 75, 25},
    ControlRow{Kind::Button, "Button5", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "FanOff"), 226, 247, 75, 25},
    ControlRow{Kind::Button, "Button14", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "ProxyKey"), 226, 289, 75, 25},
    ControlRow{Kind::Button, "Button17", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "SysInfo"), 226, 318, 75, 25},
    ControlRow{Kind::Button, "Button1", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Keypad"), 226, 347, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "ButSwitch", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Switch to test"), 8, 612, 157, 25},
    ControlRow{Kind::Button, "Button12", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Switch to guard device"), 171, 612, 157, 25},
    ControlRow{Kind::Button, "Button13", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Switch to guard rack"), 334, 612, 157, 25},
    ControlRow{Kind::Button, "Button10", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Set RTC"), 8, 645, 75, 25},
    ControlRow{Kind::Button, "Button4", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "ClearLog"), 89, 645, 75, 25},
    ControlRow{Kind::Button, "Button6", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "New Password"), 170, 645, 100, 25},
    ControlRow{Kind::Button, "Button7", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Destroy"), 460, 645, 75, 25},
    ControlRow{Kind::Button, "BitBtn1", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Get log"), 8, 678, 100, 25},
    ControlRow{Kind::Check, "CheckBox1", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Auto reload Log"), 114, 682, 100, 17},
    ControlRow{Kind::Button, "Button3", nullptr, QT_TRANSLATE_NOOP("harlix::MainWindow", "Exit"), 460, 753, 75, 25},
    // Commands the window keeps without offering them.
    ControlRow{Kind::Button, "Button8", nullptr, "PowerOn", 8, 720, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button9", nullptr, "PowerOff", 89, 720, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button11", nullptr, "Button11", 170, 720, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button15", nullptr, "0..127", 251, 720, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button16", nullptr, "128..255", 332, 720, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button18", nullptr, "SetProdact", 8, 753, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button19", nullptr, "SetService", 89, 753, 75, 25, 11, false, false},
    ControlRow{Kind::Button, "Button20", nullptr, "ActClear", 170, 753, 75, 25, 11, false, false},

    // The journal grid, last in the window's Tab order.
    ControlRow{Kind::Grid, "DBGrid1", nullptr, "", 541, 409, 744, 369},
};

QWidget *Create(const ControlRow &row, QWidget *parent)
{
    const QString caption = LayoutCaption(row);
    switch (row.kind) {
    case Kind::Group:
        return new QGroupBox(caption, parent);
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Check:
        return new QCheckBox(caption, parent);
    case Kind::Grid:
        return new JournalGrid(parent);
    case Kind::Label:
    case Kind::Panel: {
        auto *label = new QLabel(caption, parent);
        label->setAlignment(Qt::Alignment(row.kind == Kind::Panel ? Centre : row.align));
        if (row.kind == Kind::Panel)
            label->setAutoFillBackground(true);
        return label;
    }
    }
    return nullptr;
}

} // namespace

// The size is given in pixels, not points, so the text keeps its proportion to the pixel
// coordinates of the table whatever the screen's DPI.
QFont WindowFont(int pixelSize, bool bold)
{
    // Tahoma is rare outside Windows; a sans of about its width keeps the
    // captions inside the boxes laid out for it.
    static const bool substituted = [] {
        // The list is in order of preference and applies to the whole process. Being the
        // initialiser of a static local, it runs on the first call and is skipped afterwards.
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
        // The value carries no information; it gives the static something to hold.
        return true;
    }();
    // Keeps the compiler from warning about a variable that exists for its initialiser alone.
    Q_UNUSED(substituted);
    // Tahoma is requested even where it is missing: Qt applies the substitution when it matches
    // the font, so family() still reports Tahoma.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString LayoutCaption(const ControlRow &row)
{
    return QCoreApplication::translate("harlix::MainWindow", row.caption);
}

// The span points into the constant table, which lives as long as the program, so a caller may
// keep it. Nothing is copied.
std::span<const ControlRow> MainWindowLayout()
{
    return Controls;
}

// Builds the controls in one pass over the table. The widgets belong to `form` through their
// parents, and the map holds plain pointers that dangle once the form is deleted. A second call on
// the same form would add a second set of controls.
QHash<QString, QWidget *> BuildFixedControls(QWidget *form)
{
    // Doubles as the parent lookup while the loop runs: Label30 finds GroupBox1 here because that
    // row was built and inserted earlier.
    QHash<QString, QWidget *> controls;
    for (const ControlRow &row : Controls) {
        QWidget *parent = row.parent ? controls.value(QString::fromLatin1(row.parent)) : form;
        // A misspelt parent name, or a parent listed after its child, makes value() return
        // nullptr. A debug build stops here instead of letting the control become a window of its
        // own.
        Q_ASSERT(parent);
        QWidget *control = Create(row, parent);
        control->setObjectName(QString::fromLatin1(row.name));
        // A row with the default font is left to inherit its parent's, and so in the end the
        // form's. The font has to be set before the size is worked out below, because adjustSize
        // measures the caption with the font in force: Label22 is measured at 17 pixels bold, not
        // at 11.
        if (row.fontPixels != DefaultFontPixels || row.bold)
            control->setFont(WindowFont(row.fontPixels, row.bold));
        // Width 0 marks a control sized to its text. The row's h is then ignored too, as
        // adjustSize sets both dimensions. A row with an empty caption, such as Label1, starts at
        // the size of an empty label, and since no layout manages it, it does not grow by itself
        // when its text changes.
        if (row.w > 0) {
            control->setGeometry(row.x, row.y, row.w, row.h);
        } else {
            control->move(row.x, row.y);
            control->adjustSize();
        }
        // Set explicitly in both cases. A child hidden this way stays hidden when the form is
        // shown, and a visible one appears even if the form is already on screen.
        control->setVisible(row.visible);
        // Names must be unique: a repeated one would replace the earlier pointer in the map, and
        // later children would land in the wrong parent.
        controls.insert(control->objectName(), control);
    }
    return controls;
}

} // namespace harlix

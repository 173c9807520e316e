#include "status/indicators.h"

#include "journal/event_dictionary.h"
#include "status/module_display.h"
#include "status/window_layout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace harlix {

namespace {

constexpr int CheckHeight = 17;
constexpr int LabelHeight = 14;
constexpr int ModuleCellWidth = 19;    // a module column is 20 pixels apart
constexpr int ChargePixels = 10;
constexpr int DeviceTextPixels = 13;   // 10 point at 96 dots per inch

// A negative index ends the name early: ("ModuleGauges", 1, 2) gives "ModuleGauges[1][2]", and a
// third index would add another bracket.
QString GridName(const char *collection, int a, int b = -1, int c = -1)
{
    QString name = QLatin1String(collection) + QStringLiteral("[%1]").arg(a);
    if (b >= 0)
        name += QStringLiteral("[%1]").arg(b);
    if (c >= 0)
        name += QStringLiteral("[%1]").arg(c);
    return name;
}

// Indicator check boxes only show bits: no mouse, no keyboard focus.
QCheckBox *DisplayBox(QWidget *parent, const QString &name, int x, int y, int width, bool visible)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setGeometry(x, y, width, CheckHeight);
    // Set explicitly even when true, because a child added to a parent already on screen stays
    // hidden until it is shown.
    box->setVisible(visible);
    return box;
}

// With a width the label is a fixed cell; with 0 it shrinks to its present text. A label of the
// second kind made with empty text does not grow when text is set later, so it needs another
// adjustSize then.
QLabel *TextLabel(QWidget *parent, const QString &name, const QString &text, int x, int y, int width = 0)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    if (width > 0) {
        label->setGeometry(x, y, width, LabelHeight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        label->move(x, y);
        label->adjustSize();
    }
    label->show();
    return label;
}

// One grid of port check boxes: a column per device, only the first shown.
template <std::size_t Rows, typename TopOf>
void BuildPortGrid(Grid<QCheckBox, Rows> &grid, const char *name, QWidget *parent, int left, int columnStep, TopOf top)
{
    for (int c = 0; c < DeviceGroups; ++c)
        for (int r = 0; r < int(Rows); ++r)
            grid[c][r] = DisplayBox(parent, GridName(name, c, r), left + columnStep * c, top(r), 15, c == 0);
}

template <std::size_t Rows>
void BuildRowLabels(std::array<QLabel *, Rows> &labels, const char *name, QWidget *parent, int width,
                    const std::array<const char *, Rows> &texts)
{
    for (std::size_t r = 0; r < Rows; ++r)
        labels[r] = TextLabel(parent, GridName(name, int(r)), ShownRowName(texts[r]), 10, 18 + 25 * int(r), width);
}

// Rows 0 to 7 are 25 pixels apart; from row 8 on, 14 more are added to set the last rows apart.
// Row 7 lies at 191 and row 8 at 230, not 216.
int InPortTop(int r) { return r <= 7 ? 16 + 25 * r : 30 + 25 * r; }
int PlainTop(int r) { return 16 + 25 * r; }

void BuildInPortLabels(Indicators &ind, QWidget *parent, const EventDictionary &dictionary)
{
    for (int r = 0; r < InPortRows; ++r)
        ind.InPortLabels[r] = TextLabel(parent, GridName("InPortLabels", r), InPortName(r, dictionary), 10, InPortTop(r), 70);
}

// The boxes are 25 wide in columns 20 apart, so each reaches 5 pixels into the next column. Bit 0
// starts at 86, below the text rows, and bit 7 at 226, ending above the gauges at 250.
void BuildModuleBoxes(Indicators &ind, int d, QWidget *group)
{
    for (int c = 0; c < ModuleColumns; ++c)
        for (int b = 0; b < ModuleBits; ++b)
            ind.ModuleBoxes[d][c][b] = DisplayBox(group, GridName("ModuleBoxes", d, c, b), 24 + 20 * c, 86 + 20 * b, 25, true);
}

void BuildModuleLabels(Indicators &ind, int d, QWidget *group)
{
    for (int c = 0; c < ModuleColumns; ++c)
        for (int k = 0; k < ModuleTextRows; ++k)
            ind.ModuleLabels[d][c][k] = TextLabel(group, GridName("ModuleLabels", d, c, k), QString(), 24 + 20 * c, 14 + 17 * k);
    // Charges have three digits, as wide as a column: each stands right in
    // its own column's cell, a size smaller, so neighbours never run together.
    for (int c = 0; c < ModuleColumns; ++c) {
        // Replaces the size TextLabel gave for the empty text: the cell of column 0 covers 24 to
        // 42, and column 1 starts at 44.
        QLabel *charge = ind.ModuleLabels[d][c][Indicators::Charge];
        QFont font = charge->font();
        font.setPixelSize(ChargePixels);
        charge->setFont(font);
        charge->setGeometry(24 + 20 * c, 14 + 17 * Indicators::Charge, ModuleCellWidth, LabelHeight);
        charge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void BuildModuleGauges(Indicators &ind, int d, QWidget *group, QStyle *style)
{
    for (int c = 0; c < ModuleColumns; ++c) {
        auto *gauge = new QProgressBar(group);
        gauge->setObjectName(GridName("ModuleGauges", d, c));
        // setStyle does not take ownership, so the style must outlive the gauges or be detached
        // from them first. Without one they keep the style they inherit.
        if (style)
            gauge->setStyle(style);
        gauge->setOrientation(Qt::Vertical);
        gauge->setTextVisible(false);
        gauge->setRange(0, GaugeMaximum);
        gauge->setValue(0);
        gauge->setGeometry(24 + 20 * c, 250, 13, 70);
        gauge->show();
        ind.ModuleGauges[d][c] = gauge;
    }
}

struct DeviceTextPlace {
    int valueX, valueY;
    const char *title;
    int titleX, titleY;
};

constexpr std::array<DeviceTextPlace, DeviceTexts> DeviceTextPlaces{{
    {90, 323, QT_TRANSLATE_NOOP("harlix::DeviceGroupFoot", "Mode"), 25, 323},
    {90, 341, QT_TRANSLATE_NOOP("harlix::DeviceGroupFoot", "Source"), 25, 341},
    {60, 359, QT_TRANSLATE_NOOP("harlix::DeviceGroupFoot", "Power"), 15, 359},
    {90, 374, "HDD", 50, 374},
    {170, 359, QT_TRANSLATE_NOOP("harlix::DeviceGroupFoot", "AKB"), 140, 359},
}};

void BuildDeviceTexts(Grid<QLabel, DeviceTexts> &labels, const char *name, int d, QWidget *group, bool titles)
{
    const QFont font = WindowFont(DeviceTextPixels, true);
    for (int k = 0; k < DeviceTexts; ++k) {
        const DeviceTextPlace &place = DeviceTextPlaces[k];
        // A group's foot has less room than the Status group for the same words.
        const QString text = titles ? QCoreApplication::translate("harlix::DeviceGroupFoot", place.title) : QString();
        QLabel *label = TextLabel(group, GridName(name, d, k), text, titles ? place.titleX : place.valueX,
                                  titles ? place.titleY : place.valueY);
        label->setFont(font);
        label->adjustSize();
        labels[d][k] = label;
    }
    if (titles)
        labels[d][Indicators::Source]->hide();
}

} // namespace

void BuildIndicators(Indicators &ind, const IndicatorParents &parents, const EventDictionary &dictionary)
{
    // Built() looks only at InPortBoxes[0][0], which the first call below fills. All parents must
    // be set by then: a widget without a parent would open as a window of its own.
    if (ind.Built())
        return;
    BuildPortGrid(ind.InPortBoxes, "InPortBoxes", parents.inPorts, 90, 25, InPortTop);
    BuildPortGrid(ind.DeviceBoxes, "DeviceBoxes", parents.devices, 90, 25, PlainTop);
    BuildPortGrid(ind.OutPortBoxes, "OutPortBoxes", parents.outPorts, 60, 15, PlainTop);
    BuildRowLabels<OutPortRows>(ind.OutPortLabels, "OutPortLabels", parents.outPorts, 55, OutPortNames);
    BuildRowLabels<DeviceRows>(ind.DeviceLabels, "DeviceLabels", parents.devices, 60, DeviceRowNames);
    BuildInPortLabels(ind, parents.inPorts, dictionary);
    // The four device groups are alike; each collection is laid out across
    // all of them before the next, as the grids' creation order matters for
    // what lies on top.
    for (int d = 0; d < DeviceGroups; ++d)
        BuildModuleBoxes(ind, d, parents.groups[d]);
    for (int d = 0; d < DeviceGroups; ++d)
        BuildModuleLabels(ind, d, parents.groups[d]);
    for (int d = 0; d < DeviceGroups; ++d)
        BuildModuleGauges(ind, d, parents.groups[d], parents.gaugeStyle);
    for (int d = 0; d < DeviceGroups; ++d)
        BuildDeviceTexts(ind.DeviceValueLabels, "DeviceValueLabels", d, parents.groups[d], false);
    for (int d = 0; d < DeviceGroups; ++d)
        BuildDeviceTexts(ind.DeviceTitleLabels, "DeviceTitleLabels", d, parents.groups[d], true);
}

} // namespace harlix

#pragma once
// The indicator grids of the main window, created once at run time: the
// port grids with one column per device, and per device group the module
// columns, gauges and the mode / source / power / count / battery labels.

#include "status/indicator_rows.h"

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QStyle;
class QWidget;

namespace harlix {

class EventDictionary;

constexpr int DeviceGroups = 4;     // the controller and devices 2..4
constexpr int ModuleTextRows = 4;   // type, address, timeout, charge
constexpr int DeviceTexts = 5;      // mode, source, power, module count, battery

template <typename T, std::size_t Rows>
using Grid = std::array<std::array<T *, Rows>, DeviceGroups>;

struct Indicators {
    enum DeviceText { Mode, Source, Power, ModuleCount, Battery };
    enum ModuleText { Type, Address, Timeout, Charge };

    Grid<QCheckBox, InPortRows> InPortBoxes{};     // [device][row]
    Grid<QCheckBox, DeviceRows> DeviceBoxes{};
    Grid<QCheckBox, OutPortRows> OutPortBoxes{};
    std::array<QLabel *, InPortRows> InPortLabels{};
    std::array<QLabel *, DeviceRows> DeviceLabels{};
    std::array<QLabel *, OutPortRows> OutPortLabels{};
    std::array<std::array<std::array<QCheckBox *, ModuleBits>, 9>, DeviceGroups> ModuleBoxes{};
    std::array<std::array<std::array<QLabel *, ModuleTextRows>, 9>, DeviceGroups> ModuleLabels{};
    Grid<QProgressBar, 9> ModuleGauges{};
    Grid<QLabel, DeviceTexts> DeviceValueLabels{};
    Grid<QLabel, DeviceTexts> DeviceTitleLabels{};

    bool Built() const { return InPortBoxes[0][0] != nullptr; }
};

struct IndicatorParents {
    QWidget *inPorts = nullptr;     // GroupBox1
    QWidget *devices = nullptr;     // GroupBox2
    QWidget *outPorts = nullptr;    // GroupBox3
    std::array<QWidget *, DeviceGroups> groups{};   // GB_MOD .. GB_MOD4
    QStyle *gaugeStyle = nullptr;   // draws the bars in the colour they are given
};

// Creates every collection in `indicators`; does nothing when it is built.
void BuildIndicators(Indicators &indicators, const IndicatorParents &parents, const EventDictionary &dictionary);

} // namespace harlix

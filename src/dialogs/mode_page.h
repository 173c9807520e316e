#pragma once
// The tab page of one guard mode in the system information dialog: its name
// and its rule block as rows of check boxes, captioned from the event
// dictionary. Built once, shown read-only.

#include "dialogs/system_info_record.h"

#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QStyle;
class QWidget;

namespace harlix {

class EventDictionary;

// The columns of check boxes on a mode page, one bit of the block per row.
enum class RuleColumn {
    DestroyFromModule,   // 9 rows, captioned from [SDST]
    SensorFirst,         // 8 rows, captioned from [PIN]
    SensorSecond,        // 8 rows, no caption
    SwitchRule1,         // 12 rows, captioned from [CHREJ]
    SwitchRule2,         // 12 rows, no caption
    SwitchRule3,         // 12 rows, no caption
    OutTrigger,          // 7 rows, captioned from [POUT]
};
constexpr int RuleColumnCount = 7;

struct ModePageControls {
    QLabel *name = nullptr;                             // "Mode name : ..."
    std::array<QGroupBox *, 4> groups{};                // module, sensor, switch rules, out trigger
    std::array<std::vector<QCheckBox *>, RuleColumnCount> columns;
    QLabel *switchTo = nullptr;                         // "Switch to Mode "
    std::array<QLabel *, ModeRuleBlock::SwitchRules> targets{};

    QCheckBox *Box(RuleColumn column, int row) const { return columns[static_cast<int>(column)].at(row); }
    bool Built() const { return name != nullptr; }
};

// Fills `page` (the tab page of guard mode `mode`) from `block`; the group
// boxes take `groupStyle` when one is given.
ModePageControls BuildModePage(QWidget &page, int mode, const ModeRuleBlock &block,
                               const EventDictionary &dictionary, QStyle *groupStyle);

} // namespace harlix

#include "dialogs/mode_page.h"

#include "journal/event_dictionary.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

namespace harlix {

namespace {

constexpr int GroupTop = 30;
constexpr int GroupHeight = 350;
constexpr int FirstRowTop = 20;
constexpr int RowPitch = 25;
constexpr int CaptionedWidth = 95;
constexpr int BareWidth = 15;
constexpr int BoxHeight = 17;
// Just below the longest columns: the twelfth row starts at 20 + 25 * 11 = 295 and ends at 312.
constexpr int SwitchToTop = 316;
constexpr int SwitchToLeft = 10;
// Each target number stands under the boxes of its own rule: 140 and 185 lie 5 to the right of the
// bare columns at 135 and 180.
constexpr std::array<int, ModeRuleBlock::SwitchRules> TargetLefts{95, 140, 185};

// Used as an index into Groups and into the groups built from it, so the enumerators must stay in
// the order of that table.
enum Group { ModuleGroup, SensorGroup, SwitchGroup, OutGroup };

struct GroupSpec {
    const char *name;
    const char *caption;
    int left;
    int width;
};

constexpr std::array<GroupSpec, 4> Groups{{
    {"ModuleGroup", QT_TRANSLATE_NOOP("harlix::ModePage", "Destroy from module"), 20, 130},
    {"SensorGroup", QT_TRANSLATE_NOOP("harlix::ModePage", "Destroy sensor"), 170, 170},
    {"SwitchGroup", QT_TRANSLATE_NOOP("harlix::ModePage", "Mode switch rules"), 360, 220},
    {"OutGroup", QT_TRANSLATE_NOOP("harlix::ModePage", "OUT trigger"), 600, 130},
}};

using CaptionOf = QString (EventDictionary::*)(int) const;
using MaskOf = std::uint16_t (*)(const ModeRuleBlock &);

// One column of boxes as data. Row r shows bit r of the mask and takes caption r from the
// dictionary, so `rows` also decides how many bits are visible.
struct ColumnSpec {
    const char *name;     // objectName of its boxes: name[row]
    Group group;
    int left;
    int rows;
    CaptionOf caption;    // nullptr: a bare box
    MaskOf mask;
};

// A rule block holds its switch rules in an array, while a column needs a plain function without
// captures, hence one reader per rule.
constexpr MaskOf SwitchMask0 = [](const ModeRuleBlock &b) { return b.switches[0].conditions; };
constexpr MaskOf SwitchMask1 = [](const ModeRuleBlock &b) { return b.switches[1].conditions; };
constexpr MaskOf SwitchMask2 = [](const ModeRuleBlock &b) { return b.switches[2].conditions; };

// In the order of RuleColumn.
constexpr std::array<ColumnSpec, RuleColumnCount> Columns{{
    {"DestroyFromModule", ModuleGroup, 10, 9, &EventDictionary::DestroySourceName,
     [](const ModeRuleBlock &b) { return b.destroyFromModule; }},
    {"SensorFirst", SensorGroup, 10, 8, &EventDictionary::PinName,
     [](const ModeRuleBlock &b) { return std::uint16_t{b.destroySensorsA}; }},
    {"SensorSecond", SensorGroup, 135, 8, nullptr, [](const ModeRuleBlock &b) { return std::uint16_t{b.destroySensorsB}; }},
    {"SwitchRule1", SwitchGroup, 10, 12, &EventDictionary::ModeSwitchConditionName, SwitchMask0},
    {"SwitchRule2", SwitchGroup, 135, 12, nullptr, SwitchMask1},
    {"SwitchRule3", SwitchGroup, 180, 12, nullptr, SwitchMask2},
    {"OutTrigger", OutGroup, 10, 7, &EventDictionary::OutputTriggerName,
     [](const ModeRuleBlock &b) { return std::uint16_t{b.outTrigger}; }},
}};

// The page's own words; the rows' captions are the dictionary's, shown as
// it has them.
QString Translated(const char *text)
{
    return QCoreApplication::translate("harlix::ModePage", text);
}

QLabel *AddLabel(QWidget &parent, const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, &parent);
    label->setObjectName(name);
    // Keeps text that comes from the dictionary from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QCheckBox *AddBox(QGroupBox &group, const ColumnSpec &column, int row, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, &group);
    box->setObjectName(QStringLiteral("%1[%2]").arg(QLatin1String(column.name)).arg(row));
    // A captioned box has its caption on the left, the box at the right end.
    if (column.caption)
        box->setLayoutDirection(Qt::RightToLeft);
    // A bare box is only as wide as its indicator, as the captions of the first column in its
    // group serve the whole row.
    box->setGeometry(column.left, FirstRowTop + RowPitch * row, column.caption ? CaptionedWidth : BareWidth, BoxHeight);
    box->setChecked(checked);
    return box;
}

} // namespace

ModePageControls BuildModePage(QWidget &page, int mode, const ModeRuleBlock &block, const EventDictionary &dictionary,
                               QStyle *groupStyle)
{
    ModePageControls c;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        auto *group = new QGroupBox(Translated(Groups[g].caption), &page);
        group->setObjectName(QLatin1String(Groups[g].name));
        group->setGeometry(Groups[g].left, GroupTop, Groups[g].width, GroupHeight);
        if (groupStyle)
            group->setStyle(groupStyle);
        c.groups[g] = group;
    }
    const QString modeName = dictionary.ModeRuleName(mode);
    c.name = AddLabel(page, QStringLiteral("ModeName"),
                      QCoreApplication::translate("harlix::ModePage", "Mode name : %1").arg(modeName), 1, 1);

    for (int col = 0; col < RuleColumnCount; ++col) {
        const ColumnSpec &column = Columns[col];
        const std::uint16_t mask = column.mask(block);
        for (int row = 0; row < column.rows; ++row) {
            const QString caption = column.caption ? (dictionary.*column.caption)(row) : QString();
            c.columns[col].push_back(AddBox(*c.groups[column.group], column, row, caption, mask >> row & 1));
        }
    }

    QGroupBox &switches = *c.groups[SwitchGroup];
    c.switchTo = AddLabel(switches, QStringLiteral("SwitchTo"),
                          QCoreApplication::translate("harlix::ModePage", "Switch to Mode "), SwitchToLeft,
                          SwitchToTop);
    for (int k = 0; k < ModeRuleBlock::SwitchRules; ++k)
        c.targets[k] = AddLabel(switches, QStringLiteral("Target%1").arg(k + 1), QString::number(block.switches[k].target),
                                TargetLefts[k], SwitchToTop);

    // The rules are shown, not edited: no mouse, no keyboard focus, and the
    // boxes keep their normal look (a disabled box would be greyed out).
    page.setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *child : page.findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);
    return c;
}

} // namespace harlix

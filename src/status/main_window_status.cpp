// MainWindow's painting of a decoded status record: the controller's own
// part (journal button, battery time, the Status group, the buttons its mode
// allows), the ports, devices and modules of each device group, the covers of
// absent further devices and the lamps.

#include "status/main_window.h"

#include "status/button_visibility.h"
#include "status/colours.h"
#include "status/control_paint.h"
#include "status/module_display.h"
#include "status/status_record.h"
#include "status/status_texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace harlix {

namespace {

using namespace colour;
using namespace paint;

// Follows the user's locale, so 12.5 reads "12.50" or "12,50" depending on the system's decimal
// separator.
QString Volts(double volts) { return QLocale::system().toString(volts, 'f', 2); }

} // namespace

void MainWindow::ShowStatus(const StatusRecord &record, int journalRecordCount)
{
    ui_.getLogButton->setText(tr("Get log (%1)").arg(journalRecordCount));
    if (!indicators_.Built() || !record.main.headerComplete)
        return;
    ShowMainOnly(record.main, journalRecordCount);
    ShowDevice(0, record.main);
    for (int slot = 0; slot < StatusRecord::SlotCount; ++slot) {
        const DeviceSlot &s = record.deviceSlots[slot];
        if (s.state == DeviceSlot::State::Absent)
            ShowDeviceAbsent(slot);
        else if (s.state == DeviceSlot::State::Present && s.device.headerComplete)
            ShowDeviceBlock(slot, s.device);
    }
}

// What only the controller itself shows: the journal button, battery time,
// the Status group and the operator buttons its mode allows.
void MainWindow::ShowMainOnly(const DeviceStatus &main, int)
{
    SetTextColour(ui_.getLogButton, main.OutputBit(7) ? QColor(Red) : palette().color(QPalette::WindowText),
                  QPalette::ButtonText);
    ui_.batteryTime->setText(tr("Battery time:  %1h %2m").arg(main.batteryHours).arg(main.batteryMinutes));

    const QString power = PowerName(main.OnBattery());
    SetColouredText(ui_.powerValue, power, PowerColour(main.OnBattery()));

    const int mode = main.ModeNumber();
    SetColouredText(ui_.modeValue, ModeName(mode), ModeColour(mode));
    for (const ModeRule &rule : ModeRules())
        rule.control(ui_)->setVisible(ShownIn(rule, mode, main.HasKeypad()));

    const QString source = TriggerSourceName(main.triggerSource, dictionary_);
    SetText(ui_.sourceValue, source);
    if (source.size() > 1)
        indicators_.DeviceTitleLabels[0][Indicators::Source]->show();
}

// The indicators the controller and a further device share: ports, battery,
// power, mode, source, module count and modules of group d.
void MainWindow::ShowDevice(int d, const DeviceStatus &device)
{
    // Group d is 0 for the controller and slot + 1 for a further device. The row functions
    // translate a display row into the record's bits, so window and JSON document agree on each
    // row.
    for (int i = 0; i < InPortRows; ++i)
        indicators_.InPortBoxes[d][i]->setChecked(InPortState(device, i));
    for (int i = 0; i < OutPortRows; ++i)
        indicators_.OutPortBoxes[d][i]->setChecked(OutPortState(device, i));
    for (int i = 0; i < DeviceRows; ++i)
        indicators_.DeviceBoxes[d][i]->setChecked(DeviceRowState(device, i));

    auto &values = indicators_.DeviceValueLabels[d];
    SetText(values[Indicators::Battery], Volts(device.BatteryVolts()));
    SetColouredText(values[Indicators::Power], PowerName(device.OnBattery()), PowerColour(device.OnBattery()));
    const int mode = device.ModeNumber();
    SetColouredText(values[Indicators::Mode], ModeName(mode), ModeColour(mode));
    SetText(values[Indicators::Source], TriggerSourceName(device.triggerSource, dictionary_));
    // This is the count the record announces; when the reply was cut short, fewer entries follow
    // in device.modules and fewer columns are painted below.
    SetText(values[Indicators::ModuleCount], QStringLiteral("<%1>").arg(device.moduleCount));
    for (const ModuleEntry &entry : device.modules)
        ShowModule(d, entry, device.kind == DeviceStatus::Kind::Main);
}

void MainWindow::ShowModule(int d, const ModuleEntry &entry, bool mainDevice)
{
    // Unknown addresses map to column 0, which address 23 also uses. If two entries land in one
    // column, the later one in the record overwrites the earlier.
    const int c = ModuleColumn(entry.busAddress);
    auto &texts = indicators_.ModuleLabels[d][c];
    SetText(texts[Indicators::Type], QString::number(entry.type));
    SetText(texts[Indicators::Address], QString::number(entry.AddressOffset()));
    SetText(texts[Indicators::Timeout], QString::number(entry.timeout));
    texts[Indicators::Charge]->setText(QString::number(entry.Charge()));   // stays in its cell
    // The shift binds tighter than the mask, so this tests bit b: with bits 0x08 only box 3 is
    // checked.
    for (int b = 0; b < ModuleBits; ++b)
        indicators_.ModuleBoxes[d][c][b]->setChecked(entry.bits >> b & 1);

    // The flag is turned back into a Kind because the gauge height of an energy display module
    // differs between the controller and further devices.
    const GaugeReading reading =
        ModuleGauge(entry, mainDevice ? DeviceStatus::Kind::Main : DeviceStatus::Kind::Further);
    QProgressBar *gauge = indicators_.ModuleGauges[d][c];
    // The bar's filled part is coloured through the palette's Highlight role. The position is
    // already limited to GaugeMaximum by ModuleGauge.
    SetTextColour(gauge, reading.colour, QPalette::Highlight);
    gauge->setValue(reading.position);
}

void MainWindow::ShowDeviceBlock(int slot, const DeviceStatus &device)
{
    // Slots count from 0 but group 0 belongs to the controller, so slot 0 is painted in group 1.
    const int d = slot + 1;
    DisconnectedCover(slot)->hide();
    ShowPortColumn(d, true);
    // There is one set of lamps for all further devices. ShowStatus visits the slots in ascending
    // order, so with slots 0 and 2 present the lamps end up showing slot 2.
    ShowLamps(device);
    ShowDevice(d, device);
    // A further device's mode is masked to three bits, so 7 is the highest it can report; in every
    // other mode the title is hidden.
    indicators_.DeviceTitleLabels[d][Indicators::Source]->setVisible(device.ModeNumber() == 7);
}

// Undone by ShowDeviceBlock when the device answers again. Value labels and module panels are not
// cleared here; they keep their last contents.
void MainWindow::ShowDeviceAbsent(int slot)
{
    DisconnectedCover(slot)->show();
    ShowPortColumn(slot + 1, false);
}

// The cover and these check boxes are switched separately, so both callers must change the two
// together.
void MainWindow::ShowPortColumn(int d, bool visible)
{
    for (QCheckBox *box : indicators_.InPortBoxes[d])
        box->setVisible(visible);
    for (QCheckBox *box : indicators_.DeviceBoxes[d])
        box->setVisible(visible);
    for (QCheckBox *box : indicators_.OutPortBoxes[d])
        box->setVisible(visible);
}

void MainWindow::ShowLamps(const DeviceStatus &device)
{
    // Each lamp is always painted, in its bright colour when the bit is set and its dark one
    // otherwise, so a lamp that goes out needs no separate reset.
    SetBackground(ui_.greenLamp, device.ExtraBit(3) ? Lime : Green);
    SetBackground(ui_.redLamp, device.ExtraBit(2) ? Red : Maroon);
    SetBackground(ui_.yellowLamp, device.ExtraBit(4) ? Yellow : Olive);
}

void MainWindow::ResetModulePanels()
{
    // ShowAccepted calls this without checking whether the indicators exist yet, so the check has
    // to be made here.
    if (!indicators_.Built())
        return;
    // Clears the controller's group and those of all further devices. Only texts, bar positions
    // and boxes are reset; a bar keeps its colour until ShowModule sets it again.
    for (int d = 0; d < DeviceGroups; ++d) {
        for (int c = 0; c < ModuleColumns; ++c) {
            for (QLabel *text : indicators_.ModuleLabels[d][c])
                text->clear();
            indicators_.ModuleGauges[d][c]->setValue(0);
            for (QCheckBox *box : indicators_.ModuleBoxes[d][c])
                box->setChecked(false);
        }
    }
}

} // namespace harlix

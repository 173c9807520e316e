// MainWindow's "Device ID" box and clock: the controller searched for and
// accepted, its running-time counters and its clock.

#include "status/main_window.h"

#include "status/clock_record.h"
#include "status/control_paint.h"

#include <QDateTime>
#include <QLabel>

namespace harlix {

using paint::SetText;

void MainWindow::ShowSearching()
{
    ui_.foundText->setText(tr("Not Found!"));
    SetText(ui_.deviceCodeValue, QString());
    SetText(ui_.firmwareValue, QString());
}

void MainWindow::ShowAccepted(const Identity &identity)
{
    setWindowOpacity(1.0);
    ui_.foundText->setText(tr("%1 found!").arg(identity.TypeName()));
    SetText(ui_.deviceCodeValue, Identity::Text(identity.code));
    SetText(ui_.firmwareValue, Identity::Text(identity.firmware));
    SetText(ui_.versionValue, Identity::Text(identity.version));
    SetText(ui_.serialValue, identity.SerialText());
    ResetModulePanels();
    for (QLabel *label : {ui_.deviceCodeValue, ui_.deviceCodeCaption, ui_.firmwareValue, ui_.firmwareCaption,
                          ui_.versionCaption, ui_.versionValue})
        label->show();
}

void MainWindow::ShowClock(const ClockRecord &record)
{
    // With incomplete counters nothing is touched: earlier times stay readable, and labels still
    // hidden stay hidden.
    if (!record.countersComplete)
        return;
    ui_.workTimeValue->setText(FormatRunTime(record.workTime));
    ui_.modeTimeValue->setText(FormatRunTime(record.modeTime));
    ui_.powerTimeValue->setText(FormatRunTime(record.powerTime));
    for (QLabel *label : {ui_.deviceClock, ui_.workTimeValue, ui_.modeTimeValue, ui_.powerTimeValue,
                          ui_.workTimeCaption, ui_.modeTimeCaption, ui_.powerTimeCaption})
        label->show();
}

// Sets the text only; it is ShowClock that makes the label appear.
void MainWindow::ShowDeviceClock(const QDateTime &clock) { ui_.deviceClock->setText(ClockText(clock)); }

// isHidden() reports the label's own state, whereas isVisible() would also be false while the
// whole window is not shown.
bool MainWindow::ClockVisible() const { return !ui_.deviceClock->isHidden(); }

} // namespace harlix

#include "status/main_window.h"

#include "journal/journal_model.h"
#include "status/button_visibility.h"
#include "status/clock_record.h"
#include "status/indicator_style.h"
#include "status/module_display.h"
#include "status/status_record.h"
#include "status/status_texts.h"
#include "status/window_layout.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace harlix {

namespace {

constexpr QRgb Lime = 0x00FF00, Green = 0x008000, Red = 0xFF0000, Maroon = 0x800000, Yellow = 0xFFFF00,
               Olive = 0x808000;

// Groups whose check boxes only show bits.
constexpr const char *DisplayGroups[] = {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox5",
                                         "GB_MOD",    "GB_MOD2",   "GB_MOD3",   "GB_MOD4"};
constexpr const char *DeviceGroupNames[DeviceGroups] = {"GB_MOD", "GB_MOD2", "GB_MOD3", "GB_MOD4"};
constexpr const char *PanelNames[StatusRecord::SlotCount] = {"Paneldis2", "Paneldis3", "Paneldis4"};


void SetTextColour(QWidget *widget, const QColor &colour, QPalette::ColorRole role = QPalette::WindowText)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void SetBackground(QLabel *label, QRgb colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

// Labels without a fixed width grow and shrink with their text.
void SetText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void SetColouredText(QLabel *label, const QString &text, const QColor &colour)
{
    SetText(label, text);
    SetTextColour(label, colour);
}

QString Volts(double volts) { return QLocale::system().toString(volts, 'f', 2); }

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , style_(std::make_unique<IndicatorStyle>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrel dev tools"));
    setFont(WindowFont(DefaultFontPixels));
    setFixedSize(ClientWidth, ClientHeight);
    setWindowOpacity(0.0);   // identification makes it opaque

    controls_ = BuildFixedControls(this);
    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->setStyle(style_.get());
    for (const char *name : DisplayGroups) {
        // Disabling would grey out the colours the indicators exist to show,
        // so the groups are kept out of reach of mouse and keyboard instead.
        QWidget *group = control(QLatin1String(name));
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget *child : group->findChildren<QWidget *>())
            child->setFocusPolicy(Qt::NoFocus);
    }
    button(QStringLiteral("Button3"))->setDefault(true);
    SetTextColour(BitBtn1(), QColor(Red), QPalette::ButtonText);
    SetBackground(label(QStringLiteral("Label25")), Maroon);
    SetBackground(label(QStringLiteral("Label26")), Olive);
    SetBackground(label(QStringLiteral("Label27")), Green);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setGeometry(541, 409, 744, 369);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(true);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->verticalHeader()->setVisible(true);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setFont(JournalModel::HeaderFont());
    // Keep the chosen row highlighted when the grid loses focus.
    QPalette gridPalette = grid_->palette();
    gridPalette.setColor(QPalette::Inactive, QPalette::Highlight, gridPalette.color(QPalette::Active, QPalette::Highlight));
    gridPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         gridPalette.color(QPalette::Active, QPalette::HighlightedText));
    grid_->setPalette(gridPalette);
    controls_.insert(grid_->objectName(), grid_);

    auto makeTimer = [this](const char *name, int interval) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        return timer;
    };
    timer1_ = makeTimer("Timer1", 200);   // poll cycle
    timer2_ = makeTimer("Timer2", 2);     // pace of the closing fade
    timer3_ = makeTimer("Timer3", 1000);  // clock display
}

Form1::~Form1()
{
    // Group boxes and gauges use the style owned here; hand them back to the
    // application's style before it goes.
    for (QWidget *widget : findChildren<QWidget *>())
        if (widget->style() == style_.get())
            widget->setStyle(nullptr);
}

QWidget *Form1::control(const QString &name) const { return controls_.value(name); }

QPushButton *Form1::button(const QString &name) const { return qobject_cast<QPushButton *>(control(name)); }

QLabel *Form1::label(const QString &name) const { return qobject_cast<QLabel *>(control(name)); }

QCheckBox *Form1::CheckBox37() const { return qobject_cast<QCheckBox *>(control(QStringLiteral("CheckBox37"))); }

QCheckBox *Form1::CheckBox1() const { return qobject_cast<QCheckBox *>(control(QStringLiteral("CheckBox1"))); }

QPushButton *Form1::BitBtn1() const { return button(QStringLiteral("BitBtn1")); }

QWidget *Form1::Paneldis(int slot) const { return control(QLatin1String(PanelNames[slot])); }

void Form1::BuildIndicators(const EventDictionary &dictionary)
{
    dictionary_ = dictionary;
    if (indicators_.Built())
        return;
    IndicatorParents parents;
    parents.inPorts = control(QStringLiteral("GroupBox1"));
    parents.devices = control(QStringLiteral("GroupBox2"));
    parents.outPorts = control(QStringLiteral("GroupBox3"));
    for (int d = 0; d < DeviceGroups; ++d)
        parents.groups[d] = control(QLatin1String(DeviceGroupNames[d]));
    parents.gaugeStyle = style_.get();
    harlix::BuildIndicators(indicators_, parents, dictionary);
    for (int slot = 0; slot < StatusRecord::SlotCount; ++slot)
        Paneldis(slot)->raise();
}

void Form1::ShowSearching()
{
    label(QStringLiteral("Label13"))->setText(QStringLiteral("Not Found!"));
    SetText(label(QStringLiteral("Label14")), QString());
    SetText(label(QStringLiteral("Label16")), QString());
}

void Form1::ShowAccepted(const Identity &identity)
{
    setWindowOpacity(1.0);
    label(QStringLiteral("Label13"))->setText(identity.TypeName() + QStringLiteral(" found!"));
    SetText(label(QStringLiteral("Label14")), Identity::Text(identity.code));
    SetText(label(QStringLiteral("Label16")), Identity::Text(identity.firmware));
    SetText(label(QStringLiteral("Label28")), Identity::Text(identity.version));
    SetText(label(QStringLiteral("Label18")), identity.SerialText());
    ResetModulePanels();
    for (const char *name : {"Label14", "Label15", "Label16", "Label17", "Label29", "Label28"})
        label(QLatin1String(name))->show();
}

void Form1::ResetModulePanels()
{
    if (!indicators_.Built())
        return;
    for (int d = 0; d < DeviceGroups; ++d) {
        for (int c = 0; c < ModuleColumns; ++c) {
            for (QLabel *text : indicators_.ModuleLabels[d][c])
                SetText(text, QString());
            indicators_.ModuleGauges[d][c]->setValue(0);
            for (QCheckBox *box : indicators_.ModuleBoxes[d][c])
                box->setChecked(false);
        }
    }
}

void Form1::ShowStatus(const StatusRecord &record, int journalRecordCount)
{
    BitBtn1()->setText(QStringLiteral("Get log (%1)").arg(journalRecordCount));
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
void Form1::ShowMainOnly(const DeviceStatus &main, int)
{
    SetTextColour(BitBtn1(), main.OutputBit(7) ? QColor(Red) : palette().color(QPalette::WindowText),
                  QPalette::ButtonText);
    label(QStringLiteral("Label30"))
        ->setText(QStringLiteral("Battery time:  %1h %2m").arg(main.batteryHours).arg(main.batteryMinutes));

    const QString power = PowerName(main.OnBattery());
    SetColouredText(label(QStringLiteral("Label3")), power, PowerColour(main.OnBattery()));

    const int mode = main.ModeNumber();
    SetColouredText(label(QStringLiteral("Label1")), ModeName(mode), ModeColour(mode));
    for (const ControlVisibility &rule : OperatorVisibility(mode, main.HasKeypad()))
        control(QLatin1String(rule.control))->setVisible(rule.visible);

    const QString source = TriggerSourceName(main.triggerSource, dictionary_);
    SetText(label(QStringLiteral("Label2")), source);
    if (source.size() > 1)
        indicators_.DeviceTitleLabels[0][Indicators::Source]->show();
}

// The indicators the controller and a further device share: ports, battery,
// power, mode, source, module count and modules of group d.
void Form1::ShowDevice(int d, const DeviceStatus &device)
{
    for (int i = 0; i < 8; ++i)
        indicators_.InPortBoxes[d][i]->setChecked(device.InputBit(i));
    indicators_.InPortBoxes[d][8]->setChecked(device.ExtraBit(0));
    indicators_.InPortBoxes[d][9]->setChecked(device.ExtraBit(1));
    indicators_.InPortBoxes[d][10]->setChecked(device.ExtraBit(6));
    for (int i = 0; i < 6; ++i)
        indicators_.OutPortBoxes[d][i]->setChecked(device.OutputBit(i));
    indicators_.OutPortBoxes[d][6]->setChecked(device.ExtraBit(7));
    for (int i = 0; i < DeviceRows; ++i)
        indicators_.DeviceBoxes[d][i]->setChecked(device.DeviceBit(i));

    auto &values = indicators_.DeviceValueLabels[d];
    SetText(values[Indicators::Battery], Volts(device.BatteryVolts()));
    SetColouredText(values[Indicators::Power], PowerName(device.OnBattery()), PowerColour(device.OnBattery()));
    const int mode = device.ModeNumber();
    SetColouredText(values[Indicators::Mode], ModeName(mode), ModeColour(mode));
    SetText(values[Indicators::Source], TriggerSourceName(device.triggerSource, dictionary_));
    SetText(values[Indicators::ModuleCount], QStringLiteral("<%1>").arg(device.moduleCount));
    for (const ModuleEntry &entry : device.modules)
        ShowModule(d, entry, device.kind == DeviceStatus::Kind::Main);
}

void Form1::ShowModule(int d, const ModuleEntry &entry, bool mainDevice)
{
    const int c = ModuleColumn(entry.busAddress);
    auto &texts = indicators_.ModuleLabels[d][c];
    SetText(texts[Indicators::Type], QString::number(entry.type));
    SetText(texts[Indicators::Address], QString::number(entry.AddressOffset()));
    SetText(texts[Indicators::Timeout], QString::number(entry.timeout));
    SetText(texts[Indicators::Charge], QString::number(entry.Charge()));
    for (int b = 0; b < ModuleBits; ++b)
        indicators_.ModuleBoxes[d][c][b]->setChecked(entry.bits >> b & 1);

    const GaugeReading reading =
        ModuleGauge(entry, mainDevice ? DeviceStatus::Kind::Main : DeviceStatus::Kind::Further);
    QProgressBar *gauge = indicators_.ModuleGauges[d][c];
    SetTextColour(gauge, reading.colour, QPalette::Highlight);
    gauge->setValue(reading.position);
}

void Form1::ShowDeviceBlock(int slot, const DeviceStatus &device)
{
    const int d = slot + 1;
    Paneldis(slot)->hide();
    ShowPortColumn(d, true);
    ShowLamps(device);
    ShowDevice(d, device);
    indicators_.DeviceTitleLabels[d][Indicators::Source]->setVisible(device.ModeNumber() == 7);
}

void Form1::ShowDeviceAbsent(int slot)
{
    Paneldis(slot)->show();
    ShowPortColumn(slot + 1, false);
}

void Form1::ShowPortColumn(int d, bool visible)
{
    for (QCheckBox *box : indicators_.InPortBoxes[d])
        box->setVisible(visible);
    for (QCheckBox *box : indicators_.DeviceBoxes[d])
        box->setVisible(visible);
    for (QCheckBox *box : indicators_.OutPortBoxes[d])
        box->setVisible(visible);
}

void Form1::ShowLamps(const DeviceStatus &device)
{
    SetBackground(label(QStringLiteral("Label27")), device.ExtraBit(3) ? Lime : Green);
    SetBackground(label(QStringLiteral("Label25")), device.ExtraBit(2) ? Red : Maroon);
    SetBackground(label(QStringLiteral("Label26")), device.ExtraBit(4) ? Yellow : Olive);
}

void Form1::ShowClock(const ClockRecord &record)
{
    if (!record.countersComplete)
        return;
    label(QStringLiteral("Label5"))->setText(FormatRunTime(record.workTime));
    label(QStringLiteral("Label7"))->setText(FormatRunTime(record.modeTime));
    label(QStringLiteral("Label9"))->setText(FormatRunTime(record.powerTime));
    for (const char *name : {"Label31", "Label5", "Label7", "Label9", "Label19", "Label20", "Label21"})
        label(QLatin1String(name))->show();
}

void Form1::ShowDeviceClock(const QDateTime &clock) { label(QStringLiteral("Label31"))->setText(ClockText(clock)); }

bool Form1::ClockVisible() const { return !label(QStringLiteral("Label31"))->isHidden(); }

void Form1::AttachJournalModel(QAbstractItemModel *model)
{
    grid_->setModel(model);
    QHeaderView *header = grid_->horizontalHeader();
    header->setFont(JournalModel::HeaderFont());
    for (int column = 0; column < JournalModel::ColumnCount; ++column)
        if (JournalModel::kColumnWidths[column] > 0)
            header->resizeSection(column, JournalModel::kColumnWidths[column]);
    // The time column has no width of its own: wide enough for the longest
    // date and time of the system's format.
    const QString longestTime = FormatEventTime(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
    const int timeWidth = grid_->fontMetrics().horizontalAdvance(longestTime) + 12;
    header->resizeSection(JournalModel::TimeColumn, std::max(timeWidth, header->defaultSectionSize()));
    header->setStretchLastSection(false);
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, and "Exit" when no button has focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        QPushButton *target = focused && focused->isVisibleTo(this) ? focused : button(QStringLiteral("Button3"));
        if (target->isVisibleTo(this) && target->isEnabled())
            target->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::showEvent(QShowEvent *event)
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen *screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

} // namespace harlix

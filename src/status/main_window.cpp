#include "status/main_window.h"

#include "journal/journal_model.h"
#include "status/button_visibility.h"
#include "status/clock_record.h"
#include "status/colours.h"
#include "status/indicator_style.h"
#include "status/journal_grid.h"
#include "status/module_display.h"
#include "status/screen_fit.h"
#include "status/status_record.h"
#include "status/status_texts.h"
#include "status/window_layout.h"

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <algorithm>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace harlix {

namespace {

using namespace colour;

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

template <typename T>
T *Bind(const QHash<QString, QObject *> &controls, const char *name)
{
    auto *control = qobject_cast<T *>(controls.value(QLatin1String(name)));
    if (!control)
        qFatal("Form1 has no %s named %s", T::staticMetaObject.className(), name);
    return control;
}

QWidget *Find(const QHash<QString, QObject *> &controls, const char *name)
{
    return Bind<QWidget>(controls, name);
}

// The grid never keeps the keyboard (DBGrid1MouseEnter / DBGrid1MouseMove),
// so Enter still reaches the window's buttons. A child of the grid's
// viewport, it goes with the viewport and never outlives the window.
class GridFocusReturner final : public QObject {
public:
    explicit GridFocusReturner(QWidget *viewport) : QObject(viewport)
    {
        viewport->setMouseTracking(true);
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            static_cast<QWidget *>(watched)->window()->setFocus();
        return false;
    }
};

} // namespace

MainWindow::MainWindow(const EventDictionary &dictionary, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , dictionary_(dictionary)
    , style_(std::make_unique<IndicatorStyle>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrel dev tools"));
    setFont(WindowFont(DefaultFontPixels));
    setFixedSize(ClientWidth, ClientHeight);
    setWindowOpacity(0.0);   // identification makes it opaque

    QHash<QString, QObject *> controls;
    for (QWidget *control : BuildFixedControls(this))
        controls.insert(control->objectName(), control);
    BuildGrid();
    BuildTimers();
    for (QObject *child : children())
        controls.insert(child->objectName(), child);
#define HARLIX_BIND_CONTROL(type, name) ui_.name = Bind<type>(controls, #name);
    HARLIX_FORM1_CONTROLS(HARLIX_BIND_CONTROL)
#undef HARLIX_BIND_CONTROL
    // Until a status record says the controller's mode, no button offers
    // what that mode may not allow ("Destroy" above all).
    for (const ControlVisibility &rule : OperatorVisibility(0, false)) {
        modeControls_.push_back(Find(controls, rule.control));
        if (qobject_cast<QPushButton *>(modeControls_.back()))
            modeControls_.back()->hide();
    }

    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->setStyle(style_.get());
    // Disabling would grey out the colours the indicators exist to show, so
    // the display-only groups are kept out of reach of mouse and keyboard.
    for (QWidget *group : {ui_.GroupBox1, ui_.GroupBox2, ui_.GroupBox3, ui_.GroupBox5, ui_.GB_MOD, ui_.GB_MOD2,
                           ui_.GB_MOD3, ui_.GB_MOD4}) {
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget *child : group->findChildren<QWidget *>())
            child->setFocusPolicy(Qt::NoFocus);
    }
    ui_.Button3->setDefault(true);
    SetTextColour(ui_.BitBtn1, QColor(Red), QPalette::ButtonText);
    SetBackground(ui_.Label25, Maroon);
    SetBackground(ui_.Label26, Olive);
    SetBackground(ui_.Label27, Green);
}

void MainWindow::BuildGrid()
{
    auto *grid = new JournalGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setGeometry(541, 409, 744, 369);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &at) {
        QMenu menu(grid);
        QAction *exportCsv = menu.addAction(QStringLiteral("Export to CSV…"));
        exportCsv->setObjectName(QStringLiteral("ExportCsv"));
        if (menu.exec(grid->viewport()->mapToGlobal(at)) == exportCsv)
            emit ExportJournalRequested();
    });
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setFont(JournalModel::HeaderFont());
    // Keep the chosen row highlighted when the grid loses focus.
    QPalette gridPalette = grid->palette();
    gridPalette.setColor(QPalette::Inactive, QPalette::Highlight, gridPalette.color(QPalette::Active, QPalette::Highlight));
    gridPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         gridPalette.color(QPalette::Active, QPalette::HighlightedText));
    grid->setPalette(gridPalette);
    new GridFocusReturner(grid->viewport());
    ui_.DBGrid1 = grid;
}

void MainWindow::BuildTimers()
{
    auto makeTimer = [this](const char *name, int interval) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        return timer;
    };
    makeTimer("Timer1", 200);   // poll cycle
    makeTimer("Timer2", 2);     // pace of the closing fade
    makeTimer("Timer3", 1000);  // clock display
}

MainWindow::~MainWindow()
{
    // Group boxes and gauges use the style owned here; hand them back to the
    // application's style before it goes.
    for (QWidget *widget : findChildren<QWidget *>())
        if (widget->style() == style_.get())
            widget->setStyle(nullptr);
}

QLabel *MainWindow::Paneldis(int slot) const
{
    QLabel *const panels[StatusRecord::SlotCount] = {ui_.Paneldis2, ui_.Paneldis3, ui_.Paneldis4};
    return panels[slot];
}

void MainWindow::BuildIndicators()
{
    if (indicators_.Built())
        return;
    IndicatorParents parents;
    parents.inPorts = ui_.GroupBox1;
    parents.devices = ui_.GroupBox2;
    parents.outPorts = ui_.GroupBox3;
    parents.groups = {ui_.GB_MOD, ui_.GB_MOD2, ui_.GB_MOD3, ui_.GB_MOD4};
    parents.gaugeStyle = style_.get();
    harlix::BuildIndicators(indicators_, parents, dictionary_);
    for (int slot = 0; slot < StatusRecord::SlotCount; ++slot)
        Paneldis(slot)->raise();
}

void MainWindow::ShowSearching()
{
    ui_.Label13->setText(QStringLiteral("Not Found!"));
    SetText(ui_.Label14, QString());
    SetText(ui_.Label16, QString());
}

void MainWindow::ShowAccepted(const Identity &identity)
{
    setWindowOpacity(1.0);
    ui_.Label13->setText(identity.TypeName() + QStringLiteral(" found!"));
    SetText(ui_.Label14, Identity::Text(identity.code));
    SetText(ui_.Label16, Identity::Text(identity.firmware));
    SetText(ui_.Label28, Identity::Text(identity.version));
    SetText(ui_.Label18, identity.SerialText());
    ResetModulePanels();
    for (QLabel *label : {ui_.Label14, ui_.Label15, ui_.Label16, ui_.Label17, ui_.Label29, ui_.Label28})
        label->show();
}

void MainWindow::ResetModulePanels()
{
    if (!indicators_.Built())
        return;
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

void MainWindow::ShowStatus(const StatusRecord &record, int journalRecordCount)
{
    ui_.BitBtn1->setText(QStringLiteral("Get log (%1)").arg(journalRecordCount));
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
    SetTextColour(ui_.BitBtn1, main.OutputBit(7) ? QColor(Red) : palette().color(QPalette::WindowText),
                  QPalette::ButtonText);
    ui_.Label30
        ->setText(QStringLiteral("Battery time:  %1h %2m").arg(main.batteryHours).arg(main.batteryMinutes));

    const QString power = PowerName(main.OnBattery());
    SetColouredText(ui_.Label3, power, PowerColour(main.OnBattery()));

    const int mode = main.ModeNumber();
    SetColouredText(ui_.Label1, ModeName(mode), ModeColour(mode));
    const std::vector<ControlVisibility> rules = OperatorVisibility(mode, main.HasKeypad());
    for (std::size_t i = 0; i < rules.size(); ++i)
        modeControls_[i]->setVisible(rules[i].visible);

    const QString source = TriggerSourceName(main.triggerSource, dictionary_);
    SetText(ui_.Label2, source);
    if (source.size() > 1)
        indicators_.DeviceTitleLabels[0][Indicators::Source]->show();
}

// The indicators the controller and a further device share: ports, battery,
// power, mode, source, module count and modules of group d.
void MainWindow::ShowDevice(int d, const DeviceStatus &device)
{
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
    SetText(values[Indicators::ModuleCount], QStringLiteral("<%1>").arg(device.moduleCount));
    for (const ModuleEntry &entry : device.modules)
        ShowModule(d, entry, device.kind == DeviceStatus::Kind::Main);
}

void MainWindow::ShowModule(int d, const ModuleEntry &entry, bool mainDevice)
{
    const int c = ModuleColumn(entry.busAddress);
    auto &texts = indicators_.ModuleLabels[d][c];
    SetText(texts[Indicators::Type], QString::number(entry.type));
    SetText(texts[Indicators::Address], QString::number(entry.AddressOffset()));
    SetText(texts[Indicators::Timeout], QString::number(entry.timeout));
    texts[Indicators::Charge]->setText(QString::number(entry.Charge()));   // stays in its cell
    for (int b = 0; b < ModuleBits; ++b)
        indicators_.ModuleBoxes[d][c][b]->setChecked(entry.bits >> b & 1);

    const GaugeReading reading =
        ModuleGauge(entry, mainDevice ? DeviceStatus::Kind::Main : DeviceStatus::Kind::Further);
    QProgressBar *gauge = indicators_.ModuleGauges[d][c];
    SetTextColour(gauge, reading.colour, QPalette::Highlight);
    gauge->setValue(reading.position);
}

void MainWindow::ShowDeviceBlock(int slot, const DeviceStatus &device)
{
    const int d = slot + 1;
    Paneldis(slot)->hide();
    ShowPortColumn(d, true);
    ShowLamps(device);
    ShowDevice(d, device);
    indicators_.DeviceTitleLabels[d][Indicators::Source]->setVisible(device.ModeNumber() == 7);
}

void MainWindow::ShowDeviceAbsent(int slot)
{
    Paneldis(slot)->show();
    ShowPortColumn(slot + 1, false);
}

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
    SetBackground(ui_.Label27, device.ExtraBit(3) ? Lime : Green);
    SetBackground(ui_.Label25, device.ExtraBit(2) ? Red : Maroon);
    SetBackground(ui_.Label26, device.ExtraBit(4) ? Yellow : Olive);
}

void MainWindow::ShowClock(const ClockRecord &record)
{
    if (!record.countersComplete)
        return;
    ui_.Label5->setText(FormatRunTime(record.workTime));
    ui_.Label7->setText(FormatRunTime(record.modeTime));
    ui_.Label9->setText(FormatRunTime(record.powerTime));
    for (QLabel *label : {ui_.Label31, ui_.Label5, ui_.Label7, ui_.Label9, ui_.Label19, ui_.Label20, ui_.Label21})
        label->show();
}

void MainWindow::ShowDeviceClock(const QDateTime &clock) { ui_.Label31->setText(ClockText(clock)); }

bool MainWindow::ClockVisible() const { return !ui_.Label31->isHidden(); }

void MainWindow::AttachJournalModel(QAbstractItemModel *model)
{
    ui_.DBGrid1->setModel(model);
    QHeaderView *header = ui_.DBGrid1->horizontalHeader();
    header->setFont(JournalModel::HeaderFont());
    for (int column = 0; column < JournalModel::ColumnCount; ++column)
        if (JournalModel::kColumnWidths[column] > 0)
            header->resizeSection(column, JournalModel::kColumnWidths[column]);
    // The time column has no width of its own: wide enough for the longest
    // date and time of the system's format.
    const QString longestTime = FormatEventTime(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
    const int timeWidth = ui_.DBGrid1->fontMetrics().horizontalAdvance(longestTime) + 12;
    header->resizeSection(JournalModel::TimeColumn, std::max(timeWidth, header->defaultSectionSize()));
    header->setStretchLastSection(false);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, and "Exit" when no button has focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        QPushButton *target = focused && focused->isVisibleTo(this) ? focused : ui_.Button3;
        if (target->isVisibleTo(this) && target->isEnabled())
            target->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    emit Closing();
    QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen *screen = this->screen()) {
            const QRect frame = frameGeometry();
            move(pos() + CentredTopLeft(frame, screen->availableGeometry()) - frame.topLeft());
        }
        // The frame's size is known once the window is up: keep it all on
        // the screen then.
        QTimer::singleShot(0, this, [this] { FitOnScreen(*this); });
    }
    QWidget::showEvent(event);
    if (!event->spontaneous())
        emit Showing();
}

} // namespace harlix

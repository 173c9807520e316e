#include "dialogs/system_info_dialog.h"

#include "core/backdrop.h"
#include "core/dialog_controls.h"
#include "core/user_prompts.h"
#include "dialogs/battery_timer_dialog.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/paced_timer.h"
#include "dialogs/system_info_texts.h"
#include "journal/event_dictionary.h"
#include "link/command_index.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"
#include "status/colours.h"
#include "status/indicator_style.h"
#include "status/window_layout.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace harlix {

namespace {

using C = SystemInfoControls;
using T = SystemInfoTexts;

constexpr int ClientWidth = 755;
constexpr int ClientHeight = 477;
constexpr int LabelHeight = 17;

// The "Global" page: three groups of caption and value rows.
struct GroupSpec {
    // A pointer to member, so that a constexpr table can name a control before any dialog exists;
    // ui_.*place.group picks the field in a given dialog.
    QGroupBox *C::*group;
    const char *name;
    const char *caption;
    int left, top, width, height;
    int captionLeft;
    int valueLeft;
    int valueWidth;
};

// Captions and initial texts are shown in the window's language
// (QT_TRANSLATE_NOOP here, translated where the labels are built).
constexpr std::array<GroupSpec, 3> GlobalGroups{{
    {&C::hardwareInfo, "GroupBox1", QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Hardware info"),
     8, 8, 360, 200, 12, 130, 222},
    {&C::firmwareSetup, "GroupBox2", QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Firmware setup"),
     376, 8, 356, 200, 12, 250, 48},
    {&C::hardwareConfig, "GroupBox3", QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Hardware config"),
     8, 216, 360, 52, 12, 130, 100},
}};

struct ValueRow {
    QGroupBox *C::*group;
    const char *caption;
    QLabel *C::*captionLabel;   // nullptr: a caption nothing refers to
    const char *captionName;
    QLabel *C::*value;
    const char *valueName;
    const char *initialText;
    int top;
};

constexpr const char *InitialNone = QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "None");
constexpr const char *InitialDisabled = QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Disabled");

constexpr std::array<ValueRow, 13> GlobalRows{{
    {&C::hardwareInfo, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Device :"),
     nullptr, "CaptionDevice", &C::device, "Label20", InitialNone, 24},
    {&C::hardwareInfo, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Serial number :"),
     nullptr, "CaptionSerial", &C::serialNumber, "Label18", InitialNone, 48},
    {&C::hardwareInfo, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Hardware version :"),
     nullptr, "CaptionHardware", &C::hardwareVersion, "Label22", InitialNone, 72},
    {&C::hardwareInfo, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Firmware version :"),
     nullptr, "CaptionFirmware", &C::firmwareVersion, "Label24", InitialNone, 96},
    {&C::hardwareInfo, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Firmware Date :"),
     nullptr, "CaptionFirmwareDate", &C::firmwareDate, "Label26", InitialNone, 120},
    {&C::hardwareInfo, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Production date :"),
     nullptr, "CaptionProduction", &C::productionDate, "Label4", InitialNone, 144},
    {&C::hardwareInfo, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Last service date:"),
     nullptr, "CaptionService", &C::serviceDate, "Label15", InitialNone, 168},
    {&C::firmwareSetup, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Destroy by Battery timer, hour:"),
     nullptr, "CaptionBatteryTimer", &C::batteryTimerHours, "Label5", InitialDisabled, 24},
    {&C::firmwareSetup, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Keypad type:"),
     nullptr, "CaptionKeypad", &C::keypadType, "Label6", InitialDisabled, 56},
    {&C::firmwareSetup, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Time to close door, sec:"),
     &C::doorCloseCaption, "Label8", &C::doorCloseSeconds, "Label9", InitialDisabled, 80},
    {&C::firmwareSetup, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Delay before destroy after open door, sec:"),
     &C::destroyDelayCaption, "Label10", &C::destroyDelaySeconds, "Label11", InitialDisabled, 104},
    {&C::firmwareSetup, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Total activation :"),
     nullptr, "CaptionActivations", &C::totalActivations, "Label3", "0", 128},
    {&C::hardwareConfig, QT_TRANSLATE_NOOP("harlix::SystemInfoDialog", "Max log size, records :"),
     nullptr, "CaptionJournal", &C::journalCapacity, "Label27", "0", 24},
}};

// Which text goes to which label.
struct TextSlot {
    std::optional<QString> T::*text;
    QLabel *C::*label;
};

// Covers each optional text of SystemInfoTexts; a text without a slot here would be computed but
// not shown.
constexpr std::array<TextSlot, 13> TextSlots{{
    {&T::batteryTimerHours, &C::batteryTimerHours},   {&T::keypadType, &C::keypadType},   {&T::doorCloseSeconds, &C::doorCloseSeconds},   {&T::destroyDelaySeconds, &C::destroyDelaySeconds},
    {&T::totalActivations, &C::totalActivations},   {&T::productionDate, &C::productionDate},   {&T::serviceDate, &C::serviceDate}, {&T::serialNumber, &C::serialNumber},
    {&T::device, &C::device}, {&T::hardwareVersion, &C::hardwareVersion}, {&T::firmwareVersion, &C::firmwareVersion}, {&T::firmwareDate, &C::firmwareDate},
    {&T::journalCapacity, &C::journalCapacity},
}};

QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);   // texts from the controller are never markup
    label->setGeometry(place);
    return label;
}

// Edits a copy of the widget's palette, so its other colours stay. QLabel draws its text in the
// WindowText role, and setColor without a colour group sets it for the active, inactive and
// disabled states alike.
void SetTextColour(QWidget *widget, QRgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    widget->setPalette(palette);
}

} // namespace

// The order counts: BuildWindow creates the labels and tabs that the next calls write into, and
// the timer starts last, so the first tick finds a finished window. groupStyle_ is made in the
// initialiser list because BuildGlobalPage already hands it to the group boxes.
SystemInfoDialog::SystemInfoDialog(DialogContext context, const SystemInfoRecord &record)
    : QDialog(context.mainWindow, BorderWithoutSystemButtons), context_(context),
      countdown_(context_.clock, AutocloseStart), groupStyle_(std::make_unique<IndicatorStyle>())
{
    BuildWindow();
    ui_.autocloseSeconds->setText(QString::number(countdown_.Seconds()));
    ShowTexts(DescribeSystemInfo(record));
    BuildModePages(record);
    EnterPressesFocusedButton(*this);   // "Set" as well as "Close"
    ui_.timer->start(TickMs);
}

// Members are destroyed before the QDialog base deletes the child widgets, and setStyle takes no
// ownership, so without this loop the children would briefly outlive the style they point to.
SystemInfoDialog::~SystemInfoDialog()
{
    // The group boxes use the style owned here; hand them back to the
    // application's style before it goes.
    for (QWidget *widget : findChildren<QWidget *>())
        if (widget->style() == groupStyle_.get())
            widget->setStyle(nullptr);
}

void SystemInfoDialog::BuildWindow()
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(tr("SysInfo"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont(DefaultFontPixels));

    ui_.pages = new QTabWidget(this);
    ui_.pages->setObjectName(QStringLiteral("PageControl1"));
    ui_.pages->setGeometry(4, 4, 747, 432);
    ui_.globalPage = new QWidget;
    ui_.globalPage->setObjectName(QStringLiteral("Global"));
    ui_.pages->addTab(ui_.globalPage, tr("Global"));
    for (int m = 0; m < SystemInfoRecord::Modes; ++m) {
        ui_.modeTabs[m] = new QWidget;
        ui_.modeTabs[m]->setObjectName(QStringLiteral("rej%1").arg(m));
        ui_.pages->addTab(ui_.modeTabs[m], tr("Mode %1").arg(m));
    }
    ui_.pages->setCurrentWidget(ui_.globalPage);
    connect(ui_.pages, &QTabWidget::currentChanged, this, [this] { OnPageChanged(); });

    BuildGlobalPage();
    BuildBottomRow();

    ui_.timer = AddPacedTimer(*this, "Timer1", TickMs, [this] { OnTick(); });
}

void SystemInfoDialog::BuildGlobalPage()
{
    for (const GroupSpec &place : GlobalGroups) {
        auto *group = new QGroupBox(tr(place.caption), ui_.globalPage);
        group->setObjectName(QLatin1String(place.name));
        group->setGeometry(place.left, place.top, place.width, place.height);
        group->setStyle(groupStyle_.get());
        ui_.*place.group = group;
    }
    for (const ValueRow &row : GlobalRows) {
        QGroupBox *group = ui_.*row.group;
        const GroupSpec &place = *std::find_if(GlobalGroups.begin(), GlobalGroups.end(),
                                              [&](const GroupSpec &g) { return g.group == row.group; });
        QLabel *caption = AddLabel(group, row.captionName, tr(row.caption),
                                   QRect(place.captionLeft, row.top, place.valueLeft - place.captionLeft - 4, LabelHeight));
        if (row.captionLabel)
            ui_.*row.captionLabel = caption;
        ui_.*row.value = AddLabel(group, row.valueName, tr(row.initialText),
                                  QRect(place.valueLeft, row.top, place.valueWidth, LabelHeight));
    }
    for (QLabel *doorRow : {ui_.doorCloseCaption, ui_.doorCloseSeconds, ui_.destroyDelayCaption, ui_.destroyDelaySeconds})
        doorRow->setVisible(false);

    ui_.setBatteryTimerButton = new QPushButton(tr("Set"), ui_.firmwareSetup);
    ui_.setBatteryTimerButton->setObjectName(QStringLiteral("Button2"));
    ui_.setBatteryTimerButton->setGeometry(300, 20, 48, 25);
    ui_.setBatteryTimerButton->setAutoDefault(false);
    connect(ui_.setBatteryTimerButton, &QPushButton::clicked, this, [this] { OnSetBatteryTimerClicked(); });
}

void SystemInfoDialog::BuildBottomRow()
{
    ui_.activityPanel = new QFrame(this);
    ui_.activityPanel->setObjectName(QStringLiteral("Panel1"));
    ui_.activityPanel->setGeometry(8, 442, 86, 27);
    ui_.activityPanel->setFrameShape(QFrame::Panel);
    ui_.activityPanel->setFrameShadow(QFrame::Raised);
    // The blinker only shows the timer is alive: out of reach of mouse and
    // keyboard, without the grey of a disabled control.
    ui_.activityPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui_.activity = new QCheckBox(tr("Activity"), ui_.activityPanel);
    ui_.activity->setObjectName(QStringLiteral("CheckBox1"));
    ui_.activity->setGeometry(6, 5, 74, LabelHeight);
    ui_.activity->setFocusPolicy(Qt::NoFocus);

    ui_.autocloseCaption = AddLabel(this, "Label12", tr("Autoclose"), QRect(104, 447, 56, LabelHeight));
    ui_.autocloseSeconds = AddLabel(this, "Label13", QStringLiteral("0"), QRect(162, 447, 30, LabelHeight));
    ui_.autocloseSeconds->setFont(WindowFont(DefaultFontPixels, true));
    SetTextColour(ui_.autocloseSeconds, colour::Maroon);

    ui_.incompleteReply = AddLabel(this, "IncompleteReply", QString(), QRect(200, 447, 460, LabelHeight));
    ui_.incompleteReply->setFont(WindowFont(DefaultFontPixels, true));
    SetTextColour(ui_.incompleteReply, colour::Red);
    ui_.incompleteReply->setVisible(false);

    ui_.closeButton = new QPushButton(tr("Close"), this);
    ui_.closeButton->setObjectName(QStringLiteral("Button1"));
    ui_.closeButton->setGeometry(672, 444, 75, 25);
    connect(ui_.closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Copies the texts into the labels by way of TextSlots; an absent text leaves its label as it was.
// The red of an invalid date is set here and not taken back, which suits the single call from the
// constructor.
void SystemInfoDialog::ShowTexts(const SystemInfoTexts &texts)
{
    for (const TextSlot &slot : TextSlots)
        if (const std::optional<QString> &text = texts.*slot.text)
            (ui_.*slot.label)->setText(*text);
    for (QLabel *doorRow : {ui_.doorCloseCaption, ui_.doorCloseSeconds, ui_.destroyDelayCaption, ui_.destroyDelaySeconds})
        doorRow->setVisible(texts.doorRowsShown);
    if (texts.productionInvalid)
        SetTextColour(ui_.productionDate, colour::Red);
    if (texts.serviceInvalid)
        SetTextColour(ui_.serviceDate, colour::Red);
    ui_.incompleteReply->setText(texts.incompleteNote);
    ui_.incompleteReply->setVisible(!texts.incompleteNote.isEmpty());
}

// A mode whose block did not arrive keeps its tab, but the tab stays blank and its
// ModePageControls default-constructed.
void SystemInfoDialog::BuildModePages(const SystemInfoRecord &record)
{
    for (int m = 0; m < SystemInfoRecord::Modes; ++m)
        if (record.modes[m])
            modePages_[m] = BuildModePage(*ui_.modeTabs[m], m, *record.modes[m], context_.dictionary, groupStyle_.get());
}

// click() runs accept() and done() at once, so on the last tick the timer is already stopped when
// the final Status command goes out. The dialog object is a local of RunSysInfo and is still
// there, so the lines after the click may use its members.
void SystemInfoDialog::OnTick()
{
    ui_.autocloseSeconds->setText(QString::number(countdown_.Seconds()));
    ui_.activity->setChecked(!ui_.activity->isChecked());
    if (countdown_.RunOut())
        ui_.closeButton->click();   // the dialog ends once this tick is over
    // Keeps the controller's link alive; its answer is of no interest.
    context_.codec.Engine().Ask(Command<cmd::Status, Sender::SysInfoDialog>());
}

void SystemInfoDialog::OnPageChanged()
{
    countdown_.Restart();
}

// Timer and countdown are halted before the sequence and released after it. A tick in between
// could mix a Status command into the sequence's own exchanges, or press "Close" while the battery
// dialog is open.
void SystemInfoDialog::OnSetBatteryTimerClicked()
{
    ui_.timer->stop();
    countdown_.Hold();
    const BatteryTimerOutcome outcome = RunBatteryTimerSequence(context_, this);
    if (outcome.dialogShown)
        ReturnToFront();
    // The record is not read again, so the label takes the text that the sequence reports as
    // written; without a write it keeps what it showed.
    if (outcome.written)
        ui_.batteryTimerHours->setText(*outcome.written);
    countdown_.Resume();
    ui_.timer->start(TickMs);
}

void SystemInfoDialog::ReturnToFront()
{
    // The battery dialog has gone; the main window stays dimmed beneath
    // this still open dialog, which takes the keyboard back.
    raise();
    activateWindow();
}

// accept() and reject(), and with the latter the Escape key, both come through here, so the timer
// stops whichever way the dialog closes.
void SystemInfoDialog::done(int result)
{
    ui_.timer->stop();
    QDialog::done(result);
}

void RunSysInfo(DialogContext context, const SystemInfoRecord &record)
{
    BackdropScope backdrop(context.backdrop);
    SystemInfoDialog dialog(context, record);
    context.prompts.RunModal(dialog);
}

} // namespace harlix

#include "dialogs/system_info_dialog.h"

#include "core/backdrop.h"
#include "core/dialog_controls.h"
#include "core/user_prompts.h"
#include "dialogs/battery_timer_dialog.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/paced_timer.h"
#include "dialogs/system_info_texts.h"
#include "journal/event_dictionary.h"
#include "link/commands.h"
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
    QGroupBox *C::*group;
    const char *name;
    const char *caption;
    int left, top, width, height;
    int captionLeft;
    int valueLeft;
    int valueWidth;
};

constexpr std::array<GroupSpec, 3> GlobalGroups{{
    {&C::GroupBox1, "GroupBox1", "Hardware info", 8, 8, 360, 200, 12, 130, 222},
    {&C::GroupBox2, "GroupBox2", "Firmware setup", 376, 8, 356, 200, 12, 250, 48},
    {&C::GroupBox3, "GroupBox3", "Hardware config", 8, 216, 360, 52, 12, 130, 100},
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

constexpr std::array<ValueRow, 13> GlobalRows{{
    {&C::GroupBox1, "Device :", nullptr, "CaptionDevice", &C::Label20, "Label20", "None", 24},
    {&C::GroupBox1, "Serial number :", nullptr, "CaptionSerial", &C::Label18, "Label18", "None", 48},
    {&C::GroupBox1, "Hardware version :", nullptr, "CaptionHardware", &C::Label22, "Label22", "None", 72},
    {&C::GroupBox1, "Firmware version :", nullptr, "CaptionFirmware", &C::Label24, "Label24", "None", 96},
    {&C::GroupBox1, "Firmware Date :", nullptr, "CaptionFirmwareDate", &C::Label26, "Label26", "None", 120},
    {&C::GroupBox1, "Production date :", nullptr, "CaptionProduction", &C::Label4, "Label4", "None", 144},
    {&C::GroupBox1, "Last service date:", nullptr, "CaptionService", &C::Label15, "Label15", "None", 168},
    {&C::GroupBox2, "Destroy by Battery timer, hour:", nullptr, "CaptionBatteryTimer", &C::Label5, "Label5", "Disabled", 24},
    {&C::GroupBox2, "Keypad type:", nullptr, "CaptionKeypad", &C::Label6, "Label6", "Disabled", 56},
    {&C::GroupBox2, "Time to close door, sec:", &C::Label8, "Label8", &C::Label9, "Label9", "Disabled", 80},
    {&C::GroupBox2, "Delay before destroy after open door, sec:", &C::Label10, "Label10", &C::Label11, "Label11",
     "Disabled", 104},
    {&C::GroupBox2, "Total activation :", nullptr, "CaptionActivations", &C::Label3, "Label3", "0", 128},
    {&C::GroupBox3, "Max log size, records :", nullptr, "CaptionJournal", &C::Label27, "Label27", "0", 24},
}};

// Which text goes to which label.
struct TextSlot {
    std::optional<QString> T::*text;
    QLabel *C::*label;
};

constexpr std::array<TextSlot, 13> TextSlots{{
    {&T::Label5, &C::Label5},   {&T::Label6, &C::Label6},   {&T::Label9, &C::Label9},   {&T::Label11, &C::Label11},
    {&T::Label3, &C::Label3},   {&T::Label4, &C::Label4},   {&T::Label15, &C::Label15}, {&T::Label18, &C::Label18},
    {&T::Label20, &C::Label20}, {&T::Label22, &C::Label22}, {&T::Label24, &C::Label24}, {&T::Label26, &C::Label26},
    {&T::Label27, &C::Label27},
}};

QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);   // texts from the controller are never markup
    label->setGeometry(place);
    return label;
}

void SetTextColour(QWidget *widget, QRgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    widget->setPalette(palette);
}

} // namespace

SystemInfoDialog::SystemInfoDialog(DialogContext context, const SystemInfoRecord &record)
    : QDialog(context.mainWindow, BorderWithoutSystemButtons), context_(context),
      countdown_(context_.clock, AutocloseStart), groupStyle_(std::make_unique<IndicatorStyle>())
{
    BuildWindow();
    ui_.Label13->setText(QString::number(countdown_.Seconds()));
    ShowTexts(DescribeSystemInfo(record));
    BuildModePages(record);
    EnterPressesFocusedButton(*this);   // "Set" as well as "Close"
    ui_.Timer1->start(TickMs);
}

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
    setWindowTitle(QStringLiteral("SysInfo"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont(DefaultFontPixels));

    ui_.PageControl1 = new QTabWidget(this);
    ui_.PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ui_.PageControl1->setGeometry(4, 4, 747, 432);
    ui_.Global = new QWidget;
    ui_.Global->setObjectName(QStringLiteral("Global"));
    ui_.PageControl1->addTab(ui_.Global, QStringLiteral("Global"));
    for (int m = 0; m < SystemInfoRecord::Modes; ++m) {
        ui_.rej[m] = new QWidget;
        ui_.rej[m]->setObjectName(QStringLiteral("rej%1").arg(m));
        ui_.PageControl1->addTab(ui_.rej[m], QStringLiteral("Mode %1").arg(m));
    }
    ui_.PageControl1->setCurrentWidget(ui_.Global);
    connect(ui_.PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    BuildGlobalPage();
    BuildBottomRow();

    ui_.Timer1 = new QTimer(this);
    ui_.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui_.Timer1->setInterval(TickMs);
    PaceTicks(*ui_.Timer1, *this, [this] { Timer1Timer(); });
}

void SystemInfoDialog::BuildGlobalPage()
{
    for (const GroupSpec &place : GlobalGroups) {
        auto *group = new QGroupBox(QString::fromLatin1(place.caption), ui_.Global);
        group->setObjectName(QLatin1String(place.name));
        group->setGeometry(place.left, place.top, place.width, place.height);
        group->setStyle(groupStyle_.get());
        ui_.*place.group = group;
    }
    for (const ValueRow &row : GlobalRows) {
        QGroupBox *group = ui_.*row.group;
        const GroupSpec &place = *std::find_if(GlobalGroups.begin(), GlobalGroups.end(),
                                              [&](const GroupSpec &g) { return g.group == row.group; });
        QLabel *caption = AddLabel(group, row.captionName, QString::fromLatin1(row.caption),
                                   QRect(place.captionLeft, row.top, place.valueLeft - place.captionLeft - 4, LabelHeight));
        if (row.captionLabel)
            ui_.*row.captionLabel = caption;
        ui_.*row.value = AddLabel(group, row.valueName, QString::fromLatin1(row.initialText),
                                  QRect(place.valueLeft, row.top, place.valueWidth, LabelHeight));
    }
    for (QLabel *doorRow : {ui_.Label8, ui_.Label9, ui_.Label10, ui_.Label11})
        doorRow->setVisible(false);

    ui_.Button2 = new QPushButton(QStringLiteral("Set"), ui_.GroupBox2);
    ui_.Button2->setObjectName(QStringLiteral("Button2"));
    ui_.Button2->setGeometry(300, 20, 48, 25);
    ui_.Button2->setAutoDefault(false);
    connect(ui_.Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void SystemInfoDialog::BuildBottomRow()
{
    ui_.Panel1 = new QFrame(this);
    ui_.Panel1->setObjectName(QStringLiteral("Panel1"));
    ui_.Panel1->setGeometry(8, 442, 86, 27);
    ui_.Panel1->setFrameShape(QFrame::Panel);
    ui_.Panel1->setFrameShadow(QFrame::Raised);
    // The blinker only shows the timer is alive: out of reach of mouse and
    // keyboard, without the grey of a disabled control.
    ui_.Panel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui_.CheckBox1 = new QCheckBox(QStringLiteral("Activity"), ui_.Panel1);
    ui_.CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ui_.CheckBox1->setGeometry(6, 5, 74, LabelHeight);
    ui_.CheckBox1->setFocusPolicy(Qt::NoFocus);

    ui_.Label12 = AddLabel(this, "Label12", QStringLiteral("Autoclose"), QRect(104, 447, 56, LabelHeight));
    ui_.Label13 = AddLabel(this, "Label13", QStringLiteral("0"), QRect(162, 447, 30, LabelHeight));
    ui_.Label13->setFont(WindowFont(DefaultFontPixels, true));
    SetTextColour(ui_.Label13, colour::Maroon);

    ui_.IncompleteReply = AddLabel(this, "IncompleteReply", QString(), QRect(200, 447, 460, LabelHeight));
    ui_.IncompleteReply->setFont(WindowFont(DefaultFontPixels, true));
    SetTextColour(ui_.IncompleteReply, colour::Red);
    ui_.IncompleteReply->setVisible(false);

    ui_.Button1 = new QPushButton(QStringLiteral("Close"), this);
    ui_.Button1->setObjectName(QStringLiteral("Button1"));
    ui_.Button1->setGeometry(672, 444, 75, 25);
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void SystemInfoDialog::ShowTexts(const SystemInfoTexts &texts)
{
    for (const TextSlot &slot : TextSlots)
        if (const std::optional<QString> &text = texts.*slot.text)
            (ui_.*slot.label)->setText(*text);
    for (QLabel *doorRow : {ui_.Label8, ui_.Label9, ui_.Label10, ui_.Label11})
        doorRow->setVisible(texts.doorRowsShown);
    if (texts.productionInvalid)
        SetTextColour(ui_.Label4, colour::Red);
    if (texts.serviceInvalid)
        SetTextColour(ui_.Label15, colour::Red);
    ui_.IncompleteReply->setText(texts.incompleteNote);
    ui_.IncompleteReply->setVisible(!texts.incompleteNote.isEmpty());
}

void SystemInfoDialog::BuildModePages(const SystemInfoRecord &record)
{
    for (int m = 0; m < SystemInfoRecord::Modes; ++m)
        if (record.modes[m])
            modePages_[m] = BuildModePage(*ui_.rej[m], m, *record.modes[m], context_.dictionary, groupStyle_.get());
}

void SystemInfoDialog::Timer1Timer()
{
    ui_.Label13->setText(QString::number(countdown_.Seconds()));
    ui_.CheckBox1->setChecked(!ui_.CheckBox1->isChecked());
    if (countdown_.RunOut())
        ui_.Button1->click();   // the dialog ends once this tick is over
    // Keeps the controller's link alive; its answer is of no interest.
    context_.codec.Engine().Ask(Command<cmd::Status, Sender::SysInfoDialog>());
}

void SystemInfoDialog::PageControl1Change()
{
    countdown_.Restart();
}

void SystemInfoDialog::Button2Click()
{
    ui_.Timer1->stop();
    countdown_.Hold();
    const BatteryTimerOutcome outcome = RunBatteryTimerSequence(context_, this);
    if (outcome.dialogShown)
        ReturnToFront();
    if (outcome.written)
        ui_.Label5->setText(*outcome.written);
    countdown_.Resume();
    ui_.Timer1->start(TickMs);
}

void SystemInfoDialog::ReturnToFront()
{
    // The battery dialog has gone; the main window stays dimmed beneath
    // this still open dialog, which takes the keyboard back.
    raise();
    activateWindow();
}

void SystemInfoDialog::done(int result)
{
    ui_.Timer1->stop();
    QDialog::done(result);
}

void RunSysInfo(DialogContext context)
{
    BackdropScope backdrop(context.backdrop);
    SystemInfoDialog dialog(context, DecodeSystemInfoRecord(context.codec.RxData.data(), context.codec.RxCount));
    context.prompts.RunModal(dialog);
}

} // namespace harlix

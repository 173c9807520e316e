#pragma once
// SystemInfoDialog, "SysInfo": what the controller reports about itself in its reply
// to 0x23 (identity, firmware settings, journal capacity, the rules of its
// six guard modes), read-only, with the battery timer's "Set" button. While
// it is open its timer keeps the link alive about once a second, and the
// Autoclose time runs down on the link's clock.

#include "dialogs/countdown.h"
#include "dialogs/dialog_context.h"
#include "dialogs/mode_page.h"
#include "dialogs/system_info_record.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace harlix {

class IndicatorStyle;
struct SystemInfoTexts;

// The controls of SystemInfoDialog. Each keeps the objectName of the
// window's design, given where it is built (for the "Global" page, in the
// rows of its tables).
struct SystemInfoControls {
    QTabWidget *pages = nullptr;
    QWidget *globalPage = nullptr;
    std::array<QWidget *, SystemInfoRecord::Modes> modeTabs{};   // "Mode 0".."Mode 5"
    QPushButton *closeButton = nullptr;
    QPushButton *setBatteryTimerButton = nullptr;
    QLabel *autocloseCaption = nullptr;
    QLabel *autocloseSeconds = nullptr;
    QFrame *activityPanel = nullptr;
    QCheckBox *activity = nullptr;   // blinks with every tick
    QTimer *timer = nullptr;
    QGroupBox *hardwareInfo = nullptr;
    QGroupBox *firmwareSetup = nullptr;
    QGroupBox *hardwareConfig = nullptr;
    // The values of the "Global" page, as SystemInfoTexts names them.
    QLabel *batteryTimerHours = nullptr, *keypadType = nullptr;
    QLabel *doorCloseCaption = nullptr, *doorCloseSeconds = nullptr;         // inside keypad only
    QLabel *destroyDelayCaption = nullptr, *destroyDelaySeconds = nullptr;   // inside keypad only
    QLabel *totalActivations = nullptr, *productionDate = nullptr, *serviceDate = nullptr;
    QLabel *serialNumber = nullptr, *device = nullptr, *hardwareVersion = nullptr;
    QLabel *firmwareVersion = nullptr, *firmwareDate = nullptr, *journalCapacity = nullptr;
    QLabel *incompleteReply = nullptr;   // says how much of a short reply came
};

class SystemInfoDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int AutocloseStart = 40;   // seconds
    static constexpr int TickMs = 1000;

    SystemInfoDialog(DialogContext context, const SystemInfoRecord &record);
    ~SystemInfoDialog() override;

    // The Autoclose label, the activity blink and one keep-alive exchange;
    // the dialog ends on the tick that finds the time run out.
    void OnTick();
    // A page change starts the Autoclose time again.
    void OnPageChanged();
    // "Set", the battery timer: read, ask, write; the timer and the
    // Autoclose time stand still meanwhile.
    void OnSetBatteryTimerClicked();

    int Autoclose() const { return countdown_.Seconds(); }
    const SystemInfoControls &ui() const { return ui_; }
    // The controls of mode m's page; not Built() when the reply ended before its block.
    const ModePageControls &ModePage(int mode) const { return modePages_.at(mode); }

    void done(int result) override;

private:
    void BuildWindow();
    void BuildGlobalPage();
    void BuildBottomRow();
    void ShowTexts(const SystemInfoTexts &texts);
    void BuildModePages(const SystemInfoRecord &record);
    void ReturnToFront();

    DialogContext context_;
    Countdown countdown_;
    std::unique_ptr<IndicatorStyle> groupStyle_;
    SystemInfoControls ui_;
    std::array<ModePageControls, SystemInfoRecord::Modes> modePages_{};
};

// The reply handler of 0x23: backdrop, SystemInfoDialog from the decoded
// reply, shown modally, backdrop hidden, dialog freed.
void RunSysInfo(DialogContext context, const SystemInfoRecord &record);

} // namespace harlix

#pragma once
// SystemInfoDialog, "SysInfo": what the controller reports about itself in its reply
// to 0x23 (identity, firmware settings, journal capacity, the rules of its
// six guard modes), read-only, with the battery timer's "Set" button. While
// it is open its Timer1 keeps the link alive about once a second, and the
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

// The controls of SystemInfoDialog, named as in its window definition.
struct SystemInfoControls {
    QTabWidget *PageControl1 = nullptr;
    QWidget *Global = nullptr;
    std::array<QWidget *, SystemInfoRecord::Modes> rej{};
    QPushButton *Button1 = nullptr;   // "Close"
    QPushButton *Button2 = nullptr;   // "Set" (battery timer)
    QLabel *Label12 = nullptr;        // "Autoclose"
    QLabel *Label13 = nullptr;        // the countdown
    QFrame *Panel1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Activity"
    QTimer *Timer1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;   // "Hardware info"
    QGroupBox *GroupBox2 = nullptr;   // "Firmware setup"
    QGroupBox *GroupBox3 = nullptr;   // "Hardware config"
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QLabel *Label15 = nullptr, *Label18 = nullptr, *Label20 = nullptr, *Label22 = nullptr;
    QLabel *Label24 = nullptr, *Label26 = nullptr, *Label27 = nullptr;
    QLabel *IncompleteReply = nullptr;   // says how much of a short reply came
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
    void Timer1Timer();
    // A page change starts the Autoclose time again.
    void PageControl1Change();
    // The battery timer: read, ask, write; Timer1 and the Autoclose time
    // stand still meanwhile.
    void Button2Click();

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

// The reply handler of 0x23: backdrop, SystemInfoDialog from the reply in RxData,
// shown modally, backdrop hidden, dialog freed.
void RunSysInfo(DialogContext context);

} // namespace harlix

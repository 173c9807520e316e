#pragma once
// BatteryTimerDialog, "Akb max timer set": the battery activation timer, read from
// the controller, entered in whole hours up to the controller's maximum and
// written back. Reached only from the "Set" button of SystemInfoDialog.

#include "dialogs/battery_timer_reply.h"
#include "dialogs/dialog_context.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace harlix {

class IndicatorStyle;

struct BatteryTimerControls {
    QGroupBox *GroupBox1 = nullptr;   // "Battery activation timer"
    QLabel *Label1 = nullptr;         // "MAXIMUM battery timer :"
    QLabel *Label3 = nullptr;         // the maximum
    QLabel *Label2 = nullptr;         // "Current  battery timer :"
    QLineEdit *Edit1 = nullptr;       // the value to write
    QLabel *Label4 = nullptr;         // hint: 0 switches the timer off
    QPushButton *Button1 = nullptr;   // "Set"
    QPushButton *Button2 = nullptr;   // "Cancel"
    QCheckBox *CheckBox1 = nullptr;   // activity blinker
    QTimer *Timer1 = nullptr;
};

// A value "Set" accepts: one to three digits, no more than `maximum`.
bool AcceptableTimerValue(const QString &text, int maximum);

class BatteryTimerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxDigits = 3;
    static constexpr int TickMs = 1000;

    BatteryTimerDialog(DialogContext context, const BatteryTimerReply &reply, QWidget *parent);
    ~BatteryTimerDialog() override;

    // "Set" is enabled only for an acceptable value.
    void Edit1Change();
    // The keep-alive exchange and the activity blink.
    void Timer1Timer();

    // Edit1's text exactly as typed ("007" stays "007").
    QString Value() const;
    int Maximum() const { return maximum_; }
    const BatteryTimerControls &ui() const { return ui_; }

    void done(int result) override;

private:
    void BuildWindow();

    DialogContext context_;
    std::unique_ptr<IndicatorStyle> groupStyle_;
    BatteryTimerControls ui_;
    int maximum_;
};

// How the battery timer sequence ended.
struct BatteryTimerOutcome {
    bool dialogShown = false;        // BatteryTimerDialog was shown (over the backdrop)
    std::optional<QString> written;  // the text typed, when the controller confirmed the write
};

// Button2Click of SystemInfoDialog between stopping and restarting its timer: reads
// the timer, shows BatteryTimerDialog over the backdrop and writes the value chosen.
// Nothing is written when the controller offers no timer or the engineer
// cancels; a write the controller does not acknowledge is reported.
BatteryTimerOutcome RunBatteryTimerSequence(DialogContext context, QWidget *parent);

} // namespace harlix

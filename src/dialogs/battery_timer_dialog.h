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

// The controls of BatteryTimerDialog; BuildWindow gives each its objectName
// from the window's design.
struct BatteryTimerControls {
    QGroupBox *group = nullptr;             // "Battery activation timer"
    QLabel *maximumCaption = nullptr;       // "MAXIMUM battery timer :"
    QLabel *maximum = nullptr;
    QLabel *currentCaption = nullptr;       // "Current  battery timer :"
    QLineEdit *value = nullptr;             // the value to write
    QLabel *disabledHint = nullptr;         // 0 switches the timer off
    QPushButton *setButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QCheckBox *activity = nullptr;          // blinks with every tick
    QTimer *timer = nullptr;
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
    void OnValueChanged();
    // The keep-alive exchange and the activity blink.
    void OnTick();

    // The value's text exactly as typed ("007" stays "007").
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

// "Set" of SystemInfoDialog between stopping and restarting its timer: reads
// the timer, shows BatteryTimerDialog over the backdrop and writes the value chosen.
// Nothing is written when the controller offers no timer or the engineer
// cancels; a write the controller does not acknowledge is reported.
BatteryTimerOutcome RunBatteryTimerSequence(DialogContext context, QWidget *parent);

} // namespace harlix

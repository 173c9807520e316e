#pragma once
// Form1, the main window: every live indicator of the controller and its
// further devices, the journal grid and the operator buttons. It only shows
// decoded values; the poll cycle decodes replies and keeps the link state.

#include "core/connection.h"
#include "journal/event_dictionary.h"
#include "status/indicators.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QCheckBox;
class QDateTime;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace harlix {

struct ClockRecord;
struct DeviceStatus;
struct ModuleEntry;
struct StatusRecord;

class Form1 : public QWidget, public IdentityView {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1287;
    static constexpr int ClientHeight = 786;

    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Builds the indicator grids at the first call; every call keeps the
    // dictionary for the trigger-source names of later status records.
    void BuildIndicators(const EventDictionary &dictionary);
    const Indicators &indicators() const { return indicators_; }

    // IdentityView
    void ShowSearching() override;
    void ShowAccepted(const Identity &identity) override;

    // Shows a decoded status record; parts the reply cut short stay as they were.
    void ShowStatus(const StatusRecord &record, int journalRecordCount);
    // Shows the running-time counters and makes them and the clock visible.
    void ShowClock(const ClockRecord &record);
    // The clock label's text (see ClockText).
    void ShowDeviceClock(const QDateTime &clock);
    bool ClockVisible() const;

    // Binds the journal grid to the local journal.
    void AttachJournalModel(QAbstractItemModel *model);

    QTableView *DBGrid1() const { return grid_; }
    QCheckBox *CheckBox37() const;
    QCheckBox *CheckBox1() const;
    QPushButton *BitBtn1() const;
    QPushButton *button(const QString &name) const;   // nullptr for unknown names
    QLabel *label(const QString &name) const;
    QWidget *control(const QString &name) const;
    QTimer *Timer1() const { return timer1_; }
    QTimer *Timer2() const { return timer2_; }
    QTimer *Timer3() const { return timer3_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowDevice(int d, const DeviceStatus &device);
    void ShowMainOnly(const DeviceStatus &main, int journalRecordCount);
    void ShowDeviceBlock(int slot, const DeviceStatus &device);
    void ShowDeviceAbsent(int slot);
    void ShowModule(int d, const ModuleEntry &entry, bool mainDevice);
    void ShowPortColumn(int d, bool visible);
    void ShowLamps(const DeviceStatus &device);
    void ResetModulePanels();
    QWidget *Paneldis(int slot) const;

    QHash<QString, QWidget *> controls_;
    QTableView *grid_ = nullptr;
    QTimer *timer1_ = nullptr;
    QTimer *timer2_ = nullptr;
    QTimer *timer3_ = nullptr;
    std::unique_ptr<QStyle> style_;   // group boxes and gauges
    Indicators indicators_;
    EventDictionary dictionary_;
    bool placed_ = false;
};

} // namespace harlix

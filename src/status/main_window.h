#pragma once
// MainWindow, the main window: every live indicator of the controller and its
// further devices, the journal grid and the operator buttons. It only shows
// decoded values; the poll cycle decodes replies and keeps the link state.
// Built in main_window.cpp (controls, timers) and main_window_grid.cpp (the
// journal grid); painted in main_window_status.cpp (status records) and
// main_window_identity.cpp ("Device ID" and the clock).

#include "link/identity.h"
#include "status/main_window_controls.h"
#include "status/indicators.h"
#include "status/window_layout.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAbstractItemModel;
class QDateTime;

namespace harlix {

class EventDictionary;
struct ClockRecord;
struct DeviceStatus;
struct ModuleEntry;
struct StatusRecord;

class MainWindow : public QWidget, public IdentityView {
    Q_OBJECT
public:
    static constexpr int ClientWidth = MainWindowClientSize.width();
    static constexpr int ClientHeight = MainWindowClientSize.height();

    // The dictionary gives the input names of the indicators and the
    // trigger-source names of status records; it belongs to the program and
    // is reloaded there.
    explicit MainWindow(const EventDictionary &dictionary, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Every fixed control, typed and named for its role (main_window_controls.h).
    const MainWindowControls &ui() const { return ui_; }

    // Builds the indicator grids at the first call; later calls build nothing.
    void BuildIndicators();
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

signals:
    // The window is being shown by the program (not by the window system
    // restoring it): the start-up sequence runs on it.
    void Showing();
    // The window is asked to close (close box, "Exit", the program's end).
    void Closing();
    // "Export to CSV…" was chosen on the journal grid.
    void ExportJournalRequested();
    // "Service report…" in the grid's menu, or Ctrl+P on the window.
    void ServiceReportRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowDevice(int d, const DeviceStatus &device);
    void ShowMainOnly(const DeviceStatus &main, int journalRecordCount);
    void ShowDeviceBlock(int slot, const DeviceStatus &device);
    void ShowDeviceAbsent(int slot);
    void ShowModule(int d, const ModuleEntry &entry, bool mainDevice);
    void ShowPortColumn(int d, bool visible);
    void ShowLamps(const DeviceStatus &device);
    void ResetModulePanels();
    void BindControls();
    void BuildGrid();
    void BuildTimers();
    QLabel *DisconnectedCover(int slot) const;

    const EventDictionary &dictionary_;
    MainWindowControls ui_;
    // The controls the controller's mode shows or hides, in the order of the
    // visibility rules.
    std::unique_ptr<QStyle> style_;   // group boxes and gauges
    Indicators indicators_;
    bool placed_ = false;
};

} // namespace harlix

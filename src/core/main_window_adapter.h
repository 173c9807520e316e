#pragma once
// What the poll cycle, the status replies and the journal read do to the
// main window, in terms of MainWindow's controls: the one place where the running
// program touches the window it polls for.

#include "core/poll_cycle.h"
#include "journal/journal_reader.h"
#include "status/status_replies.h"

namespace harlix {

class MainWindow;
class JournalStore;
class UserPrompts;

class MainWindowAdapter final : public PollWindow, public StatusView, public JournalView {
public:
    MainWindowAdapter(MainWindow &mainWindow, const JournalStore &store, UserPrompts &prompts);

    // PollWindow
    void ToggleActivity() override;
    IdentityView *DeviceIdView() override;
    void HideForReconnect() override;
    void ShowAfterReconnect() override;
    bool AskRescan(const QByteArray &wrongVersion, const QString &accessProblem, const QString &shownProblem) override;
    void CloseMainWindow() override;
    void TellEngineer(const QString &message) override;
    bool AskEngineer(const QString &question) override;

    // StatusView
    void ShowStatus(const StatusRecord &record) override;
    void ShowClock(const ClockRecord &record) override;
    bool ClockVisible() const override;
    void ShowDeviceClock(const QDateTime &clock) override;
    void SetJournalGridVisible(bool visible) override;
    bool AutoReloadChecked() const override;

    // JournalView
    void BeginRefill() override;
    void EndRefill(bool refilled) override;
    void ShowJournalError(const QString &message) override;
    void ShowDownloadCaptions(const DownloadCaptions &captions) override;

private:
    MainWindow &mainWindow_;
    const JournalStore &store_;
    UserPrompts &prompts_;
    QString problemReported_;   // the access problem last written to standard error
};

} // namespace harlix

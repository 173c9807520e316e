#pragma once
// The running program: the main window with its poll cycle, the start-up
// sequence run at every showing of the window, the journal read, and the
// closing fade. The objects it works on (link, states, prompts) belong to the
// program entry and are passed in, so a test can build a world of its own.

#include "core/link_state.h"
#include "core/poll_cycle.h"
#include "core/poll_state.h"
#include "journal/event_dictionary.h"
#include "journal/journal_download.h"
#include "journal/journal_model.h"
#include "journal/journal_store.h"
#include "status/main_window.h"

#include <QObject>
#include <QString>
#include <memory>

namespace harlix {

class Form8;
class Form9;
class UserPrompts;
class WakeCodec;

struct ProgramFiles {
    QString dictionaryPath;                                  // kvlogo.lst, next to the program file
    QString journalPath = JournalStore::DefaultFileName();   // kv_data.kvf, in the current folder

    // The places the program uses when it runs for real.
    static ProgramFiles Standard();
};

class Program : public QObject, private PollWindow, private ReplyHooks, private DownloadDiagnostics {
    Q_OBJECT
public:
    Program(WakeCodec &codec, LinkState &link, PollState &poll, UserPrompts &prompts, ProgramFiles files);
    ~Program() override;

    Form1 &MainWindow() { return form_; }
    PollCycle &Cycle() { return cycle_; }
    JournalStore &Store() { return store_; }
    const EventDictionary &Dictionary() const { return dictionary_; }
    void SetSplash(Form9 *splash) { splash_ = splash; }

    // The dim backdrop over the main window, behind a dialog or confirmation.
    void ShowBackdrop();
    void HideBackdrop();

    // A fatal start-up check failed: its message was shown and the program
    // ends without the closing fade.
    bool Ended() const { return ended_; }
    int ExitCode() const { return exitCode_; }

    // Run at every showing of the main window.
    void StartupSequence();
    // The journal was read: the local store takes it as a whole.
    void RefillJournal(const QList<JournalEntry> &entries);

    void BitBtn1Click();
    void Button3Click();

signals:
    // The main window has closed; the program is over.
    void Finished(int exitCode);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void EndProgram(const QString &message);
    bool OpenJournalStore();
    bool CountBridges();
    void WireControls();

    // PollWindow
    void ToggleActivity() override;
    void SetPollTimerEnabled(bool enabled) override;
    void SetPollInterval(int ms) override;
    IdentityView *DeviceIdView() override { return &form_; }
    void HideForReconnect() override;
    void ShowAfterReconnect() override;
    bool AskRescan(const QByteArray &wrongVersion) override;
    void CloseMainWindow() override;
    void ShowStatus(const StatusRecord &record) override;
    void ShowClock(const ClockRecord &record) override;
    bool ClockVisible() const override;
    void ShowDeviceClock(const QDateTime &clock) override;
    void SetJournalGridVisible(bool visible) override;
    bool AutoReloadChecked() const override;

    // ReplyHooks
    void JournalCountArrived() override;
    void PasswordRequired() override;
    void PasswordVerdict(std::uint8_t reply) override;
    void OpenSysInfo() override;
    void OpenProxEditor() override;
    void OpenKeypadEditor() override;

    // DownloadDiagnostics
    void SetLostCaption(const QString &caption) override;
    void SetOrderCaption(const QString &caption) override;

    WakeCodec &codec_;
    LinkState &link_;
    PollState &poll_;
    UserPrompts &prompts_;
    ProgramFiles files_;
    EventDictionary dictionary_;
    JournalStore store_;
    JournalModel model_;
    Form1 form_;
    std::unique_ptr<Form8> backdrop_;
    PollCycle cycle_;
    Form9 *splash_ = nullptr;
    bool ended_ = false;
    bool closing_ = false;
    int exitCode_ = 0;
};

} // namespace harlix

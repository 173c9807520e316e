#pragma once
// The running program as a whole: builds every object of the program once
// and wires them together. It holds no behaviour of its own; each subsystem
// registers the replies it handles with the poll cycle here.
// The objects it works on (link, states, prompts) belong to the program
// entry and are passed in, so a test can build a world of its own.

#include "access/operator_commands.h"
#include "access/password_access.h"
#include "core/backdrop.h"
#include "core/main_window_adapter.h"
#include "core/poll_cycle.h"
#include "core/program_lifecycle.h"
#include "dialogs/dialog_replies.h"
#include "journal/event_dictionary.h"
#include "journal/journal_model.h"
#include "journal/journal_reader.h"
#include "journal/journal_store.h"
#include "link/link_state.h"
#include "link/poll_state.h"
#include "link/reply_routes.h"
#include "report/report_window.h"
#include "status/main_window.h"
#include "status/status_replies.h"

#include <QObject>

namespace harlix {

class Clock;
class SplashWindow;
class UserPrompts;
class WakeCodec;

class Program : public QObject {
    Q_OBJECT
public:
    Program(WakeCodec &codec, LinkState &link, PollState &poll, UserPrompts &prompts, Clock &clock,
            ProgramOptions options);
    ~Program() override;

    MainWindow &Window() { return mainWindow_; }
    PollCycle &Cycle() { return cycle_; }
    JournalStore &Store() { return store_; }
    const EventDictionary &Dictionary() const { return dictionary_; }
    MainWindowBackdrop &MainBackdrop() { return backdrop_; }
    OperatorCommands &Commands() { return operatorCommands_; }
    // "Service report…" of the main window.
    ServiceReportAction &Report() { return report_; }
    void SetSplash(SplashWindow *splash) { lifecycle_.SetSplash(splash); }

    // Ends the program at once, closing the bridge and the journal file.
    void EndNow() { lifecycle_.EndNow(); }
    bool Ended() const { return lifecycle_.Ended(); }
    int ExitCode() const { return lifecycle_.ExitCode(); }

signals:
    // The main window has closed; the program is over.
    void Finished(int exitCode);

private:
    void WireJournalMenu(UserPrompts &prompts);

    EventDictionary dictionary_;
    JournalStore store_;
    JournalModel model_;
    MainWindow mainWindow_{dictionary_};
    MainWindowBackdrop backdrop_{mainWindow_};
    ReplyRoutes routes_;
    MainWindowAdapter window_;
    PollCycle cycle_;
    StatusReplies statusReplies_;
    JournalReader journalReader_;
    DialogReplies dialogReplies_;
    PasswordAccess passwordAccess_;
    OperatorCommands operatorCommands_;
    ProgramLifecycle lifecycle_;
    ServiceReportAction report_;
};

} // namespace harlix

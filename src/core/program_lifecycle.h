#pragma once
// The program's start and end around the main window: the start-up sequence
// run at every showing of the window (files, bridges, indicators, first
// connection, with the three fatal messages), and the closing fade when the
// window closes.

#include "journal/journal_store.h"

#include <QObject>
#include <QString>

namespace harlix {

class EventDictionary;
class MainWindow;
class SplashWindow;
class PollCycle;
class UserPrompts;
class WakeCodec;
struct LinkState;
struct PollState;

struct ProgramFiles {
    QString dictionaryPath;                                  // kvlogo.lst, next to the program file
    QString journalPath = JournalStore::DefaultFileName();   // kv_data.kvf, in the current folder

    // The places the program uses when it runs for real.
    static ProgramFiles Standard();
};

struct ProgramOptions {
    ProgramFiles files = ProgramFiles::Standard();
    bool factoryButtons = false;   // the factory's hidden commands are offered
    QString programVersion;        // what the service report says made it
};

class ProgramLifecycle : public QObject {
    Q_OBJECT
public:
    struct World {
        WakeCodec &codec;
        LinkState &link;
        PollState &poll;
        UserPrompts &prompts;
        EventDictionary &dictionary;
        JournalStore &store;
        MainWindow &mainWindow;
        PollCycle &cycle;
    };

    ProgramLifecycle(World world, ProgramFiles files);

    void SetSplash(SplashWindow *splash) { splash_ = splash; }

    // Run at every showing of the main window.
    void StartupSequence();
    // The main window closes: fade, stop polling, close the journal.
    void CloseHandling();
    // Ends the program at once (asked from outside, by a signal): as closing
    // the main window, without the fade, and the bridge is closed too.
    void EndNow();

    // A fatal start-up check failed: its message was shown and the program
    // ends without the closing fade.
    bool Ended() const { return ended_; }
    const ProgramFiles &Files() const { return files_; }
    int ExitCode() const { return exitCode_; }

signals:
    // The main window has closed or a fatal check failed; the program is over.
    void Finished(int exitCode);

private:
    void EndProgram(const QString &message);
    bool LoadDictionary();
    bool OpenJournalStore();
    bool CountBridges();
    void ReportReadOnlyJournal(const StoreOpenResult &result);

    World w_;
    ProgramFiles files_;
    SplashWindow *splash_ = nullptr;
    bool ended_ = false;
    bool closing_ = false;
    QString readOnlyReported_;   // why the journal file is not written, as last said
    int exitCode_ = 0;
};

} // namespace harlix

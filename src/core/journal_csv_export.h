#pragma once
// "Export to CSV…" on the journal grid: asks where, then writes the same CSV
// as `harlix --export-journal`, from the journal the window shows.

#include <QStringList>

class QWidget;

namespace harlix {

class Backdrop;
class EventDictionary;
class JournalStore;
class UserPrompts;

struct JournalCsvExport {
    QWidget &window;
    Backdrop &backdrop;
    UserPrompts &prompts;
    const JournalStore &store;
    const EventDictionary &dictionary;
    QStringList keptFiles;   // never written over: the journal file, the dictionary

    // Asks for a file (nothing happens when the engineer cancels), writes
    // it, and says what went wrong if it could not be written.
    void Run();
    // Writes the CSV to `csvPath`; a failure is shown. True when written.
    bool WriteTo(const QString &csvPath);
};

} // namespace harlix

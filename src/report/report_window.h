#pragma once
// "Service report…" of the main window (the journal grid's menu, Ctrl+P):
// asks where to save it, reads the controller for it between two ticks of
// the poll cycle (the window repaints while it waits, and shows how far the
// journal has come), keeps the journal it read as "Get log" keeps it, and
// writes the PDF whole, or says why not and leaves any earlier file as it
// was. It opens nothing it was not asked to.

#include "core/once_only_check.h"

#include <QString>

#include <functional>

class QWidget;

namespace harlix {

class Backdrop;
class EventDictionary;
class JournalReader;
class PollCycle;
class UserPrompts;
class WakeCodec;
struct LinkState;

struct ServiceReportAction {
    QWidget &window;
    Backdrop &backdrop;
    UserPrompts &prompts;
    WakeCodec &codec;
    const LinkState &link;
    PollCycle &cycle;
    JournalReader &journal;
    const EventDictionary &dictionary;
    // Never written over.
    QString journalPath;
    QString dictionaryPath;
    QString programVersion;
    // Lets the event loop run while the pages are made; false once the
    // program is ending.
    std::function<bool()> idle;

    // Asks for a file (nothing happens when the engineer cancels), then
    // makes the report there.
    void Run();
    // Reads the controller and writes the report to `pdfPath`; what went
    // wrong is shown. True when written.
    bool WriteTo(const QString &pdfPath);
};

} // namespace harlix

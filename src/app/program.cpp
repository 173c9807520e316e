/*
 * Builds the parts of the windowed program around one main window, journal store and dictionary,
 * and connects them. Reply handlers enter themselves in a shared route table that the cycle is
 * also given. The window's signals drive the lifecycle, whose end is passed on as this object's
 * own Finished signal.
 */
#include "app/program.h"

#include "core/journal_csv_export.h"
#include "report/report_window.h"

#include <QCoreApplication>

namespace harlix {

// options.files is moved into lifecycle_, so report_ takes its paths back from lifecycle_.Files().
// C++ builds members in the order the class declares them, not in the order of this list, so
// lifecycle_ must be declared before report_.
Program::Program(WakeCodec &codec, LinkState &link, PollState &poll, UserPrompts &prompts, Clock &clock,
                 ProgramOptions options)
    : window_(mainWindow_, store_, prompts),
      cycle_(codec, link, poll, window_, routes_),
      statusReplies_(link, poll, window_),
      journalReader_(codec, poll, store_, window_),
      dialogReplies_({codec, link, prompts, backdrop_, dictionary_, clock, &mainWindow_}),
      passwordAccess_({codec, link, poll, prompts, backdrop_, mainWindow_}),
      operatorCommands_({codec, link, poll, prompts, backdrop_, mainWindow_}, passwordAccess_, options.factoryButtons),
      lifecycle_({codec, link, poll, prompts, dictionary_, store_, mainWindow_, cycle_}, std::move(options.files)),
      report_{mainWindow_,
              backdrop_,
              prompts,
              codec,
              link,
              cycle_,
              journalReader_,
              dictionary_,
              lifecycle_.Files().journalPath,
              lifecycle_.Files().dictionaryPath,
              options.programVersion,
              [this] {
                  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                  // Asked after the events are handled, so an end that arrives among them is seen
                  // in the same call.
                  return !Ended();
              }}
{
    model_.SetStore(&store_);
    model_.SetDictionary(&dictionary_);
    mainWindow_.AttachJournalModel(&model_);

    statusReplies_.Register(routes_);
    journalReader_.Register(routes_);
    dialogReplies_.Register(routes_);
    passwordAccess_.Register(routes_);

    // Connected in the constructor, before main.cpp can show the window, so the first Showing is
    // not missed.
    connect(&mainWindow_, &MainWindow::Showing, &lifecycle_, &ProgramLifecycle::StartupSequence);
    connect(&mainWindow_, &MainWindow::Closing, &lifecycle_, &ProgramLifecycle::CloseHandling);
    connect(&lifecycle_, &ProgramLifecycle::Finished, this, &Program::Finished);
    WireJournalMenu(prompts);
}

// Members are destroyed only after this body, so both ends of the connection still exist here.
Program::~Program()
{
    // The window may still be shown; no closing fade or start-up runs while
    // the program is taken apart.
    disconnect(&mainWindow_, nullptr, &lifecycle_, nullptr);
}

// The export handler keeps a reference to prompts, which must therefore outlive this object;
// main.cpp declares it before the program.
void Program::WireJournalMenu(UserPrompts &prompts)
{
    connect(&mainWindow_, &MainWindow::ExportJournalRequested, this, [this, &prompts] {
        const ProgramFiles &files = lifecycle_.Files();
        JournalCsvExport{mainWindow_, backdrop_, prompts, store_, dictionary_, {files.journalPath, files.dictionaryPath}}.Run();
    });
    connect(&mainWindow_, &MainWindow::ServiceReportRequested, this, [this] { report_.Run(); });
}

} // namespace harlix

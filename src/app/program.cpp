#include "app/program.h"

#include "link/commands.h"

#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace harlix {

Program::Program(WakeCodec &codec, LinkState &link, PollState &poll, UserPrompts &prompts, Clock &clock,
                 ProgramFiles files)
    : window_(form_, store_, prompts),
      cycle_(codec, link, poll, window_, routes_),
      statusReplies_(codec, link, poll, window_),
      journalReader_(codec, poll, store_, window_),
      dialogReplies_({codec, link, prompts, backdrop_, dictionary_, clock, &form_}),
      lifecycle_({codec, link, poll, prompts, dictionary_, store_, form_, cycle_}, std::move(files))
{
    model_.SetStore(&store_);
    model_.SetDictionary(&dictionary_);
    form_.AttachJournalModel(&model_);

    statusReplies_.Register(routes_);
    journalReader_.Register(routes_);
    dialogReplies_.Register(routes_);
    // A locked controller: the grid hides until the next status reply and
    // the pending command waits for the login.
    routes_.Add(cmd::PasswordRequired, {[this] { window_.SetJournalGridVisible(false); }, AfterReply::KeepSlot});

    connect(&form_, &Form1::Showing, &lifecycle_, &ProgramLifecycle::StartupSequence);
    connect(&form_, &Form1::Closing, &lifecycle_, &ProgramLifecycle::CloseHandling);
    connect(&lifecycle_, &ProgramLifecycle::Finished, this, &Program::Finished);
    WireTimers();
    WireButtons(poll);
}

Program::~Program()
{
    // The window may still be shown; no closing fade or start-up runs while
    // the program is taken apart.
    disconnect(&form_, nullptr, &lifecycle_, nullptr);
}

void Program::WireTimers()
{
    const Form1Controls &ui = form_.ui();
    connect(ui.Timer1, &QTimer::timeout, this, [this] { cycle_.Timer1Timer(); });
    connect(ui.Timer3, &QTimer::timeout, this, [this] { statusReplies_.Timer3Timer(); });
    ui.Timer3->start();
}

void Program::WireButtons(PollState &poll)
{
    const Form1Controls &ui = form_.ui();
    connect(ui.BitBtn1, &QPushButton::clicked, this, [&poll] { poll.SetPending(cmd::JournalCount, 0); });
    connect(ui.Button3, &QPushButton::clicked, &form_, &QWidget::close);
}

} // namespace harlix

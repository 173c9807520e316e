/*
 * Runs the main window, the poll cycle and the local journal as one program. Showing the window
 * triggers the start-up checks, which lead to a first connection. Timer1 and Timer3 drive the poll
 * cycle, which acts on the window through the PollWindow and ReplyHooks overrides below. A failed
 * check goes through EndProgram and a closed window through eventFilter; both report by emitting
 * Finished with the exit code.
 */
#include "core/program.h"

#include "core/backdrop_window.h"
#include "core/close_fade.h"
#include "core/connection.h"
#include "core/device_not_found_dialog.h"
#include "core/splash_window.h"
#include "core/startup_messages.h"
#include "core/user_prompts.h"
#include "link/commands.h"
#include "link/wake_codec.h"
#include "status/clock_record.h"
#include "status/status_record.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace harlix {

// Needs an existing QCoreApplication, since the dictionary is looked up beside the executable
// whatever the current folder is. The journal path keeps its default, a bare file name.
ProgramFiles ProgramFiles::Standard()
{
    ProgramFiles files;
    files.dictionaryPath = QCoreApplication::applicationDirPath() + QStringLiteral("/kvlogo.lst");
    return files;
}

// Members are built in the order the header declares them, so form_ exists before backdrop_ and
// cycle_ receive their references.
Program::Program(WakeCodec &codec, LinkState &link, PollState &poll, UserPrompts &prompts, ProgramFiles files)
    : codec_(codec), link_(link), poll_(poll), prompts_(prompts), files_(std::move(files)),
      backdrop_(std::make_unique<Form8>(&form_)), cycle_(codec, link, poll, *this, *this)
{
    model_.SetStore(&store_);
    model_.SetDictionary(&dictionary_);
    form_.AttachJournalModel(&model_);
    WireControls();
    form_.installEventFilter(this);
}

Program::~Program()
{
    // form_ outlives this body but cycle_ is destroyed before it, so an event sent while the
    // window goes down must no longer reach eventFilter.
    form_.removeEventFilter(this);
}

void Program::WireControls()
{
    connect(form_.Timer1(), &QTimer::timeout, this, [this] { cycle_.Timer1Timer(); });
    connect(form_.Timer3(), &QTimer::timeout, this, [this] { cycle_.Timer3Timer(); });
    // Timer3 runs from construction on, while Timer1 is only wired here and waits until
    // CountBridges has found a device.
    form_.Timer3()->start();
    connect(form_.BitBtn1(), &QPushButton::clicked, this, &Program::BitBtn1Click);
    connect(form_.button(QStringLiteral("Button3")), &QPushButton::clicked, this, &Program::Button3Click);
    // DBGrid1MouseEnter / DBGrid1MouseMove: the grid never keeps the keyboard,
    // so Enter still reaches the window's buttons.
    form_.DBGrid1()->viewport()->setMouseTracking(true);
    form_.DBGrid1()->viewport()->installEventFilter(this);
}

// Watches the window and the grid's viewport. It returns false for both, so the events still reach
// their targets.
bool Program::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == form_.DBGrid1()->viewport()) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            form_.setFocus();
        return false;
    }
    if (watched != &form_)
        return false;
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // do not restart anything. A show() after HideForReconnect is not spontaneous, so a
    // reconnection runs the whole start-up again.
    if (event->type() == QEvent::Show && !event->spontaneous() && !ended_)
        StartupSequence();
    if (event->type() == QEvent::Close && !closing_) {
        // Set before the fade, so that a further close event cannot start a second one or emit
        // Finished again from here.
        closing_ = true;
        CloseFade(form_, *form_.Timer2(), splash_);
        cycle_.Stop();
        form_.Timer1()->stop();
        store_.Close();
        emit Finished(exitCode_);
    }
    return false;
}

void Program::StartupSequence()
{
    // The same request that BitBtn1 makes. It stays pending until JournalCountArrived has handled
    // the reply.
    poll_.SetPending(cmd::JournalCount, 0);
    form_.DBGrid1()->hide();
    // An unreadable dictionary is as good as a missing one: every event
    // text and input name would come out wrong.
    if (!QFileInfo::exists(files_.dictionaryPath) || !dictionary_.Load(files_.dictionaryPath)) {
        EndProgram(startup_message::DictionaryMissing());
        return;
    }
    if (!OpenJournalStore())
        return;
    codec_.Port().ReportErrors = false;
    if (!CountBridges())
        return;
    form_.BuildIndicators(dictionary_);
    ConnectDevice(codec_, link_, &form_);
}

bool Program::OpenJournalStore()
{
    // Start-up can run again with the store still open from the last time, so it is closed first.
    store_.Close();
    const StoreOpenResult result = store_.Open(files_.journalPath);
    if (!result.ok()) {
        EndProgram(startup_message::JournalFileUnusable());
        return false;
    }
    // This status still counts as ok, so start-up goes on and the message is only logged. Passing
    // it through "%s" keeps a percent sign in the text from being read as a format.
    if (result.status == StoreOpenResult::Status::MovedAsideAndCreated)
        qWarning("%s", qUtf8Printable(result.message));
    return true;
}

bool Program::CountBridges()
{
    UsbPort &port = codec_.Port();
    port.GetDeviceCount();
    // GetDeviceCount leaves its result in the port's DeviceCount, and zero ends the program.
    if (port.DeviceCount == 0) {
        EndProgram(startup_message::NoUsbDevice());
        return false;
    }
    // Read as the vendor tools do; nothing here uses the texts.
    for (std::uint32_t index = 0; index < port.DeviceCount; ++index) {
        port.GetDeviceSerialNo(index);
        port.GetDeviceDescription(index);
    }
    form_.Timer1()->start();
    return true;
}

void Program::EndProgram(const QString &message)
{
    // Set before the message appears: if the message box runs an event loop, a show event arriving
    // there must not begin start-up again.
    ended_ = true;
    exitCode_ = 1;
    cycle_.Stop();
    form_.Timer1()->stop();
    prompts_.ShowError(message);
    // Ending a splash that still runs emits SplashFinished, which releases RunStartLoop.
    if (splash_)
        splash_->EndSplash();
    emit Finished(exitCode_);
}

void Program::ShowBackdrop()
{
    backdrop_->ShowBackdrop(form_);
}

void Program::HideBackdrop()
{
    backdrop_->HideBackdrop(form_);
}

void Program::BitBtn1Click()
{
    poll_.SetPending(cmd::JournalCount, 0);
}

void Program::Button3Click()
{
    // Goes through the window's close event, so the fade and clean-up in eventFilter apply here
    // too.
    form_.close();
}

void Program::RefillJournal(const QList<JournalEntry> &entries)
{
    QTableView *grid = form_.DBGrid1();
    // Painting is held back while the rows are replaced, and is switched on again before the
    // result is checked so that a failure cannot leave the grid frozen.
    grid->setUpdatesEnabled(false);
    const StoreResult result = store_.Refill(entries);
    grid->setUpdatesEnabled(true);
    if (!result.ok) {
        prompts_.ShowError(result.message);
        return;
    }
    // Selects the last row: with 120 rows that is row 119. An empty journal is skipped, as the
    // index would be -1.
    if (model_.rowCount() > 0) {
        grid->selectRow(model_.rowCount() - 1);
        grid->scrollToBottom();
    }
}

// PollWindow

void Program::ToggleActivity()
{
    form_.CheckBox37()->setChecked(!form_.CheckBox37()->isChecked());
}

void Program::SetPollTimerEnabled(bool enabled)
{
    if (enabled)
        form_.Timer1()->start();
    else
        form_.Timer1()->stop();
}

void Program::SetPollInterval(int ms)
{
    form_.Timer1()->setInterval(ms);
}

void Program::HideForReconnect()
{
    form_.hide();
}

void Program::ShowAfterReconnect()
{
    // Opacity is restored before show(), which in turn sends the event that runs StartupSequence.
    form_.setWindowOpacity(1.0);
    form_.show();
}

bool Program::AskRescan(const QByteArray &wrongVersion)
{
    Form5 dialog;
    dialog.SetVersionText(WrongVersionText(wrongVersion));
    // Dismissing the dialog in another way than accepting it counts as a no.
    return prompts_.RunModal(dialog) == QDialog::Accepted;
}

void Program::CloseMainWindow()
{
    form_.close();
}

void Program::ShowStatus(const StatusRecord &record)
{
    // The count shown comes from the local store, not from the status record.
    form_.ShowStatus(record, store_.Count());
}

void Program::ShowClock(const ClockRecord &record)
{
    form_.ShowClock(record);
}

bool Program::ClockVisible() const
{
    return form_.ClockVisible();
}

void Program::ShowDeviceClock(const QDateTime &clock)
{
    form_.ShowDeviceClock(clock);
}

void Program::SetJournalGridVisible(bool visible)
{
    form_.DBGrid1()->setVisible(visible);
}

bool Program::AutoReloadChecked() const
{
    return form_.CheckBox1()->isChecked();
}

// ReplyHooks

void Program::JournalCountArrived()
{
    JournalDownload download(codec_, this);
    const int count = download.CountFromReply();
    // An unreadable count or a download without a result leaves the stored journal as it was.
    if (JournalDownload::CountIsReadable(count)) {
        if (const std::optional<QList<JournalEntry>> entries = download.Run(count))
            RefillJournal(*entries);
    }
    // Cleared after a failed read as well, so that the same request does not stay in the slot.
    poll_.ClearPending();
}

// The login dialog, the password verdicts and the three configuration
// dialogs plug in here. Until they do, the poll cycle's own handling stands:
// the grid hidden and the slot kept for 0x1E, the slot cleared for the rest.
void Program::PasswordRequired() {}
void Program::PasswordVerdict(std::uint8_t) {}
void Program::OpenSysInfo() {}
void Program::OpenProxEditor() {}
void Program::OpenKeypadEditor() {}

// DownloadDiagnostics

void Program::SetLostCaption(const QString &caption)
{
    form_.button(QStringLiteral("Button22"))->setText(caption);
}

void Program::SetOrderCaption(const QString &caption)
{
    form_.button(QStringLiteral("Button23"))->setText(caption);
}

} // namespace harlix

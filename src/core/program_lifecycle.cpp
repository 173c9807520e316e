#include "core/program_lifecycle.h"

#include "core/close_fade.h"
#include "core/connection.h"
#include "core/poll_cycle.h"
#include "core/splash_window.h"
#include "core/startup_messages.h"
#include "core/user_prompts.h"
#include "journal/event_dictionary.h"
#include "journal/journal_place.h"
#include "link/command_codes.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"
#include "status/main_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTableView>

#include <cstdio>

namespace harlix {

ProgramFiles ProgramFiles::Standard()
{
    ProgramFiles files;
    files.dictionaryPath = QCoreApplication::applicationDirPath() + QStringLiteral("/kvlogo.lst");
#if defined(Q_OS_WIN)
    // Started from the Start menu, harlix runs in its install folder, which
    // only an administrator may write.
    files.journalPath = JournalFilePlace(JournalStore::DefaultFileName(), UserJournalFolder(),
                                         QCoreApplication::applicationDirPath());
#endif
    return files;
}

ProgramLifecycle::ProgramLifecycle(World world, ProgramFiles files) : w_(world), files_(std::move(files)) {}

void ProgramLifecycle::StartupSequence()
{
    if (ended_)
        return;
    // Where a slow start goes, for whoever reads the trace.
    const auto note = [this](const char *step) {
        if (WireTrace *trace = w_.codec.Trace())
            trace->Note(QByteArray("start-up: ") + step);
    };
    note("the main window shows");
    w_.poll.SetPending(cmd::JournalCount);
    w_.mainWindow.ui().journalGrid->hide();
    if (!LoadDictionary() || !OpenJournalStore())
        return;
    note("dictionary read, journal file open");
    w_.codec.Port().ReportErrors = false;
    if (!CountBridges())
        return;
    note("bridges counted");
    w_.mainWindow.BuildIndicators();
    note("indicators built");
    ConnectDevice(w_.codec, w_.link, &w_.mainWindow);
}

bool ProgramLifecycle::LoadDictionary()
{
    if (!QFileInfo::exists(files_.dictionaryPath)) {
        EndProgram(startup_message::DictionaryMissing());
        return false;
    }
    QString reason;
    if (!w_.dictionary.Load(files_.dictionaryPath, &reason)) {
        // The file is there but cannot be read: say why, and go on with the
        // dictionary's defaults so the engineer can still work.
        w_.dictionary = EventDictionary();
        w_.prompts.ShowError(startup_message::DictionaryUnreadable(reason));
    }
    return true;
}

bool ProgramLifecycle::OpenJournalStore()
{
    w_.store.Close();
    const StoreOpenResult result = w_.store.Open(files_.journalPath);
    if (!result.ok()) {
        qWarning("%s", qUtf8Printable(result.message));   // the reason, for whoever looks
        EndProgram(startup_message::JournalFileUnusable());
        return false;
    }
    if (result.status == StoreOpenResult::Status::MovedAsideAndCreated)
        qWarning("%s", qUtf8Printable(result.message));
    ReportReadOnlyJournal(result);
    return true;
}

// Said at once, so that nobody waits for a download the file will not keep;
// once for as long as the reason stays, not at every reconnection.
void ProgramLifecycle::ReportReadOnlyJournal(const StoreOpenResult &result)
{
    if (result.message == readOnlyReported_)
        return;
    readOnlyReported_ = result.status == StoreOpenResult::Status::OpenedReadOnly ? result.message : QString();
    if (readOnlyReported_.isEmpty())
        return;
    std::fprintf(stderr, "harlix: %s\n", qUtf8Printable(result.message));
    const QFileInfo file(files_.journalPath);
    w_.prompts.ShowError(startup_message::JournalReadOnly(result.readOnly, file.absoluteFilePath(),
                                                          QFileInfo(file.canonicalFilePath()).absolutePath()));
}

bool ProgramLifecycle::CountBridges()
{
    UsbPort &port = w_.codec.Port();
    port.GetDeviceCount();
    if (port.DeviceCount == 0) {
        const QString why = port.Driver().OpenProblem();
        if (!why.isEmpty())
            std::fprintf(stderr, "harlix: %s\n", qUtf8Printable(why));
        std::fprintf(stderr, "harlix: %s\n", qUtf8Printable(startup_message::NoUsbDeviceReason()));
        EndProgram(startup_message::NoUsbDevice(port.Driver().ShownOpenProblem()));
        return false;
    }
    // Read as the vendor tools do; nothing here uses the texts.
    for (std::uint32_t index = 0; index < port.DeviceCount; ++index) {
        port.GetDeviceSerialNo(index);
        port.GetDeviceDescription(index);
    }
    w_.cycle.StartPolling();
    return true;
}

void ProgramLifecycle::EndProgram(const QString &message)
{
    ended_ = true;
    exitCode_ = 1;
    w_.cycle.Stop();
    w_.prompts.ShowError(message);
    if (splash_)
        splash_->EndSplash();
    emit Finished(exitCode_);
}

void ProgramLifecycle::CloseHandling()
{
    if (closing_)
        return;
    closing_ = true;
    CloseFade(w_.mainWindow, *w_.mainWindow.ui().fadeTimer, splash_);
    w_.cycle.Stop();
    w_.store.Close();
    emit Finished(exitCode_);
}

void ProgramLifecycle::EndNow()
{
    // A closing already under way ends by itself within its fade.
    if (closing_ || ended_)
        return;
    closing_ = true;
    ended_ = true;
    w_.cycle.Stop();
    // The bridge's lock and the journal file are let go here, while the
    // dialog or exchange the signal came in may still be on its way out.
    if (w_.codec.Port().IsOpen())
        w_.codec.Port().CloseDevice();
    w_.store.Close();
    w_.mainWindow.hide();
    if (splash_)
        splash_->EndSplash();
    emit Finished(exitCode_);
}

} // namespace harlix

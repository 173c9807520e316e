// The poll tick on a line that brings any replies: the whole program is
// built (every subsystem registers its replies) and ticks until the input
// is used up; the first input byte sets the gap between bytes (0..255 ms).
// Whatever code and data a reply carries, it goes to its owner or clears the
// slot: no tick holds the link beyond the longest exchange of the program,
// and the slot afterwards holds a request the tick can send. Dialogs and
// messages are answered at once (logins and rescans accepted, the rest
// refused).

#include "app/program.h"
#include "core/user_prompts.h"
#include "fuzz_line.h"
#include "journal/journal_download.h"
#include "link/commands.h"
#include "link/wake_codec.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace harlix;
using namespace harlix::fuzz;

namespace {

constexpr int MaxTicks = 64;

class AnsweringPrompts final : public UserPrompts {
public:
    void ShowError(const QString &, const QString &) override {}
    bool Confirm(const QString &, const QString &, DefaultAnswer) override { return false; }
    TimedAnswer AskTimed(const QString &, int, const QString &) override { return TimedAnswer::Cancel; }
    int RunModal(QDialog &dialog) override
    {
        const QString name = dialog.objectName();
        return name == QLatin1String("Form2") || name == QLatin1String("Form5") ? QDialog::Accepted : QDialog::Rejected;
    }
};

QTemporaryDir *folder = nullptr;

// The longest a tick may keep the link: a whole journal read with its lost
// blocks, around the tick's own exchange and a follow-up of a dialog.
std::int64_t LongestTickMs()
{
    return JournalDownload::LongestRunMs(JournalDownload::MaxRecords) + 4 * wake::ReceiveDeadlineMs(800);
}

// A login, the system information, both editors, a cleared journal and an
// activation: every window and font the dispatch may show is made once before
// the inputs, so that the font library's one-time allocations are not taken
// for a leak of one input.
constexpr std::uint8_t WarmUp[] = {
    0x00, 0xC0, 0x1E, 0x00, 0x6F, 0xC0, 0x31, 0x0D, 0x00, 0x00, 0x00, 0xD8, 0x00, 0x00, 0x43, 0x04,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xCA, 0xC0, 0x23, 0x83, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB7, 0xC0, 0x6E, 0x00,
    0x54, 0xC0, 0x26, 0x00, 0xEA, 0xC0, 0x31, 0x0D, 0x00, 0x00, 0x00, 0xD8, 0x00, 0x00, 0x43, 0x04,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xCA, 0xC0, 0x44, 0x00, 0x66, 0xC0, 0x70, 0x00, 0x57, 0xC0, 0x31,
    0x0D, 0x00, 0x00, 0x00, 0xD8, 0x00, 0x00, 0x43, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCA
};

int RunProgramOn(const std::uint8_t *data, std::size_t size);

} // namespace

// The font library keeps a little memory it no longer points to whenever a
// dialog's font is matched; that is not the program's to answer for.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    folder = new QTemporaryDir;
    RunProgramOn(WarmUp, sizeof WarmUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return RunProgramOn(data, size);
}

namespace {

int RunProgramOn(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    QDir(folder->path()).removeRecursively();
    QDir().mkpath(folder->path());

    FuzzLine line(data + 1, size - 1, data[0]);
    UsbPort port(line);
    WakeCodec codec(port);
    LinkState link;
    PollState poll;
    AnsweringPrompts prompts;
    ProgramOptions options;
    options.files.dictionaryPath = folder->filePath(QStringLiteral("kvlogo.lst"));
    options.files.journalPath = folder->filePath(QStringLiteral("kv_data.kvf"));
    Program program(codec, link, poll, prompts, line.clock, options);
    program.Window().BuildIndicators();
    if (!program.Store().Open(options.files.journalPath).ok())
        return 0;
    port.ReportErrors = false;
    port.GetDeviceCount();
    port.OpenDevice(0);
    link.Connected = true;

    for (int tick = 0; tick < MaxTicks && line.HasMore() && !program.Ended(); ++tick) {
        const std::int64_t startMs = line.clock.NowMs();
        program.Cycle().Tick();
        Expect(line.clock.NowMs() - startMs <= LongestTickMs());
        const CommandInfo *pending = FindCommand(poll.PendingCommand, Sender::PollCycle);
        Expect(poll.PendingCommand == 0 || (pending && pending->slot != Slot::NotSent));
    }
    return 0;
}

} // namespace

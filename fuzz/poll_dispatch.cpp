// The poll tick on a line that brings any replies: the whole program
// (every subsystem registers its replies) ticks until the input is used up
// or a reconnection after a lost link finds no controller; the first input
// byte sets the gap between bytes (0..255 ms).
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
#include "link/request_engine.h"
#include "link/wake_codec.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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

// What one input did, tick by tick: when each tick ended, the link and the
// slot after it, and every byte the program wrote.
struct Transcript {
    struct Tick {
        std::int64_t endMs = 0;
        bool connected = false;
        std::int32_t credit = 0;
        std::uint32_t losses = 0;
        std::uint8_t pending = 0;
        std::uint8_t count = 0;
        bool operator==(const Tick &) const = default;
    };
    std::vector<Tick> ticks;
    std::vector<std::uint8_t> written;
    bool ended = false;
    bool operator==(const Transcript &) const = default;
};

// The line, the codec and the program the inputs run on. Building the
// program (the main window with all its indicators) costs a hundred times
// what an input does, so one world serves input after input: before each,
// the line, the port, the codec's buffers and requests, the link and the
// slot start afresh and the journal is a new empty one. What stays is what
// the windows show, which no tick reads back, and the poll cycle's memory of
// earlier requests and placings, which no new request or placing matches
// (both keep counting). A program that ended (a reconnection runs the
// start-up, which finds no dictionary) is built anew, warmed up as at the
// start.
class World {
public:
    explicit World(const QString &folder) : folder_(folder) { Build(); }

    Transcript Run(const std::uint8_t *data, std::size_t size)
    {
        if (over_ || program_->Ended())
            Build();
        return RunOnce(data, size);
    }

private:
    void Build()
    {
        program_.reset();
        ProgramOptions options;
        // A folder that stays empty: no dictionary, and the journal in memory.
        options.files.dictionaryPath = folder_ + QStringLiteral("/kvlogo.lst");
        options.files.journalPath = InMemory();
        program_ = std::make_unique<Program>(codec_, link_, poll_, prompts_, line_.clock, options);
        over_ = false;
        QObject::connect(program_.get(), &Program::Finished, program_.get(), [this] { over_ = true; });
        // The journal is made anew only after an input changed it: opening
        // one costs more than most inputs.
        QObject::connect(&program_->Store(), &JournalStore::Reset, program_.get(), [this] { journalTouched_ = true; });
        journalTouched_ = true;
        program_->Window().BuildIndicators();
        RunOnce(WarmUp, sizeof WarmUp);
    }

    static QString InMemory() { return QStringLiteral(":memory:"); }

    // Everything an input may have changed that the next one could meet, as
    // a program built for it alone would have it.
    void StartAfresh(const std::uint8_t *data, std::size_t size)
    {
        // The clock runs on, by a millisecond at least: the request engine
        // tells a driver whose reads never wait by reads at one instant.
        line_.clock.Advance(1);
        line_.Feed(data + 1, size - 1, data[0]);

        port_.CloseDevice();
        const UsbPort fresh(line_);
        port_.DeviceHandle = fresh.DeviceHandle;
        port_.DeviceCount = fresh.DeviceCount;
        port_.DeviceString = fresh.DeviceString;
        port_.Line = fresh.Line;
        port_.ReportErrors = fresh.ReportErrors;

        codec_.TxData = {};
        codec_.RxCommand = 0;
        codec_.RxCount = 0;
        codec_.RxData = {};
        codec_.Engine().Forget();

        link_ = LinkState();
        // The placings go on counting: the poll cycle remembers placings of
        // the last input, and a new input's must not be taken for them.
        const PollState initial;
        poll_.RestorePending(initial.PendingCommand, initial.PendingCount, initial.PendingSerial);
        poll_.StatusReplyCount = initial.StatusReplyCount;
        poll_.JournalPendingFlag = initial.JournalPendingFlag;
        poll_.JournalReadAfterLogin = initial.JournalReadAfterLogin;
        poll_.DeviceClock = initial.DeviceClock;
        poll_.OpenQuestions = initial.OpenQuestions;
        poll_.OnceOnly = initial.OnceOnly;
        poll_.Waiting = initial.Waiting;
    }

    Transcript RunOnce(const std::uint8_t *data, std::size_t size)
    {
        Transcript transcript;
        if (size < 1)
            return transcript;
        StartAfresh(data, size);
        Program &program = *program_;
        if (journalTouched_ && !program.Store().Open(InMemory()).ok())
            return transcript;
        journalTouched_ = false;
        port_.ReportErrors = false;
        port_.GetDeviceCount();
        port_.OpenDevice(0);
        link_.Connected = true;

        const std::int64_t inputStartMs = line_.clock.NowMs();
        for (int tick = 0; tick < MaxTicks && line_.HasMore() && !program.Ended(); ++tick) {
            const std::int64_t startMs = line_.clock.NowMs();
            const bool reconnecting = !link_.Connected;
            program.Cycle().Tick();
            Expect(line_.clock.NowMs() - startMs <= LongestTickMs());
            const CommandInfo *pending = FindCommand(poll_.PendingCommand, Sender::PollCycle);
            Expect(poll_.PendingCommand == 0 || (pending && pending->slot != Slot::NotSent));
            transcript.ticks.push_back({line_.clock.NowMs() - inputStartMs, link_.Connected, link_.LinkCredit,
                                        link_.Losses, poll_.PendingCommand, poll_.PendingCount});
            // A reconnection that found no controller ends the input: every
            // further tick would only look again, as this one did, and
            // build the device-not-found window for it.
            if (reconnecting && !link_.Connected)
                break;
        }
        transcript.written = line_.written;
        transcript.ended = program.Ended();
        // What the windows posted to themselves is handled between inputs,
        // as the event loop would between ticks.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return transcript;
    }

    QString folder_;
    FuzzLine line_{nullptr, 0};
    UsbPort port_{line_};
    WakeCodec codec_{port_};
    LinkState link_;
    PollState poll_;
    AnsweringPrompts prompts_;
    std::unique_ptr<Program> program_;
    bool over_ = false;
    bool journalTouched_ = false;
};

// Removed when the run ends; the world is left to the end of the process,
// since its windows must not outlive Qt's own teardown.
std::unique_ptr<QTemporaryDir> folder;
World *world = nullptr;
// HARLIX_FUZZ_CHECK_FRESH=1: every input runs once more on a world built for
// it alone, and both runs must go alike (see README.md).
bool checkFresh = false;

} // namespace

// Freed memory stays poisoned for the next 32 MB freed (not 256): that is
// several inputs' worth, and the windows an input builds and frees no
// longer walk the process through fresh pages at every input.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32";
}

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
    folder = std::make_unique<QTemporaryDir>();
    world = new World(folder->path());
    checkFresh = qEnvironmentVariableIntValue("HARLIX_FUZZ_CHECK_FRESH") != 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Transcript transcript = world->Run(data, size);
    if (checkFresh) {
        const auto alone = std::make_unique<World>(folder->path());
        Expect(alone->Run(data, size) == transcript);
    }
    return 0;
}

// The keypad editor open against harlix-sim on a pseudo-terminal, paced at
// 115200 baud 8N1: the round trip of one exchange next to its wire time,
// then the editor running on its own 50 ms timer for a while: exchanges per
// second and the processor time this program used for them.
//
//   bench_keypad_editor [seconds] [path/to/harlix-sim]   (default 10 s; next to this program)

#include "core/backdrop.h"
#include "core/user_prompts.h"
#include "dialogs/dialog_context.h"
#include "dialogs/keypad_editor.h"
#include "journal/event_dictionary.h"
#include "link/clock.h"
#include "link/command_codes.h"
#include "link/link_state.h"
#include "paced_sim_link.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace harlix;

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    bench::PacedSimLink sim;
    if (!sim.Start(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(), {}))
        return 1;
    WakeCodec &codec = *sim.codec;
    bench::CountingDriver &driver = *sim.driver;
    if (!codec.SendFrame(cmd::KeypadEditorEnter, 0) || !codec.ReceiveFrame(timeout::Poll)
        || codec.RxCommand != cmd::KeypadEditorEnter) {
        std::fprintf(stderr, "the controller did not enter its keypad edit mode\n");
        return 1;
    }

    SystemClock clock;
    LinkState link;
    WidgetPrompts prompts;
    NoBackdrop backdrop;
    EventDictionary dictionary;
    DialogContext context{codec, link, prompts, backdrop, dictionary, clock, nullptr};
    KeypadEditor form(context);

    // One exchange at a time, timed from the send to the handled reply.
    constexpr int Singles = 200;
    std::vector<double> roundTrips;
    const std::uint64_t outBefore = driver.bytesOut;
    const std::uint64_t inBefore = driver.bytesIn;
    for (int i = 0; i < Singles; ++i) {
        QElapsedTimer timer;
        timer.start();
        form.OnTick();
        roundTrips.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(roundTrips.begin(), roundTrips.end());
    const double requestMs = double(driver.bytesOut - outBefore) / Singles * bench::ByteMs;
    const double replyMs = double(driver.bytesIn - inBefore) / Singles * bench::ByteMs;

    // The editor on its own timer, as an engineer has it open.
    form.show();
    // An engineer at work: a view opened and closed now and then keeps
    // the countdown from ending the session.
    QTimer engineer;
    QObject::connect(&engineer, &QTimer::timeout, &form, &KeypadEditor::OnCancelEditClicked);
    engineer.start(5000);
    const std::uint64_t writesBefore = driver.writes;
    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A loop of its own: the application's quit would ask the editor to
    // close, and it refuses anything but the controller's word.
    QEventLoop running;
    QTimer::singleShot(seconds * 1000, &running, &QEventLoop::quit);
    running.exec();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;
    const double rate = double(driver.writes - writesBefore) / elapsed;

    form.ui().closeButton->click();
    for (int i = 0; i < 20 && !form.Loop().Finished(); ++i)
        form.OnTick();

    std::printf("Keypad editor against harlix-sim, paced 115200 8N1:\n");
    std::printf("  wire time of one exchange     %6.2f ms (request %.2f ms, state record %.2f ms; the\n"
                "                                          simulator paces only its replies)\n",
                requestMs + replyMs, requestMs, replyMs);
    std::printf("  round trip of one exchange    %6.2f ms median, %.2f ms 90th percentile (%d exchanges)\n",
                roundTrips[roundTrips.size() / 2], roundTrips[roundTrips.size() * 9 / 10], Singles);
    std::printf("  on its 50 ms timer for %.1f s  %6.1f exchanges a second (goal: at least 19)\n", elapsed, rate);
    std::printf("  processor time used           %6.2f %% of one core (goal: under 3 %%)\n", cpu / elapsed * 100);
    std::printf("  left the edit mode afterwards %s\n", form.Loop().Finished() ? "yes" : "no");
    sim.sim.terminate();
    sim.sim.waitForFinished(5000);
    return 0;
}

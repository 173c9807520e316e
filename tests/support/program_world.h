#pragma once
// A whole harlix on one virtual controller, for tests: a temporary folder with
// the sample dictionary and the journal file, scripted prompts, a manual clock.
// Build it, Start() (the first showing of the main window), then Ticks(n).

#include "app/program.h"
#include "link/wake_codec.h"
#include "sim/simulated_driver.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>
#include <memory>

namespace harlix::test {

class ProgramWorld {
public:
    ProgramWorld();
    ~ProgramWorld();

    // Builds the program; call again to start a second run in the same folder.
    void Build();
    // The first showing of the main window (the start-up sequence runs).
    void Start();
    void Ticks(int n);

    QString Path(const QString &name) const { return dir.filePath(name); }
    sim::SimulatedController &Controller() { return driver.Controller(); }
    MainWindow &Window() { return program->Window(); }
    // Command codes the controller received, identity requests left out.
    QList<int> Requests();

    QTemporaryDir dir;
    ManualClock clock;
    sim::SimulatedDriver driver{clock};
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState link;
    PollState poll;
    ScriptedPrompts prompts;
    ProgramOptions options;
    ProgramFiles &files = options.files;
    std::unique_ptr<Program> program;
};

} // namespace harlix::test

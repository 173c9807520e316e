#pragma once
// A command-line run's world on one virtual controller: a temporary folder
// with the sample dictionary and the journal file, a manual clock, the link.
// Set the controller's state, then hand Context() to ReadJournal or ShowStatus.

#include "headless/headless_runs.h"
#include "link/clock.h"
#include "link/link_state.h"
#include "link/poll_state.h"
#include "link/wake_codec.h"
#include "sim/simulated_driver.h"

#include <QTemporaryDir>

namespace harlix::test {

struct HeadlessWorld {
    HeadlessWorld() : controller(driver.AddController())
    {
        files.dictionaryPath = QStringLiteral(HARLIX_SAMPLE_DICTIONARY);
        files.journalPath = Path(QStringLiteral("kv_data.kvf"));
        controller.State().journal.records.clear();
    }

    QString Path(const QString &name) const { return dir.filePath(name); }
    HeadlessContext Context(HeadlessSession::PasswordSource password = {})
    {
        return {codec, link, poll, std::move(password), files, {}, {}, {}};
    }
    // Command codes the controller received, in order.
    QList<int> Requests()
    {
        QList<int> codes;
        for (const auto &request : controller.Model().Requests())
            codes << request.command;
        return codes;
    }

    QTemporaryDir dir;
    ManualClock clock;
    sim::SimulatedDriver driver{clock};
    sim::SimulatedController &controller;
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState link;
    PollState poll;
    ProgramFiles files;
};

// A password source that gives `text` and counts how often it was asked.
inline HeadlessSession::PasswordSource PasswordOf(const char *text, int *asked = nullptr)
{
    return [text, asked] {
        if (asked)
            ++*asked;
        return std::optional<SecretText>(SecretText(text, std::strlen(text)));
    };
}

} // namespace harlix::test

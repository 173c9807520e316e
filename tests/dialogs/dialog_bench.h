#pragma once
// What a configuration dialog needs, without the rest of the program: one
// virtual controller on a manual clock, the link on top, scripted prompts,
// a backdrop that counts, a dictionary from text. Build it, then
// `SystemInfoDialog form(bench.Context(), record);` or drive the link through `codec`.

#include "dialogs/dialog_context.h"
#include "journal/event_dictionary.h"
#include "link/link_state.h"
#include "link/wake_codec.h"
#include "sim/simulated_driver.h"
#include "support/counting_backdrop.h"
#include "support/scripted_prompts.h"

namespace harlix::test {

struct DialogBench {
    explicit DialogBench(const QByteArray &dictionaryText = {})
        : controller(driver.AddController()), dictionary(EventDictionary::FromText(dictionaryText))
    {
        port.ReportErrors = false;
        port.GetDeviceCount();
        port.OpenDevice(0);
        port.ConfigureLine();
    }

    DialogContext Context() { return {codec, link, prompts, backdrop, dictionary, clock, nullptr}; }
    // Command codes the controller received, oldest first.
    QList<int> Requests() const
    {
        QList<int> codes;
        for (const sim::Frame &frame : controller.Model().Requests())
            codes << frame.command;
        return codes;
    }

    ManualClock clock;
    sim::SimulatedDriver driver{clock};
    sim::SimulatedController &controller;
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState link;
    ScriptedPrompts prompts;
    CountingBackdrop backdrop;
    EventDictionary dictionary;
};

} // namespace harlix::test

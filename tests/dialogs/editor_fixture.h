#pragma once
// An editor dialog on a scripted controller that answers at once: the state
// poll with the next queued record (the last one again once the queue is
// empty), every other request with its acknowledgement; `silent` answers
// nothing. Queue records with Report(), drive Tick() (each a whole tick
// interval after the last on the link's clock), read Sent().

#include "dialogs/dialog_context.h"
#include "journal/event_dictionary.h"
#include "link/link_state.h"
#include "link/wake_codec.h"
#include "support/scripted_driver.h"
#include "support/counting_backdrop.h"
#include "support/paced_ticks.h"
#include "support/scripted_prompts.h"

#include <QByteArray>
#include <QList>
#include <deque>

namespace harlix::test {

// A record of `size` bytes, zero but for the given offsets.
inline QByteArray Record(int size, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray record(size, '\0');
    for (const auto &[offset, value] : bytes)
        record[offset] = static_cast<char>(value);
    return record;
}

template <typename Form>
struct EditorFixture {
    explicit EditorFixture(std::uint8_t pollCode) : poll(pollCode)
    {
        bridge.responder = [this](const QByteArray &request) { return Answer(request); };
        port.ReportErrors = false;
        port.GetDeviceCount();
        port.OpenDevice(0);
        port.ConfigureLine();
    }

    void Report(const QByteArray &record) { records.push_back(record); }
    void Tick(int n = 1) { ticks.Next(n); }
    // Command codes requested so far.
    QList<int> Sent() const
    {
        QList<int> codes;
        for (const QByteArray &frame : frames)
            codes << static_cast<std::uint8_t>(frame[1]);
        return codes;
    }
    // The data bytes of the last request.
    QByteArray LastData() const
    {
        const QByteArray &frame = frames.last();
        return frame.mid(3, static_cast<std::uint8_t>(frame[2]));
    }

    std::uint8_t poll;
    ScriptedDriver driver;
    ScriptedDriver::Bridge &bridge = driver.AddBridge();
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState link;
    ScriptedPrompts prompts;
    CountingBackdrop backdrop;
    EventDictionary dictionary;
    DialogContext context{codec, link, prompts, backdrop, dictionary, driver.clock, nullptr};
    std::deque<QByteArray> records;
    QByteArray lastRecord;
    QList<QByteArray> frames;
    bool silent = false;
    Form form{context};
    PacedTicks<Form> ticks{driver.clock, form};

private:
    QByteArray Answer(const QByteArray &request)
    {
        frames << request;   // the editors' requests carry no byte that needs stuffing
        if (silent)
            return {};
        const auto command = static_cast<std::uint8_t>(request[1]);
        if (command != poll)
            return WireFrame(command, {});
        if (!records.empty()) {
            lastRecord = records.front();
            records.pop_front();
        }
        return WireFrame(command, lastRecord);
    }
};

} // namespace harlix::test

/*
 * Runs the report reader against a simulated controller through the real port, codec and request
 * engine. Read() counts the devices, connects, then hands ReadServiceReport a DirectQuestions over
 * the same codec; Content() puts that data into words with the sample dictionary. The journal
 * starts empty, and each call reads the controller anew.
 */
#pragma once
// A service report's world on one virtual controller in-process: set the
// controller's state, then Read() what the report says of it, or Content()
// and Pdf() of that. Every question is asked once, straight on the engine.

#include "core/connection.h"
#include "journal/event_dictionary.h"
#include "link/clock.h"
#include "link/link_state.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"
#include "report/report_content.h"
#include "report/report_pdf.h"
#include "report/report_reader.h"
#include "sim/simulated_driver.h"

#include <QTest>

namespace harlix::test {

class DirectQuestions final : public ReportQuestions {
public:
    explicit DirectQuestions(WakeCodec &codec) : codec_(codec) {}
    Question Ask(const CommandInfo &command, bool required) override
    {
        const Answer answer = codec_.Engine().Ask(command);
        if (answer.outcome == Outcome::Answered)
            return {Asked::Answered, answer.reply};
        // Any outcome but Answered ends the run for a required command and is just Unanswered for
        // an optional one; the reply is empty both ways.
        return {required ? Asked::RunEnds : Asked::Unanswered, {}};
    }

private:
    WakeCodec &codec_;
};

struct ReportWorld {
    ReportWorld() : controller(driver.AddController())
    {
        dictionary.Load(QStringLiteral(HARLIX_SAMPLE_DICTIONARY));
        controller.State().journal.records.clear();
    }

    ServiceReportData Read()
    {
        port.GetDeviceCount();
        if (!ConnectDevice(codec, link, nullptr))
            QTest::qFail("the virtual controller did not answer", __FILE__, __LINE__);
        DirectQuestions questions(codec);
        const ReportRead read = ReadServiceReport(questions, codec, nullptr);
        if (read.end != ReportRead::End::Complete)
            QTest::qFail(qPrintable(QStringLiteral("the report was not read: ") + read.problem), __FILE__, __LINE__);
        ServiceReportData data = read.data;
        data.programVersion = QStringLiteral("9.8.7");
        return data;
    }
    ReportContent Content() { return DescribeServiceReport(Read(), dictionary); }

    // Members are built in this order, and each takes one above it: clock, driver, controller,
    // port, codec. Moving one up would hand over an object not yet built.
    ManualClock clock;
    sim::SimulatedDriver driver{clock};
    sim::SimulatedController &controller;
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState link;
    EventDictionary dictionary;
};

} // namespace harlix::test

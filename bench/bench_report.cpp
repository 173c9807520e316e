// The service report of a full journal (500 records) once its data are
// read: what it says (DescribeServiceReport) and its A4 pages
// (RenderReportPdf), with the size of the file. The data are read once from
// the virtual controller in-process, as the report reads them (the tests'
// ReportWorld).

#include "report/report_world.h"
#include "sim/scenario.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace harlix;

namespace {

constexpr int kJournalSize = 500;

// A controller with three further devices of nine modules each and a full
// journal, as the virtual controller keeps one.
const ServiceReportData &FullReport()
{
    static const ServiceReportData data = [] {
        sim::Scenario scenario;
        scenario.journalRecords = kJournalSize;
        scenario.furtherDevices = 3;
        scenario.modules = 9;
        scenario.live = false;
        test::ReportWorld world;
        world.controller.State() = sim::BuildState(scenario);
        return world.Read();
    }();
    return data;
}

const EventDictionary &Dictionary()
{
    static const test::ReportWorld world;
    return world.dictionary;
}

void Describe500(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DescribeServiceReport(FullReport(), Dictionary()));
}
BENCHMARK(Describe500)->Unit(benchmark::kMillisecond);

void Pages500(benchmark::State &state)
{
    const ReportContent content = DescribeServiceReport(FullReport(), Dictionary());
    std::optional<ReportPdf> pdf;
    for (auto _ : state)
        pdf = RenderReportPdf(content);
    state.counters["pages"] = pdf ? pdf->pages : 0;
    state.counters["kB"] = pdf ? double(pdf->bytes.size()) / 1024 : 0;
}
BENCHMARK(Pages500)->Unit(benchmark::kMillisecond);

// What the engineer waits for once the controller has answered.
void WholeReportAfterTheRead500(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderReportPdf(DescribeServiceReport(FullReport(), Dictionary())));
}
BENCHMARK(WholeReportAfterTheRead500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Pages are set in fonts, which takes a GUI application; no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// The journal's costs at its largest size (500 records): a refill of the
// local store (one transaction, written to disk), the event texts of all
// rows from the sample dictionary, a model reload, and a CSV export.

#include "journal/event_dictionary.h"
#include "journal/journal_export.h"
#include "journal/journal_model.h"
#include "journal/journal_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace harlix;

namespace {

constexpr int kJournalSize = 500;

// A full journal: every event code of the sample dictionary, parameters
// spread over 0..255, times a minute apart.
QList<JournalEntry> FullJournal()
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    QList<JournalEntry> entries;
    for (int i = 0; i < kJournalSize; ++i)
        entries.append({start.addSecs(60LL * i), i % 41, (i * 37) % 256});
    return entries;
}

EventDictionary SampleDictionary()
{
    EventDictionary dictionary;
    if (!dictionary.Load(QStringLiteral(HARLIX_SAMPLE_DICTIONARY)))
        qFatal("sample dictionary missing");
    return dictionary;
}

void Refill500(benchmark::State &state)
{
    QTemporaryDir folder;
    JournalStore store;
    store.Open(folder.filePath(JournalStore::DefaultFileName()));
    const QList<JournalEntry> journal = FullJournal();
    for (auto _ : state) {
        if (!store.Refill(journal).ok)
            state.SkipWithError("refill failed");
    }
    state.SetItemsProcessed(state.iterations() * kJournalSize);
}
BENCHMARK(Refill500)->Unit(benchmark::kMillisecond);

void EventTexts500(benchmark::State &state)
{
    const EventDictionary dictionary = SampleDictionary();
    const QList<JournalEntry> journal = FullJournal();
    for (auto _ : state) {
        for (const JournalEntry &entry : journal)
            benchmark::DoNotOptimize(dictionary.EventText(entry.code1, entry.code2));
    }
    state.SetItemsProcessed(state.iterations() * kJournalSize);
}
BENCHMARK(EventTexts500)->Unit(benchmark::kMicrosecond);

// One event text from a dictionary whose NAME is as long as a dictionary
// file may be (4 MiB): only the 100 characters shown should cost anything.
void EventTextLongName(benchmark::State &state)
{
    const QByteArray name(IniFile::kMaxFileBytes - 64, 'n');
    const EventDictionary dictionary =
        EventDictionary::FromText("[EVNT]\nNAME=" + name + "\nH01=door ##\nH02=at @PIN@\n[PIN]\nType=F\nF003=door\n");
    int code1 = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(dictionary.EventText(code1++ % 3, 3));
}
BENCHMARK(EventTextLongName)->Unit(benchmark::kMicrosecond);

void ModelReload500(benchmark::State &state)
{
    QTemporaryDir folder;
    JournalStore store;
    store.Open(folder.filePath(JournalStore::DefaultFileName()));
    store.Refill(FullJournal());
    JournalModel model;
    model.SetStore(&store);
    for (auto _ : state)
        model.Reload();
}
BENCHMARK(ModelReload500)->Unit(benchmark::kMicrosecond);

void LoadSampleDictionary(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SampleDictionary());
}
BENCHMARK(LoadSampleDictionary)->Unit(benchmark::kMicrosecond);

void ExportCsv500(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString storePath = folder.filePath(JournalStore::DefaultFileName());
    {
        JournalStore store;
        store.Open(storePath);
        store.Refill(FullJournal());
    }
    for (auto _ : state) {
        if (!ExportJournalCsv(storePath, QStringLiteral(HARLIX_SAMPLE_DICTIONARY), folder.filePath("journal.csv")).ok)
            state.SkipWithError("export failed");
    }
}
BENCHMARK(ExportCsv500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the SQL drivers need one
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

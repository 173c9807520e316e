// Reading the journal in the running program, on a virtual controller: what
// starts a read, what the local journal and the grid hold afterwards, what a
// broken or empty read leaves, and what the next run finds in the file.

#include "journal/journal_record.h"
#include "link/commands.h"
#include "link/pending_slot.h"
#include "support/program_world.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// `count` controller records, newest last in journal order but not in time
// order: every third one is dated a day earlier.
void FillJournal(sim::SimulatedController &controller, int count, int code1 = 1)
{
    auto &records = controller.State().journal.records;
    records.clear();
    for (int i = 0; i < count; ++i) {
        sim::JournalRecord r;
        r.day = i % 3 == 0 ? 9 : 10;
        r.month = 6;
        r.year = 24;
        r.hour = static_cast<std::uint8_t>(i / 60 % 24);
        r.minute = static_cast<std::uint8_t>(i % 60);
        r.code1 = static_cast<std::uint8_t>(code1);
        r.code2 = static_cast<std::uint8_t>(i % 256);
        records.push_back(r);
    }
}

QList<JournalEntry> Expected(sim::SimulatedController &controller)
{
    QList<JournalEntry> entries;
    for (const sim::JournalRecord &r : controller.State().journal.records)
        entries << ToJournalEntry({r.day, r.month, r.year, r.hour, r.minute, r.second, r.code1, r.code2});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.time < b.time; });
    return entries;
}

// A started program whose first tick has read the journal.
struct Started : ProgramWorld {
    explicit Started(int records)
    {
        FillJournal(driver.AddController(), records);
        Start();
        Ticks(1);
    }
    QList<JournalEntry> Stored() { return program->Store().Entries(); }
};

} // namespace

class JournalReadTest : public QObject {
    Q_OBJECT
private slots:
    void startUpReadsTheWholeJournalInTimeOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1") << 1;
        QTest::newRow("25") << 25;
        QTest::newRow("26") << 26;
        QTest::newRow("500") << 500;
    }
    void startUpReadsTheWholeJournalInTimeOrder()
    {
        QFETCH(int, count);
        Started world(count);
        QCOMPARE(world.Requests(), (QList<int>{cmd::JournalCount, cmd::JournalStream}));
        QCOMPARE(world.Stored(), Expected(world.Controller()));
        QCOMPARE(world.poll.PendingCommand, 0);
        QTableView *grid = world.Window().ui().journalGrid;
        QCOMPARE(grid->model()->rowCount(), count);
        QCOMPARE(grid->currentIndex().row(), count - 1);   // on the newest event
        world.Ticks(1);
        QCOMPARE(world.Window().ui().getLogButton->text(), QString("Get log (%1)").arg(count));
        QVERIFY(grid->isVisible() || !world.Window().isVisible());
    }

    void emptyJournalKeepsWhatTheStoreHeld()
    {
        Started world(30);
        world.Controller().State().journal.records.clear();
        world.Window().ui().getLogButton->click();
        QCOMPARE(world.poll.PendingCommand, cmd::JournalCount);
        world.Ticks(2);
        QCOMPARE(world.Requests().mid(2), (QList<int>{cmd::JournalCount, cmd::Status}));
        QCOMPARE(world.program->Store().Count(), 30);
    }

    void secondReadReplacesTheJournalEvenWithFewerRecords()
    {
        Started world(40);
        FillJournal(world.Controller(), 3, 7);
        world.Window().ui().getLogButton->click();
        world.Ticks(1);
        QCOMPARE(world.Stored(), Expected(world.Controller()));
    }

    // The engineer is told that the read stopped and how much of it is
    // missing; the journal already kept stays.
    void streamThatStopsLeavesTheJournalAsItWasAndSaysSo()
    {
        Started world(40);
        const QList<JournalEntry> before = world.Stored();
        FillJournal(world.Controller(), 60, 9);
        // The count reply and the first block come; then the controller falls silent.
        world.Controller().InjectFault({sim::FaultKind::Silence, sim::Fault::Forever, 2});
        world.Window().ui().getLogButton->click();
        const qint64 start = world.clock.NowMs();
        world.Ticks(1);
        QCOMPARE(world.Stored(), before);
        QCOMPARE(world.poll.PendingCommand, 0);
        QCOMPARE(world.Window().ui().lostCaptionHolder->text(), QString("LOST"));
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Error),
                 QStringList{"Чтение журнала прервано: получено записей: 25 из 60 (не пришло блоков: 2 из 3).\n\r"
                             "Записи, сохранённые ранее, не изменены."});
        // Looks before the count request and the stream's, the discarding
        // receive, then three blocks waited for in vain.
        QVERIFY(world.clock.NowMs() - start <= 2 * wake::WaitingFrameMs + 300 + 3 * 800);
        QVERIFY(world.link.Connected);   // the poll cycle's supervision carries on from here
    }

    void clearAndActivationRepliesReadTheJournalNext_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("clear journal") << int(cmd::ClearJournal);
        QTest::newRow("activation") << int(cmd::Activate);
    }
    void clearAndActivationRepliesReadTheJournalNext()
    {
        QFETCH(int, command);
        Started world(5);
        PlaceEngineersCommand(world.codec, world.poll, static_cast<std::uint8_t>(command), {}, world.link.Controller);
        world.Ticks(2);
        const QList<int> requests = world.Requests();
        const qsizetype sent = requests.indexOf(command);
        QVERIFY(sent >= 0);
        QCOMPARE(requests.mid(sent, 2), (QList<int>{command, cmd::JournalCount}));
    }

    void nextRunShowsTheJournalLastRead()
    {
        Started world(12);
        const QList<JournalEntry> read = world.Stored();
        world.Window().close();
        world.Build();
        world.Start();
        // Shown in the order the file holds until the next read; the same records.
        QCOMPARE(world.program->Store().Entries(JournalOrder::ByTime), read);
        QCOMPARE(world.Window().ui().journalGrid->model()->rowCount(), 12);
    }

    void gridShowsTheDictionaryTexts()
    {
        Started world(2);
        const QAbstractItemModel *model = world.Window().ui().journalGrid->model();
        const QString text = model->index(0, 1).data().toString();
        QCOMPARE(text, world.program->Dictionary().EventText(1, model->index(0, 3).data().toInt()));
        QVERIFY(!text.isEmpty());
    }
};

QTEST_MAIN(JournalReadTest)
#include "tst_journal_read.moc"

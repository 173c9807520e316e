// "Service report…" in the running program on a virtual controller: the
// report is read between two ticks while the window keeps its event loop,
// no dialog opens on the way, and a controller that stops answering leaves
// the report written before as it was.

#include "link/command_codes.h"
#include "sim/faults.h"
#include "support/pdf_text.h"
#include "support/program_world.h"
#include "support/stretch_meter.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started program on a controller with `records` journal records, some
// of them with Cyrillic texts.
struct ReportProgram : ProgramWorld {
    explicit ReportProgram(int records)
    {
        auto &journal = driver.AddController().State().journal.records;
        journal.clear();
        for (int i = 0; i < records; ++i) {
            sim::JournalRecord r;
            r.day = std::uint8_t(1 + i / 24);
            r.month = 3;
            r.year = 26;
            r.hour = std::uint8_t(i % 24);
            r.code1 = std::uint8_t(i % 2 ? 0x12 : 0x1E);   // journal cleared; sensor triggered
            r.code2 = 5;
            journal.push_back(r);
        }
        Start();
        Ticks(3);
    }
    bool Report(const QString &path) { return program->Report().WriteTo(path); }
};

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT
private slots:
    void reportIsReadBetweenTicksWithTheWindowAlive()
    {
        ReportProgram world(120);
        QVERIFY(world.link.Connected);
        const qsizetype asked = world.Requests().size();
        StretchMeter meter(world.clock, world.codec.Engine());
        meter.Begin();
        const QString path = world.Path("report.pdf");
        QVERIFY(world.Report(path));
        meter.Mark();

        // The event loop ran at least every tenth of a second of the line's time.
        QVERIFY2(meter.Longest() <= 100, qPrintable(QString::number(meter.Longest())));
        // Read-only questions of its own; the system information came, and no dialog opened.
        QCOMPARE(world.Requests().mid(asked), (QList<int>{cmd::Status, cmd::Clock, cmd::SysInfo, cmd::BatteryTimerRead,
                                               cmd::JournalCount, cmd::JournalStream}));
        QVERIFY2(world.prompts.asked.isEmpty(), qPrintable(world.prompts.Texts().join('\n')));
        QVERIFY(world.program->Cycle().Timer().isActive());
        QCOMPARE(world.program->Store().Count(), 120);

        // The window polls on.
        world.Ticks(1);
        QCOMPARE(world.Requests().last(), int(cmd::Status));

        SKIP_UNLESS_PDF_TEXT_READS();
        const QString text = PdfText(ReadFile(path));
        QCOMPARE(FirstOutOfOrder(text, {"56 43 20 01", "Page 1 of", "Sensor triggered: Дверь стойки / Сработал датчик",
                                        "Journal cleared / Журнал очищен"}),
                 -1);
    }

    void aControllerThatStopsAnsweringLeavesTheEarlierReport_data()
    {
        QTest::addColumn<int>("framesBeforeSilence");
        QTest::addColumn<QString>("says");
        QTest::newRow("before the system information") << 3 << "stopped answering";
        QTest::newRow("in the journal") << 8 << "broke off";
    }
    void aControllerThatStopsAnsweringLeavesTheEarlierReport()
    {
        QFETCH(int, framesBeforeSilence);
        QFETCH(QString, says);
        ReportProgram world(120);
        const QString path = world.Path("report.pdf");
        QVERIFY(world.Report(path));
        const QByteArray before = ReadFile(path);

        world.Controller().InjectFault({sim::FaultKind::Silence, sim::Fault::Forever, framesBeforeSilence});
        QVERIFY(!world.Report(path));
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Error).size(), 1);
        QVERIFY2(world.prompts.asked.first().text.contains(says), qPrintable(world.prompts.asked.first().text));
        QVERIFY(world.prompts.asked.first().text.contains("no report was written"));
        QCOMPARE(ReadFile(path), before);
        QVERIFY(world.program->Cycle().Timer().isActive());
    }

    void controlPAsksForTheReport()
    {
        EventDictionary dictionary;
        MainWindow window(dictionary);
        QSignalSpy asked(&window, &MainWindow::ServiceReportRequested);
        auto *print = window.findChild<QAction *>("ServiceReportShortcut");
        QVERIFY(print);
        QCOMPARE(print->shortcut(), QKeySequence(QKeySequence::Print));
        print->trigger();
        QCOMPARE(asked.count(), 1);
    }
};

QTEST_MAIN(ReportWindowTest)
#include "tst_report_window.moc"

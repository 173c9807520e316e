// "Service report…" in the running program on a virtual controller: the
// report is read between two ticks while the window keeps its event loop,
// no dialog opens on the way, and a controller that stops answering leaves
// the report written before as it was. The report speaks the window's
// language, its progress texts fit their dialog in each, and the run
// without a window writes it in English whatever the system speaks.

#include "core/language.h"
#include "link/command_codes.h"
#include "sim/faults.h"
#include "support/pdf_text.h"
#include "support/program_processes.h"
#include "support/program_world.h"
#include "support/stretch_meter.h"
#include "support/text_fit.h"

#include <QAction>
#include <QFile>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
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

// Headings of the report in the order they stand, in English and in
// Russian; the foot of every page; texts of each language that the other
// never holds (the journal's texts, the dictionary's, carry both).
const QStringList EnglishHeadings{"Service report", "Controller", "Controller's clock",
                                  "State at the time of the report", "Main Device №1", "Guard mode",
                                  "System information", "Rules of the guard modes", "Journal",
                                  "Records, oldest first"};
const QStringList RussianHeadings{"Сервисный отчёт", "Контроллер", "Часы контроллера", "Состояние на момент отчёта",
                                  "Основное устройство №1", "Режим охраны", "Системная информация",
                                  "Правила режимов охраны", "Журнал", "Записи, от старых к новым"};
const QString EnglishFoot = QStringLiteral("Page 1 of");
const QString RussianFoot = QStringLiteral("Страница 1 из");
const QStringList OnlyEnglish{"Service report", "State at the time of the report", "Rules of the guard modes",
                              "Page 1 of"};
const QStringList OnlyRussian{"Сервисный отчёт", "Состояние на момент отчёта", "Правила режимов охраны",
                              "Страница 1 из"};

// -1 when none of `texts` stands in `text`, else the index of the first that does.
int FirstFound(const QString &text, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        if (text.contains(texts[i]))
            return i;
    return -1;
}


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

    // The report from the window is in the window's language: headings,
    // the names of its tables' rows and the page numbers.
    void reportSpeaksTheWindowsLanguage_data() { AddLanguageColumn(); }
    void reportSpeaksTheWindowsLanguage()
    {
        SKIP_UNLESS_PDF_TEXT_READS();
        QFETCH(bool, russian);
        const Translations language(LanguageOf(russian));
        ReportProgram world(30);
        const QString path = world.Path("report.pdf");
        QVERIFY(world.Report(path));
        const QString text = PdfText(ReadFile(path));
        const QStringList &headings = russian ? RussianHeadings : EnglishHeadings;
        const int missing = FirstOutOfOrder(text, headings);
        QVERIFY2(missing < 0, qPrintable(QStringLiteral("not in its place: ") + headings.value(missing)));
        QVERIFY(text.contains(russian ? RussianFoot : EnglishFoot));
        const QStringList &foreign = russian ? OnlyEnglish : OnlyRussian;
        const int found = FirstFound(text, foreign);
        QVERIFY2(found < 0, qPrintable(QStringLiteral("of the other language: ") + foreign.value(found)));
    }

    // Every text the progress dialog shows while the report is read and
    // written fits it, in each language; it is looked at each time the
    // event loop turns.
    void progressTextsFitTheirDialog_data() { AddLanguageColumn(); }
    void progressTextsFitTheirDialog()
    {
        QFETCH(bool, russian);
        const Translations language(LanguageOf(russian));
        ReportProgram world(120);
        QStringList said, clipped;
        const auto look = [&] {
            auto *dialog = world.Window().findChild<QProgressDialog *>(QStringLiteral("ReportProgress"));
            if (!dialog || !dialog->isVisible())
                return;
            if (!said.contains(dialog->labelText()))
                said << dialog->labelText();
            for (const QString &line : ClippedTexts(*dialog))
                if (!clipped.contains(line))
                    clipped << line;
        };
        world.codec.Engine().SetIdleHook([&] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, look);
        turns.start();
        QVERIFY(world.Report(world.Path("report.pdf")));
        turns.stop();
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // Reading the controller, the journal as it comes, writing the pages.
        QVERIFY2(said.size() >= 3, qPrintable(said.join(QLatin1Char('\n'))));
    }

    // The run without a window installs no translation: `--report` writes
    // the English pages on a Russian system and with HARLIX_LANGUAGE=ru, as
    // the scripts that read them (and the Windows check, which compares
    // them with Linux's) expect.
    void reportWithoutAWindowStaysEnglish()
    {
        SKIP_UNLESS_PDF_TEXT_READS();
        QTemporaryDir dir;
        QProcess harlix;
        PrepareHarlix(harlix, dir.path());
        QProcessEnvironment environment = harlix.processEnvironment();
        environment.insert(QStringLiteral("HARLIX_LANGUAGE"), QStringLiteral("ru"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ru"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        harlix.setProcessEnvironment(environment);
        harlix.start(ProgramPath("harlix"), {"--report", "r.pdf", "--simulate", "--journal", "30", "--live", "off",
                                             "--journal-file", "j.kvf"});
        QVERIFY(harlix.waitForFinished(60000));
        const QByteArray said = harlix.readAllStandardError();
        QVERIFY2(harlix.exitCode() == 0, said.constData());
        QVERIFY2(said.startsWith("harlix: Service report of Vantrel 9 56 43 20 01 written to r.pdf: "), said.constData());
        const QString text = PdfText(ReadFile(dir.filePath("r.pdf")));
        const int missing = FirstOutOfOrder(text, EnglishHeadings);
        QVERIFY2(missing < 0, qPrintable(QStringLiteral("not in its place: ") + EnglishHeadings.value(missing)));
        QVERIFY(text.contains(EnglishFoot));
        const int found = FirstFound(text, OnlyRussian);
        QVERIFY2(found < 0, qPrintable(QStringLiteral("translated: ") + OnlyRussian.value(found)));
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

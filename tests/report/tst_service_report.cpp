// What a service report says of a controller, and its PDF read back as
// text: the virtual controller in-process, read as the report reads it.

#include "report_world.h"

#include "core/language.h"
#include "support/text_fit.h"
#include "link/command_codes.h"
#include "support/pdf_text.h"

#include <QTimeZone>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// Month and year are fixed, so Record(11, 8, 30, 0x1E, 5) shows in the report as 2026-06-11
// 08:30:00 with the codes 30 and 5. Each argument must fit in a byte; the seconds keep the
// record's default.
sim::JournalRecord Record(int day, int hour, int minute, int code1, int code2)
{
    sim::JournalRecord r;
    r.day = std::uint8_t(day);
    r.month = 6;
    r.year = 26;
    r.hour = std::uint8_t(hour);
    r.minute = std::uint8_t(minute);
    r.code1 = std::uint8_t(code1);
    r.code2 = std::uint8_t(code2);
    return r;
}

// The cells after the first of the first row that starts with `name` in the
// tables under the heading `section`, joined by "|".
QString Row(const ReportContent &content, const QString &section, const QString &name)
{
    // A heading or subheading with any other text closes the section. That keeps apart rows of the
    // same name, such as "Guard mode" under "Main Device №1" and under "Device №2".
    bool inSection = false;
    for (const ReportBlock &block : content.blocks) {
        if (block.kind == ReportBlock::Kind::Heading || block.kind == ReportBlock::Kind::Subheading)
            inSection = block.text == section;
        else if (inSection && block.kind == ReportBlock::Kind::Table)
            for (const QStringList &row : block.table.rows)
                if (row.value(0) == name)
                    return row.mid(1).join(QLatin1Char('|'));
    }
    // A missing row gives a text naming both arguments rather than an empty string, so a failed
    // comparison says what was looked for. The clock test also expects this very text where no
    // Difference row may stand.
    return QStringLiteral("(no row %1 under %2)").arg(name, section);
}

// Keeps the order and the repeats, as the test of devices not connected counts equal paragraphs.
QStringList Paragraphs(const ReportContent &content)
{
    QStringList texts;
    for (const ReportBlock &block : content.blocks)
        if (block.kind == ReportBlock::Kind::Paragraph)
            texts << block.text;
    return texts;
}

// The rows of the last table: the journal's records.
QList<QStringList> JournalRows(const ReportContent &content) { return content.blocks.back().table.rows; }

// A controller whose every part the report shows: on battery in mode 4,
// an input named in Cyrillic, modules, one further device, its battery
// timer, the rules of mode 4, a small journal out of time order.
void KnownController(sim::ControllerState &state)
{
    state.SetMode(4);
    // Only the lowest bit is set and the others stay; the report then names Battery as the power
    // source.
    state.powerMode |= 1;
    state.batteryHours = 3;
    state.batteryMinutes = 25;
    state.inBits = 0x20;              // input 5, "Дверь стойки" in the sample dictionary
    state.outBits = 0x20;             // Fan ON
    state.triggerSource = 0x85;       // input 5
    // The first entry is shown as type 12, address 4, bus address 23, timeout 30 and charge 219:
    // the raw charge 100 is converted, and the address is the bus address less 19. State bits 0x03
    // read as HV_ENABLE and Charged, 0x08 as Destroy OK.
    state.modules = {{12, 23, 0x03, 100, 30}, {22, 30, 0x08, 0, 45}};
    // The three places are devices 2, 3 and 4. Device 2 is present with its default state; the two
    // empty ones give the "Not connected." paragraphs.
    state.devices = {sim::DeviceBlockState{}, std::nullopt, std::nullopt};
    state.batteryTimer.hours = 12;
    sim::ModeRule &transport = state.systemInfo.modeRules[4];
    transport.destroyFromModule = 0x0003;
    transport.destroySensorsA = 0x20;
    // Entry 0 is shown as switch rule 1. Bits 4 and 8 of 0x0110 are its two conditions, Remote arm
    // and Door opened, and 2 is the mode it leads to.
    transport.switches[0] = {0x0110, 2};
    state.systemInfo.service = QDateTime(QDate(2025, 11, 3), QTime(8, 15, 0), Qt::UTC);
    // The 11 June record stands second here and must come out first. The two records with codes 0
    // and 0 give the count of 2 under Events.
    state.journal.records = {Record(12, 9, 0, 0x00, 0), Record(11, 8, 30, 0x1E, 5), Record(12, 7, 0, 0x12, 0),
                             Record(12, 10, 0, 0x00, 0)};
}

} // namespace

// Tests that need a controller build a ReportWorld of their own, so no state passes from one to
// the next. The clock test and the narrow column test feed hand-made data straight to the
// describing or rendering function.
class ServiceReportTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is a section heading, a row name and the remaining cells as Row() joins them.
    // Values that KnownController does not set, such as the serial number and 12.74 V, are the
    // virtual controller's defaults, so a change of those defaults shows up here.
    void contentSaysWhatTheControllerSaid_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("device") << "Controller" << "Device" << "Vantrel 9 (type 4)";
        QTest::newRow("serial") << "Controller" << "Serial number" << "56 43 20 01";
        QTest::newRow("firmware") << "Controller" << "Firmware" << "008.50";
        QTest::newRow("version") << "Controller" << "Version" << "Virtual 1.0";
        QTest::newRow("clock") << "Controller" << "Controller's clock" << "2024-05-14 09:30:00";
        QTest::newRow("mode") << "Main Device №1" << "Guard mode" << "Vtl guard (4)";
        QTest::newRow("power") << "Main Device №1" << "Power source" << "Battery";
        QTest::newRow("battery") << "Main Device №1" << "Battery" << "12.74 V";
        QTest::newRow("battery time") << "Main Device №1" << "Battery time" << "3 h 25 min";
        QTest::newRow("trigger source") << "Main Device №1" << "Trigger source" << "Дверь стойки";
        // One table row holds several ports side by side: bit 5 of inBits turns on the first cell,
        // bit 5 of outBits the last, after Fan ON.
        QTest::newRow("ports") << "Main Device №1" << "Дверь стойки" << "on|LAN|off|Fan ON|on";
        // The four bars at the end are four empty cells: this row has an input but no outputs
        // beside it.
        QTest::newRow("AKB work") << "Main Device №1" << "AKB work" << "off||||";
        // column, type, address, bus address, timeout, charge, states
        QTest::newRow("module") << "Main Device №1" << "1" << "12|4|23|30|219|HV_ENABLE, Charged";
        QTest::newRow("module of type 22") << "Main Device №1" << "2" << "22|11|30|45|0|Destroy OK";
        QTest::newRow("device 2") << "Device №2" << "Guard mode" << "Vtl guard (4)";
        QTest::newRow("device 2 battery") << "Device №2" << "Battery" << "12.62 V";
        QTest::newRow("hardware") << "System information" << "Hardware version" << "HW02";
        QTest::newRow("production") << "System information" << "Production date" << "2023-03-20 14:05:00";
        QTest::newRow("service") << "System information" << "Last service date" << "2025-11-03 08:15:00";
        QTest::newRow("battery timer") << "System information" << "Destroy by battery timer" << "12 h (at most 72 h)";
        QTest::newRow("journal size") << "System information" << "Max log size, records" << "500";
        QTest::newRow("mode 4 modules") << "Mode 4: Transport / Транспортировка" << "Destroy from module"
                                        << "Module 1, Module 2";
        QTest::newRow("mode 4 sensors") << "Mode 4: Transport / Транспортировка" << "Destroy sensor, first column"
                                        << "Дверь стойки";
        QTest::newRow("mode 4 rule") << "Mode 4: Transport / Транспортировка" << "Switch rule 1, to mode 2"
                                     << "Remote arm, Door opened";
        // Mode 0 has no rule set by KnownController, so this covers the wording of an empty one.
        QTest::newRow("mode 0 rule") << "Mode 0: Service / Сервис" << "OUT trigger" << "none";
        QTest::newRow("events") << "Events" << "Controller started / Контроллер запущен" << "2";
    }
    void contentSaysWhatTheControllerSaid()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, value);
        ReportWorld world;
        KnownController(world.controller.State());
        QCOMPARE(Row(world.Content(), section, name), value);
    }

    void furtherDevicesNotConnectedAreSaidSo()
    {
        ReportWorld world;
        KnownController(world.controller.State());
        const ReportContent content = world.Content();
        QCOMPARE(Paragraphs(content).count(QStringLiteral("Not connected.")), 2);   // devices 3 and 4
    }

    // Its own requests only, and none that changes the controller.
    void theReportAsksOnlyReadOnlyQuestions()
    {
        // Read() also counts the devices and connects, so the recorded list begins with the two
        // Identify requests, before the report's own questions. The comparison is exact: an extra,
        // repeated or reordered request fails it too.
        ReportWorld world;
        KnownController(world.controller.State());
        world.Read();
        QList<int> asked;
        for (const auto &request : world.controller.Model().Requests())
            asked << request.command;
        QCOMPARE(asked, (QList<int>{cmd::Identify, cmd::Identify, cmd::Status, cmd::Clock, cmd::SysInfo,
                                    cmd::BatteryTimerRead, cmd::JournalCount, cmd::JournalStream}));
    }

    void journalStandsOldestFirstUnderItsSummary()
    {
        ReportWorld world;
        KnownController(world.controller.State());
        const ReportContent content = world.Content();
        // JournalRows takes the last block of the content, so the journal's table has to stay at
        // the end of the report.
        const QList<QStringList> rows = JournalRows(content);
        QCOMPARE(rows.size(), 4);
        // The cells are the number, the time, the event's text and the two codes in decimal: 0x1E
        // is 30.
        QCOMPARE(rows[0], (QStringList{"1", "2026-06-11 08:30:00", "Sensor triggered: Дверь стойки / Сработал датчик",
                                       "30", "5"}));
        QCOMPARE(rows[1].mid(1, 2), (QStringList{"2026-06-12 07:00:00", "Journal cleared / Журнал очищен"}));
        QCOMPARE(rows[3].mid(0, 2), (QStringList{"4", "2026-06-12 10:00:00"}));
        QVERIFY(Paragraphs(content).contains(
            "4 records, the first of 2026-06-11 08:30:00, the last of 2026-06-12 10:00:00 (the controller's clock)."));
        // The commonest event first.
        QCOMPARE(Row(content, "Events", "Controller started / Контроллер запущен"), "2");
    }

    // Needs no setup, as the constructor of ReportWorld has already cleared the journal.
    void emptyJournalIsSaidSo()
    {
        ReportWorld world;
        QVERIFY(Paragraphs(world.Content()).contains("The controller's journal is empty."));
    }

    // The controller's clock is a wall time without a zone; the computer's
    // is read in its own zone, and the two are compared as wall times.
    void clockIsComparedWithTheComputersClock_data()
    {
        QTest::addColumn<QByteArray>("clockBytes");   // day, month, year, hour, minute, second; empty: no answer
        QTest::addColumn<int>("computerOffset");      // seconds east of UTC
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("difference");
        const QByteArray tenOClock = QByteArray::fromHex("0E0C1A0A0000");   // 14.12.2026 10:00:00
        QTest::newRow("the same") << tenOClock << 0 << "2026-12-14 10:00:00"
                                  << "the controller's clock agrees with the computer's (within 1 s)";
        // 10:00 two hours east is 08:00 UTC. Comparing moments instead of wall times would report
        // a difference of two hours here.
        QTest::newRow("the same, the computer two hours east")
            << tenOClock << 7200 << "2026-12-14 10:00:00" << "the controller's clock agrees with the computer's (within 1 s)";
        // The last two bytes are minute 1 and second 15, which makes 60 + 15 = 75 s.
        QTest::newRow("75 s ahead") << QByteArray::fromHex("0E0C1A0A010F") << 0 << "2026-12-14 10:01:15"
                                    << "the controller's clock is 1 min 15 s ahead of the computer's";
        // The 13th at 08:00 against the 14th at 10:00 is 26 hours, told as 1 d 2 h.
        QTest::newRow("a day and two hours behind") << QByteArray::fromHex("0D0C1A080000") << 0 << "2026-12-13 08:00:00"
                                                    << "the controller's clock is 1 d 2 h 0 min 0 s behind the computer's";
        // 0x1F and 0x02 make 31 February. The raw numbers are still shown, but without a valid
        // date there is nothing to compare, so the Difference row is left out.
        QTest::newRow("no date") << QByteArray::fromHex("1F021A0A0000") << 0 << "no valid date (31.02.2026 10:00:00)"
                                 << "(no row Difference under Controller)";
        QTest::newRow("no answer") << QByteArray() << 0 << "the controller did not answer"
                                   << "(no row Difference under Controller)";
    }
    void clockIsComparedWithTheComputersClock()
    {
        QFETCH(QByteArray, clockBytes);
        QFETCH(int, computerOffset);
        QFETCH(QString, clock);
        QFETCH(QString, difference);
        ServiceReportData data;
        // The time is 10:00 on the wall in the given zone, whatever the offset, so the expected
        // differences depend on the clock bytes alone.
        data.clockReadAt = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0), QTimeZone(computerOffset));
        // With no bytes data.clock stays as it was made, which the report tells as no answer.
        if (!clockBytes.isEmpty()) {
            // The decoder takes a whole record, in which the counters come before the clock. They
            // are filled with zeros here, as only the clock is tested.
            QByteArray record(ClockRecord::CountersSize, '\0');
            record += clockBytes;
            data.clock = DecodeClockRecord(reinterpret_cast<const std::uint8_t *>(record.constData()), int(record.size()));
        }
        const ReportContent content = DescribeServiceReport(data, EventDictionary());
        QCOMPARE(Row(content, "Controller", "Controller's clock"), clock);
        QCOMPARE(Row(content, "Controller", "Difference"), difference);
    }

    // Read back as a reader gets it: every journal text in its order, the
    // Cyrillic ones as text, the pages numbered, the file small.
    void pdfGivesEveryTextBack()
    {
        SKIP_UNLESS_PDF_TEXT_READS();
        ReportWorld world;
        KnownController(world.controller.State());
        auto &records = world.controller.State().journal.records;
        records.clear();
        // One record each half hour, 48 a day: record 499 falls on day 11 at 09:30. The times
        // already rise, so sorting leaves the order alone. The code cycles of 41 and 11 share no
        // factor, so a pair of codes comes back only after 451 records.
        for (int i = 0; i < 500; ++i)
            records.push_back(Record(1 + i / 48, i / 2 % 24, i % 2 * 30, i % 41, i % 11));
        // Read once and kept: the expected texts below are built from the same entries that the
        // PDF is made of.
        const ServiceReportData data = world.Read();
        const std::optional<ReportPdf> pdf = RenderReportPdf(DescribeServiceReport(data, world.dictionary));
        QVERIFY(pdf);
        QVERIFY(pdf->bytes.startsWith("%PDF-"));
        QVERIFY2(pdf->bytes.size() < 1024 * 1024, qPrintable(QString::number(pdf->bytes.size())));

        const QString text = PdfText(pdf->bytes);
        QStringList expected{"Service report", "Vantrel 9 (type 4)", "56 43 20 01", "Vtl guard (4)", "12.74 V",
                             "Дверь стойки", "Production date", "2023-03-20 14:05:00", "Mode 4: Transport / Транспортировка"};
        // Every entry adds its text in journal order, so a lost or misplaced record is found and
        // not only a missing kind of event.
        for (const JournalEntry &entry : data.journal)
            expected << world.dictionary.EventText(entry.code1, entry.code2).trimmed();
        const int missing = FirstOutOfOrder(text, expected);
        QVERIFY2(missing < 0, qPrintable(QStringLiteral("not in its place: ") + expected.value(missing)));
        // The page count comes from the renderer, so the test holds for any length. In the next
        // line arg() fills both places at once: 12 pages would give "Page 12 of 12".
        QVERIFY(text.contains(QStringLiteral("Page 1 of %1").arg(pdf->pages)));
        QVERIFY(text.contains(QStringLiteral("Page %1 of %1").arg(pdf->pages)));
        // The journal's header row stands on every page it runs onto.
        QVERIFY2(text.count("Event description") >= 10, qPrintable(QString::number(text.count("Event description"))));
    }

    // Every word of every table fits its column in each language the
    // report is made in: the columns keep their shares, so a translation
    // that does not fit is shortened.
    void everyWordFitsItsCellInEachLanguage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("in English") << false;
        QTest::newRow("in Russian") << true;
    }
    void everyWordFitsItsCellInEachLanguage()
    {
        QFETCH(bool, russian);
        // Made before the content, whose texts are worded in the language in force when they are
        // described, and kept to the end of the test.
        const Translations language(test::LanguageOf(russian));
        ReportWorld world;
        KnownController(world.controller.State());
        // All three further devices are present, unlike in KnownController, so their tables are
        // measured too.
        world.controller.State().devices = {sim::DeviceBlockState{}, sim::DeviceBlockState{}, sim::DeviceBlockState{}};
        const ReportContent content = world.Content();
        // Shows that the language really took hold: the title must be the English one in the
        // English run and must differ in the Russian run. Otherwise the Russian row could pass on
        // English words.
        QCOMPARE(content.blocks.first().text == "Service report", !russian);
        const std::optional<ReportPdf> pdf = RenderReportPdf(content);
        QVERIFY(pdf);
        QVERIFY2(pdf->overfull.isEmpty(), qPrintable(pdf->overfull.join(QLatin1Char('\n'))));
    }

    void aWordWiderThanItsCellIsNamed()
    {
        ReportContent content;
        // Shares of 1 and 40 leave the first column about a forty-first of the width, too little
        // for its title or its word, while the second has room for both of its texts.
        ReportBlock narrow{ReportBlock::Kind::Table, {}, {{{QStringLiteral("Name"), 1}, {QStringLiteral("Value"), 40}}, true, {}}};
        narrow.table.rows << QStringList{QStringLiteral("Unbreakable"), QStringLiteral("a short value")};
        content.blocks << narrow;
        const std::optional<ReportPdf> pdf = RenderReportPdf(content);
        QVERIFY(pdf);
        QCOMPARE(pdf->overfull.size(), 2);   // the title and the cell below it
        QVERIFY2(pdf->overfull.last().startsWith("Unbreakable: "), qPrintable(pdf->overfull.last()));
    }

    void renderingStopsWhenTheProgramEnds()
    {
        ReportWorld world;
        KnownController(world.controller.State());
        int asked = 0;
        // Answers true the first time and false the second. The count of exactly 2 shows that the
        // renderer goes on after true, stops at the first false and does not ask again; it then
        // returns no PDF.
        const auto ending = [&asked] { return ++asked < 2; };
        QVERIFY(!RenderReportPdf(world.Content(), ending));
        QCOMPARE(asked, 2);
    }

    void offeredFileNameCarriesTheSerialAndTheDay()
    {
        QCOMPARE(DefaultReportName(QByteArray::fromHex("56432001"), QDate(2026, 12, 14)),
                 "service-report-56432001-2026-12-14.pdf");
    }
};

QTEST_MAIN(ServiceReportTest)
#include "tst_service_report.moc"

// The journal export: exact CSV bytes (header, ISO times, RFC 4180 quoting,
// CRLF, UTF-8), rows in time order, and a clear failure for every file that
// is missing or unusable, with the journal file never created or changed.

#include "journal/event_dictionary.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "journal_fixture.h"

#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// Code 1 takes the second code in place of ##, and its comma forces quoting. Code 2 has quotes to
// double and Cyrillic letters, which must come out as UTF-8.
const QByteArray kDictionary = "[EVNT]\r\nNAME=\"Ev \"\r\nH01=door, input ##\r\nH02=Дверь \"открыта\"\r\n";

} // namespace

// The tests work at several levels: one field (CsvField), the bytes in memory (JournalCsv), a file
// written from ready entries (WriteJournalCsv) and the whole run from paths (ExportJournalCsv).
class JournalExportTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so a row may
    // change csv or delete the dictionary without touching the next one. Only the dictionary is
    // written here; store and csv are just paths until a test makes the files.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        store = folder->filePath("kv_data.kvf");
        dictionary = folder->filePath("kvlogo.lst");
        csv = folder->filePath("journal.csv");
        QVERIFY(WriteFile(dictionary, kDictionary));
    }

    void fieldsAreQuotedOnlyWhenTheyMustBe_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Door opened" << "Door opened";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma") << "a,b" << "\"a,b\"";
        QTest::newRow("quote doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        // A lone line feed or a lone carriage return is enough to force quotes; the pair is not
        // needed. The break itself stays in the field unchanged.
        QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
        QTest::newRow("Cyrillic unquoted") << "Ошибка" << "Ошибка";
    }
    void fieldsAreQuotedOnlyWhenTheyMustBe()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(CsvField(field), expected);
    }

    void exportWritesTheGridColumnsInTimeOrder()
    {
        {
            // The inner block ends this store's life before the file's bytes are read and the
            // export opens the same path.
            JournalStore journal;
            QVERIFY(journal.Open(store).ok());
            // The later record is given first, so the expected order can't come from the order of
            // input. FallbackEventTime() is the 2014-02-12T10:10:10 seen in the first exported
            // row.
            QVERIFY(journal.Refill({{QDateTime(QDate(2024, 6, 15), QTime(13, 42, 7), Qt::UTC), 1, 5},
                                    {FallbackEventTime(), 2, 0}})
                        .ok);
        }
        const QByteArray before = ReadFile(store);
        const ExportResult result = ExportJournalCsv(store, dictionary, csv);
        QVERIFY2(result.ok, qPrintable(result.message));
        // Counts records without the header line: two here, though the file has three lines.
        QCOMPARE(result.rows, 2);
        QVERIFY(result.message.contains(csv));
        // The record with codes 2 and 0 ends in three quotes: the text's own last quote doubled,
        // then the one that closes the field. In the record with codes 1 and 5, ## becomes 5, and
        // the comma in "door, input 5" is why that field is quoted.
        const QByteArray expected = "Event time,Event description,ID1,ID2\r\n"
                                    "2014-02-12T10:10:10,\"Ev Дверь \"\"открыта\"\"\",2,0\r\n"
                                    "2024-06-15T13:42:07,\"Ev door, input 5\",1,5\r\n";
        QCOMPARE(ReadFile(csv), expected);
        QCOMPARE(ReadFile(store), before);
    }

    // The spreadsheet form: a byte order mark, ';' between fields, and a
    // dictionary text that a spreadsheet would run as a formula kept as
    // text; the plain CSV of scripts keeps the text as it is.
    void spreadsheetFormKeepsFormulasAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("spreadsheet");
        // The spreadsheet form puts an apostrophe before the text and also quotes the field,
        // though =1+2 holds no separator. The plain form needs neither.
        QTest::newRow("equals") << "=1+2" << QByteArray("=1+2") << QByteArray("\"'=1+2\"");
        QTest::newRow("equals with a comma") << "=SUM(1,2)" << QByteArray("\"=SUM(1,2)\"") << QByteArray("\"'=SUM(1,2)\"");
        QTest::newRow("plus") << "+1+2" << QByteArray("+1+2") << QByteArray("\"'+1+2\"");
        QTest::newRow("minus") << "-5" << QByteArray("-5") << QByteArray("\"'-5\"");
        QTest::newRow("at") << "@SUM(A1)" << QByteArray("@SUM(A1)") << QByteArray("\"'@SUM(A1)\"");
        // What must be quoted depends on the separator in use: a semicolon only in the spreadsheet
        // form, a comma only in the plain one, as the next row shows.
        QTest::newRow("semicolon") << "a;b" << QByteArray("a;b") << QByteArray("\"a;b\"");
        QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"") << QByteArray("a,b");
        QTest::newRow("plain text") << "Door opened" << QByteArray("Door opened") << QByteArray("Door opened");
        // Only the first character makes a text a formula, so an equals sign further in changes
        // nothing.
        QTest::newRow("equals inside") << "a=b" << QByteArray("a=b") << QByteArray("a=b");
    }
    void spreadsheetFormKeepsFormulasAsText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, spreadsheet);
        // The prefix is a single blank, so the full event text is " =1+2" for the first row. The
        // blank has to be gone before the first character is judged, or the formula would be
        // missed.
        const EventDictionary dictionary = EventDictionary::FromText(QByteArray("[EVNT]\nNAME=\" \"\nH01=") + text.toUtf8() + "\n");
        const QList<JournalEntry> entries{{QDateTime(QDate(2024, 6, 15), QTime(13, 42, 7), Qt::UTC), 1, 0}};
        QCOMPARE(JournalCsv(entries, dictionary),
                 "Event time,Event description,ID1,ID2\r\n2024-06-15T13:42:07," + plain + ",1,0\r\n");
        QVERIFY(WriteJournalCsv(entries, dictionary, csv, {}, CsvStyle{true}).ok);
        // The byte order mark is a literal of its own because a hex escape takes in every hex
        // digit after it: joined to "Event", \xBF would swallow the E.
        QCOMPARE(ReadFile(csv), "\xEF\xBB\xBF" "Event time;Event description;ID1;ID2\r\n2024-06-15T13:42:07;" + spreadsheet
                                    + ";1;0\r\n");
    }

    void exportedTextsLoseTheBlanksTheWindowKeeps()
    {
        // A dictionary prefix of one blank (NAME=" ") is common; the grid
        // shows it as it is, a report has no use for it.
        const EventDictionary spaced = EventDictionary::FromText("[EVNT]\nNAME=\" \"\nH01=Door opened\n");
        QCOMPARE(spaced.EventText(1, 0), QStringLiteral(" Door opened"));
        const QList<JournalEntry> entries{{QDateTime(QDate(2024, 6, 15), QTime(13, 42, 7), Qt::UTC), 1, 0}};
        // The list names the paths that may not be the target. csv is not among them, so the write
        // goes through.
        const ExportResult result = WriteJournalCsv(entries, spaced, csv, {store, dictionary});
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(ReadFile(csv), QByteArray("Event time,Event description,ID1,ID2\r\n"
                                           "2024-06-15T13:42:07,Door opened,1,0\r\n"));

        // From the window as from the command line, the journal file and
        // the dictionary are never written over.
        const QByteArray before = ReadFile(dictionary);
        // Here the target is itself in the list, so the call has to fail before a byte of the
        // dictionary changes.
        QVERIFY(!WriteJournalCsv(entries, spaced, dictionary, {store, dictionary}).ok);
        QCOMPARE(ReadFile(dictionary), before);
    }

    void emptyJournalExportsTheHeaderAlone()
    {
        // Open makes a journal file where none exists, and without a Refill it holds no records.
        // That is a success with a bare header, unlike a missing journal file, which is a failure.
        JournalStore journal;
        QVERIFY(journal.Open(store).ok());
        journal.Close();
        const ExportResult result = ExportJournalCsv(store, dictionary, csv);
        QVERIFY(result.ok);
        QCOMPARE(ReadFile(csv), QByteArray("Event time,Event description,ID1,ID2\r\n"));
    }

    void everyUnusableFileFailsWithAMessageAndNoChange_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("named"); // which path the message names
        QTest::newRow("no journal file") << "no store" << "store";
        QTest::newRow("journal file is not a database") << "text store" << "store";
        QTest::newRow("no dictionary") << "no dictionary" << "dictionary";
        QTest::newRow("output folder missing") << "no folder" << "csv";
        QTest::newRow("output is the journal file") << "csv is store" << "csv";
    }
    void everyUnusableFileFailsWithAMessageAndNoChange()
    {
        QFETCH(QString, problem);
        QFETCH(QString, named);
        // Each case spoils one thing only. The other cases get a proper journal first, so that the
        // failure comes from the problem under test and the message can be held to one path.
        if (problem != "no store" && problem != "text store")
            MakeStore();
        if (problem == "text store")
            QVERIFY(WriteFile(store, "not a database"));
        if (problem == "no dictionary")
            QVERIFY(QFile::remove(dictionary));
        if (problem == "no folder")
            csv = folder->filePath("missing/journal.csv");
        if (problem == "csv is store")
            csv = store;
        const QByteArray storeBefore = ReadFile(store);
        // Existence is noted apart from the bytes, so the "no store" case also shows that an
        // export does not create the journal, as JournalStore::Open would.
        const bool storeExisted = QFileInfo::exists(store);

        const ExportResult result = ExportJournalCsv(store, dictionary, csv);
        QVERIFY(!result.ok);
        const QString path = named == "store" ? store : named == "dictionary" ? dictionary : csv;
        QVERIFY2(result.message.contains(path), qPrintable(result.message));
        // The range is the Unicode Cyrillic block, so a single Russian letter anywhere in the
        // message fails the test.
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        QVERIFY2(!result.message.contains(cyrillic), qPrintable(result.message));   // the command line speaks English
        QCOMPARE(QFileInfo::exists(store), storeExisted);
        QCOMPARE(ReadFile(store), storeBefore);
        // MoveAside renames a file that is not a journal to this name. An export only reads, so
        // even the "not a database" file has to stay where it is.
        QVERIFY(!QFileInfo::exists(store + ".damaged"));
        // When the output is the journal itself the file rightly exists, and the comparison of
        // bytes above covers it. In the other cases no output may be left behind.
        if (csv != store)
            QVERIFY(!QFileInfo::exists(csv));
    }

private:
    // Being private and not a slot, this is not run as a test. A QVERIFY that fails here records
    // the failure but returns only from this helper, and the calling test goes on.
    void MakeStore()
    {
        JournalStore journal;
        QVERIFY(journal.Open(store).ok());
        QVERIFY(journal.Refill(Entries(3)).ok);
    }

    // Owns the folder on disk: replacing or destroying it removes the folder with the files in it.
    std::unique_ptr<QTemporaryDir> folder;
    QString store, dictionary, csv;
};

QTEST_GUILESS_MAIN(JournalExportTest)
#include "tst_journal_export.moc"

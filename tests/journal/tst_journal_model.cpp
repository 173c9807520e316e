// The journal grid's model: titles and their look, the time in the system's
// formats, texts looked up from the dictionary when shown, read-only rows,
// and one model reset (not a row insert per record) for each refill.

#include "journal/event_dictionary.h"
#include "journal/journal_model.h"
#include "journal/journal_store.h"
#include "journal_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// A model on a fresh store in a temporary folder, with a small dictionary.
struct Grid {
    // The order of members matters, since they are destroyed in reverse: the model goes before the
    // dictionary and store it was given pointers to, and the folder is removed last, after the
    // store that has a file in it.
    QTemporaryDir folder;
    JournalStore store;
    // ## stands for the second code itself, while @R@ looks that code up in section [R]. Codes 2
    // and 1 give "Ev " + "card " + "reader " + "two", the last from F001.
    EventDictionary dictionary = EventDictionary::FromText("[EVNT]\nNAME=\"Ev \"\nH01=door ##\nH02=card @R@\n"
                                                           "[R]\nType=F\nName=\"reader \"\nF001=two\n");
    JournalModel model;
    Grid()
    {
        store.Open(folder.filePath("kv_data.kvf"));
        model.SetStore(&store);
        model.SetDictionary(&dictionary);
    }
};

} // namespace

class JournalModelTest : public QObject {
    Q_OBJECT
private slots:
    void titlesReadAsTheGridColumns()
    {
        Grid grid;
        const QStringList titles = {"Event time", "Event description", "ID1", "ID2"};
        QCOMPARE(grid.model.columnCount(), titles.size());
        for (int column = 0; column < titles.size(); ++column) {
            QCOMPARE(grid.model.headerData(column, Qt::Horizontal).toString(), titles[column]);
            const QFont font = grid.model.headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>();
            QCOMPARE(font.family(), QStringLiteral("Tahoma"));
            QVERIFY(font.bold());
            // QFont gives a pixel size only when the font was set in pixels; one set in points
            // would return -1 here.
            QCOMPARE(font.pixelSize(), 12);
            const auto alignment = grid.model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
            // Both sides are booleans, so this checks two things at once: the code columns are
            // centred, and the time and text columns before them are not.
            QCOMPARE(bool(alignment & Qt::AlignHCenter), column >= JournalModel::Code1Column);
        }
    }

    void eventTimeUsesShortDateAndLongTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        // The expected hours are those of the UTC value, so 15:10:10 must not be shifted to the
        // time zone of the machine.
        const QDateTime afternoon(QDate(2014, 2, 12), QTime(15, 10, 10), Qt::UTC);
        const QDateTime midnight(QDate(2014, 2, 12), QTime(0, 0), Qt::UTC);
        QTest::newRow("ru_RU") << "ru_RU" << afternoon << "12.02.2014 15:10:10";
        QTest::newRow("de_DE") << "de_DE" << afternoon << "12.02.14 15:10:10";
        // The long time format of a locale can end with the time zone, which must not show:
        // 15:10:10 becomes 3:10:10 PM and nothing after it.
        QTest::newRow("en_US, no time zone") << "en_US" << afternoon << "2/12/14 3:10:10 PM";
        // A time of exactly 00:00:00 is left out. One second later the full time is back, as the
        // next row shows, so the test is for midnight itself and not for the hour.
        QTest::newRow("midnight shows the date alone") << "ru_RU" << midnight << "12.02.2014";
        QTest::newRow("one second past midnight") << "ru_RU" << midnight.addSecs(1) << "12.02.2014 00:00:01";
    }
    void eventTimeUsesShortDateAndLongTime()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        QCOMPARE(FormatEventTime(time, QLocale(locale)), expected);
    }

    void rowsShowTimeTextAndCodes()
    {
        Grid grid;
        const QDateTime time(QDate(2024, 6, 15), QTime(13, 42, 7), Qt::UTC);
        // The times rise by a second per record, which fixes the row each one lands in.
        QVERIFY(grid.store.Refill({{time, 1, 7}, {time.addSecs(1), 2, 1}, {time.addSecs(2), 200, 255}}).ok);
        QCOMPARE(grid.model.rowCount(), 3);
        const auto cell = [&](int row, int column) { return grid.model.data(grid.model.index(row, column)); };
        // Compared with the function's own result, not a fixed string, because the default format
        // varies with the system's locale.
        QCOMPARE(cell(0, JournalModel::TimeColumn).toString(), FormatEventTime(time));
        QCOMPARE(cell(0, JournalModel::TextColumn).toString(), QStringLiteral("Ev door 7"));
        QCOMPARE(cell(1, JournalModel::TextColumn).toString(), QStringLiteral("Ev card reader two"));
        // The dictionary has no entry for code 200, so only the prefix is left, with its trailing
        // blank. The grid keeps that blank; the CSV export trims it.
        QCOMPARE(cell(2, JournalModel::TextColumn).toString(), QStringLiteral("Ev "));
        QCOMPARE(cell(2, JournalModel::Code1Column).toString(), QStringLiteral("200"));
        QCOMPARE(cell(2, JournalModel::Code2Column).toString(), QStringLiteral("255"));

        const QModelIndex any = grid.model.index(0, JournalModel::TextColumn);
        // Editing is shut off twice: views are told the cell is not editable, and a direct setData
        // is refused as well.
        QVERIFY(!(grid.model.flags(any) & Qt::ItemIsEditable));
        QVERIFY(!grid.model.setData(any, "edited"));
    }

    void textsFollowTheDictionaryWithoutAReload()
    {
        Grid grid;
        QVERIFY(grid.store.Refill({{FallbackEventTime(), 1, 3}}).ok);
        // The shown text stops at the number: with second code 3, "door ## changed" is expected as
        // "door 3", without the last word.
        const EventDictionary edited = EventDictionary::FromText("[EVNT]\nNAME=\"New \"\nH01=door ## changed\n");
        // Created after the refill, so that the reset caused by the refill is not counted.
        QSignalSpy resets(&grid.model, &QAbstractItemModel::modelReset);
        grid.model.SetDictionary(&edited);
        // The record was stored before this dictionary was set, so the new text shows that data()
        // builds it from the codes at each call and the rows hold no text.
        QCOMPARE(grid.model.data(grid.model.index(0, JournalModel::TextColumn)).toString(), QStringLiteral("New door 3"));
        QCOMPARE(resets.count(), 0);
    }

    void refillOf500RecordsIsOneReset()
    {
        Grid grid;
        QSignalSpy resets(&grid.model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&grid.model, &QAbstractItemModel::rowsInserted);
        QVERIFY(grid.store.Refill(Entries(500)).ok);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(grid.model.rowCount(), 500);
        QVERIFY(grid.model.Entry(0).time <= grid.model.Entry(499).time);

        // One bad record among 500 refuses the whole list. The ten good ones before it must not
        // get in either, and the model must not hear of the attempt.
        QList<JournalEntry> bad = Entries(500);
        bad[10].code2 = -1;
        QVERIFY(!grid.store.Refill(bad).ok);
        QCOMPARE(resets.count(), 1); // nothing changed, nothing redrawn
        QCOMPARE(grid.model.rowCount(), 500);
    }

    void closingOrReopeningTheStoreReloadsTheRows()
    {
        Grid grid;
        QVERIFY(grid.store.Refill(Entries(5)).ok);
        grid.store.Close();
        QCOMPARE(grid.model.rowCount(), 0);
        QVERIFY(grid.store.Open(grid.folder.filePath("kv_data.kvf")).ok());
        // The five rows come back from the file, since Close had emptied the model. SetStore is
        // not called again: the model follows the store through closing and opening.
        QCOMPARE(grid.model.rowCount(), 5);
        // A new spy, so the resets of the close and open above do not count.
        QSignalSpy resets(&grid.model, &QAbstractItemModel::modelReset);
        QVERIFY(grid.store.Open(grid.folder.filePath("kv_data.kvf")).ok());
        QCOMPARE(resets.count(), 1); // reopening an open store redraws once
        // Entries(5) has to give the same records at each call for this comparison to hold.
        QCOMPARE(grid.model.Entry(0), Entries(5).first()); // file order until the next refill
    }
};

// The model hands out QFont values, which need a GUI application, so the guiless main of the
// export test would not do here.
QTEST_MAIN(JournalModelTest)
#include "tst_journal_model.moc"

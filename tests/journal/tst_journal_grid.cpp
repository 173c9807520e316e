// The journal's titles in the main window's grid, in each language the
// window speaks: none wider than the column it heads, whose width the
// window's layout keeps whatever the language.

#include "core/language.h"
#include "support/text_fit.h"
#include "journal/event_dictionary.h"
#include "journal/journal_model.h"
#include "journal/journal_store.h"
#include "status/main_window.h"

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace harlix;

class JournalGridTest : public QObject {
    Q_OBJECT
private slots:
    void titlesFitTheirColumnsInEachLanguage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("in English") << false;
        QTest::newRow("in Russian") << true;
    }
    void titlesFitTheirColumnsInEachLanguage()
    {
        QFETCH(bool, russian);
        const Translations language(test::LanguageOf(russian));
        QTemporaryDir folder;
        JournalStore store;
        QVERIFY(store.Open(folder.filePath("kv_data.kvf")).ok());
        JournalModel model;
        model.SetStore(&store);
        const EventDictionary dictionary;
        MainWindow window(dictionary);
        window.AttachJournalModel(&model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        const QHeaderView *header = grid->horizontalHeader();
        // A title gets its section less the style's margin on either side.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics metrics(header->font());
        for (int column = 0; column < JournalModel::ColumnCount; ++column) {
            const QString title = model.headerData(column, Qt::Horizontal).toString();
            const int needed = metrics.horizontalAdvance(title) + margin;
            QVERIFY2(needed <= header->sectionSize(column),
                     qPrintable(QStringLiteral("%1: %2 pixels in %3").arg(title).arg(needed).arg(header->sectionSize(column))));
        }
        // The titles are the window's words; the codes' are their names.
        QCOMPARE(model.headerData(JournalModel::TimeColumn, Qt::Horizontal).toString() == "Event time", !russian);
        QCOMPARE(model.headerData(JournalModel::Code2Column, Qt::Horizontal).toString(), QStringLiteral("ID2"));
    }
};

QTEST_MAIN(JournalGridTest)
#include "tst_journal_grid.moc"

// The SQL store's check of a file that another program has locked: it
// cannot be read just now, which says nothing against it, so the check
// must not call it damaged (a damaged file is moved aside).

#include "journal/journal_sql_store.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace harlix;
using Verdict = JournalFileCheck::Verdict;

class JournalSqlStoreTest : public QObject {
    Q_OBJECT
private slots:
    void fileLockedByAnotherProgramIsBusyNotDamaged_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("for writing") << false;
        QTest::newRow("for reading only") << true;
    }
    void fileLockedByAnotherProgramIsBusyNotDamaged()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir folder;
        const QString path = folder.filePath("kv_data.kvf");
        QString error;
        {
            JournalSqlStore made;
            QVERIFY2(made.Create(path, &error), qPrintable(error));
        }
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));

            JournalSqlStore store;
            QVERIFY2(store.Open(path, readOnly, &error, 0), qPrintable(error));   // no wait for the lock to go
            const JournalFileCheck locked = store.Check();
            QCOMPARE(locked.verdict, Verdict::Busy);
            QVERIFY(!locked.reason.isEmpty());

            QVERIFY(lock.exec("COMMIT"));
            QCOMPARE(store.Check().verdict, Verdict::Ours);
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    }
};

QTEST_GUILESS_MAIN(JournalSqlStoreTest)
#include "tst_journal_sql_store.moc"

// The local journal file: created when missing, kept across runs, moved
// aside (never lost) when unusable, failing with a message where no file can
// be made, and refilled all or nothing, even when the process dies midway.

#include "journal/journal_store.h"
#include "journal_fixture.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace harlix;
using namespace harlix::test;
using Status = StoreOpenResult::Status;

namespace {

QList<JournalEntry> SortedByTime(QList<JournalEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.time < b.time; });
    return entries;
}

// A valid store file holding `entries`, made and closed again.
void MakeStore(const QString &path, const QList<JournalEntry> &entries)
{
    JournalStore store;
    QVERIFY(store.Open(path).ok());
    QVERIFY(store.Refill(entries).ok);
}

QByteArray ForeignDatabase(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec("CREATE TABLE journal (stamp TEXT, code INTEGER)");
        QSqlQuery(db).exec("INSERT INTO journal VALUES ('x', 1)");
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    return ReadFile(path);
}

// A store of 500 entries whose data pages (all but the first two and the
// last) are overwritten with noise.
QByteArray DamagedStore(const QString &path)
{
    MakeStore(path, Entries(500));
    QByteArray bytes = ReadFile(path);
    constexpr int kPage = 4096;
    for (qsizetype i = 2 * kPage; i < bytes.size() - kPage; ++i)
        bytes[i] = static_cast<char>(i * 31);
    return bytes;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

} // namespace

class JournalStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        path = folder->filePath("kv_data.kvf");
    }

    void missingFileIsCreatedEmpty()
    {
        JournalStore store;
        const StoreOpenResult result = store.Open(path);
        QCOMPARE(result.status, Status::CreatedNew);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(store.Count(), 0);
        QVERIFY(store.Entries().isEmpty());
    }

    void defaultFileLiesInTheCurrentFolder()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        JournalStore store;
        const StoreOpenResult result = store.Open();
        QDir::setCurrent(before);
        QCOMPARE(result.status, Status::CreatedNew);
        QVERIFY(QFileInfo::exists(folder->filePath("kv_data.kvf")));
    }

    void refillIsShownInTimeOrderAndReopenedInFileOrder()
    {
        const QList<JournalEntry> journal = Entries(40);
        JournalStore store;
        QVERIFY(store.Open(path).ok());
        QVERIFY(store.Refill(journal).ok);
        QCOMPARE(store.Count(), 40);
        QCOMPARE(store.Entries(), SortedByTime(journal));
        store.Close();
        QCOMPARE(store.Count(), 0);

        JournalStore next;
        QCOMPARE(next.Open(path).status, Status::Opened);
        QCOMPARE(next.Entries(), journal);
        QCOMPARE(next.Entries(JournalOrder::ByTime), SortedByTime(journal));
    }

    void secondRefillReplacesEverything()
    {
        JournalStore store;
        QVERIFY(store.Open(path).ok());
        QVERIFY(store.Refill(Entries(500, 1)).ok);
        const QList<JournalEntry> shorter = Entries(3, 2);
        QVERIFY(store.Refill(shorter).ok);
        QCOMPARE(store.Entries(), SortedByTime(shorter));
    }

    void unusableFileIsMovedAsideAndReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("another program's database") << "foreign";
        QTest::newRow("damaged store") << "damaged";
    }
    void unusableFileIsMovedAsideAndReplaced()
    {
        QFETCH(QString, kind);
        QByteArray original;
        if (kind == "text")
            original = "Door opened\r\nnot a database\r\n";
        else if (kind == "foreign")
            original = ForeignDatabase(path);
        else if (kind == "damaged")
            original = DamagedStore(path);
        QVERIFY(WriteFile(path, original));

        JournalStore store;
        const StoreOpenResult result = store.Open(path);
        QCOMPARE(result.status, Status::MovedAsideAndCreated);
        QCOMPARE(result.movedAsideTo, path + ".damaged");
        QVERIFY(result.message.contains(path + ".damaged"));
        QCOMPARE(ReadFile(path + ".damaged"), original);
        QCOMPARE(store.Count(), 0);
        QVERIFY(store.Refill(Entries(2)).ok);
    }

    void movingAsideNeverOverwritesAnEarlierCopy()
    {
        QVERIFY(WriteFile(path + ".damaged", "first"));
        for (const QByteArray &content : {QByteArray("second"), QByteArray("third")}) {
            QVERIFY(WriteFile(path, content));
            JournalStore store;
            QCOMPARE(store.Open(path).status, Status::MovedAsideAndCreated);
        }
        QCOMPARE(ReadFile(path + ".damaged"), QByteArray("first"));
        QCOMPARE(ReadFile(path + ".damaged.1"), QByteArray("second"));
        QCOMPARE(ReadFile(path + ".damaged.2"), QByteArray("third"));
    }

    void noFileCanBeMadeInAMissingFolder()
    {
        JournalStore store;
        const QString nowhere = folder->filePath("no-such-folder/kv_data.kvf");
        const StoreOpenResult result = store.Open(nowhere);
        QCOMPARE(result.status, Status::Failed);
        QVERIFY(result.message.contains(nowhere));
        QVERIFY(!store.IsOpen());
        QVERIFY(!store.Refill(Entries(1)).ok);
    }

    void folderWithoutWriteAccessFailsAndKeepsItsFile()
    {
        if (RunningAsRoot())
            QSKIP("file permissions do not bind root");
        QVERIFY(WriteFile(path, "not a database"));
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
        JournalStore store;
        const StoreOpenResult damaged = store.Open(path);
        const StoreOpenResult missing = store.Open(folder->filePath("other.kvf"));
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(damaged.status, Status::Failed);
        QCOMPARE(ReadFile(path), QByteArray("not a database"));
        QCOMPARE(missing.status, Status::Failed);
        QVERIFY(!missing.message.isEmpty());
    }

    void failedRefillKeepsThePreviousJournal_data()
    {
        QTest::addColumn<QList<JournalEntry>>("refill");
        QList<JournalEntry> badCode = Entries(500);
        badCode[250].code1 = 300;
        QList<JournalEntry> badTime = Entries(500);
        badTime[499].time = QDateTime();
        QTest::newRow("code out of range midway") << badCode;
        QTest::newRow("no time on the last record") << badTime;
    }
    void failedRefillKeepsThePreviousJournal()
    {
        QFETCH(QList<JournalEntry>, refill);
        const QList<JournalEntry> previous = Entries(5, 9);
        JournalStore store;
        QVERIFY(store.Open(path).ok());
        QVERIFY(store.Refill(previous).ok);
        const StoreResult result = store.Refill(refill);
        QVERIFY(!result.ok);
        QVERIFY(!result.message.isEmpty());
        QCOMPARE(store.Entries(), SortedByTime(previous));
        store.Close();
        QCOMPARE(store.Open(path).status, Status::Opened);
        QCOMPARE(store.Entries(), previous);
    }

    void processDyingMidRefillLeavesThePreviousJournal()
    {
        const QList<JournalEntry> previous = Entries(5, 9);
        MakeStore(path, previous);
        QProcess crasher;
        crasher.start(QStringLiteral(HARLIX_REFILL_CRASHER), {path, "500", "250"});
        QVERIFY(crasher.waitForFinished(60000));
        QCOMPARE(crasher.exitCode(), 42);

        JournalStore store;
        QCOMPARE(store.Open(path).status, Status::Opened);
        QCOMPARE(store.Entries(), previous);
    }

    void severalStoresLiveSideBySide()
    {
        JournalStore first, second;
        QVERIFY(first.Open(path).ok());
        QVERIFY(second.Open(folder->filePath("second.kvf")).ok());
        QVERIFY(first.Refill(Entries(3)).ok);
        QVERIFY(second.Refill(Entries(7)).ok);
        QCOMPARE(first.Count(), 3);
        QCOMPARE(second.Count(), 7);
    }

    void readOnlyOpeningNeverMakesOrChangesAFile()
    {
        JournalStore store;
        QVERIFY(!store.OpenReadOnly(path).ok);
        QVERIFY(!QFileInfo::exists(path));

        QVERIFY(WriteFile(path, "not a database"));
        QVERIFY(!store.OpenReadOnly(path).ok);
        QCOMPARE(ReadFile(path), QByteArray("not a database"));
        QVERIFY(!QFileInfo::exists(path + ".damaged"));

        QVERIFY(QFile::remove(path));
        MakeStore(path, Entries(4));
        const QByteArray bytes = ReadFile(path);
        QVERIFY(store.OpenReadOnly(path).ok);
        QCOMPARE(store.Count(), 4);
        QVERIFY(!store.Refill(Entries(1)).ok);
        store.Close();
        QCOMPARE(ReadFile(path), bytes);
    }

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
};

QTEST_GUILESS_MAIN(JournalStoreTest)
#include "tst_journal_store.moc"

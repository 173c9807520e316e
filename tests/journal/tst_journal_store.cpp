// The local journal file: created when missing, kept across runs, moved
// aside (never lost) when it is not our journal, left as it is when it cannot
// be opened, failing with a message where no file can be made, and refilled
// all or nothing, even when the process dies midway.

#include "journal/journal_store.h"
#include "journal_fixture.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;
using Status = StoreOpenResult::Status;

namespace {

// Runs JournalStore against real files in a temporary folder that is new for each test. The
// helpers put a file into a known state (valid, foreign, altered or damaged) and mostly hand back
// its bytes, so that a test can open it and then compare what lies on disk byte for byte. They
// close their own connection or store first, since a store that is still open holds its file
// against the next one. Expected lists are sorted stably here: entries of the same time must stay
// in file order.
QList<JournalEntry> SortedByTime(QList<JournalEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.time < b.time; });
    return entries;
}

// A valid store file holding `entries`, made and closed again.
void MakeStore(const QString &path, const QList<JournalEntry> &entries)
{
    // A QVERIFY that fails returns from this helper only, which is why it gives back nothing; the
    // test is marked as failed but its own function runs on.
    JournalStore store;
    QVERIFY(store.Open(path).ok());
    QVERIFY(store.Refill(entries).ok);
}

// Runs `statements` on the SQLite file at `path` and gives its bytes.
QByteArray ChangedDatabase(const QString &path, const QStringList &statements)
{
    {
        // Each call uses the same connection name, so the connection has to be removed before the
        // next call. The inner block ends the life of the database object and its queries first,
        // as Qt asks before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        db.open();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    return ReadFile(path);
}

// The table bears our journal's name but has other columns, so a check by table name alone would
// take it for ours.
QByteArray ForeignDatabase(const QString &path)
{
    return ChangedDatabase(path, {"CREATE TABLE journal (stamp TEXT, code INTEGER)", "INSERT INTO journal VALUES ('x', 1)"});
}

// Our own journal as the program made it, then changed by someone else.
QByteArray OursChanged(const QString &path, const QStringList &statements)
{
    {
        // No file is there yet, so opening makes an empty journal. The block closes the store
        // before the statements run, so they meet a file that nobody holds.
        JournalStore store;
        store.Open(path);
    }
    return ChangedDatabase(path, statements);
}

// A store of 500 entries whose data pages (all but the first two and the
// last) are overwritten with noise.
QByteArray DamagedStore(const QString &path)
{
    MakeStore(path, Entries(500));
    QByteArray bytes = ReadFile(path);
    // SQLite's default page size; the loop's bounds hold only for a file made with it.
    constexpr int kPage = 4096;
    // In a file of 10 pages (40960 bytes) this overwrites bytes 8192 to 36863. A file of three
    // pages or fewer would stay unchanged, hence the 500 entries. The first page, with SQLite's
    // header and the table definitions, survives, so the damage shows only further in.
    for (qsizetype i = 2 * kPage; i < bytes.size() - kPage; ++i)
        bytes[i] = static_cast<char>(i * 31);
    // Only the copy in memory is damaged; the file stays good until the caller writes these bytes
    // back.
    return bytes;
}

} // namespace

class JournalStoreTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. Replacing the
    // old QTemporaryDir deletes its folder, so no row meets the files of another, and the path
    // names nothing until a test makes it.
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
        // The current folder belongs to the whole process, and a failed QCOMPARE returns at once,
        // so it is set back before the first check.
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
        // After a refill the store lists by time, but after opening a file it lists in file order
        // unless ByTime is asked for. The two halves of this test pin that difference.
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
        // Going from 500 entries to 3 shows that the old rows are removed: a refill that only
        // wrote over the first rows would leave 497 behind.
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
        QTest::newRow("a row against the table's rules") << "rule";
    }
    void unusableFileIsMovedAsideAndReplaced()
    {
        QFETCH(QString, kind);
        QByteArray original;
        if (kind == "rule") {
            MakeStore(path, Entries(2));
            // The table's own rules would refuse code 300, so the checks are switched off for this
            // connection to get the row in. The file is then sound as a database but wrong as a
            // journal.
            original = ChangedDatabase(path, {"PRAGMA ignore_check_constraints = ON",
                                              "INSERT INTO journal (datetime, code1, code2) VALUES ('x', 300, 0)"});
            JournalStore reader;   // the export's opening judges it as the program's does
            QVERIFY(!reader.OpenReadOnly(path).ok);
        } else if (kind == "text")
            original = "Door opened\r\nnot a database\r\n";
        else if (kind == "foreign")
            original = ForeignDatabase(path);
        else if (kind == "damaged")
            original = DamagedStore(path);
        // For the text and empty kinds this makes the file, with no bytes at all for the empty
        // one. For the damaged kind it puts the noise in place of the good store, and for the
        // other two it writes back the same bytes.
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

    void journalOfAnotherDefinitionIsNotTakenForOurs_data()
    {
        QTest::addColumn<QStringList>("changes");
        // The format version is kept in SQLite's user_version; 0 is what a database has when
        // nobody ever set it.
        QTest::newRow("another format version") << QStringList{"PRAGMA user_version = 2"};
        QTest::newRow("no format version") << QStringList{"PRAGMA user_version = 0"};
        // Reading the three known columns would still work here, but an insert that names only
        // those would fail on the missing source.
        QTest::newRow("an extra NOT NULL column")
            << QStringList{"DROP TABLE journal",
                           "CREATE TABLE journal (id INTEGER PRIMARY KEY, datetime TEXT, code1 INTEGER, code2 INTEGER, "
                           "source TEXT NOT NULL)"};
        // A view can be read like a table, but SQLite refuses to write to it.
        QTest::newRow("a view of that name")
            << QStringList{"DROP TABLE journal", "CREATE TABLE events (datetime TEXT, code1 INTEGER, code2 INTEGER)",
                           "CREATE VIEW journal AS SELECT * FROM events"};
        // The trigger aborts each delete, so old rows could not be cleared for a refill.
        QTest::newRow("a trigger on it")
            << QStringList{"CREATE TRIGGER keep BEFORE DELETE ON journal BEGIN SELECT RAISE(ABORT, 'kept'); END"};
        // With this index two entries with the same code1 could not both be stored.
        QTest::newRow("a unique index on it") << QStringList{"CREATE UNIQUE INDEX one_per_code ON journal (code1)"};
    }
    void journalOfAnotherDefinitionIsNotTakenForOurs()
    {
        QFETCH(QStringList, changes);
        const QByteArray original = OursChanged(path, changes);

        JournalStore store;
        const StoreOpenResult result = store.Open(path);
        QCOMPARE(result.status, Status::MovedAsideAndCreated);
        QCOMPARE(ReadFile(path + ".damaged"), original);
        QVERIFY(store.Refill(Entries(40)).ok);
        QCOMPARE(store.Count(), 40);
    }

    void fileThatCannotBeOpenedIsLeftAsItIs()
    {
        // A folder stands where the file should be: nothing can be opened,
        // and nothing is renamed either.
        QVERIFY(QDir(folder->path()).mkdir("kv_data.kvf"));
        // Had the folder been renamed, this file would have gone with it and could not be read
        // back under the old path.
        QVERIFY(WriteFile(path + "/inside", "kept"));
        JournalStore store;
        const StoreOpenResult result = store.Open(path);
        QCOMPARE(result.status, Status::Failed);
        QVERIFY(result.message.contains(path));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(ReadFile(path + "/inside"), QByteArray("kept"));
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
    }

    void withoutAnSqlDriverTheJournalIsLeftAsItIs()
    {
        MakeStore(path, Entries(4));
        const QByteArray bytes = ReadFile(path);
        // Which SQL drivers are found is a matter for the whole process, so a helper program does
        // the opening. It prints the status as a number on its first line and the message on its
        // second.
        QProcess opener;
        opener.start(QStringLiteral(HARLIX_STORE_WITHOUT_SQL_DRIVERS), {path});
        QVERIFY(opener.waitForFinished(60000));
        // Windows writes a text stream's line ends as CR LF.
        const QStringList lines = QString::fromUtf8(opener.readAllStandardOutput()).remove(QLatin1Char('\r')).split('\n');
        // value() gives an empty text for a line that is not there, so a helper that printed
        // nothing fails the comparison instead of reading outside the list.
        QCOMPARE(lines.value(0), QString::number(int(Status::Failed)));
        QVERIFY2(lines.value(1).contains(path), qPrintable(lines.value(1)));
        QCOMPARE(ReadFile(path), bytes);
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
    }

    void unreadableFileIsLeftAsItIs()
    {
        // Permission bits do not stop root, for example; the file would open normally and the test
        // would fail for no fault of the store.
        if (PermissionBitsDoNotBind())
            QSKIP("permission bits do not bind this process");
        MakeStore(path, Entries(4));
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        JournalStore store;
        const StoreOpenResult result = store.Open(path);
        // Permissions are restored before the first check that may return early. The same store
        // then opens the file with its 4 entries, so a failed opening does not spoil the object.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(result.status, Status::Failed);
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
        QCOMPARE(store.Open(path).status, Status::Opened);
        QCOMPARE(store.Count(), 4);
    }

    void movingAsideNeverOverwritesAnEarlierCopy()
    {
        QVERIFY(WriteFile(path + ".damaged", "first"));
        for (const QByteArray &content : {QByteArray("second"), QByteArray("third")}) {
            // The store of the round before left a new empty journal at this path; writing over it
            // makes the file unusable again. So "second" goes to .damaged.1 and "third" to
            // .damaged.2.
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
        // With nothing open a refill fails, unlike in a store that Open left read-only, which
        // takes the entries for display.
        QVERIFY(!store.Refill(Entries(1)).ok);
    }

    void folderWithoutWriteAccessFailsAndKeepsItsFile()
    {
        if (PermissionBitsDoNotBind())
            QSKIP("permission bits do not bind this process");
        QVERIFY(WriteFile(path, "not a database"));
        // Without write access to the folder a file in it can be neither renamed nor created, so
        // the bad file cannot be moved aside and has to stay where it is.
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
        // Codes go up to 255. With the bad one at index 250, 250 good entries come before it, so a
        // refill that stored them one by one without undoing them would leave traces.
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
        // The refused refill must change neither what is shown nor what is stored: this looks at
        // the open store, and the reopening below at the file, which lists in file order.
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
        // The refill runs in a process of its own, since its death would otherwise end the test as
        // well.
        crasher.start(QStringLiteral(HARLIX_REFILL_CRASHER), {path, "500", "250"});
        QVERIFY(crasher.waitForFinished(60000));
        // Asking for exactly 42 keeps a helper that ended in some other way from passing as the
        // crash.
        QCOMPARE(crasher.exitCode(), 42);

        JournalStore store;
        // Opened, not MovedAsideAndCreated: what an interrupted refill leaves behind must not be
        // taken for damage.
        QCOMPARE(store.Open(path).status, Status::Opened);
        QCOMPARE(store.Entries(), previous);
    }

    void severalStoresLiveSideBySide()
    {
        // Both stores are open at once in one process. If they shared a connection, the refill
        // with 7 entries would show up in the first one's count.
        JournalStore first, second;
        QVERIFY(first.Open(path).ok());
        QVERIFY(second.Open(folder->filePath("second.kvf")).ok());
        QVERIFY(first.Refill(Entries(3)).ok);
        QVERIFY(second.Refill(Entries(7)).ok);
        QCOMPARE(first.Count(), 3);
        QCOMPARE(second.Count(), 7);
    }

    // Two programs in one folder: the second one shows the journal and what
    // it reads, and leaves the file to the first.
    void journalHeldByAnotherStoreIsShownButNotWritten()
    {
        MakeStore(path, Entries(5));
        const QByteArray bytes = ReadFile(path);
        // Held by pointer so that it can be closed halfway through the test while the second store
        // lives on.
        auto first = std::make_unique<JournalStore>();
        QCOMPARE(first->Open(path).status, Status::Opened);

        JournalStore second;
        const StoreOpenResult result = second.Open(path);
        QCOMPARE(result.status, Status::OpenedReadOnly);
        QCOMPARE(result.readOnly, StoreOpenResult::ReadOnly::InUse);
        QVERIFY2(result.message.contains(path) && result.message.contains("another harlix"), qPrintable(result.message));
        QVERIFY(!second.Writable());
        QCOMPARE(second.Count(), 5);
        // The refill succeeds although the file is not written: the 9 entries live only in this
        // store, while the first store and the bytes on disk keep the old 5.
        QVERIFY(second.Refill(Entries(9, 3)).ok);
        QCOMPARE(second.Count(), 9);
        QCOMPARE(second.Entries(), SortedByTime(Entries(9, 3)));
        QCOMPARE(first->Count(), 5);
        QCOMPARE(ReadFile(path), bytes);

        // The first one lets go when it closes; the file is then the next one's.
        first.reset();
        // Opening again drops the 9 entries that were only shown and reads the 5 from the file.
        QCOMPARE(second.Open(path).status, Status::Opened);
        QVERIFY(second.Writable());
        QCOMPARE(second.Count(), 5);
    }

    void journalThatCannotBeWrittenIsShownReadOnly_data()
    {
        QTest::addColumn<bool>("lockFolder");
        QTest::addColumn<int>("why");
        QTest::newRow("file without write access") << false << int(StoreOpenResult::ReadOnly::FileNotWritable);
        // A writable file is not enough, because SQLite makes its rollback journal next to the
        // database and needs write access to the folder for it.
        QTest::newRow("folder without write access") << true << int(StoreOpenResult::ReadOnly::FolderNotWritable);
    }
    void journalThatCannotBeWrittenIsShownReadOnly()
    {
        if (PermissionBitsDoNotBind())
            QSKIP("permission bits do not bind this process");
        QFETCH(bool, lockFolder);
        QFETCH(int, why);
        MakeStore(path, Entries(4));
        const QByteArray bytes = ReadFile(path);
        const QString locked = lockFolder ? folder->path() : path;
        const QFile::Permissions before = QFile::permissions(locked);
        // Only the write bits are taken away; the file stays readable and the folder can still be
        // entered, so the journal can be shown.
        QVERIFY(QFile::setPermissions(locked, before & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                        | QFile::WriteOther)));
        JournalStore store;
        const StoreOpenResult result = store.Open(path);
        // All results are gathered and the store is closed before the permissions go back, and
        // only then checked, so a failed check cannot leave the folder locked.
        const bool refilled = store.Refill(Entries(7)).ok;
        const int shown = store.Count();
        store.Close();
        QFile::setPermissions(locked, before);

        QCOMPARE(result.status, Status::OpenedReadOnly);
        QCOMPARE(int(result.readOnly), why);
        QVERIFY2(result.message.contains(lockFolder ? "folder" : "not writable"), qPrintable(result.message));
        QVERIFY(refilled);
        QCOMPARE(shown, 7);
        QCOMPARE(ReadFile(path), bytes);
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
    }

    void readOnlyOpeningNeverMakesOrChangesAFile()
    {
        JournalStore store;
        // Where Open would create a missing file or move a bad one aside, OpenReadOnly just fails
        // and leaves the disk alone.
        QVERIFY(!store.OpenReadOnly(path).ok);
        QVERIFY(!QFileInfo::exists(path));

        QVERIFY(WriteFile(path, "not a database"));
        QVERIFY(!store.OpenReadOnly(path).ok);
        QCOMPARE(ReadFile(path), QByteArray("not a database"));
        QVERIFY(!QFileInfo::exists(path + ".damaged"));

        // If the bad file stayed, the opening in MakeStore would move it aside and leave a
        // .damaged copy.
        QVERIFY(QFile::remove(path));
        MakeStore(path, Entries(4));
        const QByteArray bytes = ReadFile(path);
        QVERIFY(store.OpenReadOnly(path).ok);
        QCOMPARE(store.Count(), 4);
        // Here a refill is refused outright, unlike after Open fell back to read-only, where it
        // still changes what is shown.
        QVERIFY(!store.Refill(Entries(1)).ok);
        store.Close();
        QCOMPARE(ReadFile(path), bytes);
    }

private:
    // Owns the folder on disk: it is deleted with all its files when init() replaces this or the
    // test object goes.
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
};

QTEST_GUILESS_MAIN(JournalStoreTest)
#include "tst_journal_store.moc"

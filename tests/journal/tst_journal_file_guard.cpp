// The journal file's guard on plain files, without SQLite: one holder at a
// time, a file that is not ours moved aside with what SQLite keeps beside
// it, and the read-only reason judged by the folder the file really lies in.

#include "journal/journal_file_guard.h"
#include "journal_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

class JournalFileGuardTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        path = folder->filePath("kv_data.kvf");
    }

    void fileHeldByOneGuardIsRefusedToAnotherUntilLetGo()
    {
        QVERIFY(WriteFile(path, "journal"));
        JournalFileGuard other;
        {
            JournalFileGuard first;
            QVERIFY(first.Hold(path));
            QVERIFY(!other.Hold(path));
            QCOMPARE(other.HoldForWriting(path), JournalReadOnly::InUse);
            first.LetGo();
            QVERIFY(other.Hold(path));
            QVERIFY(!first.Hold(path));
            other.LetGo();
            QVERIFY(first.Hold(path));
        }
        QVERIFY(other.Hold(path));   // a guard that dies lets go
    }

    // A journal left behind by an interrupted write would be played into the
    // new file made in the old one's place, were it not moved along.
    void movingAsideTakesTheFilesSqliteKeepsBesideIt()
    {
        QVERIFY(WriteFile(path + ".damaged", "earlier copy"));
        QVERIFY(WriteFile(path, "not ours"));
        QVERIFY(WriteFile(path + "-journal", "rollback journal"));
        QVERIFY(WriteFile(path + "-wal", "write-ahead log"));

        const MoveAsideResult moved = MoveAside(path);
        QVERIFY2(moved.ok, qPrintable(moved.error));
        const QString aside = path + ".damaged.1";
        QCOMPARE(moved.movedTo, aside);
        QCOMPARE(ReadFile(path + ".damaged"), QByteArray("earlier copy"));
        QCOMPARE(ReadFile(aside), QByteArray("not ours"));
        QCOMPARE(ReadFile(aside + "-journal"), QByteArray("rollback journal"));
        QCOMPARE(ReadFile(aside + "-wal"), QByteArray("write-ahead log"));
        QVERIFY(!QFileInfo::exists(aside + "-shm"));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files).filter("kv_data.kvf-").size(), 0);
    }

    void fileThatCannotBeMovedAsideStaysWithItsCompanions()
    {
        if (PermissionBitsDoNotBind())
            QSKIP("permission bits do not bind this process");
        QVERIFY(WriteFile(path, "not ours"));
        QVERIFY(WriteFile(path + "-journal", "rollback journal"));
        const QFile::Permissions before = QFile::permissions(folder->path());
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
        const MoveAsideResult moved = MoveAside(path);
        QFile::setPermissions(folder->path(), before);

        QVERIFY(!moved.ok);
        QVERIFY(!moved.error.isEmpty());
        QCOMPARE(ReadFile(path), QByteArray("not ours"));
        QCOMPARE(ReadFile(path + "-journal"), QByteArray("rollback journal"));
    }

    // SQLite writes its rollback journal beside the file a link points to,
    // so that folder, not the link's, decides whether a journal is written.
    void linkedJournalIsJudgedByTheFolderOfItsFile_data()
    {
        QTest::addColumn<bool>("fileFolderWritable");
        QTest::addColumn<bool>("linkFolderWritable");
        QTest::addColumn<JournalReadOnly>("expected");
        QTest::newRow("file's folder writable, link's not") << true << false << JournalReadOnly::No;
        QTest::newRow("link's folder writable, file's not") << false << true << JournalReadOnly::FolderNotWritable;
    }
    void linkedJournalIsJudgedByTheFolderOfItsFile()
    {
        if (PermissionBitsDoNotBind())
            QSKIP("permission bits do not bind this process");
        QFETCH(bool, fileFolderWritable);
        QFETCH(bool, linkFolderWritable);
        QFETCH(JournalReadOnly, expected);
        QDir root(folder->path());
        QVERIFY(root.mkdir("files") && root.mkdir("links"));
        const QString file = root.filePath("files/kv_data.kvf"), link = root.filePath("links/kv_data.kvf");
        QVERIFY(WriteFile(file, "journal"));
        QVERIFY(QFile::link(file, link));
        const QFile::Permissions shut = QFile::ReadOwner | QFile::ExeOwner;
        if (!fileFolderWritable)
            QVERIFY(QFile::setPermissions(root.filePath("files"), shut));
        if (!linkFolderWritable)
            QVERIFY(QFile::setPermissions(root.filePath("links"), shut));

        JournalFileGuard guard;
        const JournalReadOnly why = guard.HoldForWriting(link);
        for (const char *sub : {"files", "links"})
            QFile::setPermissions(root.filePath(sub), shut | QFile::WriteOwner);
        QCOMPARE(why, expected);
    }

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
};

QTEST_GUILESS_MAIN(JournalFileGuardTest)
#include "tst_journal_file_guard.moc"

// Where kv_data.kvf is kept: the current folder whenever it can be written
// or already holds the file, else the user's own folder, made when missing;
// never a new one in the program's own folder.

#include "journal/journal_place.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace harlix;

namespace {

// Runs in `folder` as the current folder and returns there after.
class InFolder {
public:
    explicit InFolder(const QString &folder) : before_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~InFolder() { QDir::setCurrent(before_); }

private:
    QString before_;
};

// A folder this process may not write into; false where the system lets it
// write anyway (an administrator, or a file system that ignores the bits).
bool MakeUnwritable(const QString &folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                      | QFileDevice::ExeUser);
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}

} // namespace

class JournalPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void writableCurrentFolderKeepsTheJournal()
    {
        QTemporaryDir current, fallback;
        const InFolder in(current.path());
        QCOMPARE(JournalFilePlace(QStringLiteral("kv_data.kvf"), fallback.filePath("harlix")),
                 QStringLiteral("kv_data.kvf"));
        // The look into the folder leaves nothing behind.
        QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(fallback.filePath("harlix")));
    }

    void unwritableCurrentFolderSendsTheJournalToTheUsersFolder()
    {
        QTemporaryDir current, fallback;
        const QString folder = current.filePath("installed");
        QVERIFY(QDir().mkpath(folder));
        const bool unwritable = MakeUnwritable(folder);
        const QString place = [&] {
            const InFolder in(folder);
            return JournalFilePlace(QStringLiteral("kv_data.kvf"), fallback.filePath("harlix"));
        }();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!unwritable)
            QSKIP("this process may write into any folder");
        QCOMPARE(place, QDir(fallback.filePath("harlix")).filePath("kv_data.kvf"));
        QVERIFY(QFileInfo(fallback.filePath("harlix")).isDir());
    }

    // A journal already in the folder is that folder's, even one that can
    // only be read: it is shown, and the reason it is not written is said.
    void journalAlreadyInTheFolderStaysThere()
    {
        QTemporaryDir current, fallback;
        QFile file(current.filePath("kv_data.kvf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        MakeUnwritable(current.path());
        const QString place = [&] {
            const InFolder in(current.path());
            return JournalFilePlace(QStringLiteral("kv_data.kvf"), fallback.filePath("harlix"));
        }();
        QFile::setPermissions(current.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(place, QStringLiteral("kv_data.kvf"));
        QVERIFY(!QFileInfo::exists(fallback.filePath("harlix")));
    }

    // Started in its own folder (the Start menu, a double click, the
    // installer), harlix makes no journal there, even where it could: only a
    // journal already there that it can write stays in use.
    void programFolderGetsNoNewJournal_data()
    {
        QTest::addColumn<QString>("there");   // "", "writable" or "read-only"
        QTest::addColumn<bool>("staysInProgramFolder");
        QTest::newRow("no journal there") << "" << false;
        QTest::newRow("a journal it can write") << "writable" << true;
        QTest::newRow("a journal it cannot write") << "read-only" << false;
    }
    void programFolderGetsNoNewJournal()
    {
        QFETCH(QString, there);
        QFETCH(bool, staysInProgramFolder);
        QTemporaryDir program, fallback;
        QFile file(program.filePath("kv_data.kvf"));
        if (!there.isEmpty()) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
        }
        if (there == "read-only") {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser);
            if (file.open(QIODevice::ReadWrite)) {
                file.close();
                QSKIP("this process may write any file");
            }
        }
        const QString place = [&] {
            const InFolder in(program.path());
            return JournalFilePlace(QStringLiteral("kv_data.kvf"), fallback.filePath("harlix"), program.path());
        }();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString elsewhere = QDir(fallback.filePath("harlix")).filePath("kv_data.kvf");
        QCOMPARE(place, staysInProgramFolder ? QStringLiteral("kv_data.kvf") : elsewhere);
        QCOMPARE(QFileInfo::exists(program.filePath("kv_data.kvf")), !there.isEmpty());
        // The look leaves nothing behind in the program's folder.
        QCOMPARE(QDir(program.path()).entryList(QDir::Files | QDir::Hidden).size(), there.isEmpty() ? 0 : 1);
    }

    // A CSV or report is offered in the current folder, as from a terminal;
    // started in the program's own folder (the Start menu), in the user's
    // documents instead, where the engineer can write and find it.
    void filesToSaveAreOfferedInTheCurrentFolderButTheProgramsOwn()
    {
        QTemporaryDir current, program;
        const InFolder in(current.path());
        QCOMPARE(SaveFolder(program.path()), QDir::currentPath());
        const InFolder inProgram(program.path());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(SaveFolder(program.path()), documents.isEmpty() ? QDir::homePath() : documents);
    }
};

QTEST_GUILESS_MAIN(JournalPlaceTest)
#include "tst_journal_place.moc"

/*
 * Picks the folder for the journal and for saved files by trying what the process can do there.
 * Both choices start from the current folder and treat it differently when it is the program's
 * own, then turn to a folder of the user's.
 */
#include "journal/journal_place.h"

#include "journal/journal_file_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace harlix {

namespace {

bool SameFolder(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Canonical paths resolve symlinks and dots, so two spellings of one folder match. They are
    // empty for a folder that does not exist, which therefore equals nothing.
    const QString first = QFileInfo(a).canonicalFilePath(), second = QFileInfo(b).canonicalFilePath();
    if (first.isEmpty() || second.isEmpty())
        return false;
#if defined(Q_OS_WIN)
    return first.compare(second, Qt::CaseInsensitive) == 0;
#else
    return first == second;
#endif
}

} // namespace

QString JournalFilePlace(const QString &fileName, const QString &fallbackFolder, const QString &programFolder)
{
    const QFileInfo here(fileName);
    const QString current = QDir::currentPath();
    if (fallbackFolder.isEmpty())
        return fileName;
    if (SameFolder(current, programFolder)) {
        // Only a journal that is there and can be written; one an
        // administrator's harlix made there is read-only for everyone else.
        if (here.exists() && CanOpenForWriting(fileName))
            return fileName;
    } else if (here.exists() || here.isSymLink() || CanMakeFileIn(current)) {
        // Outside the program folder an existing journal is used even when it is read-only. A
        // dangling symlink needs its own test, since exists() follows the link and says false.
        return fileName;
    }
    QDir().mkpath(fallbackFolder);
    return QDir(fallbackFolder).filePath(fileName);
}

QString SaveFolder(const QString &programFolder)
{
    const QString current = QDir::currentPath();
    if (!SameFolder(current, programFolder) && CanMakeFileIn(current))
        return current;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString UserJournalFolder()
{
    // %LOCALAPPDATA% on Windows: this user's, on this computer only.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("harlix"));
}

} // namespace harlix

#include "journal/journal_place.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace harlix {

namespace {

// A file made and removed again: a folder's permission bits and attributes
// do not tell on Windows, where access lists decide.
bool CanWriteIn(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("harlix-probe-XXXXXX")));
    return probe.open();
}

} // namespace

QString JournalFilePlace(const QString &fileName, const QString &fallbackFolder)
{
    const QFileInfo here(fileName);
    if (here.exists() || here.isSymLink() || CanWriteIn(QDir::currentPath()) || fallbackFolder.isEmpty())
        return fileName;
    QDir().mkpath(fallbackFolder);
    return QDir(fallbackFolder).filePath(fileName);
}

QString UserJournalFolder()
{
    // %LOCALAPPDATA% on Windows: this user's, on this computer only.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("harlix"));
}

} // namespace harlix

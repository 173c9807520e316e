#pragma once
// Journal entries and files for the journal tests: Entries(n) gives n
// entries in journal order (not time order), WriteFile puts raw bytes on disk,
// and a test of permissions skips where PermissionBitsDoNotBind().

#include "journal/journal_record.h"

#include <QFile>
#include <QList>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace harlix::test {

// n entries (n < 1009) in journal order, their times shuffled so that time
// order differs from it; code1 tells the entries apart.
inline QList<JournalEntry> Entries(int n, int code2 = 0)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    QList<JournalEntry> entries;
    for (int i = 0; i < n; ++i)
        entries.append({base.addSecs(60LL * ((i * 7919) % 1009)), i % 256, code2});
    return entries;
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits bind neither root nor a Windows program (Qt sets no more
// than the read-only attribute there).
inline bool PermissionBitsDoNotBind()
{
#if defined(Q_OS_UNIX)
    return ::geteuid() == 0;
#else
    return true;
#endif
}

} // namespace harlix::test

/*
 * Builds the sentences about the journal file by filling fixed texts with the paths, reasons and
 * names handed in; nothing is stored, logged or shown here. ReadOnly alone chooses between texts,
 * by enum value, and asks JournalFolderOf for a folder. Each sentence states an outcome as fact,
 * so a caller must pick the one that matches what has really happened to the file.
 */
#include "journal/journal_file_messages.h"

namespace harlix::journal_file_message {

QString Created(const QString &path) { return QStringLiteral("A new journal file %1 was made").arg(path); }

QString CannotBeCreated(const QString &path, const QString &reason)
{
    // Both values go in with one arg call, which fills the markers in a single pass. With chained
    // calls a path such as a%2.kvf would have its own %2 replaced by the reason.
    return QStringLiteral("The journal file %1 cannot be created: %2").arg(path, reason);
}

QString DoesNotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("The journal file %1 does not open: %2").arg(path, reason);
}

QString HeldByAnotherProgram(const QString &path, const QString &reason)
{
    return QStringLiteral("The journal file %1 is held by another program: %2").arg(path, reason);
}

QString CannotBeRead(const QString &path, const QString &reason)
{
    return QStringLiteral("The journal file %1 cannot be read: %2").arg(path, reason);
}

QString ReadOnly(const QString &path, JournalReadOnly why)
{
    switch (why) {
    case JournalReadOnly::InUse:
        return QStringLiteral("The journal file %1 is in use by another harlix: it is shown, not written").arg(path);
    case JournalReadOnly::FileNotWritable:
        return QStringLiteral("The journal file %1 is not writable: it is shown, not written").arg(path);
    case JournalReadOnly::FolderNotWritable:
        // The folder is the one a symlink leads to, so it may differ from the folder seen in the
        // path.
        return QStringLiteral("The folder %1 of the journal file %2 is not writable: the journal is shown, not written")
            .arg(JournalFolderOf(path), path);
    case JournalReadOnly::No:
        break;
    }
    return {};
}

QString InUseAndNotOurs(const QString &path, const QString &reason)
{
    return QStringLiteral("The journal file %1 is in use by another harlix and is not a journal of this program (%2)")
        .arg(path, reason);
}

QString NotOursAndNotRenamed(const QString &path, const QString &reason, const QString &aside, const QString &error)
{
    return QStringLiteral("%1 is not a journal of this program (%2) and cannot be renamed to %3: %4")
        .arg(path, reason, aside, error);
}

QString KeptButNoneCreated(const QString &path, const QString &aside, const QString &reason)
{
    // Here the old file already bears the name in aside, and nothing has taken its place at path.
    return QStringLiteral("The journal file %1 was kept as %2, but a new one cannot be created: %3").arg(path, aside, reason);
}

QString MovedAside(const QString &path, const QString &reason, const QString &aside)
{
    return QStringLiteral("%1 is not a journal of this program (%2); it was kept as %3 and a new empty journal was made")
        .arg(path, reason, aside);
}

QString Missing(const QString &path) { return QStringLiteral("There is no journal file %1").arg(path); }

QString DamagedOrNotOurs(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 is damaged or not a journal of this program: %2").arg(path, reason);
}

QString NotOpen() { return QStringLiteral("Журнал не открыт"); }

QString NotWritten(const QString &reason) { return QStringLiteral("Журнал не записан: %1").arg(reason); }

// Promises that the earlier records survive, so it fits only a refill that was undone as a whole;
// NotWritten makes no such promise.
QString NotWrittenPreviousKept(const QString &reason)
{
    return QStringLiteral("Журнал не записан, прежние записи сохранены: %1").arg(reason);
}

} // namespace harlix::journal_file_message

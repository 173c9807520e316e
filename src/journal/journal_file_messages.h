#pragma once
// Every sentence the journal store says of its file, for a person: what an
// opening did or why it failed (in English, for the log and the command
// line), and why a refill did not write (in Russian, shown in the window).
// Each names the file and gives the reason it was handed.

#include "journal/journal_file_guard.h"

#include <QString>

namespace harlix::journal_file_message {

// Opening for the program.
QString Created(const QString &path);
QString CannotBeCreated(const QString &path, const QString &reason);
QString DoesNotOpen(const QString &path, const QString &reason);
QString HeldByAnotherProgram(const QString &path, const QString &reason);
QString CannotBeRead(const QString &path, const QString &reason);
QString ReadOnly(const QString &path, JournalReadOnly why); // empty with JournalReadOnly::No
QString InUseAndNotOurs(const QString &path, const QString &reason);
QString NotOursAndNotRenamed(const QString &path, const QString &reason, const QString &aside, const QString &error);
QString KeptButNoneCreated(const QString &path, const QString &aside, const QString &reason);
QString MovedAside(const QString &path, const QString &reason, const QString &aside);

// Opening for reading only.
QString Missing(const QString &path);
QString DamagedOrNotOurs(const QString &path, const QString &reason);

// Refill.
QString NotOpen();
QString NotWritten(const QString &reason);
QString NotWrittenPreviousKept(const QString &reason);

} // namespace harlix::journal_file_message

#pragma once
// Where kv_data.kvf lives. It is kept in the current folder. Where that
// folder cannot be written (a program started from the Windows Start menu
// runs in its install folder under Program Files), a journal kept there
// could never be written, so it goes to a folder of the user's own instead.

#include <QString>

namespace harlix {

// The journal file's path: `fileName` itself (in the current folder) when a
// file of that name is already there or the current folder can be written,
// else `fileName` in `fallbackFolder`, made when missing.
QString JournalFilePlace(const QString &fileName, const QString &fallbackFolder);

// The folder of the user's own that takes the journal on Windows
// (%LOCALAPPDATA%\harlix).
QString UserJournalFolder();

} // namespace harlix

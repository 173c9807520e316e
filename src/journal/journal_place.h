#pragma once
// Where kv_data.kvf lives. It is kept in the current folder. Two folders
// never get a new one: a folder that cannot be written (its journal could
// never be written either), and the program's own folder: started from the
// Windows Start menu, by a double click or from the installer, harlix runs
// in the folder it was installed or unpacked into, which is no place for an
// engineer's journals and, under Program Files, only an administrator's
// harlix could write. The journal then goes to a folder of the user's own.

#include <QString>

namespace harlix {

// The journal file's path: `fileName` itself (in the current folder) when
// the current folder is not `programFolder` and either holds a file of that
// name or can take a new one; in `programFolder` when a file of that name is
// already there and can be opened for writing (a journal of an unpacked copy
// from before); else `fileName` in `fallbackFolder`, made when missing.
QString JournalFilePlace(const QString &fileName, const QString &fallbackFolder, const QString &programFolder = {});

// The folder of the user's own that takes the journal on Windows
// (%LOCALAPPDATA%\harlix).
QString UserJournalFolder();

// Where a file the engineer saves (a CSV, a report) is offered: the current
// folder, as from a terminal, unless it is `programFolder` or takes no new
// file (the install folder the Start menu runs harlix in); then the user's
// documents.
QString SaveFolder(const QString &programFolder);

} // namespace harlix

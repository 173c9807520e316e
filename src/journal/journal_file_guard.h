#pragma once
// The journal file kept from harm, whatever it holds: the lock by which one
// harlix at a time writes it, the reasons a journal is shown but not
// written, and moving a file that is not our journal aside instead of
// overwriting it. Kept apart from the SQL so that the platform code stays in
// one place and each rule can be tried on plain files.

#include <QString>

#include <cstdint>

namespace harlix {

// Why a journal is shown but not written.
enum class JournalReadOnly {
    No,
    InUse,             // another harlix has the file
    FileNotWritable,   // the file may be read, not written
    FolderNotWritable, // its folder takes no new files (SQLite writes one beside it)
};

// Holds a journal file for one store: an exclusive lock on a descriptor of
// its own (on Windows a handle with `LockFileEx` on one byte at 2^62), so
// that a second store on the same file, in this program or another, learns
// that the file is taken. The lock is let go when the guard is, or dies.
class JournalFileGuard {
public:
    JournalFileGuard() = default;
    ~JournalFileGuard();
    JournalFileGuard(const JournalFileGuard &) = delete;
    JournalFileGuard &operator=(const JournalFileGuard &) = delete;

    // Lets go of whatever was held and holds `path`. False only when another
    // guard has it; a file that is missing or cannot be opened, or a file
    // system without locks, holds nothing and is no obstacle.
    bool Hold(const QString &path);
    // Holds `path` and says why the journal there may not be written
    // (JournalReadOnly::No when it may).
    JournalReadOnly HoldForWriting(const QString &path);
    void LetGo();

private:
    std::intptr_t handle_ = -1;   // the descriptor (Windows: handle) whose lock keeps other guards off
};

// The file at `path` exists and this process may open it for writing (it is
// opened and closed again, nothing is written).
bool CanOpenForWriting(const QString &path);
// This process may make a new file in `folder` (one is made and removed).
bool CanMakeFileIn(const QString &folder);

// The folder SQLite writes its rollback journal into: that of the file
// itself, wherever a symlink to it lies.
QString JournalFolderOf(const QString &path);

// The first free name beside `path` for a damaged store:
// path.damaged, path.damaged.1, path.damaged.2, ...
QString MovedAsideName(const QString &path);

struct MoveAsideResult {
    bool ok = false;
    QString movedTo; // the name it has or would have had
    QString error;   // why the file could not be renamed
};

// Renames the file at `path` to MovedAsideName(path), and with it the files
// SQLite keeps beside a database while it writes, so that a journal left by
// an interrupted write is never played into the new file made in its place.
// A file that cannot be renamed stays where it is, its companions with it.
MoveAsideResult MoveAside(const QString &path);

} // namespace harlix

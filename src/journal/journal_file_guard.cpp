#include "journal/journal_file_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace harlix {
namespace {

// Files SQLite keeps beside a database while it writes; they belong to it.
constexpr const char *kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

} // namespace

JournalFileGuard::~JournalFileGuard() { LetGo(); }

// The hold is a lock on a descriptor of our own. Whoever also has the file
// open through SQLite lets go of the guard only after SQLite has closed it,
// since closing any descriptor of a file drops the process's POSIX locks on
// it, SQLite's included.
bool JournalFileGuard::Hold([[maybe_unused]] const QString &path)
{
    LetGo();
#if defined(Q_OS_UNIX)
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return true;   // nothing to hold; opening the journal itself says why
    int locked = 0;
    do
        locked = ::flock(handle, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        ::close(handle);
        return false;
    }
    handle_ = handle;
#elif defined(Q_OS_WIN)
    // Windows locks are mandatory: a locked byte cannot be read or written
    // through any other handle, SQLite's own included. The lock therefore
    // sits far beyond anything SQLite reads, writes or locks (its lock bytes
    // start at 1 GiB), and the handle shares the file with everyone.
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return true;   // nothing to hold; opening the journal itself says why
    OVERLAPPED where{};
    where.Offset = 0;
    where.OffsetHigh = 0x40000000u;   // byte 2^62 of the file
    if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        // Only another holder counts; a file system without locks holds nothing.
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION || error == ERROR_IO_PENDING)
            return false;
        return true;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
#endif
    return true;
}

JournalReadOnly JournalFileGuard::HoldForWriting(const QString &path)
{
    if (!Hold(path))
        return JournalReadOnly::InUse;
    if (!CanOpenForWriting(path))
        return JournalReadOnly::FileNotWritable;
    if (!CanMakeFileIn(JournalFolderOf(path)))
        return JournalReadOnly::FolderNotWritable;
    return JournalReadOnly::No;
}

// Tried, not judged from the file's bits: Windows decides by access lists,
// which QFileInfo::isWritable does not read, and an administrator's file in
// Program Files looks writable to everyone.
bool CanOpenForWriting(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

bool CanMakeFileIn(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("harlix-probe-XXXXXX")));
    return probe.open();
}

void JournalFileGuard::LetGo()
{
#if defined(Q_OS_UNIX)
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
#elif defined(Q_OS_WIN)
    if (handle_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));   // the lock goes with it
#endif
    handle_ = -1;
}

QString JournalFolderOf(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalPath();
    return real.isEmpty() ? info.absolutePath() : real;
}

QString MovedAsideName(const QString &path)
{
    const QString base = path + QLatin1String(".damaged");
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QLatin1Char('.') + QString::number(n);
    return candidate;
}

MoveAsideResult MoveAside(const QString &path)
{
    const QString aside = MovedAsideName(path);
    QFile file(path);
    if (!file.rename(aside))
        return {false, aside, file.errorString()};
    for (const char *suffix : kCompanionSuffixes)
        QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
    return {true, aside, {}};
}

} // namespace harlix

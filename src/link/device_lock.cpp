#include "link/device_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <sys/file.h>
#endif

namespace harlix {

namespace {

// "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3.
QString LockFileName(const QString &device)
{
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

// The process number a lock file names on its first line (as Qt writes it,
// or padded as the older tools write it); 0 when there is none.
qint64 LockHolder(const QString &lockFile)
{
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool number = false;
    const qint64 pid = file.readLine(64).trimmed().toLongLong(&number);
    return number && pid > 0 ? pid : 0;
}

bool ProcessIsGone([[maybe_unused]] qint64 pid)
{
#if defined(Q_OS_UNIX)
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
#else
    return false;
#endif
}

} // namespace

QStringList SerialLockFolders()
{
    return {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),  QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
}

QString CanonicalDevicePath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool LockOpenDevice([[maybe_unused]] QSerialPort &port)
{
#if defined(Q_OS_UNIX)
    int result = 0;
    do
        result = ::flock(port.handle(), LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 || errno != EWOULDBLOCK;   // a device that cannot be locked at all is not held
#else
    return true;
#endif
}

std::optional<StaleLockFile> FindStaleLockFile(const QString &device, const QStringList &folders)
{
    const QString name = LockFileName(device);
    for (const QString &folder : folders) {
        const QString lockFile = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(lockFile))
            continue;
        const qint64 pid = LockHolder(lockFile);
        if (pid > 0 && ProcessIsGone(pid))
            return StaleLockFile{lockFile, pid};
    }
    return std::nullopt;
}

} // namespace harlix

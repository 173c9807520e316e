#pragma once
// One program per bridge. A serial device is known by its real path (a
// symlink such as /dev/serial/by-id/... names the same device), and the
// program that opened it holds an exclusive lock on its open descriptor, so
// a second program on the same device is refused whatever name it used and
// whoever runs it. Lock files left by a program that no longer runs are
// stale and are not taken for a program using the device.

#include <QString>
#include <QStringList>

#include <optional>

class QSerialPort;

namespace harlix {

// The device's real path with every symlink resolved; `path` itself when it
// does not exist.
QString CanonicalDevicePath(const QString &path);

// Takes an exclusive lock on the open port's descriptor without waiting;
// false when another open of the device holds it. Systems without such locks
// always succeed.
bool LockOpenDevice(QSerialPort &port);

// The folders where serial lock files are kept (those Qt's serial ports use).
QStringList SerialLockFolders();

// A serial lock file (LCK..name in one of `folders`) for `device` whose
// process no longer runs.
struct StaleLockFile {
    QString path;
    qint64 pid = 0;
};
std::optional<StaleLockFile> FindStaleLockFile(const QString &device, const QStringList &folders = SerialLockFolders());

} // namespace harlix

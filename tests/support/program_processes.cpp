/*
 * Runs harlix and harlix-sim as child processes for tests. The simulator starts first, because the
 * first line it prints names the device that harlix is then given as its port. Waits for output
 * are cut into short slices under a deadline, so a silent process can't hang a test.
 */
#include "support/program_processes.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace harlix::test {

QString ProgramPath(const char *name)
{
    return qEnvironmentVariable("HARLIX_BIN_DIR") + QLatin1Char('/') + QLatin1String(name);
}

QString StartSim(QProcess &sim, const QStringList &arguments)
{
    sim.start(ProgramPath("harlix-sim"), arguments);
    if (!sim.waitForStarted(5000))
        return {};
    sim.setReadChannel(QProcess::StandardOutput);
    QDeadlineTimer started(10000);
    while (!sim.canReadLine() && !started.hasExpired())
        sim.waitForReadyRead(100);
    // When nothing was printed in time this is empty, the same value as for a failed start.
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

void PrepareHarlix(QProcess &harlix, const QString &folder, const QString &platform)
{
    harlix.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited display or platform setting would otherwise decide where harlix opens; now
    // `platform` alone chooses.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        env.insert("QT_QPA_PLATFORM", platform);
    harlix.setProcessEnvironment(env);
}

bool StartHarlix(QProcess &harlix, const QString &folder, const QStringList &arguments, const QString &platform)
{
    PrepareHarlix(harlix, folder, platform);
    harlix.start(ProgramPath("harlix"), arguments);
    return harlix.waitForStarted(5000);
}

QByteArray ErrorsUntil(QProcess &process, const QByteArray &text, int ms)
{
    QByteArray said;
    const QDeadlineTimer deadline(ms);
    // The whole output so far is searched, so a `text` split between two reads is still found.
    while (!said.contains(text) && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        said += process.readAllStandardError();
    }
    return said;
}

QString SerialLockFileOf(const QString &device)
{
    // mid(5) drops the leading /dev/, so /dev/ttyUSB0 gives LCK..ttyUSB0.
    const QString name = QStringLiteral("LCK..") + device.mid(5).replace('/', '_');
    for (const char *folder : {"/var/lock", "/run/lock", "/tmp", "/var/tmp"}) {
        const QString file = QLatin1String(folder) + QLatin1Char('/') + name;
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

bool HarlixOnSim::Start(const QStringList &simArguments, const QStringList &harlixArguments, const QString &platform)
{
    path = StartSim(sim, simArguments);
    // An empty path stops here, and harlix isn't started.
    return path.startsWith("/dev/")
           && StartHarlix(harlix, dir.path(), harlixArguments + QStringList{"--port", path}, platform);
}

} // namespace harlix::test

#pragma once
// harlix and harlix-sim as real processes, started as an engineer or a
// script starts them: harlix in a folder of its own, harlix-sim serving a
// pseudo-terminal. HarlixOnSim run; run.Start(simArguments, harlixArguments),
// then watch run.sim's output or signal run.harlix; both end with `run`.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace harlix::test {

// The program `name` of this build (HARLIX_BIN_DIR).
QString ProgramPath(const char *name);

// Starts harlix-sim with `arguments`: the pseudo-terminal it serves, empty
// when it did not start.
QString StartSim(QProcess &sim, const QStringList &arguments);

// Makes `harlix` run in `folder` with no display at all, or on the Qt
// platform plugin `platform` ("offscreen") when one is named.
void PrepareHarlix(QProcess &harlix, const QString &folder, const QString &platform = {});
// Starts harlix so prepared with `arguments`; false when it did not start.
bool StartHarlix(QProcess &harlix, const QString &folder, const QStringList &arguments, const QString &platform = {});

// Standard error of `process` until it holds `text` or `ms` have passed.
QByteArray ErrorsUntil(QProcess &process, const QByteArray &text, int ms);

// The serial lock file of `device` (/dev/pts/3: LCK..pts_3) in whichever
// lock folder has one; empty when none has.
QString SerialLockFileOf(const QString &device);

// harlix in a folder of its own on a harlix-sim of its own.
struct HarlixOnSim {
    QTemporaryDir dir;
    QProcess sim;
    QProcess harlix;
    QString path;   // the pseudo-terminal harlix-sim serves

    // harlix-sim with `simArguments`, then harlix in `dir` with
    // `harlixArguments` and `--port path` (see StartHarlix for `platform`).
    bool Start(const QStringList &simArguments, const QStringList &harlixArguments, const QString &platform = {});
};

} // namespace harlix::test

// harlix itself, started as a script starts it: no display at all, the
// password piped into standard input, the JSON alone on standard output,
// the exit codes, and nothing of the password in any output or file.

#include "journal/journal_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs harlix in `folder` with no display and no platform plugin named,
// `input` on its standard input.
Run Harlix(const QString &folder, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess harlix;
    harlix.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    harlix.setProcessEnvironment(env);
    harlix.start(qEnvironmentVariable("HARLIX_BIN_DIR") + QStringLiteral("/harlix"), arguments);
    if (!harlix.waitForStarted(5000))
        return {};
    harlix.write(input);
    harlix.closeWriteChannel();
    if (!harlix.waitForFinished(60000))
        harlix.kill();
    return {harlix.exitCode(), harlix.readAllStandardOutput(), harlix.readAllStandardError()};
}

QByteArray FileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class HeadlessProgramTest : public QObject {
    Q_OBJECT
private slots:
    void readJournalWritesTheFilesWithoutADisplay()
    {
        QTemporaryDir dir;
        const Run run = Harlix(dir.path(), {"--read-journal", "x.csv", "--simulate", "--journal", "30", "--live", "off"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.isEmpty());
        QCOMPARE(FileText(dir.filePath("x.csv")).count("\r\n"), 31);
        harlix::JournalStore store;
        QVERIFY(store.OpenReadOnly(dir.filePath("kv_data.kvf")).ok);
        QCOMPARE(store.Count(), 30);
        // Standard error is no terminal here: no progress line.
        QVERIFY(!run.err.contains('\r'));
    }

    void lockedControllerTakesThePasswordFromStandardInput_data()
    {
        QTest::addColumn<bool>("passwordStdin");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("not given") << false << QByteArray() << 4 << QByteArray("locked");
        QTest::newRow("wrong") << true << QByteArray("n0t-it\n") << 5 << QByteArray("refused the password");
        QTest::newRow("right") << true << QByteArray("s3cret\n") << 0 << QByteArray("Status of");
    }
    void lockedControllerTakesThePasswordFromStandardInput()
    {
        QFETCH(bool, passwordStdin);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, says);
        QTemporaryDir dir;
        QStringList arguments{"--show-status", "--trace", "wire.trace", "--simulate", "--locked", "--password",
                              "s3cret", "--live", "off"};
        if (passwordStdin)
            arguments << "--password-stdin";
        const Run run = Harlix(dir.path(), arguments, input);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), run.err.constData());
        if (exitCode == 0)
            QVERIFY(QJsonDocument::fromJson(run.out).isObject());
        else
            QVERIFY(run.out.isEmpty());
        const QByteArray trace = FileText(dir.filePath("wire.trace"));
        QVERIFY(trace.contains("sent 0x11 Identify") && trace.contains("received 0x11 Identify"));
        for (const QByteArray &where : {run.out, run.err, trace}) {
            QVERIFY(!where.contains("s3cret") && !where.contains("n0t-it"));
            QVERIFY(!where.contains("73 33 63 72 65 74"));
        }
    }

    void statusIsOneJsonDocumentOnStandardOutput()
    {
        QTemporaryDir dir;
        const Run run = Harlix(dir.path(), {"--show-status", "--simulate", "--mode", "4", "--devices", "3"});
        QCOMPARE(run.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.object().value("guard_mode").toObject().value("number").toInt(), 4);
    }

    void exitCodesAreInTheHelp()
    {
        const Run run = Harlix(QDir::tempPath(), {"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char *code : {"0  done", "2  usage error", "3  no controller", "4  the controller's USB link is locked",
                                 "5  the controller refused"})
            QVERIFY2(run.out.contains(code), code);
    }
};

QTEST_GUILESS_MAIN(HeadlessProgramTest)
#include "tst_headless_program.moc"

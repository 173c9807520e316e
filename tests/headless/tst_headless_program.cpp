// harlix itself, started as a script starts it: no display at all, the
// password piped into standard input, the JSON alone on standard output,
// the exit codes, and nothing of the password in any output or file; every
// output that fails, the trace kept off the program's own files, a signal
// in the middle of a read, the CSV on standard output.

#include "journal/journal_store.h"
#include "support/program_processes.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace harlix::test;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs harlix in `folder`, `input` on its standard input; its standard
// output goes to `outputFile` when one is named. `platform` names a Qt
// platform plugin for a window run.
Run Harlix(const QString &folder, const QStringList &arguments, const QByteArray &input = {},
           const QString &outputFile = {}, const QString &platform = {})
{
    QProcess harlix;
    PrepareHarlix(harlix, folder, platform);
    if (!outputFile.isEmpty())
        harlix.setStandardOutputFile(outputFile);
    harlix.start(ProgramPath("harlix"), arguments);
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

// RFC 4180 rows of `text`: quoted fields, doubled quotes, CRLF line ends.
QList<QStringList> ParseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += c, ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field, field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field, field.clear();
            rows << row, row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// harlix reading the journal from a harlix-sim that answers the identity and
// the count, then leaves the stream's first two blocks unanswered: true once
// the read waits for its first block.
bool StartReadThatWaits(HarlixOnSim &run)
{
    if (!run.Start({"--journal", "500", "--live", "off", "--fault", "late:1:2", "--fault", "silence:2"},
                   {"--read-journal", "x.csv", "--trace", "wire.trace"}))
        return false;
    const QDeadlineTimer inFlight(20000);
    while (!FileText(run.dir.filePath("wire.trace")).contains("sent 0x25") && !inFlight.hasExpired())
        QTest::qWait(5);
    return !inFlight.hasExpired();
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
        // Where, when and by what the document was taken.
        const QJsonObject object = document.object();
        QCOMPARE(object.value("schema_version").toInt(), 1);
        QCOMPARE(object.value("port").toString(), QStringLiteral("the virtual controller"));
        QVERIFY(!object.value("harlix_version").toString().isEmpty());
        const QString readAt = object.value("read_at").toString();
        const QDateTime taken = QDateTime::fromString(readAt, Qt::ISODate);
        QVERIFY2(taken.isValid() && (readAt.endsWith('Z') || readAt.contains(QRegularExpression("[+-]\\d\\d:\\d\\d$"))),
                 qPrintable(readAt));
        QVERIFY(qAbs(taken.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    // A bridge another harlix holds is a reason to try again later: its own
    // exit code, not the one of a controller that does not answer.
    void bridgeInUseHasItsOwnExitCode()
    {
        HarlixOnSim first;
        QVERIFY(StartReadThatWaits(first));
        const Run second = Harlix(first.dir.path(), {"--show-status", "--port", first.path});
        QCOMPARE(second.exitCode, 6);
        QVERIFY2(second.err.contains("is in use by another program"), second.err.constData());
        ::kill(pid_t(first.harlix.processId()), SIGTERM);
        QVERIFY(first.harlix.waitForFinished(5000));
        first.sim.terminate();
        first.sim.waitForFinished(5000);
    }

    // A trace that fills its file system half way through: said once,
    // tracing stops, the run's result stands but its code says it.
    void traceThatFailsHalfWaySaysSoOnceAndFailsTheRun()
    {
        QTemporaryDir dir;
        QProcess harlix;
        PrepareHarlix(harlix, dir.path());
        // 1 KiB at most per file, and the signal for a larger one ignored, so
        // the write itself fails (File too large), as on a full disk.
        harlix.start("bash", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", ProgramPath("harlix"), "--show-status",
                              "--simulate", "--live", "off", "--devices", "3", "--modules", "9", "--trace", "wire.trace"});
        QVERIFY(harlix.waitForFinished(20000));
        const QByteArray err = harlix.readAllStandardError();
        QCOMPARE(harlix.exitCode(), 1);
        QCOMPARE(err.count("The trace could not be written, tracing stopped: "), 1);
        QVERIFY2(err.contains("wire.trace: File too large"), err.constData());
        QVERIFY(QJsonDocument::fromJson(harlix.readAllStandardOutput()).isObject());
        // The trace ends on a whole line.
        const QByteArray trace = FileText(dir.filePath("wire.trace"));
        QVERIFY(trace.size() <= 1024 && trace.endsWith('\n'));
        QVERIFY(trace.contains("trace begins"));
    }

    void exitCodesAreInTheHelp()
    {
        const Run run = Harlix(QDir::tempPath(), {"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char *code : {"0  done", "2  usage error", "3  no controller", "4  the controller's USB link is locked",
                                 "5  the controller refused", "129, 130, 143  ended by SIGHUP, SIGINT (Ctrl+C) or SIGTERM"})
            QVERIFY2(run.out.contains(code), code);
    }

    // Each output that cannot be written ends the run with the file's name
    // and the system's reason; what can be known before the read is found
    // before it (no journal file made).
    void failedOutputsSayTheFileAndTheReason_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stdoutFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("journalFileMade");
        const QStringList sim{"--simulate", "--journal", "30", "--live", "off"};
        QTest::newRow("status on a full standard output")
            << (QStringList{"--show-status"} + sim) << "/dev/full" << 1
            << "Cannot write standard output: No space left on device" << false;
        QTest::newRow("CSV on a full standard output")
            << (QStringList{"--read-journal", "-"} + sim) << "/dev/full" << 1
            << "Cannot write standard output: No space left on device" << true;
        QTest::newRow("CSV to a full device") << (QStringList{"--read-journal", "/dev/full"} + sim) << QString() << 1
                                              << "Cannot write /dev/full: No space left on device" << true;
        QTest::newRow("trace to a full device")
            << (QStringList{"--read-journal", "x.csv", "--trace", "/dev/full"} + sim) << QString() << 2
            << "Cannot write the trace /dev/full: No space left on device" << false;
        QTest::newRow("CSV is a folder") << (QStringList{"--read-journal", "folder"} + sim) << QString() << 2
                                         << "Cannot write folder: it is a folder" << false;
        QTest::newRow("CSV in a missing folder") << (QStringList{"--read-journal", "missing/x.csv"} + sim) << QString()
                                                 << 2 << "the folder" << false;
        QTest::newRow("CSV in a read-only folder") << (QStringList{"--read-journal", "read-only/x.csv"} + sim)
                                                   << QString() << 2 << "takes no new file: " << false;
        QTest::newRow("export to a folder") << QStringList{"--export-journal", "folder"} << QString() << 2
                                            << "Cannot write folder: it is a folder" << false;
        QTest::newRow("trace without a name") << (QStringList{"--show-status", "--trace", ""} + sim) << QString() << 2
                                              << "--trace needs a file name" << false;
        QTest::newRow("CSV without a name") << (QStringList{"--read-journal", ""} + sim) << QString() << 2
                                            << "--read-journal needs a file name" << false;
        QTest::newRow("report on a full standard output")
            << (QStringList{"--report", "-"} + sim) << "/dev/full" << 1
            << "Cannot write standard output: No space left on device" << true;
        QTest::newRow("report is a folder") << (QStringList{"--report", "folder"} + sim) << QString() << 2
                                            << "Cannot write folder: it is a folder" << false;
    }
    void failedOutputsSayTheFileAndTheReason()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, stdoutFile);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QFETCH(bool, journalFileMade);
        if (QByteArray(QTest::currentDataTag()).contains("read-only") && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder") && QDir(dir.path()).mkdir("read-only"));
        QVERIFY(QFile::setPermissions(dir.filePath("read-only"), QFile::ReadOwner | QFile::ExeOwner));
        const Run run = Harlix(dir.path(), arguments, {}, stdoutFile);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.startsWith("harlix: ") && run.err.contains(says.toUtf8()), run.err.constData());
        QCOMPARE(QFileInfo::exists(dir.filePath("kv_data.kvf")), journalFileMade);
        QVERIFY(!run.err.contains("Unknown error"));
    }

    // A trace appended to the program's own files would spoil them: refused
    // before anything is read, the file left byte for byte.
    void traceIsRefusedOnTheProgramsOwnFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("says");
        const QStringList read{"--read-journal", "x.csv", "--simulate", "--journal", "30", "--live", "off"};
        QTest::newRow("the journal file") << (read + QStringList{"--trace", "kv_data.kvf"}) << "kv_data.kvf"
                                          << "is the journal file";
        QTest::newRow("a journal file named") << (read + QStringList{"--journal-file", "site.kvf", "--trace", "./site.kvf"})
                                              << "site.kvf" << "is the journal file";
        QTest::newRow("the CSV written") << (read + QStringList{"--trace", "x.csv"}) << "x.csv" << "is the CSV file";
        QTest::newRow("the journal file, window run")
            << QStringList{"--simulate", "--trace", "kv_data.kvf"} << "kv_data.kvf" << "is the journal file";
    }
    void traceIsRefusedOnTheProgramsOwnFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, says);
        QTemporaryDir dir;
        // A journal file of an earlier read, and an earlier CSV.
        const QStringList first{"--read-journal", "x.csv", "--simulate", "--journal", "3", "--live", "off"};
        QCOMPARE(Harlix(dir.path(), first).exitCode, 0);
        QCOMPARE(Harlix(dir.path(), first + QStringList{"--journal-file", "site.kvf"}).exitCode, 0);
        const QByteArray before = FileText(dir.filePath(file));
        QVERIFY(!before.isEmpty());
        const Run run = Harlix(dir.path(), arguments, {}, {}, "offscreen");
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(says.toUtf8()), run.err.constData());
        QCOMPARE(FileText(dir.filePath(file)), before);
    }

    // The same in a window run: said once on standard error (and in the
    // window), tracing stops, the window goes on polling.
    void traceThatFailsInAWindowRunIsSaidOnce()
    {
        QTemporaryDir dir;
        // Room left for the header and a few lines, then the file is full.
        QFile trace(dir.filePath("wire.trace"));
        QVERIFY(trace.open(QIODevice::WriteOnly));
        trace.write(QByteArray(11900, 'x'));
        trace.close();
        QProcess harlix;
        PrepareHarlix(harlix, dir.path(), "offscreen");
        harlix.start("bash", {"-c", "trap '' XFSZ; ulimit -f 12; exec \"$0\" \"$@\"", ProgramPath("harlix"), "--simulate",
                              "--live", "off", "--journal", "5", "--trace", "wire.trace"});
        QVERIFY(harlix.waitForStarted(5000));
        QByteArray err = ErrorsUntil(harlix, "tracing stopped", 20000);
        QVERIFY2(err.contains("harlix: The trace could not be written, tracing stopped: wire.trace: File too large"),
                 err.constData());
        // The poll goes on for a while without a word more about it.
        QTest::qWait(1500);
        QCOMPARE(harlix.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(harlix.processId()), SIGTERM), 0);
        QVERIFY(harlix.waitForFinished(10000));
        err += harlix.readAllStandardError();
        QCOMPARE(err.count("tracing stopped"), 1);
        QVERIFY(FileText(dir.filePath("wire.trace")).endsWith('\n'));
    }

    // Ended by a signal in the middle of a read over a real pseudo-terminal:
    // the port closed and its lock file gone, the journal file and the CSV as
    // they were, one line, the shell's code. (How soon: bench_signal_end.)
    void signalInTheMiddleOfAReadChangesNothing_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("SIGTERM") << SIGTERM << 143;
        QTest::newRow("SIGINT") << SIGINT << 130;
        QTest::newRow("SIGHUP") << SIGHUP << 129;
    }
    void signalInTheMiddleOfAReadChangesNothing()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        HarlixOnSim run;
        const QString folder = run.dir.path();
        QVERIFY(Harlix(folder, {"--read-journal", "x.csv", "--simulate", "--journal", "3", "--live", "off"}).exitCode == 0);
        const QByteArray journalBefore = FileText(run.dir.filePath("kv_data.kvf"));
        const QByteArray csvBefore = FileText(run.dir.filePath("x.csv"));

        // The identity and the count answered, then the first two blocks of
        // the stream silent: the read waits for them, block after block.
        QVERIFY2(StartReadThatWaits(run), FileText(run.dir.filePath("wire.trace")).constData());
        QTest::qWait(100);
        QProcess &harlix = run.harlix;
        const QString lockFile = SerialLockFileOf(run.path);
        QVERIFY(!lockFile.isEmpty());
        QCOMPARE(::kill(pid_t(harlix.processId()), signalNumber), 0);
        // Ended by the signal, not by the read giving up (which exits 1).
        QVERIFY(harlix.waitForFinished(5000));
        QCOMPARE(harlix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(harlix.exitCode(), exitCode);
        const QByteArray err = harlix.readAllStandardError();
        QVERIFY2(err.endsWith("harlix: interrupted; nothing was written\n"), err.constData());
        QCOMPARE(err.count('\n'), 1);
        QVERIFY(!QFileInfo::exists(lockFile));
        QCOMPARE(FileText(run.dir.filePath("kv_data.kvf")), journalBefore);
        QCOMPARE(FileText(run.dir.filePath("x.csv")), csvBefore);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);   // the two and the trace
        const QByteArray trace = FileText(run.dir.filePath("wire.trace"));
        QVERIFY2(trace.contains(QByteArray("run ends: exit ") + QByteArray::number(exitCode)), trace.right(300).constData());
        // The bridge is free for the next run at once.
        QProcess next;
        QVERIFY(StartHarlix(next, folder, {"--show-status", "--port", run.path}));
        QVERIFY(next.waitForFinished(20000));
        QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
        run.sim.terminate();
        run.sim.waitForFinished(5000);
    }

    // "-" puts the CSV on standard output for a pipe, every message on
    // standard error.
    void csvOnStandardOutputIsReadByACsvParser_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("read") << QStringList{"--read-journal", "-",   "--simulate", "--journal", "30",
                                             "--live",         "off", "--clock",    "2026-12-14T09:30:00"};
        QTest::newRow("export") << QStringList{"--export-journal", "-"};
    }
    void csvOnStandardOutputIsReadByACsvParser()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QCOMPARE(Harlix(dir.path(), {"--read-journal", "first.csv", "--simulate", "--journal", "30", "--live", "off",
                                     "--clock", "2026-12-14T09:30:00"})
                     .exitCode,
                 0);
        const Run run = Harlix(dir.path(), arguments);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(run.out));
        QCOMPARE(rows.size(), 31);
        QCOMPARE(rows.first(), (QStringList{"Event time", "Event description", "ID1", "ID2"}));
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), 4);
        QCOMPARE(run.out, FileText(dir.filePath("first.csv")));
        QVERIFY2(run.err.startsWith("harlix: ") && run.err.contains("standard output: 30 records"), run.err.constData());
        QVERIFY(!QFileInfo::exists(dir.filePath("-")));
    }

    // The report is set in fonts, yet needs no display: one PDF, one line.
    void reportIsWrittenWithoutADisplay()
    {
        QTemporaryDir dir;
        const Run run = Harlix(dir.path(), {"--report", "r.pdf", "--simulate", "--journal", "30", "--live", "off"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY(FileText(dir.filePath("r.pdf")).startsWith("%PDF-"));
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.startsWith("harlix: Service report of Vantrel 9 56 43 20 01 written to r.pdf: "),
                 run.err.constData());
    }

    // Without a display a window cannot open: one line that says what works
    // instead, and the usage code, rather than Qt's abort.
    void windowWithoutADisplaySaysWhatWorks()
    {
        QTemporaryDir dir;
        const Run run = Harlix(dir.path(), {"--simulate"});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.count('\n'), 1);
        for (const char *hint : {"harlix: No display", "--read-journal", "ssh -X", "xvfb-run"})
            QVERIFY2(run.err.contains(hint), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(HeadlessProgramTest)
#include "tst_headless_program.moc"

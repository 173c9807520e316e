// harlix's options: what each combination asks for, and the clear refusals
// (exit 2 in the program) for what makes no sense.

#include "app/command_line.h"

#include <QtTest>

using namespace harlix;
using Action = CommandLine::Action;

// QtTest stores column values by their meta-type, so the enum is declared as one before addColumn
// and QFETCH use it. The macro has to stand at global scope.
Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments without the program name, the action expected and a piece of
    // text to look for. Refusals are matched by a fragment, so a message may be reworded as long
    // as it still names the option or rule at fault.
    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("mentions");   // a word the refusal or help must contain
        QTest::newRow("none: the real bridges") << QStringList{} << Action::Run << "";
        QTest::newRow("simulate") << QStringList{"--simulate"} << Action::Run << "";
        // 500 records are accepted here and 501 are refused in the "bad scenario value" row, which
        // pins the upper limit from both sides.
        QTest::newRow("simulate with a scenario") << QStringList{"--simulate", "--locked", "--journal", "500"} << Action::Run << "";
        QTest::newRow("port") << QStringList{"--port", "/dev/pts/7"} << Action::Run << "";
        QTest::newRow("export") << QStringList{"--export-journal", "out.csv"} << Action::ExportJournal << "";
        QTest::newRow("help") << QStringList{"--help"} << Action::Help << "--simulate";
        QTest::newRow("version") << QStringList{"--version"} << Action::Version << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Error << "bogus";
        QTest::newRow("stray argument") << QStringList{"extra"} << Action::Error << "extra";
        // Scenario options need the simulator, and the refusal has to name the option that is
        // lacking, not the one that was given.
        QTest::newRow("scenario without simulate") << QStringList{"--locked"} << Action::Error << "--simulate";
        // A simulated controller and a real port are two sources for the same link, so asking for
        // both is refused.
        QTest::newRow("simulate and port") << QStringList{"--simulate", "--port", "x"} << Action::Error << "--port";
        // The export takes no bridge, while --read-journal in a later row accepts --simulate.
        QTest::newRow("export with a bridge") << QStringList{"--export-journal", "a.csv", "--simulate"} << Action::Error << "journal";
        QTest::newRow("bad scenario value") << QStringList{"--simulate", "--journal", "501"} << Action::Error << "journal";
        QTest::newRow("port without a path") << QStringList{"--port"} << Action::Error << "port";
        QTest::newRow("read journal") << QStringList{"--read-journal", "x.csv", "--simulate"} << Action::ReadJournal << "";
        // Reading from the controller may be combined with a port and a password from standard
        // input; the window refuses that password option below.
        QTest::newRow("show status") << QStringList{"--show-status", "--port", "/dev/ttyUSB0", "--password-stdin"}
                                     << Action::ShowStatus << "";
        QTest::newRow("trace on the window") << QStringList{"--trace", "wire.trace"} << Action::Run << "";
        // The fragment includes the two blanks after the number, so the layout of the exit code
        // list is checked along with its wording.
        QTest::newRow("help lists exit codes") << QStringList{"--help"} << Action::Help << "4  the controller's USB link is locked";
        QTest::newRow("read and show at once") << QStringList{"--read-journal", "x.csv", "--show-status"} << Action::Error
                                               << "--show-status";
        QTest::newRow("password for the window") << QStringList{"--password-stdin"} << Action::Error << "--read-journal";
        // --show-status opens no window, so an option that concerns the window's buttons is an
        // error here and is not silently ignored.
        QTest::newRow("factory buttons without a window") << QStringList{"--show-status", "--factory-buttons"}
                                                          << Action::Error << "window";
        // An option given with an empty value is refused, which differs from leaving the option
        // out.
        QTest::newRow("empty trace name") << QStringList{"--show-status", "--trace", ""} << Action::Error
                                          << "--trace needs a file name";
        QTest::newRow("empty journal file") << QStringList{"--journal-file", ""} << Action::Error
                                            << "--journal-file needs a file name";
        // A lone "-" has to be taken as the option's value and not as a stray argument or an
        // unknown option.
        QTest::newRow("spreadsheet with the read") << QStringList{"--read-journal", "-", "--spreadsheet", "--simulate"}
                                                   << Action::ReadJournal << "";
        QTest::newRow("spreadsheet with the export") << QStringList{"--export-journal", "x.csv", "--spreadsheet"}
                                                     << Action::ExportJournal << "";
        // --spreadsheet is accepted with the two commands that write a CSV, --read-journal and
        // --export-journal, and refused for the status here and for the report further down.
        QTest::newRow("spreadsheet without a CSV") << QStringList{"--show-status", "--spreadsheet"} << Action::Error
                                                   << "--spreadsheet goes with";
        QTest::newRow("journal file for the export") << QStringList{"--export-journal", "-", "--journal-file", "a.kvf"}
                                                     << Action::ExportJournal << "";
        QTest::newRow("help has a worked example") << QStringList{"--help"} << Action::Help << "--password-stdin < ";
        // --trace is accepted for the window and for the report but not for the export, which
        // takes no bridge either.
        QTest::newRow("trace of the export") << QStringList{"--export-journal", "a.csv", "--trace", "t"} << Action::Error
                                             << "journal";
        // The report accepts a source, a stored journal, a trace and the password option together,
        // so none of these may exclude another.
        QTest::newRow("report") << QStringList{"--report", "r.pdf", "--simulate", "--journal-file", "a.kvf", "--trace", "t",
                                               "--password-stdin"}
                                << Action::Report << "";
        QTest::newRow("report on standard output") << QStringList{"--report", "-", "--port", "/dev/ttyUSB0"}
                                                   << Action::Report << "";
        // Two commands in one call are refused whichever files they name, because a parsed line
        // holds a single action.
        QTest::newRow("report and read at once") << QStringList{"--report", "r.pdf", "--read-journal", "x.csv"}
                                                 << Action::Error << "exclude each other";
        QTest::newRow("report without a name") << QStringList{"--report", ""} << Action::Error
                                               << "--report needs a file name";
        QTest::newRow("report as a spreadsheet") << QStringList{"--report", "r.pdf", "--spreadsheet"} << Action::Error
                                                 << "--spreadsheet goes with";
        QTest::newRow("report with the export") << QStringList{"--export-journal", "a.csv", "--report", "r.pdf"}
                                                << Action::Error << "journal";
        QTest::newRow("help names the report") << QStringList{"--help"} << Action::Help << "--report <file>";
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, mentions);
        // The parser expects the whole argument list with the program name first, so it is put in
        // front of the row's arguments.
        const CommandLine line = ParseCommandLine(QStringList{"harlix"} + arguments);
        // QCOMPARE leaves the slot on a mismatch, so the text is looked at only once the action is
        // right.
        QCOMPARE(line.action, action);
        // Help and refusals share the `text` member, which lets one check serve both. Rows with
        // nothing to mention skip it and leave the text unchecked.
        if (!mentions.isEmpty())
            QVERIFY2(line.text.contains(mentions), qPrintable(line.text));
    }

    void simulateCarriesItsScenario()
    {
        // The options table checks the action alone; here the values behind the options are
        // followed into the parsed line.
        const CommandLine line = ParseCommandLine({"harlix", "--simulate", "--firmware", "008.40", "--devices", "3"});
        QVERIFY(line.simulate);
        // The firmware stays text: read as a number, "008.40" would lose its leading zeros and the
        // final one.
        QCOMPARE(line.scenario.firmware, QByteArray("008.40"));
        // The count arrives as the text "3" and has to come out as a number.
        QCOMPARE(line.scenario.furtherDevices, 3);
        QCOMPARE(ParseCommandLine({"harlix", "--port", "/dev/ttyUSB0"}).port, QString("/dev/ttyUSB0"));
        // Several options in one call must each land in their own member, without one taking the
        // value meant for its neighbour: "x.csv", 500 and "w.trace" are checked separately.
        const CommandLine read = ParseCommandLine({"harlix", "--read-journal", "x.csv", "--simulate", "--journal", "500",
                                                  "--trace", "w.trace", "--password-stdin"});
        QCOMPARE(read.journalCsv, QString("x.csv"));
        QCOMPARE(read.scenario.journalRecords, 500);
        QCOMPARE(read.traceFile, QString("w.trace"));
        // --password-stdin is a plain flag without a value; it stands last here, where an option
        // that wanted a value would find none.
        QVERIFY(read.passwordStdin);
        QCOMPARE(ParseCommandLine({"harlix", "--report", "r.pdf", "--simulate"}).reportFile, QString("r.pdf"));
    }
};

// Parsing needs no widgets, so the guiless main creates a QCoreApplication and the test runs
// without a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"

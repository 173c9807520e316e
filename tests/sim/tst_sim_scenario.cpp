// The scenario options shared by `harlix --simulate` and `harlix-sim`: what
// each option makes of the controller, and how bad values are refused.

#include "sim/password_lock.h"
#include "sim/records.h"
#include "sim/scenario.h"

#include <QCommandLineParser>
#include <QtTest>

using namespace harlix::sim;

namespace {

// Runs the arguments through the same two steps as a program would: register the options, then
// turn the parsed values into a Scenario. An unknown option or a missing value is caught by the
// parser itself and gives a default Scenario with the parser's text in *error.
Scenario Parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    AddScenarioOptions(parser);
    // QCommandLineParser takes the first entry for the program name, so one is put in front.
    // parse() returns false on an error, where process() would end the test program.
    if (!parser.parse(QStringList{"harlix-sim"} + arguments)) {
        *error = parser.errorText();
        return {};
    }
    return ScenarioFromParser(parser, error);
}

} // namespace

class ScenarioTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsDescribeAnUnlockedControllerInTestMode()
    {
        // The text is there on purpose: a successful parse has to clear it, not merely leave it
        // alone.
        QString error = "not cleared";
        const Scenario s = Parse({}, &error);
        QVERIFY(error.isEmpty());
        const ControllerState state = BuildState(s);
        QVERIFY(!state.password.locked);
        QCOMPARE(state.password.current, MakePasswordField("000000"));
        QCOMPARE(int(state.ModeNumber()), 2);
        QCOMPARE(state.identity.firmware, QByteArray("008.50"));
        QCOMPARE(int(state.journal.records.size()), 40);
        QVERIFY(state.journal.unread);
        QCOMPARE(int(state.modules.size()), 3);
        QVERIFY(state.devices[0] && !state.devices[1] && !state.devices[2]);
        QVERIFY(s.live);
        QVERIFY(!s.paced);
        QVERIFY(s.faults.empty());
    }

    void optionsShapeTheController()
    {
        QString error;
        // Most values sit at the upper end of their range, so that the status record checked below
        // is a large one. --fault is repeated, and the faults must keep the order in which they
        // were given.
        const Scenario s = Parse({"--locked", "--password", "s3cret", "--factory-password", "123456",
                                  "--firmware", "008.40", "--journal", "500", "--devices", "3", "--modules", "9",
                                  "--mode", "5", "--battery", "--live", "off", "--seed", "42", "--pace",
                                  "--clock", "2031-03-05T14:07:09", "--fault", "silence:3", "--fault", "bad-crc",
                                  "--fault", "late:350:2", "--battery-timer", "24:12"},
                                 &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!s.live);
        QVERIFY(s.paced);
        QCOMPARE(s.seed, 42u);
        // The number after a fault's name is its count: silence:3 spoils three replies, and
        // bad-crc without a count lasts forever. A late fault takes its delay first, so late:350:2
        // means 350 ms, twice.
        QCOMPARE(int(s.faults.size()), 3);
        QCOMPARE(s.faults[0].kind, FaultKind::Silence);
        QCOMPARE(s.faults[0].times, 3);
        QCOMPARE(s.faults[1].kind, FaultKind::BadCrc);
        QCOMPARE(s.faults[1].times, int(Fault::Forever));
        QCOMPARE(s.faults[2].kind, FaultKind::Late);
        QCOMPARE(s.faults[2].delayMs, 350);
        QCOMPARE(s.faults[2].times, 2);

        const ControllerState state = BuildState(s);
        QVERIFY(state.password.locked);
        QCOMPARE(state.password.current, MakePasswordField("s3cret"));
        QCOMPARE(state.password.factory, MakePasswordField("123456"));
        // The mode sits above bit 0, and bit 0 is set here with --battery: mode 5 gives 10 + 1 =
        // 11.
        QCOMPARE(int(state.powerMode), (5 << 1) | 1);
        QCOMPARE(int(state.journal.records.size()), 500);
        QCOMPARE(state.clock.dateTime, QDateTime(QDate(2031, 3, 5), QTime(14, 7, 9), Qt::UTC));
        QVERIFY(state.batteryTimer.available);
        QCOMPARE(int(state.batteryTimer.maximum), 24);
        QCOMPARE(int(state.batteryTimer.hours), 12);
        QCOMPARE(int(SystemInfoRecord(state)[0]), 12);   // the system information shows the timer too
        // The newest record is 37 minutes before the clock.
        const JournalRecord &last = state.journal.records.back();
        // 14:07 less 37 minutes is 13:30 on the same day. The year is stored as two digits, 31 for
        // 2031.
        QCOMPARE((QList<int>{last.day, last.month, last.year, last.hour, last.minute}), (QList<int>{5, 3, 31, 13, 30}));
        // A full installation still fits one frame, every module in its own column.
        const Bytes status = StatusRecord(state);
        // Ten leading bytes, nine modules of 5 bytes and three devices of 21 bytes make 10 + 45 +
        // 63 = 118.
        QCOMPARE(int(status.size()), 10 + 9 * 5 + 3 * (11 + 2 * 5));
        // Module i starts at byte 10 + 5 * i and has its address in the second byte, so bytes 11
        // to 51 are read in steps of five. Two modules with the same address would collapse in the
        // set and fail the comparison.
        QSet<int> addresses;
        for (int i = 0; i < 9; ++i)
            addresses.insert(status[10 + 5 * i + 1]);
        QCOMPARE(addresses, (QSet<int>{19, 20, 21, 22, 23, 27, 28, 29, 30}));
        // Byte 55 is the first one after the nine modules, where the first device block begins.
        QCOMPARE(int(status[55]), 0xD7);
    }

    void batteryTimerOffMeansTheControllerOffersNone()
    {
        QString error;
        const ControllerState state = BuildState(Parse({"--battery-timer", "off"}, &error));
        QVERIFY(error.isEmpty());
        // A zero in the first byte of the reply stands for a controller without a battery timer.
        QCOMPARE(BatteryTimerReply(state)[0], std::uint8_t{0});
    }

    void typedPasswordsBecomeTheBytesTheProgramSends()
    {
        QString error;
        const Scenario s = Parse({"--password", QString::fromUtf8("pä\u043F\u00FF")}, &error);
        // Each character becomes one byte: p is 70, ä is E4, U+043F gives 3F, and U+00FF gives FE,
        // so FF is not sent for it.
        QCOMPARE(s.password, QByteArray::fromHex("70E43FFE"));
    }

    void badValuesAreRefusedWithAReason_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A piece of text the message must contain: the option's name, the refused value or the
        // limit that was broken.
        QTest::addColumn<QString>("mentions");
        // One more than the 500 records accepted above.
        QTest::newRow("journal too long") << QStringList{"--journal", "501"} << "--journal";
        QTest::newRow("four further devices") << QStringList{"--devices", "4"} << "--devices";
        QTest::newRow("modules not a number") << QStringList{"--modules", "many"} << "--modules";
        QTest::newRow("live neither on nor off") << QStringList{"--live", "yes"} << "--live";
        QTest::newRow("unknown fault") << QStringList{"--fault", "gremlins"} << "gremlins";
        QTest::newRow("fault count zero") << QStringList{"--fault", "silence:0"} << "silence:0";
        // Other faults may stand alone, but a late reply has no meaning without its milliseconds.
        QTest::newRow("late without its delay") << QStringList{"--fault", "late"} << "late";
        QTest::newRow("clock not a date") << QStringList{"--clock", "tomorrow"} << "--clock";
        // The password has 16 characters, and the message must name the limit of 15.
        QTest::newRow("password too long") << QStringList{"--password", "0123456789abcdef"} << "15";
        // The value is maximum:hours, so 24:25 asks for more hours than the maximum allows. In the
        // next row the maximum does not fit one byte, and in the last the hours are missing.
        QTest::newRow("battery timer above its maximum") << QStringList{"--battery-timer", "24:25"} << "--battery-timer";
        QTest::newRow("battery timer beyond a byte") << QStringList{"--battery-timer", "256:0"} << "--battery-timer";
        QTest::newRow("battery timer without value") << QStringList{"--battery-timer", "24"} << "--battery-timer";
    }
    void badValuesAreRefusedWithAReason()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentions);
        QString error;
        // The returned Scenario is ignored, since only the message counts for refused input.
        Parse(arguments, &error);
        QVERIFY2(error.contains(mentions), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(ScenarioTest)
#include "tst_sim_scenario.moc"

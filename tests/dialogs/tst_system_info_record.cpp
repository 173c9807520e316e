// The system information reply as the dialog reads it: every field of the
// record and the texts of the "Global" page, invalid dates (and the other
// readers' own rules for the same six date bytes), and replies cut short at
// every length.

#include "dialogs/battery_timer_reply.h"
#include "dialogs/system_info_record.h"
#include "dialogs/system_info_texts.h"
#include "journal/journal_record.h"
#include "status/clock_record.h"
#include "sysinfo_bytes.h"

#include <QtTest>

#include <functional>

using namespace harlix;
using namespace harlix::test;

namespace {

using TextOf = std::optional<QString> SystemInfoTexts::*;

// Lets a data row name a text by a plain string, so one test body can check whichever member the
// row means. A row's label must be spelled exactly like a key here, because QMap::value gives a
// null member pointer for an unknown key and that must not be applied to a record.
const QMap<QString, TextOf> &TextsByLabel()
{
    // Built on the first call and kept for the whole run, which is why a reference to it can be
    // returned.
    static const QMap<QString, TextOf> labels{
        {"batteryTimerHours", &SystemInfoTexts::batteryTimerHours},   {"keypadType", &SystemInfoTexts::keypadType},
        {"doorCloseSeconds", &SystemInfoTexts::doorCloseSeconds},   {"destroyDelaySeconds", &SystemInfoTexts::destroyDelaySeconds},
        {"totalActivations", &SystemInfoTexts::totalActivations},   {"productionDate", &SystemInfoTexts::productionDate},
        {"serviceDate", &SystemInfoTexts::serviceDate}, {"serialNumber", &SystemInfoTexts::serialNumber},
        {"device", &SystemInfoTexts::device}, {"hardwareVersion", &SystemInfoTexts::hardwareVersion},
        {"firmwareVersion", &SystemInfoTexts::firmwareVersion}, {"firmwareDate", &SystemInfoTexts::firmwareDate},
        {"journalCapacity", &SystemInfoTexts::journalCapacity},
    };
    return labels;
}

// Expected text for a label that keeps its initial text ("None", "Disabled", "0").
const QString InitialText = QStringLiteral("<initial text>");

// Turns an absent text into the marker, so that "keeps its initial text" and a real text can both
// be compared as plain strings.
QString Shown(const std::optional<QString> &text)
{
    return text.value_or(InitialText);
}

// A negative count means the whole array. A count given explicitly, zero included, is passed on as
// it is, so a test can hand over a full buffer while saying that fewer bytes arrived.
SystemInfoRecord Decode(const QByteArray &record, int count = -1)
{
    return DecodeSystemInfoRecord(Bytes(record), count < 0 ? int(record.size()) : count);
}

// Decodes and describes in one step. The C locale keeps number and date formats independent of the
// machine that runs the tests.
SystemInfoTexts Describe(const QByteArray &record, int count = -1)
{
    return DescribeSystemInfo(Decode(record, count), QLocale::c());
}

// Each field with the offset just past its last byte.
struct FieldEnd {
    const char *name;
    // Exclusive, so a field is complete as soon as the received count reaches this value: the
    // serial takes bytes 90 to 93 and has the end 94.
    int end;
    // A std::function rather than a plain function pointer, because the mode block entries capture
    // their index.
    std::function<bool(const SystemInfoRecord &)> present;
};

// The ends are written out by hand as the expected layout, independent of the decoder. A change to
// the record layout has to be made here too, or the short reply test fails at the counts around
// the moved field.
QList<FieldEnd> FieldEnds()
{
    QList<FieldEnd> fields{
        {"battery timer", 1, [](auto &r) { return r.batteryTimerHours.has_value(); }},
        {"door close", 2, [](auto &r) { return r.doorCloseSeconds.has_value(); }},
        {"keypad type", 3, [](auto &r) { return r.keypadType.has_value(); }},
        {"destroy delay", 4, [](auto &r) { return r.destroyDelaySeconds.has_value(); }},
        {"activations", 90, [](auto &r) { return r.totalActivations.has_value(); }},
        {"serial", 94, [](auto &r) { return r.serial.has_value(); }},
        {"production", 100, [](auto &r) { return r.production.has_value(); }},
        {"service", 106, [](auto &r) { return r.service.has_value(); }},
        {"device", 107, [](auto &r) { return r.deviceType.has_value(); }},
        {"hardware", 112, [](auto &r) { return r.hardwareVersion.has_value(); }},
        {"firmware", 118, [](auto &r) { return r.firmwareVersion.has_value(); }},
        {"firmware date", 129, [](auto &r) { return r.firmwareDate.has_value(); }},
        {"capacity", 131, [](auto &r) { return r.journalCapacity.has_value(); }},
    };
    // Six blocks of 14 bytes follow the four single-byte fields: block 0 ends at 18 and block 5 at
    // 88, where the activations begin. The index is captured by value because the lambda runs
    // after the loop has ended.
    for (int m = 0; m < 6; ++m)
        fields.append({"mode block", 4 + 14 * (m + 1), [m](auto &r) { return r.modes[m].has_value(); }});
    return fields;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The tests share no members: each builds its own replies, mostly by overwriting a
// few bytes of the sample record and comparing the decoded fields or texts.
class SystemInfoRecordTest : public QObject {
    Q_OBJECT
private slots:
    void labelsShowTheRecordAsTheControllerMeantIt_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // The values must be streamed in column order with exactly the column types, since Qt Test
        // checks them at run time. Hence the explicit QString around the label.
        auto row = [](const char *name, int offset, const char *hex, const char *label, const QString &shown) {
            QTest::newRow(name) << offset << QByteArray::fromHex(hex) << QString(label) << shown;
        };
        row("battery timer 0 keeps Disabled", 0, "00", "batteryTimerHours", InitialText);
        row("battery timer 12", 0, "0C", "batteryTimerHours", "12");
        row("battery timer 255", 0, "FF", "batteryTimerHours", "255");
        row("keypad type 0 is outside", 2, "00", "keypadType", "Outside");
        row("keypad type 1 is outside", 2, "01", "keypadType", "Outside");
        row("keypad type 2 is inside", 2, "02", "keypadType", "Inside");
        // 34 12 read low byte first is 0x1234 = 4660. The capacity row below gets the same number
        // from 12 34, so swapping either byte order would give 13330 and fail.
        row("activations low byte first", 88, "3412", "totalActivations", "4660");
        row("activations maximum", 88, "FFFF", "totalActivations", "65535");
        row("journal capacity high byte first", 129, "1234", "journalCapacity", "4660");
        // Only the day is zero by rule; month 13, hour 26, minute 60 and second 60 are all out of
        // range. The expected text therefore needs the day checked before the date is validated,
        // or it would be reported as invalid.
        row("service day 0 is no service", 100, "000D631A3C3C", "serviceDate", "No service");
        row("serial as hex pairs", 90, "0A1B2C3D", "serialNumber", "0A 1B 2C 3D");
        row("serial keeps leading zeros", 90, "00FF0001", "serialNumber", "00 FF 00 01");
        row("device 4", 106, "04", "device", "Vantrel 9");
        row("device 6", 106, "06", "device", "Vantrel 16");
        // A code between two known ones, which shows that the device is looked up by exact value
        // and not by range.
        row("device 5", 106, "05", "device", "Unknown");
        // The last two bytes are above 0x7F and are expected as one Latin-1 character each.
        // Decoding them as UTF-8 would not give these characters.
        row("hardware version byte per character", 108, "4857B2E9", "hardwareVersion", QString::fromLatin1("HW\xB2\xE9"));
        row("firmware version", 112, "3030382E3530", "firmwareVersion", "008.50");
        row("firmware date", 118, "4D61722031342032303233", "firmwareDate", "Mar 14 2023");
    }
    void labelsShowTheRecordAsTheControllerMeantIt()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QByteArray record = SampleSystemInfo();
        // Replaces as many bytes as it inserts, so the record keeps its length and the later
        // fields keep their offsets.
        record.replace(offset, bytes.size(), bytes);
        const SystemInfoTexts texts = Describe(record);
        // The call to value() binds tighter than the member pointer operator, so the label is
        // looked up first and then applied to the texts.
        QCOMPARE(Shown(texts.*TextsByLabel().value(label)), shown);
        QVERIFY(texts.incompleteNote.isEmpty());
    }

    void doorRowsShowOnlyForTheInsideKeypad_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0 outside") << 0 << false;
        QTest::newRow("1 outside") << 1 << false;
        QTest::newRow("2 inside") << 2 << true;
        QTest::newRow("3 outside") << 3 << false;
    }
    void doorRowsShowOnlyForTheInsideKeypad()
    {
        QFETCH(int, type);
        QFETCH(bool, shown);
        QByteArray record = Put(SampleSystemInfo(), 1, "1E000F");   // 30 s, type, 15 s
        // Overwrites the middle one of the three bytes just put in place, leaving the two times
        // around it as they are.
        record[2] = char(type);
        const SystemInfoTexts texts = Describe(record);
        QCOMPARE(texts.doorRowsShown, shown);
        // Both times are in the reply and not zero in each row, so an absent text can only come
        // from the keypad type.
        QCOMPARE(Shown(texts.doorCloseSeconds), shown ? QString("30") : InitialText);
        QCOMPARE(Shown(texts.destroyDelaySeconds), shown ? QString("15") : InitialText);
    }

    void datesUseTheLocaleAndMidnightShowsTheDateAlone()
    {
        const QLocale locale = QLocale::c();
        const SystemInfoTexts texts = Describe(SampleSystemInfo());
        QCOMPARE(*texts.productionDate, FormatEventTime(QDateTime(QDate(2023, 3, 20), QTime(14, 5, 9), Qt::UTC), locale));
        // The expected text is built from a date without a time, whereas the production date above
        // carries 14:05:09 and goes through FormatEventTime.
        QCOMPARE(*texts.serviceDate, locale.toString(QDate(2024, 1, 2), QLocale::ShortFormat));
        QVERIFY(!texts.productionInvalid && !texts.serviceInvalid);
    }

    void modeBlocksKeepTheirByteOrders()
    {
        // Fills block 3, which starts at byte 46, with exactly 14 bytes: a 16-bit value, three
        // single bytes, then three switch rules of three bytes each. The adjacent literals join
        // into one hex string.
        const QByteArray record = Put(SampleSystemInfo(), 4 + 14 * 3, "FF01" "A5" "5A" "7F" "FF0F05" "00F003" "010802");
        // Copied out, because the decoded record is a temporary that is gone after this statement.
        const ModeRuleBlock block = *Decode(record).modes[3];
        QCOMPARE(block.destroyFromModule, std::uint16_t{0x01FF});
        QCOMPARE(block.destroySensorsA, std::uint8_t{0xA5});
        QCOMPARE(block.destroySensorsB, std::uint8_t{0x5A});
        QCOMPARE(block.outTrigger, std::uint8_t{0x7F});
        // A rule is a 16-bit mask, low byte first, and then one byte: FF 0F 05 becomes 0x0FFF and
        // 5.
        QCOMPARE(block.switches[0], (ModeSwitchRule{0x0FFF, 5}));
        QCOMPARE(block.switches[1], (ModeSwitchRule{0xF000, 3}));
        QCOMPARE(block.switches[2], (ModeSwitchRule{0x0801, 2}));
        // Writing 20 01 at the start of the last block must change nothing, which ties the
        // sample's own bytes there to that value.
        QCOMPARE(*Decode(SampleSystemInfo()).modes[5], (*Decode(Put(SampleSystemInfo(), 4 + 14 * 5, "2001")).modes[5]));
    }

    // An invalid date does not stop the decoding: that label says so with
    // the bytes received, every other field is shown.
    void invalidDateIsShownAsSuchAndTheRestStillDecodes_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("shown");
        auto row = [](const char *name, int offset, const char *hex, const char *shown) {
            QTest::newRow(name) << offset << QByteArray::fromHex(hex) << QString(shown);
        };
        // The bytes are day, month, year since 2000, hour, minute and second: 1F 02 17 gives
        // 31.02.2023. The text repeats the numbers as received instead of moving them to a nearby
        // real date.
        row("production 31 February", 94, "1F0217000000", "Invalid date 31.02.2023 00:00:00");
        row("production month 0", 94, "0A0017000000", "Invalid date 10.00.2023 00:00:00");
        row("production month 13", 94, "0A0D17000000", "Invalid date 10.13.2023 00:00:00");
        row("production day 0", 94, "000317000000", "Invalid date 00.03.2023 00:00:00");
        row("production hour 24", 94, "0A0317180000", "Invalid date 10.03.2023 24:00:00");
        row("production minute 60", 94, "0A03170C3C00", "Invalid date 10.03.2023 12:60:00");
        row("production second 60", 94, "0A03170C003C", "Invalid date 10.03.2023 12:00:60");
        // 0x19 is 2025. The same day with 0x18, in 2024, is accepted by leapDayIsAValidDate.
        row("production 29 February of a common year", 94, "1D0219000000", "Invalid date 29.02.2025 00:00:00");
        row("service 30 February", 100, "1E0218080000", "Invalid date 30.02.2024 08:00:00");
        // Numbers are padded to two digits but not cut: year byte 255 shows as 2255 and hour 255
        // in full.
        row("service hour 255", 100, "0101FFFF0000", "Invalid date 01.01.2255 255:00:00");
    }
    void invalidDateIsShownAsSuchAndTheRestStillDecodes()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, date);
        QFETCH(QString, shown);
        QByteArray record = SampleSystemInfo();
        record.replace(offset, date.size(), date);
        const SystemInfoTexts texts = Describe(record);
        // The rows use just two offsets, 94 for production and 100 for service, so the offset
        // tells which text and which flag to expect.
        const bool production = offset == 94;
        QCOMPARE(production ? *texts.productionDate : *texts.serviceDate, shown);
        QCOMPARE(texts.productionInvalid, production);
        QCOMPARE(texts.serviceInvalid, !production);
        const SystemInfoTexts whole = Describe(SampleSystemInfo());
        for (TextOf later : {&SystemInfoTexts::serialNumber, &SystemInfoTexts::device, &SystemInfoTexts::hardwareVersion,
                             &SystemInfoTexts::firmwareVersion, &SystemInfoTexts::firmwareDate, &SystemInfoTexts::journalCapacity})
            QCOMPARE(texts.*later, whole.*later);
        // The date that was not touched must read as it does in the unchanged sample.
        QCOMPARE(production ? texts.serviceDate : texts.productionDate, production ? whole.serviceDate : whole.productionDate);
        // The loop binds to a member of the temporary record, which keeps the whole record alive
        // until the loop ends.
        for (const auto &block : Decode(record).modes)
            QVERIFY(block.has_value());
    }

    // The clock, the journal and the system information read the same six
    // bytes, each with its own rule for a date that is none.
    void eachReaderKeepsItsOwnRuleForADateThatIsNone_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QDateTime>("clock");
        QTest::addColumn<QDateTime>("journal");
        QTest::addColumn<QString>("shown");
        // What the clock reader is expected to give for a date that is none; the next value is the
        // journal reader's. They differ, so mixing up the two rules fails the rows.
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        const QDateTime fallback(QDate(2014, 2, 12), QTime(10, 10, 10), Qt::UTC);
        const QDateTime valid(QDate(2031, 3, 5), QTime(14, 7, 9), Qt::UTC);
        QTest::newRow("valid") << QByteArray::fromHex("05031F0E0709") << valid << valid
                               << FormatEventTime(valid, QLocale::c());
        // Two decimal digits a byte in the journal only: the calendar takes 2100.
        const QDateTime year2100(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("year byte 100") << QByteArray::fromHex("010164000000") << year2100 << fallback
                                       << FormatEventTime(year2100, QLocale::c());
        QTest::newRow("31 February") << QByteArray::fromHex("1F0217000000") << epoch << fallback
                                     << "Invalid date 31.02.2023 00:00:00";
        QTest::newRow("hour 24") << QByteArray::fromHex("0A0317180000") << epoch << fallback
                                 << "Invalid date 10.03.2023 24:00:00";
    }
    void eachReaderKeepsItsOwnRuleForADateThatIsNone()
    {
        QFETCH(QByteArray, date);
        QFETCH(QDateTime, clock);
        QFETCH(QDateTime, journal);
        QFETCH(QString, shown);
        // In the clock reply the date comes after the counters, which are left at zero here.
        const QByteArray clockReply = QByteArray(ClockRecord::CountersSize, '\0') + date;
        QCOMPARE(ReportedClock(DecodeClockRecord(Bytes(clockReply), int(clockReply.size()))), clock);
        // In a journal record the date comes first, so the two extra bytes only fill it up. The
        // array must hold at least kSize bytes and outlive the span, which neither copies nor
        // measures it.
        const QByteArray journalRecord = date + QByteArray::fromHex("0904");
        const std::span<const std::uint8_t, JournalRecord::kSize> recordBytes(Bytes(journalRecord), JournalRecord::kSize);
        QCOMPARE(RecordTime(JournalRecord::FromBytes(recordBytes)), journal);
        QCOMPARE(DescribeDate(DateBytes::From(Bytes(date)), QLocale::c()).text, shown);
    }

    void leapDayIsAValidDate()
    {
        // 1D 02 18 is 29 February 2024 at midnight, so the expected text has no time.
        const SystemInfoTexts texts = Describe(Put(SampleSystemInfo(), 94, "1D0218000000"));
        QVERIFY(!texts.productionInvalid);
        QCOMPARE(*texts.productionDate, QLocale::c().toString(QDate(2024, 2, 29), QLocale::ShortFormat));
    }

    // At every length a field is there exactly when all its bytes came, the
    // bytes beyond the count are never read, and a short reply says so.
    void shortReplyDecodesOnlyTheBytesReceived()
    {
        const QByteArray whole = SampleSystemInfo();
        const QList<FieldEnd> fields = FieldEnds();
        // Both limits count: 0 is an empty reply and the full size is the one case without a note.
        for (int count = 0; count <= SystemInfoRecord::Size; ++count) {
            // The buffers always have full size and differ only past the count, in fillers whose
            // bits are all opposite. A decoder that used a byte from there would give two
            // different records.
            QByteArray stale = whole.left(count) + QByteArray(SystemInfoRecord::Size - count, char(0xA5));
            QByteArray other = whole.left(count) + QByteArray(SystemInfoRecord::Size - count, char(0x5A));
            const SystemInfoRecord record = Decode(stale, count);
            QVERIFY2(record == Decode(other, count), qPrintable(QString("count %1").arg(count)));
            QCOMPARE(record.received, count);
            // Checked in both directions: a field missing although its bytes came fails just as
            // one made from a partial value does. At count 93 the serial must be absent, at 94
            // present.
            for (const FieldEnd &field : fields)
                QVERIFY2(field.present(record) == (field.end <= count),
                         qPrintable(QString("%1 at count %2").arg(field.name).arg(count)));
            const QString note = DescribeSystemInfo(record, QLocale::c()).incompleteNote;
            if (count < SystemInfoRecord::Size)
                QVERIFY2(note.contains(QString("%1 of 131").arg(count)), qPrintable(note));
            else
                QVERIFY(note.isEmpty());
        }
    }

    void shortReplyLeavesTheInitialTextsOfWhatIsMissing()
    {
        // 100 is the boundary between the two dates: production ends there and is shown, while
        // service has not received a single byte.
        const SystemInfoTexts texts = Describe(SampleSystemInfo(), 100);
        QCOMPARE(*texts.productionDate, FormatEventTime(QDateTime(QDate(2023, 3, 20), QTime(14, 5, 9), Qt::UTC), QLocale::c()));
        for (TextOf missing : {&SystemInfoTexts::serviceDate, &SystemInfoTexts::device, &SystemInfoTexts::hardwareVersion,
                               &SystemInfoTexts::firmwareVersion, &SystemInfoTexts::firmwareDate, &SystemInfoTexts::journalCapacity})
            QVERIFY(!(texts.*missing).has_value());
        QCOMPARE(texts.incompleteNote, QString("Incomplete reply from the controller: 100 of 131 bytes"));
    }

    void longerReplyReadsTheFirst131Bytes()
    {
        // 151 bytes with a count of 151, so the decoder itself has to stop at the end of the
        // record.
        const QByteArray longer = SampleSystemInfo() + QByteArray(20, char(0x77));
        QCOMPARE(Decode(longer), Decode(SampleSystemInfo()));
        QVERIFY(Decode(longer).Complete());
    }

    void batteryTimerReplyNeedsAllThreeBytes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("decoded");
        // 01 18 0C reads as available 1, maximum 24 and current 12; a fourth byte changes nothing.
        QTest::newRow("whole") << QByteArray::fromHex("01180C") << true;
        QTest::newRow("longer") << QByteArray::fromHex("01180C99") << true;
        QTest::newRow("two bytes") << QByteArray::fromHex("0118") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void batteryTimerReplyNeedsAllThreeBytes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, decoded);
        const auto timer = DecodeBatteryTimerReply(Bytes(reply), int(reply.size()));
        QCOMPARE(timer.has_value(), decoded);
        // The comparison above returns from the test on a mismatch, so here the optional is known
        // to hold a value whenever the row expects one.
        if (decoded)
            QCOMPARE((QList<int>{timer->available, timer->maximum, timer->current}), (QList<int>{1, 24, 12}));
    }
};

// Starts a QCoreApplication, so the tests need no display. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SystemInfoRecordTest)
#include "tst_system_info_record.moc"

// Decoding of the status and clock replies and the texts shown for them,
// from the controller's byte layouts; no window involved.

#include "journal/event_dictionary.h"
#include "status/clock_record.h"
#include "status/module_display.h"
#include "status/status_record.h"
#include "status/status_texts.h"
#include "status_bytes.h"

#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// The length passed on is the array's own size, so a test imitates a short reply simply by cutting
// the array.
StatusRecord Decode(const QByteArray &bytes)
{
    return DecodeStatusRecord(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
}

ClockRecord DecodeClock(const QByteArray &bytes)
{
    return DecodeClockRecord(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
}

// Every decoded value in one text, so two decodings compare in one QCOMPARE.
QString Summary(const DeviceStatus &d)
{
    // Each arg() fills the lowest numbered marker still left, so the order of the calls fixes the
    // order of the text. The values are numbers and can't bring in a marker of their own.
    QString text = QStringLiteral("h%1 %2 %3 %4 %5 %6 %7 %8 %9")
                       .arg(d.headerComplete)
                       .arg(d.inBits)
                       .arg(d.extraBits)
                       .arg(d.outBits)
                       .arg(d.batteryRaw)
                       .arg(d.batteryHours)
                       .arg(d.batteryMinutes)
                       .arg(d.deviceBits)
                       .arg(d.powerMode);
    // The module count is written apart from the entries that follow, so a decoding that differs
    // only in one of the two still gives a different text.
    text += QStringLiteral(" %1 %2 [").arg(d.triggerSource).arg(d.moduleCount);
    for (const ModuleEntry &m : d.modules)
        text += QStringLiteral("%1/%2/%3/%4/%5 ").arg(m.type).arg(m.busAddress).arg(m.bits).arg(m.chargeRaw).arg(m.timeout);
    return text + QLatin1Char(']');
}

QString Summary(const StatusRecord &r)
{
    // The slot's state goes in front of its device, so an absent slot and one that was not
    // received differ even when their device fields are equal.
    QString text = Summary(r.main);
    for (const DeviceSlot &slot : r.deviceSlots)
        text += QStringLiteral(" | s%1 ").arg(int(slot.state)) + Summary(slot.device);
    return text;
}

// Names for inputs 0 and 3 only. The key is F000 plus the input number, so input 5 has no entry
// and shows the fallback name in the trigger source test.
const EventDictionary Pins = EventDictionary::FromText("[PIN]\nF000=Door 1\nF003=Vibration\n");

} // namespace

class StatusRecordTest : public QObject {
    Q_OBJECT
private slots:
    // Ten header bytes for the controller plus one byte for each of the three absent slots make
    // 13. An absent slot still takes its byte, which is how the record can be complete here.
    void recordWithoutModulesOrDevicesIsThirteenBytes()
    {
        const QByteArray bytes = Record(DeviceBytes{});
        QCOMPARE(bytes.size(), 13);
        const StatusRecord record = Decode(bytes);
        QVERIFY(record.Complete());
        QVERIFY(record.main.modules.empty());
        for (const DeviceSlot &slot : record.deviceSlots)
            QCOMPARE(slot.state, DeviceSlot::State::Absent);
    }

    void absentSlotTwoIsFollowedDirectlyBySlotThree()
    {
        // Nearly every field gets a value of its own, so a decoder that reads one byte too early
        // or too late fails on a comparison below.
        DeviceBytes device{.in = 0x81, .extra = 0x1C, .out = 0x3F, .battery = 255, .devices = 0x41,
                           .powerMode = 0x0F, .source = 0x05, .modules = {{22, 19, 0x08, 92, 7}}};
        const QByteArray bytes = Record(DeviceBytes{}, {std::nullopt, device, std::nullopt});
        // The controller's header takes bytes 0 to 9 and slot 2's single byte is at 10, so slot 3
        // starts at 11. 0xD9 is the byte that opens a present slot.
        QCOMPARE(bytes.at(11), char(0xD9));   // right after slot 2's one byte

        const StatusRecord record = Decode(bytes);
        QVERIFY(record.Complete());
        QCOMPARE(record.deviceSlots[0].state, DeviceSlot::State::Absent);
        QCOMPARE(record.deviceSlots[2].state, DeviceSlot::State::Absent);
        // The array starts at slot 2, so index 1 is slot 3.
        const DeviceSlot &slot = record.deviceSlots[1];
        QCOMPARE(slot.state, DeviceSlot::State::Present);
        const DeviceStatus &d = slot.device;
        QCOMPARE(d.kind, DeviceStatus::Kind::Further);
        QCOMPARE(d.inBits, 0x81);
        QCOMPARE(d.extraBits, 0x1C);
        QCOMPARE(d.outBits, 0x3F);
        QCOMPARE(d.batteryRaw, 255);
        QCOMPARE(d.deviceBits, 0x41);   // after the two unused bytes
        QCOMPARE(d.powerMode, 0x0F);
        QCOMPARE(d.triggerSource, 0x05);
        QCOMPARE(d.modules.size(), std::size_t(1));
        QCOMPARE(d.modules[0].chargeRaw, 92);
        // The power mode byte holds two things: 0x0F is 15, so the mode is 15 / 2 = 7, and the low
        // bit, which is set, means running on battery.
        QCOMPARE(d.ModeNumber(), 7);
        QVERIFY(d.OnBattery());
    }

    void fullRecordDecodesAllFourDevices()
    {
        const QByteArray bytes = FullRecord();
        // The controller takes 10 + 9 * 5 = 55 bytes and each further device 11 + 9 * 5 = 56, so
        // the whole is 55 + 3 * 56 = 223.
        QCOMPARE(bytes.size(), 223);
        const StatusRecord record = Decode(bytes);
        QVERIFY(record.Complete());
        QCOMPARE(record.main.batteryHours, 3);
        QCOMPARE(record.main.batteryMinutes, 25);
        QCOMPARE(record.main.modules.size(), std::size_t(9));
        QVERIFY(record.JournalPending());
        QCOMPARE(record.PowerModeByte(), 4);
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(record.deviceSlots[s].state, DeviceSlot::State::Present);
            // Each slot carries a different battery value, 200 to 202, so mixed-up or repeated
            // slots are noticed.
            QCOMPARE(record.deviceSlots[s].device.batteryRaw, 200 + s);
            QCOMPARE(record.deviceSlots[s].device.modules.size(), std::size_t(9));
        }
    }

    // Whatever follows the received bytes in the buffer must not change the
    // result: decode each cut of the longest record over two different tails.
    void everyTruncationDecodesOnlyTheReceivedBytes()
    {
        const QByteArray full = FullRecord();
        const StatusRecord whole = Decode(full);
        for (int length = 0; length <= full.size(); ++length) {
            // The tails are longer than the whole record, so a decoder that runs past the given
            // length still reads inside the array and betrays itself by a different result. 0xD9
            // would look like the start of a present slot, 0x00 would not.
            QByteArray a = full.left(length) + QByteArray(300, char(0xD9));
            QByteArray b = full.left(length) + QByteArray(300, char(0x00));
            const StatusRecord ra = DecodeStatusRecord(reinterpret_cast<const std::uint8_t *>(a.constData()), length);
            const StatusRecord rb = DecodeStatusRecord(reinterpret_cast<const std::uint8_t *>(b.constData()), length);
            QCOMPARE(Summary(ra), Summary(rb));
            // Even one missing byte makes the record incomplete. At length 55 the controller's
            // part is whole, but the three slots are still to come.
            QCOMPARE(ra.Complete(), length == full.size());
            QCOMPARE(ra.main.headerComplete, length >= 10);
            // Only whole five-byte entries count: at length 37, (37 - 10) / 5 gives 5 modules and
            // two bytes are left over. The check for less than 10 must come first, since at length
            // 3 the quotient is -1, which becomes a huge unsigned number and would make the
            // minimum 9.
            const std::size_t mainModules = length < 10 ? 0 : std::min<std::size_t>(9, (length - 10) / 5);
            QCOMPARE(ra.main.modules.size(), mainModules);
            // What was decoded agrees with the whole record's values.
            if (ra.main.headerComplete)
                QCOMPARE(ra.main.powerMode, whole.main.powerMode);
        }
        QCOMPARE(Decode(QByteArray()).main.headerComplete, false);
        // With length 0 the pointer may be null. The slots then read as not received, which is
        // kept distinct from absent: absent is something the controller reported.
        QCOMPARE(DecodeStatusRecord(nullptr, 0).deviceSlots[0].state, DeviceSlot::State::NotReceived);
    }

    // A slot counts as present once its first byte says so, even if its block is cut. The two
    // bytes after the third module are part of a fourth and must not produce an entry.
    void cutBlockKeepsItsReceivedModulesAndLaterSlotsUnread()
    {
        const QByteArray full = FullRecord();
        // Main part 55 bytes, slot 2 block 56 bytes, slot 3 block cut after 3 modules.
        const StatusRecord record = Decode(full.left(55 + 56 + 11 + 15 + 2));
        QCOMPARE(record.deviceSlots[0].state, DeviceSlot::State::Present);
        QVERIFY(record.deviceSlots[0].device.ModulesComplete());
        QCOMPARE(record.deviceSlots[1].state, DeviceSlot::State::Present);
        QVERIFY(record.deviceSlots[1].device.headerComplete);
        QCOMPARE(record.deviceSlots[1].device.modules.size(), std::size_t(3));
        QVERIFY(!record.deviceSlots[1].device.ModulesComplete());
        QCOMPARE(record.deviceSlots[2].state, DeviceSlot::State::NotReceived);
    }

    void modeNumberOfTheControllerAndOfAFurtherDevice_data()
    {
        QTest::addColumn<int>("powerMode");
        QTest::addColumn<QString>("mainText");
        // The streamed values must have exactly the column's type. QRgb is an unsigned int, hence
        // the u suffix on the colours.
        QTest::addColumn<QRgb>("mainColour");
        QTest::addColumn<QString>("deviceText");
        QTest::addColumn<QRgb>("deviceColour");
        // The byte is twice the mode number, plus one on battery. The rows fit a further device
        // keeping only the low three bits of the mode: 18 gives 9 for the controller but 1 for the
        // device, and 30 gives 15 against 7.
        QTest::newRow("9: door prot / start") << 18 << "Door prot(BD) " << 0xFF00FFu << "Start        " << 0x008080u;
        QTest::newRow("3: unknown") << 6 << "Unknown       " << 0x00FFFFu << "Unknown       " << 0x00FFFFu;
        QTest::newRow("8: unknown / unknown") << 16 << "Unknown       " << 0x00FFFFu << "Unknown       " << 0x00FFFFu;
        QTest::newRow("2 on battery") << 5 << "Test          " << 0x000000u << "Test          " << 0x000000u;
        QTest::newRow("4") << 8 << "Vtl guard     " << 0xFF00FFu << "Vtl guard     " << 0xFF00FFu;
        QTest::newRow("5") << 10 << "Door guard    " << 0xFF00FFu << "Door guard    " << 0xFF00FFu;
        QTest::newRow("6") << 12 << "Room protect  " << 0xFF00FFu << "Room protect  " << 0xFF00FFu;
        QTest::newRow("7") << 14 << "Activated     " << 0xFF0000u << "Activated     " << 0xFF0000u;
        QTest::newRow("15: unknown / activated") << 30 << "Unknown       " << 0x00FFFFu << "Activated     " << 0xFF0000u;
        QTest::newRow("0") << 0 << "Unknown       " << 0x00FFFFu << "Unknown       " << 0x00FFFFu;
    }
    void modeNumberOfTheControllerAndOfAFurtherDevice()
    {
        QFETCH(int, powerMode);
        DeviceStatus main;
        main.powerMode = std::uint8_t(powerMode);
        // Both devices share the same byte and differ only in kind, so any difference in text or
        // colour comes from the kind.
        DeviceStatus further = main;
        further.kind = DeviceStatus::Kind::Further;
        QTEST(ModeName(main.ModeNumber()), "mainText");
        // rgb() also returns the alpha byte; the mask removes it so that the plain colour can be
        // compared.
        QTEST(ModeColour(main.ModeNumber()).rgb() & 0xFFFFFF, "mainColour");
        QTEST(ModeName(further.ModeNumber()), "deviceText");
        QTEST(ModeColour(further.ModeNumber()).rgb() & 0xFFFFFF, "deviceColour");
        // The other names are padded to 14 characters, but this one has 5 letters and 8 spaces.
        // Padding it like the rest would break the comparison with the device text above.
        QCOMPARE(ModeName(1).size(), 13);
    }

    void triggerSourceTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // From 0x80 up the low seven bits are an input number: 0x85 is input 5. Below that the
        // codes stand for fixed sources, and the rows around 15, 28 and 29 check that the
        // neighbouring unused codes give an empty text.
        QTest::newRow("input 5 without a name") << 0x85 << "IN5";
        QTest::newRow("input 0 by name") << 0x80 << "Door 1";
        QTest::newRow("input 3 by name") << 0x83 << "Vibration";
        QTest::newRow("input 127") << 0xFF << "IN127";
        QTest::newRow("GSM") << 1 << "GSM";
        QTest::newRow("WQ_5000") << 4 << "WQ_5000";
        QTest::newRow("BATTERY TIME") << 10 << "BATTERY TIME";
        QTest::newRow("SLAVE ACT") << 15 << "SLAVE ACT";
        QTest::newRow("GSM SL") << 28 << "GSM SL";
        QTest::newRow("GSM DTMF SL") << 29 << "GSM DTMF SL";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("16") << 16 << "";
        QTest::newRow("27") << 27 << "";
        QTest::newRow("30") << 30 << "";
        QTest::newRow("127") << 127 << "";
    }
    void triggerSourceTexts()
    {
        QFETCH(int, code);
        QTEST(TriggerSourceName(code, Pins), "text");
    }

    void moduleColumnFollowsTheBusAddress_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("column");
        // Addresses 19 to 22 take the even columns downwards, 8 - 2 * (address - 19), so 21 gives
        // 4. Addresses 27 to 30 take the odd ones, 7 - 2 * (address - 27), so 29 gives 3. The
        // other addresses listed give 0.
        const int table[][2] = {{19, 8}, {20, 6}, {21, 4}, {22, 2}, {23, 0}, {24, 0}, {25, 0}, {26, 0},
                                {27, 7}, {28, 5}, {29, 3}, {30, 1}, {5, 0},  {0, 0},  {255, 0}};
        for (const auto &row : table)
            QTest::addRow("address %d", row[0]) << row[0] << row[1];
    }
    void moduleColumnFollowsTheBusAddress()
    {
        QFETCH(int, address);
        QTEST(ModuleColumn(std::uint8_t(address)), "column");
    }

    void moduleGaugeShowsChargeOrDestroyState_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("chargeRaw");
        QTest::addColumn<bool>("mainDevice");
        QTest::addColumn<int>("charge");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRgb>("colour");
        // The charge is about 2.19 times the raw byte, rounded, and the gauge position follows it
        // but stops at 420. Neighbouring raw values pin the colour changes: 91 to 92 turns red
        // into yellow, 164 to 165 olive into lime.
        QTest::newRow("255: full lime") << 1 << 0 << 255 << true << 559 << 420 << 0x00FF00u;
        QTest::newRow("91: red") << 1 << 0 << 91 << true << 199 << 199 << 0xFF0000u;
        QTest::newRow("92: yellow") << 1 << 0 << 92 << true << 202 << 202 << 0xFFFF00u;
        QTest::newRow("137: olive") << 1 << 0 << 137 << false << 300 << 300 << 0x808000u;
        QTest::newRow("164: olive") << 1 << 0 << 164 << false << 359 << 359 << 0x808000u;
        QTest::newRow("165: lime") << 1 << 0 << 165 << false << 362 << 362 << 0x00FF00u;
        // For type 22 the position no longer follows the charge: bit 0x08 means destroyed and
        // gives 200 on the controller or 20 on a further device. 0xF7 has every bit but that one
        // set, so the module counts as intact and sits at 400.
        QTest::newRow("type 22 destroyed, main") << 22 << 0x08 << 255 << true << 559 << 200 << 0xFF0000u;
        QTest::newRow("type 22 destroyed, device") << 22 << 0x0F << 0 << false << 0 << 20 << 0xFF0000u;
        QTest::newRow("type 22 intact") << 22 << 0xF7 << 10 << true << 22 << 400 << 0x00FFFFu;
    }
    void moduleGaugeShowsChargeOrDestroyState()
    {
        QFETCH(int, type);
        QFETCH(int, bits);
        QFETCH(int, chargeRaw);
        QFETCH(bool, mainDevice);
        // The casts are needed because braces refuse to narrow an int variable to a byte; the
        // constant 19 fits and needs none.
        const ModuleEntry entry{std::uint8_t(type), 19, std::uint8_t(bits), std::uint8_t(chargeRaw), 0};
        QTEST(entry.Charge(), "charge");
        const GaugeReading reading = ModuleGauge(entry, mainDevice ? DeviceStatus::Kind::Main : DeviceStatus::Kind::Further);
        QTEST(reading.position, "position");
        QTEST(reading.colour.rgb() & 0xFFFFFF, "colour");
    }

    void moduleAddressIsShownRelativeToNineteen()
    {
        // The outer parentheses keep the commas inside the braces from being taken as macro
        // arguments. An address below 19 gives a negative offset, 5 - 19 = -14, so the result must
        // stay signed.
        QCOMPARE((ModuleEntry{0, 19, 0, 0, 0}.AddressOffset()), 0);
        QCOMPARE((ModuleEntry{0, 5, 0, 0, 0}.AddressOffset()), -14);
    }

    void batteryScaleDiffersBetweenControllerAndDevices()
    {
        DeviceStatus main;
        main.batteryRaw = 255;
        DeviceStatus further = main;
        further.kind = DeviceStatus::Kind::Further;
        // Compared as text with two decimals, so floating-point rounding can't fail the test. The
        // highest raw value shows the difference between the two scales most clearly.
        QCOMPARE(QString::number(main.BatteryVolts(), 'f', 2), QStringLiteral("15.04"));
        QCOMPARE(QString::number(further.BatteryVolts(), 'f', 2), QStringLiteral("15.32"));
    }

    void runTimeKeepsEveryHour_data()
    {
        QTest::addColumn<quint32>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0u << "    0:00.00";
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The hours are padded to five places
        // and simply grow wider beyond that, as the largest value shows with seven digits.
        QTest::newRow("3725") << 3725u << "    1:02.05";
        QTest::newRow("16777216") << 16777216u << " 4660:20.16";
        QTest::newRow("65535 hours") << 65535u * 3600u + 59u << "65535:00.59";
        // A 16-bit hour count would show 0 here.
        QTest::newRow("65536 hours") << 65536u * 3600u << "65536:00.00";
        QTest::newRow("largest") << 4294967295u << "1193046:28.15";
    }
    void runTimeKeepsEveryHour()
    {
        QFETCH(quint32, seconds);
        QTEST(FormatRunTime(seconds), "text");
    }

    void clockRecordGivesCountersAndClock()
    {
        // Three four-byte counters, lowest byte first, then day, month, year from 2000, hour,
        // minute and second. 7D 0E 00 00 is 0x0E7D = 3709, and 1F is 31, hence 2031.
        const QByteArray bytes = QByteArray::fromHex("00000001" "7D0E0000" "3C000000" "05031F0E0709");
        const ClockRecord record = DecodeClock(bytes);
        QVERIFY(record.countersComplete);
        QCOMPARE(record.workTime, 16777216u);
        QCOMPARE(record.modeTime, 3709u);
        QCOMPARE(record.powerTime, 60u);
        QCOMPARE(ReportedClock(record), QDateTime(QDate(2031, 3, 5), QTime(14, 7, 9), Qt::UTC));
    }

    void invalidClockDateGivesTheEpoch_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::newRow("month 0") << QByteArray::fromHex("01001F0E0709");
        QTest::newRow("31 February") << QByteArray::fromHex("1F021F000000");
        QTest::newRow("hour 24") << QByteArray::fromHex("010101180000");
    }
    void invalidClockDateGivesTheEpoch()
    {
        QFETCH(QByteArray, date);
        // Twelve zero bytes take the place of the counters so that the date starts where the
        // decoder expects it.
        const auto clock = ReportedClock(DecodeClock(QByteArray(12, '\0') + date.left(6)));
        QVERIFY(clock);
        QCOMPARE(*clock, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
        // One second is added because the text leaves out the time at exactly midnight.
        QCOMPARE(ClockText(clock->addSecs(1), QLocale::c()), QStringLiteral("30 Dec 1899 00:00:01"));
    }

    // Counters and date are judged separately: 12 bytes are enough for the counters, while the
    // clock needs all 18. A missing date gives no clock at all, unlike an invalid one, which gives
    // the 1899 date.
    void shortClockReplyLeavesMissingPartsUnread()
    {
        const QByteArray bytes = QByteArray::fromHex("00000001" "7D0E0000" "3C000000" "05031F0E0709");
        QVERIFY(!DecodeClock(bytes.left(11)).countersComplete);
        QVERIFY(DecodeClock(bytes.left(12)).countersComplete);
        QVERIFY(!ReportedClock(DecodeClock(bytes.left(17))));
        QVERIFY(ReportedClock(DecodeClock(bytes)));
    }

    void clockTextLeavesOutMidnightAndNamesInvalidClocks()
    {
        // The C locale fixes the month names, whatever the language of the machine running the
        // test.
        const QLocale c = QLocale::c();
        QCOMPARE(ClockText(QDateTime(QDate(2031, 3, 5), QTime(14, 7, 9), Qt::UTC), c), QStringLiteral("5 Mar 2031 14:07:09"));
        QCOMPARE(ClockText(QDateTime(QDate(2031, 3, 5), QTime(0, 0), Qt::UTC), c), QStringLiteral("5 Mar 2031"));
        QCOMPARE(ClockText(QDateTime(), c), QStringLiteral("Unknown"));
    }
};

// No GUI application is created, so these tests run without a display. A test that opens a widget
// can't be added here as things stand.
QTEST_GUILESS_MAIN(StatusRecordTest)
#include "tst_status_record.moc"

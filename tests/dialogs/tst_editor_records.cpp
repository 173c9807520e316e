// The keypad and card reader state records as the editors decode them:
// byte positions, the code with its gaps, card IDs backwards, and records
// cut short by the controller.

#include "dialogs/keypad_state_record.h"
#include "dialogs/card_state_record.h"

#include <QtTest>

using namespace harlix;

namespace {

// The pointer refers to the array's own storage, so it is valid only while that array lives and
// stays unmodified. The helpers below use it within a single call.
const std::uint8_t *Bytes(const QByteArray &bytes)
{
    return reinterpret_cast<const std::uint8_t *>(bytes.constData());
}

KeypadStateRecord Keypad(const QByteArray &bytes)
{
    return DecodeKeypadState(Bytes(bytes), int(bytes.size()));
}

ProxyStateRecord CardState(const QByteArray &bytes)
{
    return DecodeCardState(Bytes(bytes), int(bytes.size()));
}

} // namespace

class EditorRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void keypadRecordKeepsItsFieldsApart()
    {
        // flags, key '5', last '#', byte 6 unused, code "12" 0 "34", guard 30, indoor, activate 15
        const QByteArray bytes = QByteArray::fromHex("01000100" "3523" "FF" "31320033340000000000" "1E020F");
        // Byte 6 holds FF so that a decoder starting the code one byte early would show it. The
        // code field is 31 32 00 33 34 and five more zeros: a zero inside it is skipped, not taken
        // as the end, which gives "1234".
        const KeypadStateRecord r = Keypad(bytes);
        QCOMPARE(r.flags, (std::array<std::uint8_t, 4>{1, 0, 1, 0}));
        QVERIFY(r.WrongCode() && r.Code1Entered() && !r.EmptyCode() && !r.Code2Entered());
        QCOMPARE(r.currentKey, '5');
        QCOMPARE(r.lastKey, '#');
        QCOMPARE(r.enteredCode, QString("1234"));
        QCOMPARE(r.guardTimeout, 30);
        QCOMPARE(r.keypadType, 2);
        QCOMPARE(r.activateTimeout, 15);
    }

    void keypadFlagsCountOnlyAsOne()
    {
        // Each flag byte here is non-zero but not 1, so a plain test for non-zero would turn all
        // four verdicts on. The record also stops after byte 3.
        const KeypadStateRecord r = Keypad(QByteArray::fromHex("02FF0203"));
        QVERIFY(!r.WrongCode() && !r.EmptyCode() && !r.Code1Entered() && !r.Code2Entered());
    }

    void shortRecordsReadMissingBytesAsZero_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("nothing") << 0;
        QTest::newRow("flags only") << 4;
        QTest::newRow("code cut off") << 10;
        QTest::newRow("without the activation time") << 19;
    }
    void shortRecordsReadMissingBytesAsZero()
    {
        QFETCH(int, count);
        // Bytes past `count` are poison: reading them would show up.
        const QByteArray full = QByteArray::fromHex("00000000" "3939" "00" "39393939393939393939" "636363");
        const KeypadStateRecord r = Keypad(full.left(count));
        // Activation time is byte 19 and the longest row keeps bytes 0 to 18, so it reads as 0 in
        // every row.
        QCOMPARE(r.activateTimeout, 0);
        QCOMPARE(r.keypadType, count > 18 ? 0x63 : 0);
        // The code starts at byte 7 and has at most ten bytes: 10 bytes received leave three
        // digits, 19 leave the full ten.
        QCOMPARE(r.enteredCode.size(), std::clamp(count - 7, 0, 10));
        QCOMPARE(r.currentKey, count > 4 ? '9' : 0);

        // In a card record the second reader's flags are byte 13 and its card count byte 15, so of
        // these rows only 19 reaches them.
        const ProxyStateRecord p = CardState(QByteArray(count, '\x0B'));
        QCOMPARE(p.readers[1].flags, count > 13 ? 0x0B : 0);
        QCOMPARE(p.registeredCards[1], count > 15 ? 0x0B : 0);
    }

    void keysLightTheirPanels_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("panel");
        QTest::newRow("1") << int('1') << 0;
        QTest::newRow("5") << int('5') << 4;
        QTest::newRow("9") << int('9') << 8;
        QTest::newRow("*") << int('*') << 9;
        QTest::newRow("0") << int('0') << 10;
        QTest::newRow("#") << int('#') << 11;
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("A") << int('A') << -1;
    }
    void keysLightTheirPanels()
    {
        QFETCH(int, key);
        QFETCH(int, panel);
        // A key without a panel gives an empty optional, mapped to -1 here because 0 is the panel
        // of '1'.
        QCOMPARE(KeyPanelIndex(static_cast<std::uint8_t>(key)).value_or(-1), panel);
    }

    void cardRecordsSeparateTheReaders()
    {
        // Flags 03 set present and known; 0D is 8 + 4 + 1, so bit 1, known, stays clear for the
        // second reader.
        const ProxyStateRecord r = CardState(QByteArray::fromHex("001A2B3C4D5E" "03" "A0B0C0D0E0F0" "0D" "07" "FF"));
        QCOMPARE(CardIdText(r.readers[0].id), QString("5E 4D 3C 2B 1A 00"));
        QCOMPARE(CardIdText(r.readers[1].id), QString("F0 E0 D0 C0 B0 A0"));
        QVERIFY(r.readers[0].CardPresent() && r.readers[0].CardKnown() && !r.readers[0].JustRegistered());
        QVERIFY(r.readers[1].CardPresent() && r.readers[1].JustRegistered() && r.readers[1].Registering());
        QVERIFY(!r.readers[0].Registering() && !r.readers[1].CardKnown());
        QCOMPARE(r.registeredCards[0], 7);
        // FF must come out as 255, so the count has to be read as an unsigned byte.
        QCOMPARE(r.registeredCards[1], 255);
    }
};

QTEST_GUILESS_MAIN(EditorRecordsTest)
#include "tst_editor_records.moc"

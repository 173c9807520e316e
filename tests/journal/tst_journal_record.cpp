// Journal records as they come off the link: the date rule (a record that
// is no real date and time gets 12/02/2014 10:10:10) and the conversion of
// a download buffer into store entries.

#include "journal/journal_record.h"

#include <QtTest>

using namespace harlix;

// Checks the conversion of raw 8-byte records, one at a time and as a whole buffer, against
// literal hex bytes. The bytes run day, month, year less 2000, hour, minute, second and two codes,
// so 0F 06 18 0D 2A 07 01 02 is 15 June 2024, 13:42:07, with codes 1 and 2. A date that is refused
// is replaced, yet the codes of that record are kept.
class JournalRecordTest : public QObject {
    Q_OBJECT
private slots:
    void recordTimeIsTheRecordedTimeOrTheFixedOne_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("expected"); // yyyy-MM-dd HH:mm:ss
        const QString fixed = QStringLiteral("2014-02-12 10:10:10");
        QTest::newRow("ordinary") << QByteArray::fromHex("0F06180D2A070102") << "2024-06-15 13:42:07";
        QTest::newRow("first moment of 2000") << QByteArray::fromHex("0101000000000000") << "2000-01-01 00:00:00";
        QTest::newRow("last moment of 2099") << QByteArray::fromHex("1F0C63173B3B0000") << "2099-12-31 23:59:59";
        QTest::newRow("29/02/24 leap day") << QByteArray::fromHex("1D02180C000000FF") << "2024-02-29 12:00:00";
        QTest::newRow("29/02/23 no leap day") << QByteArray::fromHex("1D02170C00000000") << fixed;
        QTest::newRow("all zero bytes") << QByteArray::fromHex("0000000000000000") << fixed;
        QTest::newRow("all FF bytes") << QByteArray::fromHex("FFFFFFFFFFFFFFFF") << fixed;
        QTest::newRow("30 February") << QByteArray::fromHex("1E02180C00000000") << fixed;
        QTest::newRow("31 April") << QByteArray::fromHex("1F04180C00000000") << fixed;
        QTest::newRow("month 13") << QByteArray::fromHex("010D180C00000000") << fixed;
        QTest::newRow("hour 24") << QByteArray::fromHex("0101181800000000") << fixed;
        QTest::newRow("minute 60") << QByteArray::fromHex("0101180C3C000000") << fixed;
        QTest::newRow("second 60") << QByteArray::fromHex("0101180C003C0000") << fixed;
        QTest::newRow("year byte 100") << QByteArray::fromHex("0101640C00000000") << fixed;
        QTest::newRow("second byte 100") << QByteArray::fromHex("0101180C00640000") << fixed;
    }
    void recordTimeIsTheRecordedTimeOrTheFixedOne()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, expected);
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(record.constData());
        // The span's length is fixed at 8, so each row's hex must hold 16 digits; a shorter one
        // would be read past its end.
        const JournalEntry entry = ToJournalEntry(JournalRecord::FromBytes(std::span<const std::uint8_t, 8>(bytes, 8)));
        QCOMPARE(entry.time.toString("yyyy-MM-dd HH:mm:ss"), expected);
        // The codes are compared as unsigned bytes, and for refused dates too: the all FF row has
        // to give 255 and 255, not -1, beside the fixed time.
        QCOMPARE(entry.code1, int(bytes[6]));
        QCOMPARE(entry.code2, int(bytes[7]));
    }

    void downloadBufferBecomesEntriesInJournalOrder()
    {
        const QByteArray buffer = QByteArray::fromHex("0F06180D2A070102"
                                                      "0000000000000903"
                                                      "0101000000001E04");
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(buffer.constData());
        const std::span<const std::uint8_t> span(bytes, buffer.size());

        const QList<JournalEntry> two = JournalEntriesFromBytes(span, 2);
        QCOMPARE(two.size(), 2);
        // QDateTime compares moments, not the text shown, so this also pins the entry's time as
        // UTC on a machine in another time zone.
        QCOMPARE(two[0], (JournalEntry{QDateTime(QDate(2024, 6, 15), QTime(13, 42, 7), Qt::UTC), 1, 2}));
        QCOMPARE(two[1], (JournalEntry{FallbackEventTime(), 9, 3}));

        // The 24 bytes hold three records, so a count of 500 is cut to 24 / 8 = 3; a negative
        // count gives none.
        QCOMPARE(JournalEntriesFromBytes(span, 500).size(), 3); // never past the buffer
        QCOMPARE(JournalEntriesFromBytes(span, -1).size(), 0);
    }
};

QTEST_GUILESS_MAIN(JournalRecordTest)
#include "tst_journal_record.moc"

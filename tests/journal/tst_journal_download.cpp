// The journal stream after a count reply, against a scripted controller that
// answers 0x25 with hand-made blocks: exact block counts, blocks out of
// order, repeated or with an index that fits no block, frames of other
// codes among them, damaged blocks, and a stream that stops (bounded on the
// virtual clock).

#include "journal/journal_download.h"
#include "link/command_codes.h"
#include "link/wake_codec.h"
#include "support/scripted_driver.h"

#include <QtTest>

using namespace harlix;
using harlix::test::ScriptedDriver;
using harlix::test::WireFrame;

namespace {

// Record i of a test journal: 1 March 2024, i minutes past 10:00, code1 = i % 256.
QByteArray Record(int i)
{
    // For example, i = 300 gives 15:00 and a code byte of 44, with 1 in the last byte. The hour
    // byte stays a valid hour up to i = 839.
    const char bytes[8] = {1, 3, 24, char(10 + i / 60), char(i % 60), 0, char(i % 256), char(i / 256)};
    return QByteArray(bytes, 8);
}

// A block as the controller sends it: its first index and 25 record slots.
QByteArray Block(int first, int count, int index = -1, int size = 202)
{
    // Two index bytes and 25 slots of 8 make the 202 bytes of a full block. An index of -1 means
    // the true one; another value puts a false index on the same records. A smaller size cuts the
    // data before it is framed, so 150 leaves 18 whole records and 4 bytes of the next.
    QByteArray data;
    const int shown = index < 0 ? first : index;
    data.append(char(shown >> 8)).append(char(shown & 0xFF));
    // All 25 slots are filled even when the journal ends sooner: Block(25, 26) has one record and
    // 24 slots of zeros.
    for (int i = first; i < first + 25; ++i)
        data.append(i < count ? Record(i) : QByteArray(8, '\0'));
    return WireFrame(cmd::JournalStream, data.left(size));
}

QByteArray WholeStream(int count)
{
    QByteArray stream;
    for (int first = 0; first < count; first += 25)
        stream += Block(first, count);
    return stream;
}

// One bridge whose controller sends `stream` when it hears 0x25.
struct Rig {
    // The members are built in this order and lean on those above: the bridge comes from the
    // driver, the port takes the driver, the codec the port, the download the codec. Moving one up
    // would hand it something not yet built.
    ScriptedDriver driver;
    ScriptedDriver::Bridge &bridge = driver.AddBridge();
    UsbPort port{driver};
    WakeCodec codec{port};
    JournalDownload download{codec};

    explicit Rig(const QByteArray &stream)
    {
        // The stream is captured by value because the argument is often a temporary, gone once the
        // constructor has returned.
        bridge.responder = [stream](const QByteArray &request) {
            return request == WireFrame(cmd::JournalStream, {}) ? stream : QByteArray();
        };
        port.OpenDevice(0);
    }
};

} // namespace

class JournalDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void wholeJournalArrivesInBlocksOf25_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1") << 1;
        // 25 just fills a block, 26 starts a second with one record, and 500 is the largest count
        // CountIsReadable accepts.
        QTest::newRow("25") << 25;
        QTest::newRow("26") << 26;
        QTest::newRow("500") << 500;
    }
    void wholeJournalArrivesInBlocksOf25()
    {
        QFETCH(int, count);
        Rig rig(WholeStream(count));
        const auto entries = rig.download.Run(count);
        QVERIFY(entries);
        QCOMPARE(entries->size(), count);
        for (int i = 0; i < count; ++i) {
            // code1 starts again at 0 with record 256, so the time is compared as well. quint8 is
            // needed where char is signed: 200 would be read as -56.
            const QByteArray r = Record(i);
            QCOMPARE(entries->at(i).code1, int(quint8(r[6])));
            QCOMPARE(entries->at(i).time.time(), QTime(10 + i / 60, i % 60, 0));
        }
        // One request brings the whole stream: no block is acknowledged or asked for by itself.
        QCOMPARE(rig.bridge.written, WireFrame(cmd::JournalStream, {}));
        QVERIFY(rig.bridge.incoming.empty());   // every block was taken, no more
        QCOMPARE(rig.download.Captions().lost, QString("--------"));
        QCOMPARE(rig.download.Captions().order, QString("--------"));
    }

    void aFrameLeftOnTheLineIsSwallowedFirst()
    {
        Rig rig(WholeStream(3));
        // This frame is on the line before Run sends 0x25, so it can't belong to the stream and
        // must not cost a record.
        rig.bridge.Send(WireFrame(cmd::Status, QByteArray(13, '\0')));
        const auto entries = rig.download.Run(3);
        QVERIFY(entries);
        QCOMPARE(entries->size(), 3);
    }

    void eachBlockIsStoredAtItsOwnIndexAndOnlyOnce_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("outOfOrder");
        const QByteArray stray = WireFrame(cmd::Status, QByteArray(13, '\0'));
        // 60 records make three blocks, at 0, 25 and 50, the last with 10 records.
        QTest::newRow("in order") << Block(0, 60) + Block(25, 60) + Block(50, 60) << false;
        QTest::newRow("out of order") << Block(50, 60) + Block(0, 60) + Block(25, 60) << true;
        QTest::newRow("every block twice") << Block(0, 60) + Block(0, 60) + Block(25, 60) + Block(25, 60)
                                                  + Block(50, 60) + Block(50, 60)
                                           << false;
        QTest::newRow("frames of other codes among the blocks")
            << stray + Block(0, 60) + stray + stray + Block(25, 60) + stray + Block(50, 60) << false;
    }
    void eachBlockIsStoredAtItsOwnIndexAndOnlyOnce()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, outOfOrder);
        Rig rig(stream);
        const auto entries = rig.download.Run(60);
        QVERIFY(entries);
        for (int i = 0; i < 60; ++i)
            QCOMPARE(entries->at(i).time.time(), QTime(10 + i / 60, i % 60, 0));
        // A repeated block counts once and is not out of order: six frames with repeats still give
        // 3.
        QCOMPARE(rig.download.BlocksReceived(), 3);
        QCOMPARE(rig.download.Captions().order, QString(outOfOrder ? "XXXXXXXX" : "--------"));
        QCOMPARE(rig.download.Captions().lost, QString("--------"));
    }

    void aBlockWhoseIndexFitsNoBlockStopsTheRead_data()
    {
        QTest::addColumn<int>("index");
        // For 40 records the right indexes are 0 and 25. 50 is a multiple of 25 but past the end;
        // 10 is within the count but starts no block.
        QTest::newRow("beyond the count") << 50;
        QTest::newRow("not a multiple of 25") << 10;
    }
    void aBlockWhoseIndexFitsNoBlockStopsTheRead()
    {
        QFETCH(int, index);
        Rig rig(Block(0, 40) + Block(25, 40, index));
        QVERIFY(!rig.download.Run(40));
        QCOMPARE(rig.download.Ending(), JournalDownload::End::WrongBlock);
        QCOMPARE(rig.download.WrongIndex(), index);
        const QString message = ReadStoppedMessage(rig.download);
        QVERIFY2(message.contains(QString::number(index)) && message.contains("40"), qPrintable(message));
    }

    void theBreakOffMessageCountsWhatArrived_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("blocksMissing");
        QTest::newRow("a one-block journal that never came") << QByteArray() << 10 << 0 << 1;
        QTest::newRow("2 blocks of 20 missing") << [] {
            QByteArray stream;
            // 500 records take 20 blocks; without those at 100 and 300, 18 arrive, and 18 times 25
            // is 450 records.
            for (int first = 0; first < 500; first += 25)
                if (first != 100 && first != 300)
                    stream += Block(first, 500);
            return stream;
        }() << 500 << 450 << 2;
    }
    void theBreakOffMessageCountsWhatArrived()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, count);
        QFETCH(int, records);
        QFETCH(int, blocksMissing);
        Rig rig(stream);
        QVERIFY(!rig.download.Run(count));
        QCOMPARE(rig.download.Ending(), JournalDownload::End::BrokeOff);
        QCOMPARE(rig.download.RecordsReceived(), records);
        QCOMPARE(rig.download.BlocksMissing(), blocksMissing);
        QVERIFY(ReadStoppedMessage(rig.download).contains(QStringLiteral("%1 из %2").arg(records).arg(count)));
    }

    void brokenStreamLeavesNothingAndEndsInBoundedTime_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::newRow("silence after the first block") << Block(0, 30);
        QTest::newRow("silence from the start") << QByteArray();
        QTest::newRow("short block") << Block(0, 10, -1, 150);
        // The 202 bytes of block data are lifted out of their frame and wrapped again under the
        // Status code: good content under a wrong code must not be taken as a block.
        QTest::newRow("another command code") << WireFrame(cmd::Status, Block(0, 10).mid(3, 202));
        QTest::newRow("a copy of the first block, then silence") << Block(0, 30) + Block(0, 30);
    }
    void brokenStreamLeavesNothingAndEndsInBoundedTime()
    {
        QFETCH(QByteArray, stream);
        Rig rig(stream);
        const int count = 30;
        QVERIFY(!rig.download.Run(count));
        QCOMPARE(rig.download.Captions().lost, QString("LOST"));
        // The clock is the driver's virtual one, so the waiting is counted without real delay, and
        // the limit is worked out from the count.
        QVERIFY2(rig.driver.clock.NowMs() <= JournalDownload::LongestRunMs(count),
                 qPrintable(QString::number(rig.driver.clock.NowMs())));
    }

    void aSpoiltBlockIsWaitedForOnceMore()
    {
        // A short block stands where block 0 should; block 0 follows.
        Rig rig(Block(0, 5, -1, 150) + Block(0, 5));
        const auto entries = rig.download.Run(5);
        QVERIFY(entries);
        QCOMPARE(entries->size(), 5);
        // LOST stays though the journal came whole: it tells that something went wrong on the way,
        // not that the result has gaps.
        QCOMPARE(rig.download.Captions().lost, QString("LOST"));
    }

    void countReply_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("readable");
        QTest::newRow("0") << QByteArray::fromHex("0000") << 0 << false;
        QTest::newRow("1") << QByteArray::fromHex("0001") << 1 << true;
        QTest::newRow("big-endian 500") << QByteArray::fromHex("01F4") << 500 << true;
        QTest::newRow("501") << QByteArray::fromHex("01F5") << 501 << false;
        QTest::newRow("extra bytes unused") << QByteArray::fromHex("0019FFFF") << 25 << true;
        QTest::newRow("too short to carry a count") << QByteArray::fromHex("01") << 0 << false;
    }
    void countReply()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        QFETCH(bool, readable);
        Rig rig({});
        // With 0x77 left in the buffer, a lone 01 would be read as 0x0177 = 375, a count that
        // looks readable.
        rig.codec.RxData.fill(0x77);   // stale bytes must not be read as a count
        rig.bridge.Send(WireFrame(cmd::JournalCount, data));
        QVERIFY(rig.codec.ReceiveFrame(200));
        QCOMPARE(JournalDownload::CountOf(rig.codec.Copy()).value_or(0), count);
        QCOMPARE(JournalDownload::CountIsReadable(count), readable);
    }

    void unreadableCountSendsNothing()
    {
        // A full stream stands ready, so silence can't be the cause of the refusal. It must come
        // from the count, before 0x25 is sent: 0 and 501 lie just outside the range 1 to 500.
        Rig rig(WholeStream(25));
        QVERIFY(!rig.download.Run(501));
        QVERIFY(!rig.download.Run(0));
        QVERIFY(rig.bridge.written.isEmpty());
    }
};

QTEST_GUILESS_MAIN(JournalDownloadTest)
#include "tst_journal_download.moc"

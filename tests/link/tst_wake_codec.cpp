// The frame codec against the byte-exact frames of the controller protocol,
// stuffing both ways, and every way a received frame can go wrong.

#include "link/wake_codec.h"
#include "support/scripted_driver.h"

#include <QtTest>

#include <deque>

using namespace harlix;
using harlix::test::ScriptedDriver;
using harlix::test::WireFrame;

namespace {

// fromHex skips characters that are not hex digits without complaint, so a typing error gives a
// shorter array and not a failure. Some frames below are written as two literals, which the
// compiler joins, to set the CRC apart.
QByteArray Hex(const char *text) { return QByteArray::fromHex(text); }

// A codec on one open scripted bridge.
struct Link {
    // The order of these members matters. They are built from top to bottom, each from the one
    // above, and destroyed in reverse, so the port never outlives its driver nor the codec its
    // port.
    ScriptedDriver driver;
    ScriptedDriver::Bridge &bridge = driver.AddBridge();
    UsbPort port{driver};
    WakeCodec codec{port};
    Link() { port.OpenDevice(0); }
};

// One open line whose bytes arrive at set moments of a manual clock.
// Queue them with Trickle(firstUs, gapUs, bytes), then receive and read
// `clock`; Quiet() drops what has not arrived yet.
class TimedLine final : public UsbDriver {
public:
    // 8N1 puts ten bits on the line for a byte: 10 / 115200 s is 86.8 us.
    static constexpr std::int64_t LinePaceUs = 87;   // a byte at 115200 baud 8N1, rounded up

    ManualClock clock;

    // Times are absolute on `clock`, not counted from now: Trickle(150000, 150000, "xx") makes
    // bytes due at 150 ms and 300 ms. Read looks only at the front of the queue, so a further call
    // must not queue bytes due earlier than those already waiting.
    void Trickle(std::int64_t firstUs, std::int64_t gapUs, const QByteArray &bytes)
    {
        std::int64_t due = firstUs;
        for (char byte : bytes) {
            incoming_.push_back({static_cast<std::uint8_t>(byte), due});
            due += gapUs;
        }
    }
    // Neither the clock nor the read time-out is reset, so the next Trickle has to start from the
    // current time.
    void Quiet() { incoming_.clear(); }

    // Plays a blocking read without real waiting. It takes the bytes already due, then moves the
    // clock to the next arrival or to the deadline, whichever is first, until the buffer is full
    // or the deadline has come. The deadline covers the whole call, not each byte.
    FtStatus Read(FtHandle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override
    {
        received = 0;
        const std::int64_t deadlineMs = clock.NowMs() + readTimeoutMs_;
        while (received < length) {
            if (!incoming_.empty() && incoming_.front().dueUs <= clock.NowMs() * 1000) {
                buffer[received++] = incoming_.front().byte;
                incoming_.pop_front();
                continue;
            }
            std::int64_t wakeMs = deadlineMs;
            // Arrivals are in microseconds but the clock moves in milliseconds, so the wait is
            // rounded up. A byte due at 87 us gives (87 + 999) / 1000 = 1 ms; rounded down it
            // would be 0, and the check below would end the read with time still left.
            if (!incoming_.empty())
                wakeMs = std::min(wakeMs, (incoming_.front().dueUs + 999) / 1000);
            // Reached only at the deadline: a byte that is not yet due always rounds up to a later
            // millisecond than now.
            if (wakeMs <= clock.NowMs())
                break;
            clock.Wait(wakeMs - clock.NowMs());
        }
        // A time-out is FT_OK too, as in D2XX; the caller tells it by `received` being less than
        // `length`.
        return FT_OK;
    }
    // Stays in force for the reads that follow until it is set again. The write time-out is
    // ignored because writes here finish at once.
    FtStatus SetTimeouts(FtHandle, std::uint32_t readMs, std::uint32_t) override
    {
        readTimeoutMs_ = readMs;
        return FT_OK;
    }
    Clock &LinkClock() override { return clock; }

    FtStatus CountDevices(std::uint32_t &count) override { count = 1; return FT_OK; }
    FtStatus ListByIndex(std::uint32_t, std::uint32_t, char *, int) override { return FT_OK; }
    // Any handle but 0 would do: UsbPort holds 0 when nothing is open.
    FtStatus Open(int, FtHandle &handle) override { handle = 1; return FT_OK; }
    FtStatus Close(FtHandle) override { return FT_OK; }
    // Claims to have sent everything and keeps nothing, so tests that look at sent bytes need Link
    // and its bridge.
    FtStatus Write(FtHandle, const std::uint8_t *, std::uint32_t length, std::uint32_t &written) override
    {
        written = length;
        return FT_OK;
    }
    FtStatus SetBaudRate(FtHandle, std::uint32_t) override { return FT_OK; }
    FtStatus SetDataCharacteristics(FtHandle, std::uint8_t, std::uint8_t, std::uint8_t) override { return FT_OK; }
    FtStatus SetFlowControl(FtHandle, std::uint16_t, std::uint8_t, std::uint8_t) override { return FT_OK; }

private:
    struct Byte {
        std::uint8_t byte;
        std::int64_t dueUs;
    };
    // In order of arrival, the earliest at the front.
    std::deque<Byte> incoming_;
    std::uint32_t readTimeoutMs_ = 0;
};

// Like Link, but on a line where time passes between bytes; the members depend on each other in
// the same order.
struct TimedLink {
    TimedLine line;
    UsbPort port{line};
    WakeCodec codec{port};
    TimedLink() { port.OpenDevice(0); }
};

} // namespace

class WakeCodecTest : public QObject {
    Q_OBJECT
private slots:
    void crcMatchesTheCatalogueCheckValue()
    {
        // "123456789" is the customary input for which CRC catalogues list a check value. It ties
        // the function to something other than this codec's own frames.
        const QByteArray text = "123456789";
        QCOMPARE(wake::Crc8(reinterpret_cast<const std::uint8_t *>(text.constData()), text.size()), 0xF7);
    }

    void sendFrameWritesTheExactWireBytes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("identify") << 0x11 << QByteArray() << Hex("C01100F6");
        QTest::newRow("status") << 0x31 << QByteArray() << Hex("C031002A");
        QTest::newRow("plain data byte") << 0x35 << Hex("05") << Hex("C0350105" "75");
        // The count stays 01 although the data byte takes two bytes on the wire: it counts data
        // before stuffing. 0xC0 goes out as DB DC, and 0xDB in the next row as DB DD.
        QTest::newRow("data FEND stuffed") << 0x35 << Hex("C0") << Hex("C03501DBDCC7");
        QTest::newRow("data FESC stuffed") << 0x35 << Hex("DB") << Hex("C03501DBDD6E");
        // 0x4C is chosen because the CRC then comes out as 0xC0, which must be stuffed like data
        // or it would look like a frame start.
        QTest::newRow("CRC equal to FEND stuffed") << 0x35 << Hex("4C") << Hex("C035014CDBDC");
        // 0x91 without bit 7 is 0x11, so the frame equals that of the first row.
        QTest::newRow("bit 7 of the command dropped") << 0x91 << QByteArray() << Hex("C01100F6");
    }
    void sendFrameWritesTheExactWireBytes()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, wire);
        Link link;
        // SendFrame takes only the command and the count; the data has to be in TxData before the
        // call.
        std::copy(data.begin(), data.end(), link.codec.TxData.begin());
        QVERIFY(link.codec.SendFrame(static_cast<std::uint8_t>(command), static_cast<std::uint8_t>(data.size())));
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(link.bridge.written.toHex(' ').toUpper(), wire.toHex(' ').toUpper());
    }

    void everyByteValueSurvivesTheRoundTrip()
    {
        Link link;
        QByteArray data;
        // 255 bytes is the most a one-byte count can announce, and the values include 0xC0 and
        // 0xDB, the two that need stuffing.
        for (int i = 0; i < 255; ++i)
            data.append(static_cast<char>(i));
        std::copy(data.begin(), data.end(), link.codec.TxData.begin());
        QVERIFY(link.codec.SendFrame(0x7F, 255));
        // What the bridge recorded as sent is fed back as received, so the receiver has to undo
        // exactly what the sender did.
        link.bridge.Send(link.bridge.written);
        QVERIFY(link.codec.ReceiveFrame(200));
        QCOMPARE(link.codec.RxCommand, 0x7F);
        QCOMPARE(link.codec.RxCount, 255);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(link.codec.RxData.data()), 255), data);
    }

    // 255 data bytes that all need stuffing, under a command whose CRC
    // needs it too: the longest frame there is, and the codec's bound on it.
    void longestFrameGoesOutInOneWrite()
    {
        Link link;
        link.codec.TxData.fill(0xC0);
        // Command 0x44 serves only to make the CRC of this data 0xDB, which adds the last possible
        // stuffed byte.
        QVERIFY(link.codec.SendFrame(0x44, 255));
        QCOMPARE(link.bridge.written.right(2), Hex("DBDD"));   // the CRC, 0xDB, stuffed
        // Frame start, command, count, 255 data bytes doubled and the doubled CRC: 3 + 510 + 2 =
        // 515.
        QCOMPARE(link.bridge.written.size(), 1 + 1 + 1 + 2 * 255 + 2);
        QCOMPARE(link.bridge.written.size(), wake::MaxFrameSize);
        QCOMPARE(link.bridge.writes, 1);
        // Only the start byte is a bare 0xC0, although all the data is 0xC0; this is what lets a
        // receiver find the start of a frame.
        QCOMPARE(link.bridge.written.count(char(0xC0)), 1);
    }

    void receiveAcceptsWellFormedFrames_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("no data") << Hex("C031002A") << 0x31 << QByteArray();
        QTest::newRow("stuffed data") << Hex("C03501DBDCC7") << 0x35 << Hex("C0");
        QTest::newRow("stuffed CRC") << Hex("C035014CDBDC") << 0x35 << Hex("4C");
        QTest::newRow("noise before the frame") << Hex("0102DBDD33") + Hex("C0350105" "75") << 0x35 << Hex("05");
        // The CRC is the same C7 as for the stuffed form of this frame, so it is reckoned over the
        // data without its stuffing.
        QTest::newRow("raw FEND inside is an ordinary byte") << Hex("C03501C0C7") << 0x35 << Hex("C0");
        // The frame start is the 512th byte here and is still found. With 512 noise bytes, among
        // the refused frames, it would be the 513th and is not.
        QTest::newRow("511 noise bytes") << QByteArray(511, 'x') + Hex("C031002A") << 0x31 << QByteArray();
    }
    void receiveAcceptsWellFormedFrames()
    {
        QFETCH(QByteArray, wire);
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        Link link;
        link.bridge.Send(wire);
        QVERIFY(link.codec.ReceiveFrame(200));
        QCOMPARE(int(link.codec.RxCommand), command);
        QCOMPARE(int(link.codec.RxCount), data.size());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(link.codec.RxData.data()), data.size()), data);
    }

    void receiveRefusesBrokenFrames_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("silence") << QByteArray();
        QTest::newRow("512 noise bytes hide the frame") << QByteArray(512, 'x') + Hex("C031002A");
        QTest::newRow("bad CRC") << Hex("C031002B");
        QTest::newRow("cut off after the count") << Hex("C03501");
        // The count promises two data bytes and one arrives.
        QTest::newRow("cut off in the data") << Hex("C0350205");
        // After 0xDB only 0xDC and 0xDD have a meaning; anything else spoils the frame.
        QTest::newRow("escape then a bad byte") << Hex("C03501DB0575");
        QTest::newRow("escape at the end") << Hex("C03501DB");
        QTest::newRow("two FENDs: second is an address") << Hex("C0C031002A");
        // 0xB1 is 0x31 with bit 7 set, which marks an address and not a command.
        QTest::newRow("address byte") << Hex("C0B1002A");
    }
    void receiveRefusesBrokenFrames()
    {
        QFETCH(QByteArray, wire);
        Link link;
        link.bridge.Send(wire);
        QVERIFY(!link.codec.ReceiveFrame(200));
    }

    // The correct CRC would be 75. The fields are filled before the CRC is checked, so after a
    // false return they may hold data from a damaged frame, and callers must go by the result.
    void badCrcStillLeavesTheFieldsItRead()
    {
        Link link;
        link.bridge.Send(Hex("C0350105" "76"));
        QVERIFY(!link.codec.ReceiveFrame(200));
        QCOMPARE(link.codec.RxCommand, 0x35);
        QCOMPARE(link.codec.RxData[0], 0x05);
    }

    void silenceCostsOneTimeoutAndNoRealTime()
    {
        Link link;
        QElapsedTimer wall;
        wall.start();
        QVERIFY(!link.codec.ReceiveFrame(800));
        QCOMPARE(link.driver.clock.NowMs(), 800);
        // Shows that the 800 ms passed on the scripted clock only.
        QVERIFY(wall.elapsed() < 100);
    }

    void noisyLineCannotHoldAReceivePastItsDeadline_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("timeoutMs");
        // In these rows the gap is shorter than the time-out, so no single read ever times out. At
        // 150 ms a byte, 512 noise bytes would take 76.8 s; only a limit on the whole receive ends
        // it in time.
        QTest::newRow("noise byte every 150 ms") << QByteArray(3000, 'x') << 150 << 200;
        QTest::newRow("frame start, then a data byte every 150 ms") << Hex("C031FF") + QByteArray(600, 'x') << 150 << 200;
        QTest::newRow("escaped bytes every 799 ms") << Hex("C035FF") + Hex("DBDC").repeated(300) << 799 << 800;
        QTest::newRow("noise byte every 299 ms") << QByteArray(3000, 'x') << 299 << 300;
        // Slower than the line, but each byte within a look past the deadline.
        QTest::newRow("noise byte every millisecond") << QByteArray(3000, 'x') << 1 << 200;
    }
    void noisyLineCannotHoldAReceivePastItsDeadline()
    {
        QFETCH(QByteArray, wire);
        QFETCH(int, gapMs);
        QFETCH(int, timeoutMs);
        TimedLink link;
        link.line.Trickle(gapMs * 1000LL, gapMs * 1000LL, wire);
        QVERIFY(!link.codec.ReceiveFrame(timeoutMs));
        // The receive began at clock 0, so the clock's reading is the time it took.
        QVERIFY2(link.line.clock.NowMs() <= wake::ReceiveDeadlineMs(timeoutMs),
                 qPrintable(QString::number(link.line.clock.NowMs())));
        // Once the noise ends, the next receive has its whole time again.
        link.line.Quiet();
        // Starts at the present moment, because Trickle takes absolute times; from 0 the whole
        // frame would already be due and would not arrive at line pace.
        link.line.Trickle(link.line.clock.NowMs() * 1000, TimedLine::LinePaceUs, WireFrame(0x31, Hex("0102")));
        QVERIFY(link.codec.ReceiveFrame(timeoutMs));
        QCOMPARE(link.codec.RxCount, 2);
    }

    void frameAtLinePaceIsReceivedEvenWhenItStartsLate()
    {
        // The first byte just inside the time-out, then 511 noise bytes and
        // the longest frame there is, back to back at 115200 baud.
        TimedLink link;
        const QByteArray longest = WireFrame(0x25, QByteArray(255, char(0xC0)));
        // The first byte comes 1 ms before the time-out. The thousand or so bytes after it take
        // about 89 ms, so the last one lands near 288 ms: the deadline has to leave room beyond
        // the 200 ms given.
        link.line.Trickle(199'000, TimedLine::LinePaceUs, QByteArray(511, 'x') + longest);
        QVERIFY(link.codec.ReceiveFrame(200));
        QCOMPARE(link.codec.RxCount, 255);
        QVERIFY(link.line.clock.NowMs() <= wake::ReceiveDeadlineMs(200));
    }

    void everyByteIsReadWithTheGivenTimeout()
    {
        Link link;
        link.bridge.Send(Hex("C03501"));
        QVERIFY(!link.codec.ReceiveFrame(300));
        QCOMPARE(link.driver.LastReadTimeout(), 300u);
        // The three bytes already waiting cost no time; only the missing fourth uses its 300 ms.
        QCOMPARE(link.driver.clock.NowMs(), 300);
    }

    void withoutAnOpenDeviceBothDirectionsFail()
    {
        ScriptedDriver driver;
        // A bridge is there but never opened, so the failures come from the closed port and not
        // from an empty bus.
        driver.AddBridge();
        UsbPort port(driver);
        WakeCodec codec(port);
        QVERIFY(!codec.SendFrame(0x31, 0));
        QVERIFY(!codec.ReceiveFrame(200));
        QCOMPARE(driver.clock.NowMs(), 0);
    }

    void unpluggedDeviceFailsWithoutWaiting()
    {
        Link link;
        link.bridge.unplugged = true;
        QVERIFY(!link.codec.SendFrame(0x31, 0));
        QVERIFY(!link.codec.ReceiveFrame(200));
        QCOMPARE(link.driver.clock.NowMs(), 0);
    }

    void frameBuiltByTheTestHelperMatchesTheCodec()
    {
        // The expected bytes are written out, the same as in the sending test, and not taken from
        // the codec. Tests that feed WireFrame to the receiver rely on the helper stuffing
        // correctly.
        QCOMPARE(WireFrame(0x35, Hex("4C")), Hex("C035014CDBDC"));
    }
};

QTEST_GUILESS_MAIN(WakeCodecTest)
#include "tst_wake_codec.moc"

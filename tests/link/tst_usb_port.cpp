// UsbPort over a scripted driver: results, waits, device texts and the
// failure messages engineers see while reporting is on.

#include "core/language.h"
#include "link/usb_port.h"
#include "link/wake_codec.h"
#include "support/scripted_driver.h"

#include <QtTest>

using namespace harlix;
using harlix::test::ScriptedDriver;

namespace {

// A scripted driver that counts the calls made on a device handle.
// Use `driver` like a ScriptedDriver; `handleCalls` says how often the port
// reached it, `closed` lists every handle it was asked to close.
class CountingDriver final : public UsbDriver {
public:
    ScriptedDriver driver;
    // Goes up once for a read, a write or a line setting, before the call is forwarded, so a call
    // the inner driver refuses counts too. Counting, listing, opening and closing leave it alone.
    int handleCalls = 0;
    // A list and not a set, so that a handle closed twice appears twice.
    QList<FtHandle> closed;

    FtStatus CountDevices(std::uint32_t &count) override { return driver.CountDevices(count); }
    FtStatus ListByIndex(std::uint32_t i, std::uint32_t what, char *buffer, int size) override
    {
        return driver.ListByIndex(i, what, buffer, size);
    }
    FtStatus Open(int index, FtHandle &handle) override { return driver.Open(index, handle); }
    FtStatus Close(FtHandle handle) override
    {
        // Noted before the inner driver answers: a close it refuses is still a close the port
        // asked for.
        closed << handle;
        return driver.Close(handle);
    }
    FtStatus Read(FtHandle h, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override
    {
        ++handleCalls;
        return driver.Read(h, buffer, length, received);
    }
    FtStatus Write(FtHandle h, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written) override
    {
        ++handleCalls;
        return driver.Write(h, buffer, length, written);
    }
    FtStatus SetBaudRate(FtHandle h, std::uint32_t baud) override
    {
        ++handleCalls;
        return driver.SetBaudRate(h, baud);
    }
    FtStatus SetDataCharacteristics(FtHandle h, std::uint8_t w, std::uint8_t s, std::uint8_t p) override
    {
        ++handleCalls;
        return driver.SetDataCharacteristics(h, w, s, p);
    }
    FtStatus SetFlowControl(FtHandle h, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override
    {
        ++handleCalls;
        return driver.SetFlowControl(h, flow, xon, xoff);
    }
    FtStatus SetTimeouts(FtHandle h, std::uint32_t readMs, std::uint32_t writeMs) override
    {
        ++handleCalls;
        return driver.SetTimeouts(h, readMs, writeMs);
    }
    // The port waits on the same clock the tests read as `driver.clock`, so time spent anywhere
    // below the port shows there.
    Clock &LinkClock() override { return driver.clock; }
};

} // namespace

// Each test builds its own driver and port, so the slots share no state and may run alone or in
// any order. Qt Test runs a slot once for each row that the slot of the same name ending in
// `_data` adds.
class UsbPortTest : public QObject {
    Q_OBJECT
private slots:
    void statusMessages_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<uint>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("2") << "FT_Open" << 2u << "FT_Open - Device not found...";
        QTest::newRow("1") << "FT_Read" << 1u << "FT_Read - Invalid handle...";
        // Statuses 8 and 9 join operation and text with a blank alone, where the other rows have "
        // - ". The exact text is pinned, so a tidier common format would fail here.
        QTest::newRow("8 has no dash") << "FT_Open" << 8u << "FT_Open Device not opened for erase...";
        QTest::newRow("9 has no dash") << "FT_Write" << 9u << "FT_Write Device not opened for write...";
        QTest::newRow("17 blank before dots") << "FT_Close" << 17u << "FT_Close - Other error ...";
        QTest::newRow("16") << "GetFTDeviceCount" << 16u << "GetFTDeviceCount - Invalid arguments...";
        // 17 is the highest status with words of its own in these rows. 18, the first value past
        // it, must give its number instead of reading past the known texts.
        QTest::newRow("above 17 names the status") << "FT_Open" << 18u << "FT_Open - Unknown status 18...";
    }
    void statusMessages()
    {
        QFETCH(QString, operation);
        QFETCH(uint, status);
        QFETCH(QString, message);
        QCOMPARE(UsbPort::StatusMessage(operation, status), message);
    }

    void reportingShowsFailuresOnlyWhileSwitchedOn()
    {
        ScriptedDriver driver;
        UsbPort port(driver);
        QStringList shown;
        port.SetErrorReporter([&](const QString &m) { shown << m; });
        // No bridge was added, so index 0 has nothing behind it. Reporting was not touched either:
        // the message below shows that it is on by default.
        QCOMPARE(port.OpenDevice(0), FtStatus(FT_DEVICE_NOT_FOUND));
        QCOMPARE(shown, QStringList{"FT_Open - Device not found..."});
        port.ReportErrors = false;
        // The switch silences only the reporter. The caller still gets the status, and the size
        // below stays at the one message from the failed open.
        QCOMPARE(port.CloseDevice(), FtStatus(FT_INVALID_HANDLE));   // never opened
        QCOMPARE(shown.size(), 1);
    }

    // With the Russian of the windows installed the message box says the
    // failure in Russian, after the operation's name; the account the trace
    // keeps of the same failure stays in the library's English words.
    void failureIsShownInTheWindowsLanguageAndTracedInEnglish()
    {
        // A named object lives to the end of the test. An unnamed temporary would be destroyed at
        // the end of this statement, before the read below fails.
        const Translations russian(Language::Russian);
        ScriptedDriver driver;
        auto &bridge = driver.AddBridge();
        UsbPort port(driver);
        QStringList shown;
        port.SetErrorReporter([&](const QString &m) { shown << m; });
        QCOMPARE(port.OpenDevice(0), FtStatus(FT_OK));
        // Pulled out only after the open succeeded, so the failure comes from the read and carries
        // the name FT_Read.
        bridge.unplugged = true;
        std::uint8_t byte = 0;
        QVERIFY(!port.ReadByte(byte));
        QCOMPARE(shown.size(), 1);
        // The Russian words are not pinned: the operation's name, the closing dots and a
        // difference from the English sentence are enough, so a translation can be reworded
        // without touching this test.
        QVERIFY2(shown[0].startsWith("FT_Read - ") && shown[0].endsWith("...") && shown[0] != "FT_Read - General IO error...",
                 qPrintable(shown[0]));
        QCOMPARE(port.ReadFailure(), QStringLiteral("FT_Read status 4, General IO error"));
    }

    void countWithNoBridgeIsZero()
    {
        ScriptedDriver driver;
        UsbPort port(driver);
        // An empty bus is a valid answer and not a failure: the status is FT_OK and the count
        // carries the news.
        QCOMPARE(port.GetDeviceCount(), FtStatus(FT_OK));
        QCOMPARE(port.DeviceCount, 0u);
    }

    void deviceTexts_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("expected");
        QTest::newRow("15 characters") << QByteArray("ABCDEFGHIJKLMNO") << "ABCDEFGHIJKLMNO";
        // The sixteenth character has to survive although no NUL follows it; the rows of 15 and 4
        // characters end sooner and must come back without anything appended.
        QTest::newRow("16 characters, no NUL") << QByteArray("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKLMNOP";
        QTest::newRow("short") << QByteArray("FT12") << "FT12";
    }
    void deviceTexts()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, expected);
        ScriptedDriver driver;
        driver.AddBridge().serialNumber = serial;
        UsbPort port(driver);
        QCOMPARE(port.GetDeviceSerialNo(0), FtStatus(FT_OK));
        QCOMPARE(port.DeviceString, expected);
        // Both queries answer in the same DeviceString, so this call overwrites the serial number.
        // A caller that needs both has to copy the first before asking for the second.
        QCOMPARE(port.GetDeviceDescription(0), FtStatus(FT_OK));
        QCOMPARE(port.DeviceString, QString("Scripted bridge"));
    }

    void readTimesOutAfterTheLastTimeoutAndKeepsTheByte()
    {
        ScriptedDriver driver;
        driver.AddBridge();
        UsbPort port(driver);
        QStringList shown;
        port.SetErrorReporter([&](const QString &m) { shown << m; });
        port.OpenDevice(0);
        QVERIFY(port.SetTimeouts(300));
        // A recognisable value: if the read stored anything on a time-out, even a zero, the
        // comparison below would notice.
        std::uint8_t byte = 0x5A;
        QVERIFY(!port.ReadByte(byte));
        QCOMPARE(byte, 0x5A);
        // The clock started at 0, so exactly one time-out of 300 ms was spent, with no second try.
        QCOMPARE(driver.clock.NowMs(), 300);
        // A time-out returns false like a failure but is not reported, although reporting is on.
        // Silence on the line is an ordinary event; a message box for it would interrupt the
        // engineer.
        QVERIFY(shown.isEmpty());
    }

    void unpluggedDeviceFailsEveryTransfer()
    {
        ScriptedDriver driver;
        auto &bridge = driver.AddBridge();
        UsbPort port(driver);
        port.ReportErrors = false;
        port.OpenDevice(0);
        bridge.unplugged = true;
        std::uint8_t byte = 0;
        const std::uint8_t out[2] = {1, 2};
        QVERIFY(!port.ReadByte(byte));
        QVERIFY(!port.WriteBuffer(2, out));
        QVERIFY(!port.SetTimeouts(200));
        // None of the three calls waited: a device that is gone fails at once instead of using up
        // its time-out.
        QCOMPARE(driver.clock.NowMs(), 0);
    }

    void withNothingOpenEveryTransferFailsWithoutCallingTheDriver_data()
    {
        // The history is a list of words that the test looks up with contains(). "reopen-fails"
        // also contains "open", so a row with that word goes through the first successful open as
        // well.
        QTest::addColumn<QString>("history");
        QTest::newRow("never opened") << "";
        QTest::newRow("closed") << "open close";
        QTest::newRow("reconnection failed") << "open close reopen-fails";
    }
    void withNothingOpenEveryTransferFailsWithoutCallingTheDriver()
    {
        QFETCH(QString, history);
        CountingDriver counting;
        auto &bridge = counting.driver.AddBridge();
        // Bytes are waiting on purpose. A read that got through to the driver would find one and
        // succeed, so the failure below can only come from the port.
        bridge.Send(QByteArray(8, 'x'));
        UsbPort port(counting);
        WakeCodec codec(port);
        QStringList shown;
        port.SetErrorReporter([&](const QString &m) { shown << m; });
        if (history.contains("open"))
            QCOMPARE(port.OpenDevice(0), FtStatus(FT_OK));
        if (history.contains("close"))
            QCOMPARE(port.CloseDevice(), FtStatus(FT_OK));
        if (history.contains("reopen-fails")) {
            // Set only now, because the first open of this row had to succeed.
            bridge.openStatus = FT_DEVICE_NOT_OPENED;
            QCOMPARE(port.OpenDevice(0), FtStatus(FT_DEVICE_NOT_OPENED));
        }
        QVERIFY(!port.IsOpen());
        // The failed reopening has just reported its own message. Without this, shown.first() at
        // the end would find that one and not the message of the read.
        shown.clear();
        // Opening may make calls on the handle too, so the test compares against this count and
        // not against zero.
        const int callsBefore = counting.handleCalls;

        std::uint8_t byte = 0x5A;
        const std::uint8_t out[2] = {1, 2};
        QVERIFY(!port.ReadByte(byte));
        QCOMPARE(byte, 0x5A);
        QVERIFY(!port.WriteBuffer(2, out));
        QVERIFY(!port.SetTimeouts(200));
        QCOMPARE(port.SetBaudRate(), FtStatus(FT_INVALID_HANDLE));
        QCOMPARE(port.SetDataCharacteristics(), FtStatus(FT_INVALID_HANDLE));
        QCOMPARE(port.SetFlowControl(), FtStatus(FT_INVALID_HANDLE));
        // The codec works through the same port, so its calls are held back in the same way and
        // must leave the count unchanged.
        QVERIFY(!codec.SendFrame(0x31, 0));
        QVERIFY(!codec.ReceiveFrame(200));
        // Taken before the extra close, which has to be answered by the port itself and add
        // nothing to the list.
        const QList<FtHandle> closedBefore = counting.closed;
        QCOMPARE(port.CloseDevice(), FtStatus(FT_INVALID_HANDLE));
        QCOMPARE(port.DeviceHandle, FtHandle(0));

        QCOMPARE(counting.handleCalls, callsBefore);
        // Each handle closed once, and never a handle that was not opened.
        QCOMPARE(counting.closed, closedBefore);
        QVERIFY(!counting.closed.contains(FtHandle(0)));
        // The set drops duplicates, so equal sizes mean that no handle was closed twice.
        QCOMPARE(QSet<FtHandle>(counting.closed.begin(), counting.closed.end()).size(), counting.closed.size());
        // ReceiveFrame was given 200 ms and used none of them.
        QCOMPARE(counting.driver.clock.NowMs(), 0);
        // With reporting on, the engineer sees what D2XX says of a closed handle.
        QCOMPARE(shown.first(), QString("FT_Read - Invalid handle..."));
        QVERIFY(bridge.written.isEmpty());
    }

    void reopenedDeviceIsReachedAgain()
    {
        CountingDriver counting;
        // Queued before the first open and read only after the second, so the byte also has to
        // outlast the close between them.
        counting.driver.AddBridge().Send(QByteArray(1, 'x'));
        UsbPort port(counting);
        port.OpenDevice(0);
        port.CloseDevice();
        QCOMPARE(port.OpenDevice(0), FtStatus(FT_OK));
        QVERIFY(port.IsOpen());
        std::uint8_t byte = 0;
        QVERIFY(port.ReadByte(byte));
        QCOMPARE(byte, 'x');
    }

    void configureLineSets115200Baud8N1WithoutFlowControl()
    {
        ScriptedDriver driver;
        driver.AddBridge();
        UsbPort port(driver);
        port.OpenDevice(0);
        // Needs the open above: on a closed port the line settings return FT_INVALID_HANDLE and
        // never reach the driver.
        port.ConfigureLine();
        QCOMPARE(driver.baud, 115200u);
        QCOMPARE(driver.wordLength, 8);
        // In D2XX's numbering 0 means one stop bit, not none; for parity and flow control 0 does
        // mean none.
        QCOMPARE(driver.stopBits, 0);
        QCOMPARE(driver.parity, 0);
        QCOMPARE(driver.flow, 0);
    }
};

QTEST_GUILESS_MAIN(UsbPortTest)
#include "tst_usb_port.moc"

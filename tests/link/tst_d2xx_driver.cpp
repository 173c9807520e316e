// D2xxDriver bound at run time: to a library that is not there (the driver is
// simply unavailable), and to a stand-in library with the vendor's entry
// points, through which enumeration, line set-up and a frame round trip run.

#include "fake_ftd2xx.h"
#include "link/d2xx_driver.h"
#include "link/usb_port.h"
#include "link/wake_codec.h"

#include <QLibrary>
#include <QtTest>

using namespace harlix;

class D2xxDriverTest : public QObject {
    Q_OBJECT
private slots:
    void missingLibraryLeavesTheDriverUnavailable()
    {
        D2xxDriver driver(QStringLiteral("/nonexistent/libftd2xx.so"));
        QVERIFY(!driver.IsLoaded());
        QVERIFY(!driver.LoadError().isEmpty());
        UsbPort port(driver);
        port.ReportErrors = false;
        QVERIFY(port.GetDeviceCount() != FT_OK);
        QCOMPARE(port.DeviceCount, 0u);
        QVERIFY(port.OpenDevice(0) != FT_OK);
    }

    void boundLibraryEnumeratesConfiguresAndCarriesFrames()
    {
        D2xxDriver driver(QStringLiteral(HARLIX_FAKE_FTD2XX));
        QVERIFY2(driver.IsLoaded(), qPrintable(driver.LoadError()));
        UsbPort port(driver);
        QCOMPARE(port.GetDeviceCount(), FtStatus(FT_OK));
        QCOMPARE(port.DeviceCount, 2u);
        QCOMPARE(port.GetDeviceSerialNo(1), FtStatus(FT_OK));
        QCOMPARE(port.DeviceString, QString("FAKE0002"));
        QCOMPARE(port.GetDeviceDescription(0), FtStatus(FT_OK));
        QCOMPARE(port.DeviceString, QString("Fake bridge"));

        QCOMPARE(port.OpenDevice(1), FtStatus(FT_OK));
        port.ConfigureLine();
        WakeCodec codec(port);
        codec.TxData[0] = 0xC0;
        codec.TxData[1] = 0x42;
        QVERIFY(codec.SendFrame(0x35, 2));
        QVERIFY(codec.ReceiveFrame(300));   // the line echoes the frame
        QCOMPARE(codec.RxCommand, 0x35);
        QCOMPARE(codec.RxCount, 2);
        QCOMPARE(codec.RxData[0], 0xC0);

        QLibrary library(QStringLiteral(HARLIX_FAKE_FTD2XX));
        auto settingsOf = reinterpret_cast<test::FakeSettingsFn>(library.resolve("FakeSettings"));
        QVERIFY(settingsOf);
        const test::FakeFtSettings &seen = *settingsOf();
        QCOMPARE(seen.baud, 115200ul);
        QCOMPARE(seen.wordLength, 8);
        QCOMPARE(seen.stopBits, 0);
        QCOMPARE(seen.parity, 0);
        QCOMPARE(seen.flow, 0);
        QCOMPARE(seen.xon, 0x11);
        QCOMPARE(seen.xoff, 0x13);
        QCOMPARE(seen.readTimeout, 300ul);
        QCOMPARE(seen.writeTimeout, 200ul);
        QCOMPARE(seen.latencyTimer, 2);   // asked for on open, instead of the bridge's 16 ms

        std::uint8_t byte = 0x5A;
        QVERIFY(!port.ReadByte(byte));      // nothing left: a time-out
        QCOMPARE(byte, 0x5A);
        QCOMPARE(port.CloseDevice(), FtStatus(FT_OK));
        QCOMPARE(port.CloseDevice(), FtStatus(FT_INVALID_HANDLE));

        // A bridge the library cannot open says why, for the device-not-found window.
        QCOMPARE(port.OpenDevice(5), FtStatus(FT_DEVICE_NOT_FOUND));
#if defined(Q_OS_WIN)
        QCOMPARE(driver.OpenProblem(),
                 QString("FTDI bridge 6 cannot be opened through the D2XX library (status 2, not found): it was "
                         "unplugged, or its driver is not installed; plug it in again, or install the vendor's driver "
                         "for the bridge, and try again"));
#else
        QCOMPARE(driver.OpenProblem(),
                 QString("FTDI bridge 6 cannot be opened through the D2XX library (status 2): the kernel's ftdi_sio "
                         "driver may hold it, or USB access is not allowed (install the udev rule)"));
#endif
        QCOMPARE(port.OpenDevice(0), FtStatus(FT_OK));
        QVERIFY(driver.OpenProblem().isEmpty());
    }
};

QTEST_GUILESS_MAIN(D2xxDriverTest)
#include "tst_d2xx_driver.moc"

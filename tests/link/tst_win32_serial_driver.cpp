// The Windows COM-port driver: the port names engineers type, the reason
// each failed open is given, and what a missing vendor library adds to it.
// Runs as a Windows program (under Wine on the build machine).

#include "link/win32_serial_driver.h"

#include <QtTest>

#include <windows.h>

using namespace harlix;

class Win32SerialDriverTest : public QObject {
    Q_OBJECT
private slots:
    void portIsNamedAsEngineersKnowIt_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "COM5" << "COM5";
        QTest::newRow("lower case") << "com12" << "COM12";
        QTest::newRow("device namespace") << R"(\\.\COM7)" << "COM7";
        QTest::newRow("forward slashes") << "//./com3" << "COM3";
        QTest::newRow("blanks around") << " COM4 " << "COM4";
        QTest::newRow("not a COM port") << "LPT1" << "LPT1";
    }
    void portIsNamedAsEngineersKnowIt()
    {
        QFETCH(QString, given);
        QFETCH(QString, name);
        QCOMPARE(Win32SerialDriver::PortName(given), name);
    }

    void failedOpenIsNamedWithItsReason_data()
    {
        QTest::addColumn<quint32>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such port") << quint32(ERROR_FILE_NOT_FOUND) << "No such device: COM5";
        QTest::newRow("no such path") << quint32(ERROR_PATH_NOT_FOUND) << "No such device: COM5";
        // Windows refuses a second open of a COM port with "access denied".
        QTest::newRow("held by another program") << quint32(ERROR_ACCESS_DENIED) << "COM5 is in use by another program";
        QTest::newRow("sharing violation") << quint32(ERROR_SHARING_VIOLATION) << "COM5 is in use by another program";
        QTest::newRow("refused by its driver") << quint32(ERROR_GEN_FAILURE) << "COM5 cannot be opened: ";
    }
    void failedOpenIsNamedWithItsReason()
    {
        QFETCH(quint32, error);
        QFETCH(QString, message);
        const QString said = Win32SerialDriver::DescribeOpenError(QStringLiteral("COM5"), error);
        QVERIFY2(said.startsWith(message), qPrintable(said));
        if (message.endsWith(QLatin1String(": ")))   // the system's words, and the code to look up
            QVERIFY2(said.size() > message.size() && said.contains(QString::number(error)), qPrintable(said));
    }

    void missingPortIsNotOpenedAndSaysSo()
    {
        Win32SerialDriver driver(QStringLiteral("com250"));
        std::uint32_t count = 0;
        QCOMPARE(driver.CountDevices(count), FtStatus(FT_OK));
        QCOMPARE(count, 1u);
        QCOMPARE(driver.BridgeName(0), QStringLiteral("COM250"));
        FtHandle handle = 0;
        QCOMPARE(driver.Open(0, handle), FtStatus(FT_DEVICE_NOT_OPENED));
        QCOMPARE(driver.OpenProblem(), QStringLiteral("No such device: COM250"));
        // Nothing was opened, so nothing answers on any handle.
        std::uint8_t byte = 0;
        std::uint32_t received = 0;
        QCOMPARE(driver.Read(handle, &byte, 1, received), FtStatus(FT_INVALID_HANDLE));
        QCOMPARE(driver.Close(handle), FtStatus(FT_INVALID_HANDLE));
    }

    // The vendor's driver package brings both the D2XX library and the COM
    // ports; without either, the engineer is told to install it.
    void missingLibraryIsNamedWhenNoBridgeIsFound()
    {
        Win32SerialDriver driver;
        driver.SetLibraryMissing(QStringLiteral("is not installed (Cannot load library ftd2xx: Module not found.)"));
        std::uint32_t count = 0;
        QCOMPARE(driver.CountDevices(count), FtStatus(FT_OK));
        if (count > 0)
            QSKIP("this computer has COM ports of FTDI bridges");
        const QString problem = driver.OpenProblem();
        QVERIFY2(problem.contains(QLatin1String("ftd2xx.dll is not installed")) && problem.contains(QLatin1String("install the vendor's driver")),
                 qPrintable(problem));

        Win32SerialDriver fixed(QStringLiteral("COM250"));
        fixed.SetLibraryMissing(QStringLiteral("is not installed (Cannot load library ftd2xx: Module not found.)"));
        QVERIFY(fixed.CountDevices(count) == FT_OK && count == 1);
        FtHandle handle = 0;
        QCOMPARE(fixed.Open(0, handle), FtStatus(FT_DEVICE_NOT_OPENED));
        QVERIFY2(fixed.OpenProblem().startsWith(QLatin1String("No such device: COM250"))
                     && fixed.OpenProblem().contains(QLatin1String("ftd2xx.dll")),
                 qPrintable(fixed.OpenProblem()));
    }
};

QTEST_GUILESS_MAIN(Win32SerialDriverTest)
#include "tst_win32_serial_driver.moc"

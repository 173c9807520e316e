// Which driver reaches the bridges without an option naming one: the vendor
// library when it opens a bridge, else the serial ports, and the library
// again when neither opens any (so its reason is told).

#include "app/driver_choice.h"
#include "support/scripted_driver.h"

#include <QtTest>

using namespace harlix;
using harlix::test::ScriptedDriver;

namespace {

std::unique_ptr<ScriptedDriver> Driver(const char *name, int bridges, bool opens)
{
    auto driver = std::make_unique<ScriptedDriver>();
    driver->name = QLatin1String(name);
    for (int i = 0; i < bridges; ++i)
        driver->AddBridge().openStatus = opens ? FT_OK : FT_DEVICE_NOT_OPENED;
    return driver;
}

} // namespace

class DriverChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void driverThatCanOpenABridgeIsChosen_data()
    {
        QTest::addColumn<bool>("library");
        QTest::addColumn<int>("libraryBridges");
        QTest::addColumn<bool>("libraryOpens");
        QTest::addColumn<int>("serialBridges");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("library opens its bridge") << true << 1 << true << 1 << "d2xx";
        QTest::newRow("library sees nothing, kernel holds the bridge") << true << 0 << false << 1 << "serial";
        QTest::newRow("library counts a bridge it cannot open") << true << 1 << false << 1 << "serial";
        QTest::newRow("nobody opens: the library says why") << true << 1 << false << 0 << "d2xx";
        QTest::newRow("no bridge anywhere") << true << 0 << false << 0 << "serial";
        QTest::newRow("no library") << false << 0 << false << 0 << "serial";
    }
    void driverThatCanOpenABridgeIsChosen()
    {
        QFETCH(bool, library);
        QFETCH(int, libraryBridges);
        QFETCH(bool, libraryOpens);
        QFETCH(int, serialBridges);
        auto d2xx = library ? Driver("d2xx", libraryBridges, libraryOpens) : nullptr;
        ScriptedDriver *probed = d2xx.get();
        const auto chosen = ChooseBridgeDriver(std::move(d2xx), Driver("serial", serialBridges, true));
        QTEST(chosen->Name(), "chosen");
        if (probed && chosen.get() == probed && libraryBridges > 0) {
            // Tried, and closed again for the connection to open it.
            QCOMPARE(probed->bridge(0).opens, libraryOpens ? 1 : 0);
            QCOMPARE(probed->bridge(0).closes, probed->bridge(0).opens);
        }
    }
};

QTEST_GUILESS_MAIN(DriverChoiceTest)
#include "tst_driver_choice.moc"

// The bridge list both serial drivers number their bridges by: which of the
// system's ports are bridges, their numbering on each platform, and the
// listing calls' texts, which land in the caller's fixed buffers.

#include "link/bridge_list.h"

#include <QtTest>

#include <cstring>

using namespace harlix;

namespace {

SerialPortListing Port(const QString &name, std::optional<quint16> vendorId, const QString &serialNumber = {},
                       const QString &description = {})
{
    return {name, vendorId, serialNumber, description};
}

QStringList NamesOf(const BridgeList &list)
{
    QStringList names;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
        names << list.At(i)->name;
    return names;
}

// What ListByIndex leaves in a buffer of `size` bytes with guard bytes
// behind it: the bytes written, then the guard bytes as they are after the call.
struct Listed {
    FtStatus status = FT_OTHER_ERROR;
    QByteArray buffer;
    QByteArray guard;
};

constexpr char Untouched = '\x7f';
constexpr int GuardSize = 8;

Listed ListInto(const BridgeList &list, std::uint32_t index, std::uint32_t what, int size)
{
    QByteArray memory(std::max(size, 0) + GuardSize, Untouched);
    Listed listed;
    listed.status = list.ListByIndex(index, FT_LIST_BY_INDEX | what, memory.data(), size);
    listed.buffer = memory.left(std::max(size, 0));
    listed.guard = memory.mid(std::max(size, 0));
    return listed;
}

} // namespace

class BridgeListTest : public QObject {
    Q_OBJECT
private slots:
    // Only FTDI's ports are bridges: a built-in port, another maker's
    // USB-serial adapter or a modem is never opened as a controller.
    void onlyFtdiPortsAreBridges()
    {
        BridgeList list;
        list.SetPorts({Port("/dev/ttyS0", std::nullopt, {}, "built-in port"),
                       Port("/dev/ttyUSB0", 0x10C4, "0001", "CP2102 USB to UART Bridge Controller"),
                       Port("/dev/ttyUSB1", BridgeList::FtdiVendorId, "FT4XK2QA", "FT232R USB UART"),
                       Port("/dev/ttyACM0", 0x1546, "", "u-blox GNSS receiver"),
                       Port("/dev/ttyUSB2", 0x0000, "0002", "no vendor written")},
                      BridgeList::Order::ByName);
        QCOMPARE(list.Count(), 1u);
        QCOMPARE(list.At(0)->name, QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(list.At(0)->serialNumber, QStringLiteral("FT4XK2QA"));
        QCOMPARE(list.At(0)->description, QStringLiteral("FT232R USB UART"));
        QVERIFY(list.At(1) == nullptr);

        list.SetPorts({Port("COM1", std::nullopt), Port("COM3", 0x067B)}, BridgeList::Order::ByPortNumber);
        QVERIFY(list.IsEmpty());
    }

    // Each listing replaces the one before: a bridge unplugged between two
    // counts is gone, and none is counted twice.
    void listingAgainReplacesTheBridges()
    {
        BridgeList list;
        list.SetPorts({Port("/dev/ttyUSB0", BridgeList::FtdiVendorId), Port("/dev/ttyUSB1", BridgeList::FtdiVendorId)},
                      BridgeList::Order::ByName);
        list.SetPorts({Port("/dev/ttyUSB1", BridgeList::FtdiVendorId)}, BridgeList::Order::ByName);
        QCOMPARE(NamesOf(list), QStringList{"/dev/ttyUSB1"});
        list.SetFixed("/dev/pts/4", "4");
        QCOMPARE(NamesOf(list), QStringList{"/dev/pts/4"});
        list.SetPorts({}, BridgeList::Order::ByName);
        QVERIFY(list.IsEmpty());
    }

    // The same bridges get the same numbers whatever order the system
    // lists them in; on Windows COM3 comes before COM10.
    void bridgesAreNumberedInTheirPlatformsOrder_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("numbered");
        QTest::newRow("device paths") << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0"} << int(BridgeList::Order::ByName)
                                      << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"};
        QTest::newRow("device paths in text order")
            << QStringList{"/dev/ttyUSB2", "/dev/ttyUSB10"} << int(BridgeList::Order::ByName)
            << QStringList{"/dev/ttyUSB10", "/dev/ttyUSB2"};
        QTest::newRow("COM ports by number") << QStringList{"COM10", "COM4", "COM3", "COM12"}
                                             << int(BridgeList::Order::ByPortNumber)
                                             << QStringList{"COM3", "COM4", "COM10", "COM12"};
    }
    void bridgesAreNumberedInTheirPlatformsOrder()
    {
        QFETCH(QStringList, listed);
        QFETCH(int, order);
        QFETCH(QStringList, numbered);
        QList<SerialPortListing> ports;
        for (const QString &name : listed)
            ports << Port(name, BridgeList::FtdiVendorId, "serial of " + name);
        BridgeList list;
        list.SetPorts(ports, BridgeList::Order(order));
        QCOMPARE(NamesOf(list), numbered);
        // A bridge's own texts go with it.
        for (std::uint32_t i = 0; i < list.Count(); ++i)
            QCOMPARE(list.At(i)->serialNumber, "serial of " + list.At(i)->name);
    }

    void fixedDeviceIsTheOnlyBridge()
    {
        BridgeList list;
        list.SetFixed("COM5", "COM5");
        QCOMPARE(list.Count(), 1u);
        QCOMPARE(list.At(0)->name, QStringLiteral("COM5"));
        QCOMPARE(list.At(0)->description, QStringLiteral("Serial device COM5"));
    }

    // FT_ListDevices by index: the text asked for, of the bridge asked for.
    void listingByIndexGivesTheTextAskedFor_data()
    {
        QTest::addColumn<uint>("index");
        QTest::addColumn<uint>("what");
        QTest::addColumn<uint>("status");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("serial number") << 1u << uint(FT_OPEN_BY_SERIAL_NUMBER) << uint(FT_OK) << QByteArray("FTB");
        QTest::newRow("description") << 1u << uint(FT_OPEN_BY_DESCRIPTION) << uint(FT_OK)
                                     << QByteArray("FT232R USB UART B");
        QTest::newRow("first bridge") << 0u << uint(FT_OPEN_BY_SERIAL_NUMBER) << uint(FT_OK) << QByteArray("FTA");
        QTest::newRow("neither named") << 1u << 0u << uint(FT_INVALID_PARAMETER) << QByteArray();
        QTest::newRow("past the last bridge")
            << 2u << uint(FT_OPEN_BY_SERIAL_NUMBER) << uint(FT_DEVICE_NOT_FOUND) << QByteArray();
    }
    void listingByIndexGivesTheTextAskedFor()
    {
        QFETCH(uint, index);
        QFETCH(uint, what);
        QFETCH(uint, status);
        QFETCH(QByteArray, text);
        BridgeList list;
        list.SetPorts({Port("COM4", BridgeList::FtdiVendorId, "FTB", "FT232R USB UART B"),
                       Port("COM3", BridgeList::FtdiVendorId, "FTA", "FT232R USB UART A")},
                      BridgeList::Order::ByPortNumber);
        const Listed listed = ListInto(list, index, what, DescriptionBufferSize);
        QCOMPARE(listed.status, FtStatus(status));
        if (status == FT_OK)
            QCOMPARE(QByteArray(listed.buffer.constData()), text);
        else
            QCOMPARE(listed.buffer, QByteArray(DescriptionBufferSize, Untouched));
    }

    // The caller's buffer is 16 bytes for a serial number and 64 for a
    // description, and a port's texts can be longer: never a byte past it,
    // the NUL only where it fits (as D2XX fills it).
    void listedTextStaysInsideTheBuffer_data()
    {
        QTest::addColumn<QString>("serialNumber");
        QTest::addColumn<int>("size");
        QTest::addColumn<uint>("status");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("shorter: ends with NUL") << "FT4XK2QA" << SerialNumberBufferSize << uint(FT_OK)
                                                << QByteArray("FT4XK2QA\0", 9);
        QTest::newRow("exactly as long: no NUL") << "ABCDEFGHIJKLMNOP" << SerialNumberBufferSize << uint(FT_OK)
                                                 << QByteArray("ABCDEFGHIJKLMNOP");
        QTest::newRow("longer: cut at the end") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << SerialNumberBufferSize
                                                << uint(FT_OK) << QByteArray("ABCDEFGHIJKLMNOP");
        QTest::newRow("empty") << "" << SerialNumberBufferSize << uint(FT_OK) << QByteArray("\0", 1);
        QTest::newRow("no room") << "FT4XK2QA" << 0 << uint(FT_INVALID_PARAMETER) << QByteArray();
        QTest::newRow("negative size") << "FT4XK2QA" << -1 << uint(FT_INVALID_PARAMETER) << QByteArray();
    }
    void listedTextStaysInsideTheBuffer()
    {
        QFETCH(QString, serialNumber);
        QFETCH(int, size);
        QFETCH(uint, status);
        QFETCH(QByteArray, written);
        BridgeList list;
        list.SetPorts({Port("COM3", BridgeList::FtdiVendorId, serialNumber)}, BridgeList::Order::ByPortNumber);
        const Listed listed = ListInto(list, 0, FT_OPEN_BY_SERIAL_NUMBER, size);
        QCOMPARE(listed.status, FtStatus(status));
        QCOMPARE(listed.buffer.left(written.size()), written);
        QCOMPARE(listed.buffer.mid(written.size()), QByteArray(listed.buffer.size() - written.size(), Untouched));
        QCOMPARE(listed.guard, QByteArray(GuardSize, Untouched));
    }

    // A localised Windows names its ports in its own language: letters that
    // are no 8-bit text take no more room than others.
    void textOutside8BitsStaysInsideTheBuffer()
    {
        BridgeList list;
        list.SetPorts({Port("COM3", BridgeList::FtdiVendorId, {}, QString(80, QChar(0x0416)))},
                      BridgeList::Order::ByPortNumber);
        const Listed listed = ListInto(list, 0, FT_OPEN_BY_DESCRIPTION, DescriptionBufferSize);
        QCOMPARE(listed.status, FtStatus(FT_OK));
        QCOMPARE(listed.guard, QByteArray(GuardSize, Untouched));
    }

    void listingIntoNoBufferIsRefused()
    {
        BridgeList list;
        list.SetFixed("COM5", "COM5");
        QCOMPARE(list.ListByIndex(0, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION, nullptr, DescriptionBufferSize),
                 FtStatus(FT_INVALID_PARAMETER));
    }
};

QTEST_GUILESS_MAIN(BridgeListTest)
#include "tst_bridge_list.moc"

// ConnectDevice's scan over scripted bridges: which controller is accepted,
// what is remembered of refused ones, and what each attempt leaves open.

#include "core/connection.h"
#include "link/wake_codec.h"
#include "support/scripted_driver.h"

#include <QtTest>

using namespace harlix;
using harlix::test::ScriptedDriver;
using harlix::test::WireFrame;

namespace {

// Runs ConnectDevice against scripted bridges and checks the returned identity, the link state,
// the calls made to the view and which bridge is left open. A test adds bridges to the rig's
// driver and gives them a framed reply, a failing open or nothing at all, which means silence.
// Rig::Connect then counts the devices and scans them through the port and codec. State and view
// live as long as the rig, so a test can connect repeatedly and see what one attempt leaves for
// the next.
QByteArray IdentityData(std::uint8_t type, const QByteArray &firmware, QByteArray serial = QByteArray::fromHex("012AFF3C"))
{
    // The record is 27 bytes with the default serial: type 1, mode 1, code 4, firmware 6, version
    // 11 and serial 4. The short-reply row cuts it to 26, so a change of length here must be
    // matched there.
    QByteArray data;
    data.append(char(type));
    data.append(char(0x04));          // mode byte: test mode
    data.append("K9AB");
    // The firmware field is exactly six characters wide: shorter text is padded with spaces and
    // longer text is cut.
    data.append(firmware.leftJustified(6, ' ', true));
    data.append("V2.1 rel.07");
    data.append(serial);
    return data;
}

// A bridge whose controller answers the identity request with `reply`.
void Answering(ScriptedDriver::Bridge &bridge, QByteArray reply)
{
    // The reply is captured by value, so it outlives the caller's temporary, and it is given to
    // every request whatever the request says.
    bridge.responder = [reply](const QByteArray &) { return reply; };
}

// Keeps what the scan reports, so tests can check how often a search was announced and which
// identities were accepted.
class RecordingView : public IdentityView {
public:
    void ShowSearching() override { ++searches; }
    void ShowAccepted(const Identity &identity) override { accepted.append(identity); }
    int searches = 0;
    QList<Identity> accepted;
};

// The port holds on to the driver and the codec to the port, so the members must stay declared in
// this order: they are constructed from top to bottom.
struct Rig {
    ScriptedDriver driver;
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState state;
    RecordingView view;
    std::optional<Identity> Connect()
    {
        // The devices are counted before every scan, as tests unplug or re-script a bridge between
        // two attempts.
        port.GetDeviceCount();
        return ConnectDevice(codec, state, &view);
    }
};

} // namespace

class ConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void acceptsTheControllerWithTheRequiredFirmware()
    {
        Rig rig;
        Answering(rig.driver.AddBridge(), WireFrame(0x11, IdentityData(4, "008.50")));
        // A leftover value is planted so that the zero checked below proves the connection resets
        // it.
        rig.state.LinkCredit = 7;
        const auto identity = rig.Connect();
        QVERIFY(identity);
        QVERIFY(rig.state.Connected);
        QCOMPARE(rig.state.LinkCredit, 0);
        // This is the second byte of the identity record, taken over into the link state.
        QCOMPARE(rig.state.DeviceMode, 0x04);
        QCOMPARE(identity->TypeName() + " found!", QString("Vantrel 9 found!"));
        QCOMPARE(Identity::Text(identity->code), QString("K9AB"));
        QCOMPARE(Identity::Text(identity->version), QString("V2.1 rel.07"));
        QCOMPARE(identity->SerialText(), QString("01 2A FF 3C"));
        QCOMPARE(rig.view.accepted.size(), 1);
        QCOMPARE(rig.driver.OpenIndex(), 0);   // stays open
        // Everything written to the bridge is compared, so a second request or a retry would fail
        // here.
        QCOMPARE(rig.driver.bridge(0).written, QByteArray::fromHex("C01100F6"));
        QCOMPARE(rig.driver.baud, 115200u);
    }

    void typeNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("4") << 4 << "Vantrel 9";
        QTest::newRow("6") << 6 << "Vantrel 16";
        // Type 5 lies between the two known types and must not be taken for either of them.
        QTest::newRow("5") << 5 << "Unknown";
        QTest::newRow("0") << 0 << "Unknown";
    }
    void typeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        const QByteArray data = IdentityData(static_cast<std::uint8_t>(type), "008.50");
        // The decoder is called directly on the record, without a bridge or a frame around it.
        const auto identity = DecodeIdentity(reinterpret_cast<const std::uint8_t *>(data.constData()), data.size());
        QVERIFY(identity);
        QCOMPARE(identity->TypeName(), name);
    }

    void serialBytesAreUpperCaseHexPairs()
    {
        // The bytes 00 and 0A show that leading zeros are kept, and BC and FF that the letters are
        // upper case.
        const QByteArray data = IdentityData(4, "008.50", QByteArray::fromHex("000ABCFF"));
        const auto identity = DecodeIdentity(reinterpret_cast<const std::uint8_t *>(data.constData()), data.size());
        QCOMPARE(identity->SerialText(), QString("00 0A BC FF"));
    }

    void wrongFirmwareIsSkippedAndRemembered()
    {
        Rig rig;
        Answering(rig.driver.AddBridge(), WireFrame(0x11, IdentityData(4, "008.40")));
        Answering(rig.driver.AddBridge(), WireFrame(0x11, IdentityData(6, "008.50")));
        const auto identity = rig.Connect();
        QVERIFY(identity);
        QCOMPARE(identity->TypeName(), QString("Vantrel 16"));
        // The refused bridge is closed before the scan ends, leaving just the second one open.
        QCOMPARE(rig.driver.bridge(0).closes, 1);
        QCOMPARE(rig.driver.OpenIndex(), 1);
        // Once a controller is accepted, the 008.40 reported by the first bridge is no longer held
        // against the connection.
        QVERIFY(rig.state.WrongVersion.isEmpty());
    }

    void wrongVersionOutlivesTheControllerThatReportedIt()
    {
        Rig rig;
        auto &bridge = rig.driver.AddBridge();
        Answering(bridge, WireFrame(0x11, IdentityData(4, "008.40")));
        QVERIFY(!rig.Connect());
        QVERIFY(!rig.state.Connected);
        QCOMPARE(rig.state.WrongVersion, QByteArray("008.40"));
        QCOMPARE(rig.driver.OpenIndex(), -1);
        // The second attempt finds no controller at all, so the version can only have been kept
        // from the first.
        bridge.unplugged = true;
        QVERIFY(!rig.Connect());
        QCOMPARE(rig.state.WrongVersion, QByteArray("008.40"));
    }

    void bridgesThatGiveNoIdentityAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("silence") << QByteArray();
        QTest::newRow("another reply code") << WireFrame(0x31, IdentityData(4, "008.50"));
        // The last byte of a good frame is replaced by zero, so the length is unchanged and only
        // the check can reject it.
        QTest::newRow("bad CRC") << WireFrame(0x11, IdentityData(4, "008.50")).chopped(1) + char(0x00);
        QTest::newRow("reply shorter than the record") << WireFrame(0x11, IdentityData(4, "008.50").left(26));
        // A complete, well-formed record, refused because its sixth firmware character is a space
        // where 0 is required.
        QTest::newRow("firmware differs in one byte") << WireFrame(0x11, IdentityData(4, "008.5 "));
    }
    void bridgesThatGiveNoIdentityAreSkipped()
    {
        QFETCH(QByteArray, reply);
        Rig rig;
        Answering(rig.driver.AddBridge(), reply);
        // A good controller always follows, so each row shows that the scan closes the failing
        // bridge and goes on.
        Answering(rig.driver.AddBridge(), WireFrame(0x11, IdentityData(4, "008.50")));
        QVERIFY(rig.Connect());
        QCOMPARE(rig.driver.bridge(0).closes, 1);
        QCOMPARE(rig.driver.OpenIndex(), 1);
    }

    void bridgeThatCannotBeOpenedIsSkipped()
    {
        Rig rig;
        rig.driver.AddBridge().openStatus = FT_DEVICE_NOT_OPENED;
        Answering(rig.driver.AddBridge(), WireFrame(0x11, IdentityData(4, "008.50")));
        QVERIFY(rig.Connect());
        // A refused open does not count as an open, so there is nothing to close on this bridge.
        QCOMPARE(rig.driver.bridge(0).opens, 0);
        QCOMPARE(rig.driver.OpenIndex(), 1);
    }

    void whyABridgeWouldNotOpenIsKeptUntilAControllerIsFound()
    {
        Rig rig;
        rig.driver.AddBridge();
        rig.driver.AddBridge();
        const QString busy = QStringLiteral("/dev/ttyUSB0 is in use by another program");
        rig.driver.bridge(0).openStatus = FT_DEVICE_NOT_OPENED;
        rig.driver.bridge(0).openProblem = busy;
        QVERIFY(!rig.Connect());   // the second opens but stays silent
        // The second bridge's silence is a reason too, but it must not replace the first one,
        // which says why a bridge could not be opened.
        QCOMPARE(rig.state.AccessProblem, busy);
        Answering(rig.driver.bridge(1), WireFrame(0x11, IdentityData(4, "008.50")));
        QVERIFY(rig.Connect());
        QVERIFY(rig.state.AccessProblem.isEmpty());
    }

    void bridgeThatOpensButStaysSilentIsNamedAsTheReason()
    {
        Rig rig;
        rig.driver.AddBridge();
        QVERIFY(!rig.Connect());
        // The scripted driver's first bridge, index 0, is named bridge 1 in the text.
        QCOMPARE(rig.state.AccessProblem, QStringLiteral("bridge 1: the bridge opened, but no controller answered"));
        QCOMPARE(SilentBridgeText(QStringLiteral("/dev/ttyUSB0")).English(),
                 QStringLiteral("/dev/ttyUSB0: the bridge opened, but no controller answered"));
    }

    void noBridgeResetsTheBoxAndOpensNothing()
    {
        Rig rig;
        // Set beforehand so that the check below shows a failed scan clearing an earlier
        // connection.
        rig.state.Connected = true;
        QVERIFY(!rig.Connect());
        QVERIFY(!rig.state.Connected);
        // The search is announced even when there is no bridge to try.
        QCOMPARE(rig.view.searches, 1);
        QVERIFY(rig.view.accepted.isEmpty());
    }

    void everyAttemptClosesTheAcceptedBridgeFirst()
    {
        Rig rig;
        auto &bridge = rig.driver.AddBridge();
        Answering(bridge, WireFrame(0x11, IdentityData(4, "008.50")));
        QVERIFY(rig.Connect());
        QVERIFY(rig.Connect());
        // Two opens and one close: the second attempt closes the bridge left open by the first,
        // then opens it again and keeps it.
        QCOMPARE(bridge.opens, 2);
        QCOMPARE(bridge.closes, 1);
        QCOMPARE(rig.view.accepted.size(), 2);
    }

    void silentBridgeCostsOneIdentityTimeout()
    {
        Rig rig;
        rig.driver.AddBridge();
        // The wait runs on the scripted clock, so the total is exact; a repeated identity request
        // would add its own time-out to it.
        QVERIFY(!rig.Connect());
        // A look for a frame already waiting, then the identity's time-out.
        QCOMPARE(rig.driver.clock.NowMs(), wake::WaitingFrameMs + 300);
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ConnectionTest)
#include "tst_connection.moc"

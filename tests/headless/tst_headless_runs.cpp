// The command-line runs on a virtual controller, as a script would use them:
// the journal read into kv_data.kvf and a CSV file, the status document of a
// known controller, and a locked link with no, a wrong and the right password.

#include "headless_world.h"

#include "headless/terminal_progress.h"

#include "journal/event_dictionary.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "link/command_codes.h"
#include "link/interruptible_driver.h"
#include "sim/faults.h"
#include "sim/password_lock.h"
#include "status/read_only_facts.h"
#include "support/pdf_text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

// Puts ExitCode into QVariant, which is how Qt Test stores the columns declared with
// addColumn<ExitCode>. The macro has to stand at global scope, outside any namespace, and ahead of
// the first use of the type in a column.
Q_DECLARE_METATYPE(harlix::ExitCode)

namespace {

// Replaces whatever records the controller holds, so a second call in one test gives a journal of
// exactly count records. Everything is derived from the index, so two controllers filled with the
// same count hold identical journals and their exports can be compared.
void FillJournal(sim::SimulatedController &controller, int count)
{
    auto &records = controller.State().journal.records;
    records.clear();
    for (int i = 0; i < count; ++i) {
        sim::JournalRecord r;
        // Indexes 0, 3, 6 and so on fall on the 9th and the rest on the 10th, so record 3 is
        // earlier than records 1 and 2. A reader that confuses stored order with time order is
        // thereby caught.
        r.day = i % 3 == 0 ? 9 : 10;   // not in time order
        r.month = 6;
        r.year = 24;
        // The index counts minutes from midnight: record 61 is at 01:01 and record 499 at 08:19.
        r.hour = static_cast<std::uint8_t>(i / 60 % 24);
        r.minute = static_cast<std::uint8_t>(i % 60);
        r.code1 = 1;
        // Wraps after 255, so record 256 has code 0 again, as record 0 does, but at 04:16 on the
        // 10th; the two still differ in their time.
        r.code2 = static_cast<std::uint8_t>(i % 256);
        records.push_back(r);
    }
}

// A file that cannot be opened reads as an empty array, just like an empty file. Where absence
// itself matters, a test has to ask QFile::exists, as the broken read does.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns -1 when the store does not open. No test expects a negative count, so comparing with the
// expected number also proves that the file is there and readable.
int StoredCount(const QString &path)
{
    JournalStore store;
    return store.OpenReadOnly(path).ok ? store.Count() : -1;
}

// The value at a path like "further_devices/1/present" or "outputs/5/on".
QJsonValue At(const QJsonObject &document, const QString &path)
{
    // Each step goes one level down: a step that parses as an integer indexes an array, any other
    // is an object key. For "inputs/0/on" that is key, index, key. A missing key, an index past
    // the end or a value of the wrong kind gives Undefined and does not crash, so the comparison
    // in the test fails instead.
    QJsonValue value = document;
    for (const QString &step : path.split(QLatin1Char('/'))) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(step);
    }
    return value;
}

// What --show-status asks, in order: who the controller is, its status,
// then every read-only fact once.
QList<int> StatusRunRequests()
{
    // Tests compare this list with the recorded requests as a whole, so a repeated, left out or
    // reordered question fails them. The facts come from the same table the program uses, and a
    // fact added there is expected here without an edit.
    QList<int> requests{cmd::Identify, cmd::Status};
    for (const ReadOnlyFact &fact : ReadOnlyFacts())
        requests << fact.code;
    return requests;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row. Each run builds its own HeadlessWorld, so injected
// faults, records and the request log belong to that run. A failing QCOMPARE or QVERIFY returns
// from the slot at once, so the later checks may rely on the earlier ones.
class HeadlessRunsTest : public QObject {
    Q_OBJECT
private slots:
    void readJournalStoresTheWholeJournalAndWritesTheExportFile_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1") << 1;
        QTest::newRow("26") << 26;
        // Large enough for code2 to wrap, so the codes of some records repeat.
        QTest::newRow("500") << 500;
    }
    void readJournalStoresTheWholeJournalAndWritesTheExportFile()
    {
        QFETCH(int, count);
        HeadlessWorld world;
        FillJournal(world.controller, count);
        const QString csv = world.Path("journal.csv");
        const RunResult result = ReadJournal(world.Context(), csv, nullptr);
        QCOMPARE(result.code, ExitCode::Ok);
        // The CSV went to the given path, so there is nothing left for standard output.
        QVERIFY(result.output.isEmpty());
        // One stream request brings the whole journal whatever its length: the list is the same
        // for 1 record and for 500.
        QCOMPARE(world.Requests(), (QList<int>{cmd::Identify, cmd::JournalCount, cmd::JournalStream}));
        QCOMPARE(StoredCount(world.files.journalPath), count);
        // Byte for byte what --export-journal makes of the same journal file.
        const QString exported = world.Path("exported.csv");
        QVERIFY(ExportJournalCsv(world.files.journalPath, world.files.dictionaryPath, exported).ok);
        QCOMPARE(ReadFile(csv), ReadFile(exported));
        // One heading line and one line per record, each ended by CR LF: 26 records give 27.
        QCOMPARE(ReadFile(csv).count("\r\n"), count + 1);
        // The time of record 0, with the controller's two-digit year 24 written out as 2024.
        QVERIFY(ReadFile(csv).contains("2024-06-09T00:00:00,"));
    }

    // Every frame twice: each block is stored once, at its own index.
    void aJournalWhoseEveryReplyComesTwiceIsReadAsTheControllerHoldsIt()
    {
        HeadlessWorld world;
        FillJournal(world.controller, 120);
        world.controller.InjectFault({sim::FaultKind::Stray, sim::Fault::Forever});
        const RunResult result = ReadJournal(world.Context(), world.Path("journal.csv"), nullptr);
        QCOMPARE(result.code, ExitCode::Ok);
        QCOMPARE(StoredCount(world.files.journalPath), 120);
        // A second world without the fault supplies the reference. The count alone would not show
        // a block stored at the wrong index; comparing the two exports byte by byte does.
        HeadlessWorld clean;
        FillJournal(clean.controller, 120);
        QCOMPARE(ReadJournal(clean.Context(), clean.Path("journal.csv"), nullptr).code, ExitCode::Ok);
        QCOMPARE(ReadFile(world.Path("journal.csv")), ReadFile(clean.Path("journal.csv")));
    }

    void brokenJournalReadLeavesTheFilesAsTheyWere()
    {
        HeadlessWorld world;
        FillJournal(world.controller, 30);
        // A complete read first, so that there is an earlier journal file to preserve. The second
        // journal has another length, 100 against 30, which makes a partly or wholly replaced file
        // show up in the count.
        QCOMPARE(ReadJournal(world.Context(), world.Path("first.csv"), nullptr).code, ExitCode::Ok);
        FillJournal(world.controller, 100);
        // The identity and the count come, then every block is lost.
        world.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever, 2});
        const RunResult result = ReadJournal(world.Context(), world.Path("second.csv"), nullptr);
        QCOMPARE(result.code, ExitCode::JournalFailed);
        QVERIFY2(result.message.contains("broke off"), qPrintable(result.message));
        QCOMPARE(StoredCount(world.files.journalPath), 30);
        // The export follows a successful read, so a failed run must not leave even an empty file
        // at the new path.
        QVERIFY(!QFile::exists(world.Path("second.csv")));
    }

    // A signal while a block is awaited: the wait ends within one slice of
    // the driver, nothing more is sent to the controller, and neither file
    // is touched.
    void interruptedReadEndsWithinASliceAndWritesNothing()
    {
        HeadlessWorld world;
        FillJournal(world.controller, 30);
        QCOMPARE(ReadJournal(world.Context(), world.Path("x.csv"), nullptr).code, ExitCode::Ok);
        const QByteArray journalBefore = ReadFile(world.files.journalPath);
        const QByteArray csvBefore = ReadFile(world.Path("x.csv"));

        FillJournal(world.controller, 500);
        // The identity and the count come, then the stream stays silent.
        world.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever, 2});
        // The log already holds the requests of the first read, so the second is measured from
        // this mark.
        const auto requestsBefore = world.controller.Model().Requests().size();
        // Negative means that the signal has not been scheduled yet.
        std::int64_t signalAtMs = -1;
        // Schedules its own signal. Once three more requests are logged, it notes the virtual time
        // plus 100 ms: seen first at 5000, it answers true from 5100 on and stays true. No real
        // signal or real time is involved, so the moment is the same on each run.
        const auto interrupted = [&] {
            // The signal comes 100 ms into the wait for the first block.
            if (signalAtMs < 0 && world.controller.Model().Requests().size() >= requestsBefore + 3)
                signalAtMs = world.clock.NowMs() + 100;
            return signalAtMs >= 0 && world.clock.NowMs() >= signalAtMs;
        };
        // The same predicate goes to the driver, which cuts the wait short, and to the context, by
        // which the run learns why. Driver, port and codec are each built on the one before, so
        // they must be declared in this order and outlive the call below.
        InterruptibleDriver driver(world.driver, interrupted);
        UsbPort port(driver);
        WakeCodec codec(port);
        HeadlessContext context{codec, world.link, world.poll, {}, world.files, interrupted, {}, {}};
        const RunResult result = ReadJournal(context, world.Path("x.csv"), nullptr);

        QCOMPARE(result.code, ExitCode::Interrupted);
        QCOMPARE(result.message, QString::fromLatin1(NothingWritten));
        // Measured on the virtual clock from the moment of the signal, so a slow test machine
        // cannot make it fail.
        QVERIFY2(world.clock.NowMs() - signalAtMs <= InterruptibleDriver::SliceMs,
                 qPrintable(QString::number(world.clock.NowMs() - signalAtMs)));
        QCOMPARE(world.controller.Model().Requests().size(), requestsBefore + 3);   // identity, count, stream
        QCOMPARE(ReadFile(world.files.journalPath), journalBefore);
        QCOMPARE(ReadFile(world.Path("x.csv")), csvBefore);
    }

    void emptyJournalWritesAnEmptyExportAndKeepsTheLocalFile()
    {
        HeadlessWorld world;
        FillJournal(world.controller, 5);
        QCOMPARE(ReadJournal(world.Context(), world.Path("first.csv"), nullptr).code, ExitCode::Ok);
        // The controller now reports zero records while the local file still holds five. An empty
        // answer is a success, but it must not wipe the records read earlier.
        world.controller.State().journal.records.clear();
        const RunResult result = ReadJournal(world.Context(), world.Path("empty.csv"), nullptr);
        QCOMPARE(result.code, ExitCode::Ok);
        // Just the heading line with its CR LF.
        QCOMPARE(ReadFile(world.Path("empty.csv")), QByteArray("Event time,Event description,ID1,ID2\r\n"));
        QCOMPARE(StoredCount(world.files.journalPath), 5);
    }

    void progressIsDrawnInPlaceOnlyOnATerminal_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("terminal") << true;
        QTest::newRow("pipe or log") << false;
    }
    void progressIsDrawnInPlaceOnlyOnATerminal()
    {
        QFETCH(bool, terminal);
        HeadlessWorld world;
        FillJournal(world.controller, 60);
        // A temporary file stands in for the terminal, since the flag given to TerminalProgress
        // decides how it behaves and the text can be read back afterwards.
        std::FILE *out = std::tmpfile();
        {
            // The inner scope ends the progress object before the file is rewound, so anything it
            // may still write on destruction is part of what is read.
            TerminalProgress progress(out, terminal);
            QCOMPARE(ReadJournal(world.Context(), world.Path("x.csv"), &progress).code, ExitCode::Ok);
        }
        QByteArray text(4096, '\0');
        std::rewind(out);
        // Cuts the buffer down to the bytes really read; otherwise the padding zeros would count
        // as output and the pipe row would never be empty.
        text.truncate(static_cast<int>(std::fread(text.data(), 1, text.size(), out)));
        std::fclose(out);
        if (!terminal) {
            QVERIFY(text.isEmpty());
            return;
        }
        // Each drawing begins with a carriage return, so splitting puts whatever came before the
        // first one in piece 0. The four drawings are pieces 1 to 4, which makes five.
        const QList<QByteArray> frames = text.split('\r');
        QCOMPARE(frames.size(), 5);   // before the first block, then after each of three
        QVERIFY(frames[1].startsWith("Reading the journal: 0 of 60 records [....."));
        QVERIFY(frames[4].startsWith("Reading the journal: 60 of 60 records [#####"));
        // The last drawing closes its line, so that whatever is printed next starts on a fresh
        // one.
        QVERIFY(frames[4].endsWith("100%\n"));
    }

    void unreadableDictionaryFailsBeforeTheControllerIsAsked()
    {
        HeadlessWorld world;
        // With no dictionary at this path the run must give up before its first request, which the
        // empty request log proves.
        world.files.dictionaryPath = world.Path("missing.lst");
        const RunResult result = ReadJournal(world.Context(), world.Path("x.csv"), nullptr);
        QCOMPARE(result.code, ExitCode::JournalFailed);
        QVERIFY(world.Requests().isEmpty());
    }

    void statusDocumentShowsTheController_data()
    {
        QTest::addColumn<QString>("path");
        // A QVariant column lets one table hold texts, numbers and booleans. Comparing variants
        // converts between number types, so an int 4 matches the number read from JSON.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("device") << "identity/device" << QVariant("Vantrel 9");
        QTest::newRow("firmware") << "identity/firmware" << QVariant("008.50");
        QTest::newRow("version") << "identity/version" << QVariant("Virtual 1.0");
        QTest::newRow("serial") << "identity/serial" << QVariant("56 43 20 01");
        QTest::newRow("mode number") << "guard_mode/number" << QVariant(4);
        QTest::newRow("mode text") << "guard_mode/text" << QVariant("Vtl guard");
        QTest::newRow("power") << "power_source" << QVariant("Battery");
        // Rounded to two decimals: the product is 12.737. The module charge below is rounded to a
        // whole number, 219.1 to 219.
        QTest::newRow("volts") << "battery_volts" << QVariant(12.74);   // 216 x 0.058968
        QTest::newRow("battery hours") << "battery_time/hours" << QVariant(3);
        QTest::newRow("battery minutes") << "battery_time/minutes" << QVariant(25);
        QTest::newRow("input name") << "inputs/0/name" << QVariant("Door 1");
        QTest::newRow("input on") << "inputs/0/on" << QVariant(true);
        QTest::newRow("input off") << "inputs/1/on" << QVariant(false);
        QTest::newRow("AKB work") << "inputs/10/name" << QVariant("AKB work");
        QTest::newRow("fan output") << "outputs/5/name" << QVariant("Fan ON");
        QTest::newRow("fan on") << "outputs/5/on" << QVariant(true);
        QTest::newRow("keypad device") << "devices/6/name" << QVariant("KEYPAD");
        QTest::newRow("modules") << "module_count" << QVariant(2);
        QTest::newRow("module charge") << "modules/0/charge" << QVariant(219);   // 100 x 2.191
        QTest::newRow("module bit") << "modules/0/bits/1/name" << QVariant("Charged");
        QTest::newRow("module charged") << "modules/0/bits/1/on" << QVariant(true);
        QTest::newRow("device 2 present") << "further_devices/0/present" << QVariant(true);
        QTest::newRow("device 2 number") << "further_devices/0/number" << QVariant(2);
        QTest::newRow("device 2 mode") << "further_devices/0/guard_mode/text" << QVariant("Vtl guard");
        QTest::newRow("device 2 volts") << "further_devices/0/battery_volts" << QVariant(12.62);   // 210 x 0.060079
        QTest::newRow("device 3 absent") << "further_devices/1/present" << QVariant(false);
        QTest::newRow("device 4 absent") << "further_devices/2/present" << QVariant(false);
        QTest::newRow("clock") << "clock" << QVariant("2024-05-14T09:30:00");
    }
    void statusDocumentShowsTheController()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, expected);
        HeadlessWorld world;
        sim::ControllerState &state = world.controller.State();
        state.SetMode(4);
        // Sets the lowest bit and leaves the other power bits as they were.
        state.powerMode |= 1;   // on battery
        state.batteryHours = 3;
        state.batteryMinutes = 25;
        // Bit n stands for entry n of the list: 0x01 turns on inputs/0 and leaves inputs/1 off,
        // and 0x20 below is bit 5, hence outputs/5.
        state.inBits = 0x01;
        state.outBits = 0x20;
        // Two entries give a module_count of 2. In the first, 0x02 has bit 1 set, which is the
        // "Charged" entry at modules/0/bits/1, and 100 is the raw value behind the charge of 219.
        state.modules = {{1, 23, 0x02, 100, 30}, {1, 24, 0, 0, 30}};
        // Entry 0 is device 2, so the two empty slots are devices 3 and 4. They stay in the
        // document with present set to false.
        state.devices = {sim::DeviceBlockState{}, std::nullopt, std::nullopt};

        const RunResult result = ShowStatus(world.Context());
        QCOMPARE(result.code, ExitCode::Ok);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.output, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(At(document.object(), path).toVariant(), expected);
        QCOMPARE(world.Requests(), StatusRunRequests());
    }

    // A read-only fact is asked once: a controller that does not answer it
    // lacks it, and the rest of the document still stands. Its reply is
    // waited for as long as a poll tick would before it is called absent.
    void aFactIsNullOnlyWhenItsReplyNeverComes_data()
    {
        QTest::addColumn<int>("lateMs");   // 0: the reply never comes
        QTest::addColumn<bool>("present");
        QTest::newRow("silent") << 0 << false;
        QTest::newRow("150 ms after its time-out") << int(timeout::Poll) + 150 << true;
    }
    void aFactIsNullOnlyWhenItsReplyNeverComes()
    {
        QFETCH(int, lateMs);
        QFETCH(bool, present);
        HeadlessWorld world;
        // The 2 lets two frames through before the fault starts, so the clock is the first fact it
        // hits. Since the fault lasts forever, the facts after the clock are lost or late as well.
        sim::Fault clockFault{lateMs ? sim::FaultKind::Late : sim::FaultKind::Silence, sim::Fault::Forever, 2};
        clockFault.delayMs = lateMs;   // identity and status come at once
        world.controller.InjectFault(clockFault);

        const RunResult result = ShowStatus(world.Context());
        QCOMPARE(result.code, ExitCode::Ok);
        QCOMPARE(result.message.contains("did not answer the Clock question"), !present);
        const QJsonObject document = QJsonDocument::fromJson(result.output).object();
        // The key has to be there in both rows: a fact without an answer is written as null, not
        // left out.
        QVERIFY(document.contains("clock"));
        QCOMPARE(document.value("clock").isNull(), !present);
        QCOMPARE(document.value("guard_mode").toObject().value("number").toInt(),
                 world.controller.State().ModeNumber());
        // Neither silence nor lateness makes the run ask a fact a second time.
        QCOMPARE(world.Requests(), StatusRunRequests());
    }

    // As the window does, a run asks a spoilt first identity again.
    void aSpoiltFirstIdentityIsAskedAgain()
    {
        HeadlessWorld world;
        // Spoils a single frame, the first identity reply, so the second attempt comes through
        // whole.
        world.controller.InjectFault({sim::FaultKind::BadCrc, 1});
        const RunResult result = ShowStatus(world.Context());
        QCOMPARE(result.code, ExitCode::Ok);
        QCOMPARE(world.Requests().count(cmd::Identify), 2);
    }

    void lockedLinkWantsThePasswordFromStandardInput_data()
    {
        QTest::addColumn<QString>("password");   // "-": no --password-stdin
        QTest::addColumn<ExitCode>("code");
        // How many Login requests the controller receives, repeats included.
        QTest::addColumn<int>("logins");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("lateMs");   // every reply this late (0: at once)
        QTest::newRow("none given") << "-" << ExitCode::Locked << 0 << "--password-stdin" << 0;
        QTest::newRow("empty line") << "" << ExitCode::Locked << 0 << "no password" << 0;
        QTest::newRow("wrong") << "guess" << ExitCode::WrongPassword << 1 << "refused" << 0;
        // Seventeen characters. It ends with the same exit code as a wrong password, but without a
        // Login request being sent.
        QTest::newRow("too long") << "0123456789abcdefg" << ExitCode::WrongPassword << 0 << "longer" << 0;
        QTest::newRow("right") << "s3cret" << ExitCode::Ok << 1 << "" << 0;
        // Each reply after its request's time-out: a lock reply still on its
        // way is not taken for the login's refusal, and the password goes
        // again only once its reply is taken for lost.
        QTest::newRow("right, every reply late") << "s3cret" << ExitCode::Ok << 1 << "" << 350;
        QTest::newRow("wrong, every reply late") << "guess" << ExitCode::WrongPassword << 1 << "refused" << 350;
        QTest::newRow("wrong, every reply 1.5 s late") << "guess" << ExitCode::WrongPassword << 1 << "refused" << 1500;
        // With no answer at all the password is sent a second time, and then the run ends as
        // having no controller, not as having a wrong password.
        QTest::newRow("right, no reply to the login") << "s3cret" << ExitCode::NoController << 2
                                                      << "did not answer the password" << -1;
    }
    void lockedLinkWantsThePasswordFromStandardInput()
    {
        QFETCH(QString, password);
        QFETCH(ExitCode, code);
        QFETCH(int, logins);
        QFETCH(QString, says);
        QFETCH(int, lateMs);
        HeadlessWorld world;
        world.controller.State().password.current = sim::MakePasswordField("s3cret");
        world.controller.State().password.locked = true;
        if (lateMs > 0) {
            sim::Fault late{sim::FaultKind::Late, sim::Fault::Forever, 1};   // the identity comes at once
            late.delayMs = lateMs;
            world.controller.InjectFault(late);
        } else if (lateMs < 0) {
            // The identity and the lock come; nothing after them.
            world.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever, 2});
        }
        int asked = 0;
        // Kept in a variable because constData points into it, and the pointer must stay valid
        // until the run has asked for the password.
        const QByteArray text = password.toUtf8();
        const RunResult result = ShowStatus(
            world.Context(password == "-" ? HeadlessSession::PasswordSource() : PasswordOf(text.constData(), &asked)));
        QCOMPARE(result.code, code);
        QVERIFY2(result.message.contains(says), qPrintable(result.message));
        QCOMPARE(world.Requests().count(cmd::Login), logins);
        // A line of standard input can be read once, so a repeated login has to reuse the password
        // already obtained and not ask again.
        QVERIFY(asked <= 1);
        // Neither the right nor the wrong password may be echoed in the message, whatever the
        // outcome.
        QVERIFY(!result.message.contains("s3cret") && !result.message.contains("guess"));
        // Nothing of the password stays in the transmit buffer.
        QVERIFY(std::all_of(world.codec.TxData.begin(), world.codec.TxData.end(), [](auto b) { return b == 0; }));
        if (code == ExitCode::Ok)
            QVERIFY(!result.output.isEmpty());
        else
            QVERIFY(result.output.isEmpty());
    }

    void noControllerGivesItsReason_data()
    {
        QTest::addColumn<QByteArray>("firmware");
        QTest::addColumn<QString>("says");
        QTest::newRow("silent") << QByteArray() << "the virtual controller: the bridge opened, but no controller answered";
        QTest::newRow("wrong firmware") << QByteArray("008.40") << "Found WRONG version 008.40. Need version 008.50";
    }
    void noControllerGivesItsReason()
    {
        QFETCH(QByteArray, firmware);
        QFETCH(QString, says);
        HeadlessWorld world;
        // An empty firmware picks the silent controller. Otherwise the controller answers normally
        // but names another version, so the two messages tell a dead link from an unsuitable
        // device.
        if (firmware.isEmpty())
            world.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
        else
            world.controller.State().identity.firmware = firmware;
        const RunResult result = ShowStatus(world.Context());
        QCOMPARE(result.code, ExitCode::NoController);
        QVERIFY2(result.message.contains(says), qPrintable(result.message));
        QVERIFY(result.output.isEmpty());
    }

    // The report of a locked controller: logged in with the password from
    // standard input, read-only questions only, every journal text back
    // from the PDF in time order, the journal file refilled as --read-journal
    // refills it, and the password nowhere in the file.
    void reportOfALockedControllerGivesItsTextsBackAndNoPassword()
    {
        SKIP_UNLESS_PDF_TEXT_READS();
        HeadlessWorld world;
        FillJournal(world.controller, 60);
        world.controller.State().password.current = sim::MakePasswordField("s3cret");
        world.controller.State().password.locked = true;
        const QString pdf = world.Path("report.pdf");
        const RunResult result = ServiceReport(world.Context(PasswordOf("s3cret")), pdf, nullptr);
        QCOMPARE(result.code, ExitCode::Ok);
        // The controller journals the login too.
        QVERIFY2(result.message.contains("written to " + pdf + ": ") && result.message.contains("61 journal records"),
                 qPrintable(result.message));
        QVERIFY(result.output.isEmpty());
        QCOMPARE(StoredCount(world.files.journalPath), 61);
        // A list of permitted codes: order and repeats are left open here, and any code outside it
        // fails the test.
        const QList<int> readOnly{cmd::Identify, cmd::Login,           cmd::Status,       cmd::Clock,
                                  cmd::SysInfo,  cmd::BatteryTimerRead, cmd::JournalCount, cmd::JournalStream};
        for (const int code : world.Requests())
            QVERIFY2(readOnly.contains(code), qPrintable(QString::number(code, 16)));

        const QByteArray bytes = ReadFile(pdf);
        QVERIFY(!bytes.contains("s3cret"));
        const QString text = PdfText(bytes);
        // Searched again in the extracted text, because a PDF may hold its text compressed or as
        // glyph numbers, where a search of the raw bytes would not find it.
        QVERIFY(!text.contains("s3cret"));
        EventDictionary dictionary;
        QVERIFY(dictionary.Load(world.files.dictionaryPath));
        JournalStore store;
        QVERIFY(store.OpenReadOnly(world.files.journalPath).ok);
        // Starts with the serial number and goes on with the event texts by time. As the records
        // are stored out of time order, a report in stored order would fail.
        QStringList texts{"56 43 20 01"};
        for (const JournalEntry &entry : store.Entries(JournalOrder::ByTime))
            texts << dictionary.EventText(entry.code1, entry.code2).trimmed();
        // Makes sure that the list really contains a Cyrillic text, so the check below covers more
        // than Latin letters.
        QVERIFY(texts.contains("Door opened: Дверь стойки"));
        const int missing = FirstOutOfOrder(text, texts);
        // A negative index means that all the texts were found in order; value() also accepts such
        // an index and gives an empty string.
        QVERIFY2(missing < 0, qPrintable(texts.value(missing)));
    }

    void reportOnStandardOutputIsTheRunsOutput()
    {
        HeadlessWorld world;
        FillJournal(world.controller, 3);
        // The path "-" sends the PDF to the run's output instead of a file, which leaves the
        // message as the place for the summary.
        const RunResult result = ServiceReport(world.Context(), "-", nullptr);
        QCOMPARE(result.code, ExitCode::Ok);
        QVERIFY(result.output.startsWith("%PDF-"));
        QVERIFY2(result.message.contains("written to standard output"), qPrintable(result.message));
    }

    // Nothing half-made: the report written before stays as it was, and so
    // does the journal file.
    void reportThatCannotBeReadWholeLeavesTheEarlierOne_data()
    {
        QTest::addColumn<int>("framesBeforeSilence");
        QTest::addColumn<ExitCode>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("after the identity") << 2 << ExitCode::NoController << "stopped answering";
        // identity twice, status, clock, system information, battery timer, count, then the blocks
        QTest::newRow("in the journal") << 8 << ExitCode::JournalFailed << "broke off";
    }
    void reportThatCannotBeReadWholeLeavesTheEarlierOne()
    {
        QFETCH(int, framesBeforeSilence);
        QFETCH(ExitCode, code);
        QFETCH(QString, says);
        HeadlessWorld world;
        FillJournal(world.controller, 30);
        const QString pdf = world.Path("report.pdf");
        // A complete report of 30 records comes first, leaving a PDF and a journal file that the
        // failed run must not touch.
        QCOMPARE(ServiceReport(world.Context(), pdf, nullptr).code, ExitCode::Ok);
        const QByteArray before = ReadFile(pdf);

        FillJournal(world.controller, 100);
        // The frames are counted from here, not from the start of the world, so the earlier report
        // does not use them up.
        world.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever, framesBeforeSilence});
        const RunResult result = ServiceReport(world.Context(), pdf, nullptr);
        QCOMPARE(result.code, code);
        QVERIFY2(result.message.contains(says), qPrintable(result.message));
        QCOMPARE(ReadFile(pdf), before);
        QCOMPARE(StoredCount(world.files.journalPath), 30);
    }

    void controllerThatStopsAnsweringEndsTheRun()
    {
        HeadlessWorld world;
        world.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever, 1});   // after the identity
        const RunResult result = ShowStatus(world.Context());
        QCOMPARE(result.code, ExitCode::NoController);
        // An unanswered status is repeated up to this limit and then ends the run, unlike a
        // read-only fact, which is asked once and may be missing.
        QCOMPARE(world.Requests().count(cmd::Status), HeadlessSession::Tolerance);
    }
};

// The report sets text in fonts, which takes a GUI application (on no display).
QTEST_MAIN(HeadlessRunsTest)
#include "tst_headless_runs.moc"

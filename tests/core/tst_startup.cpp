// Start-up and the main window's later showings, on a virtual controller:
// the three fatal checks, the journal file, the first connection, and a
// reconnection that runs the checks again without building a second set of
// indicators.

#include "core/language.h"
#include "core/startup_messages.h"
#include "journal/event_dictionary.h"
#include "journal/journal_store.h"
#include "link/command_codes.h"
#include "support/program_world.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QDir>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// A file that cannot be opened reads as empty, so the result alone does not tell a missing file
// from an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test builds its own ProgramWorld, so no controller, file or scripted answer is carried from
// one test to the next. Faults, file changes and controller settings go in before Start(); after
// it the poll cycle is moved on by hand with Ticks(), which lets a test look at the state between
// two ticks.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void controllerFoundMakesTheWindowOpaqueAndQueuesTheJournalRead()
    {
        ProgramWorld world;
        world.driver.AddController();
        world.Start();
        QVERIFY(world.prompts.asked.isEmpty());
        QVERIFY(world.link.Connected);
        QCOMPARE(world.Window().windowOpacity(), 1.0);
        // Start() only queues the journal read. No tick has been asked for yet, so the command is
        // still pending and the journal grid is still hidden.
        QCOMPARE(world.poll.PendingCommand.code, cmd::JournalCount);
        QVERIFY(world.program->Cycle().Timer().isActive());
        QVERIFY(!world.Window().ui().journalGrid->isVisible());
        QVERIFY(QFile::exists(world.files.journalPath));   // made silently
        QVERIFY(!world.port.ReportErrors);
    }

    // The whole program in Russian, as a Russian system starts it: the
    // window's captions and what it asks the engineer.
    void theProgramChosenInRussianSpeaksItFromItsFirstWindow()
    {
        // Declared before the world, so the Russian texts are there when the window is built, and,
        // as locals are destroyed in reverse order, they outlive it.
        const Translations russian(Language::Russian);
        ProgramWorld world;
        world.driver.AddController().State().SetMode(sim::mode::Test);
        world.Start();
        world.Ticks(2);
        MainWindow &window = world.Window();
        QCOMPARE(window.findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->title(), QStringLiteral("Входы"));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Button3"))->text(), QStringLiteral("Выход"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label13"))->text(), QStringLiteral("Vantrel 9 найден!"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Vantrel dev tools"));
        // The answer is scripted before the click because click() runs the button's handler before
        // it returns, and the question is asked inside it.
        world.prompts.AnswerConfirm(false);
        window.ui().clearLogButton->click();   // "ClearLog"
        QCOMPARE(world.prompts.Texts(ScriptedPrompts::Kind::Confirm), QStringList{QStringLiteral("Очистить журнал контроллера?")});
        QCOMPARE(world.prompts.asked.last().caption, QStringLiteral("Предупреждение"));
    }

    // The first row fails two checks at once, the dictionary and the bridge, yet expects only the
    // dictionary's message. It shows that the checks run in order and that the first failure ends
    // the start-up.
    void fatalChecksShowOnlyTheirOwnMessage_data()
    {
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<bool>("writableFolder");
        QTest::addColumn<bool>("bridge");
        QTest::addColumn<QString>("message");
        QTest::newRow("no dictionary, no bridge either") << false << true << false << startup_message::DictionaryMissing();
        QTest::newRow("journal file cannot be made") << true << false << true << startup_message::JournalFileUnusable();
        QTest::newRow("no bridge") << true << true << false << startup_message::NoUsbDevice();
    }
    // Each column takes away one thing the start-up needs, and the window, the link and the poll
    // timer are then checked to be as a program that never got going leaves them. The prompts must
    // hold exactly one text, so a second message from a later check fails the row too.
    void fatalChecksShowOnlyTheirOwnMessage()
    {
        QFETCH(bool, dictionary);
        QFETCH(bool, writableFolder);
        QFETCH(bool, bridge);
        QFETCH(QString, message);
        ProgramWorld world;
        if (!dictionary)
            QFile::remove(world.files.dictionaryPath);
        if (!writableFolder)   // a folder that is not there takes no file, even for root
            world.files.journalPath = world.Path(QStringLiteral("missing/kv_data.kvf"));
        if (bridge)
            world.driver.AddController();
        // Built apart from Start() because a fatal check ends the program inside Start(). A spy
        // attached afterwards would miss the Finished signal.
        world.Build();
        QSignalSpy finished(world.program.get(), &Program::Finished);
        world.Start();
        QCOMPARE(world.prompts.Texts(), QStringList{message});
        QVERIFY(world.program->Ended());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(world.program->ExitCode(), 1);
        QVERIFY(!world.program->Cycle().Timer().isActive());
        QVERIFY(!world.link.Connected);
        // The port indicators must not exist yet: a fatal check stops the start-up before they are
        // built.
        QVERIFY(world.Window().findChildren<QCheckBox *>(QStringLiteral("InPortBoxes[0][0]")).isEmpty());
    }

    // The poll timer already runs while the start-up identifies the
    // controller, and the engine lets timers fire while it waits (a slow
    // start under Wine made the first tick fall due there): the tick waits
    // its turn instead of identifying again in the middle of the exchange.
    void pollTickDueDuringTheFirstIdentificationWaitsItsTurn()
    {
        ProgramWorld world;
        // The late answer makes the engine wait during the identification, and that wait is what
        // gives the idle hook below its chance to run.
        world.driver.AddController().InjectFault({.kind = sim::FaultKind::Late, .delayMs = 40});
        world.Build();
        int ticks = 0;
        // Calls Tick() straight from the engine's wait, as a poll timer falling due there would,
        // and counts the calls.
        world.codec.Engine().SetIdleHook([&world, &ticks] {
            ++ticks;
            world.program->Cycle().Tick();
            return true;
        });
        world.Start();
        // Taken out before the ticks below, which would otherwise call Tick() again from inside
        // their own exchange whenever the engine waited. The hook also refers to the local
        // counter, which must not be used after this function ends.
        world.codec.Engine().SetIdleHook({});
        // Without at least one tick during the wait, the checks below would pass without having
        // tried the case.
        QVERIFY(ticks > 0);
        QVERIFY(world.link.Connected);
        QCOMPARE(world.Window().windowOpacity(), 1.0);
        int identities = 0;
        // The comparison adds 1 for each Identify frame and 0 for the others. A tick that
        // identified again in the middle of the exchange would bring the sum to 2.
        for (const sim::Frame &frame : world.Controller().Model().Requests())
            identities += frame.command == cmd::Identify;
        QCOMPARE(identities, 1);
        QVERIFY(world.Requests().isEmpty());   // nothing else went out in the middle
        // With the start-up over, an ordinary tick does its work again and sends the queued count
        // request.
        world.Ticks(1);
        QCOMPARE(world.Requests(), QList<int>{cmd::JournalCount});
    }

    // A controller that never answers is not a fatal check: Start() asks nothing and leaves the
    // program running with its window at opacity 0. The question comes on the first tick, and
    // Cancel there ends the program.
    void silentControllerLeavesTheWindowTransparentAndTheFirstTickOffersRescan()
    {
        ProgramWorld world;
        world.driver.AddController().InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
        world.Start();
        QVERIFY(world.prompts.asked.isEmpty());
        QCOMPARE(world.Window().windowOpacity(), 0.0);
        QSignalSpy finished(world.program.get(), &Program::Finished);
        // Scripted before the tick, since the dialog is asked and answered within it.
        world.prompts.AnswerDialog(QDialog::Rejected);   // Cancel in DeviceNotFoundDialog
        world.Ticks(1);
        QCOMPARE(world.prompts.asked.size(), 1);
        QCOMPARE(world.prompts.asked.first().kind, ScriptedPrompts::Kind::Dialog);
        QCOMPARE(world.prompts.asked.first().caption, QString("Error"));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!world.Window().isVisible());
    }

    // The start-up runs twice on the same window here. The number of check boxes is taken after
    // the first run and compared after the second, so indicators built again would show as a
    // larger count.
    void reconnectionRunsTheChecksAgainWithOneSetOfIndicators()
    {
        ProgramWorld world;
        world.driver.AddController();
        world.Start();
        // Lets the first count request go out, so that the one found pending at the end stands for
        // a new read.
        world.Ticks(1);                      // the journal count
        const int boxes = world.Window().findChildren<QCheckBox *>().size();
        world.driver.Unplug();
        // The controller's absence must be noticed within these 11 ticks; the reconnection below
        // starts from a link already marked as lost.
        world.Ticks(11);
        QVERIFY(!world.link.Connected);
        world.driver.Replug();
        world.prompts.AnswerDialog(QDialog::Accepted);
        // The dialog, its scripted answer, the new identification and the repeated checks all fall
        // within this one tick.
        world.Ticks(1);
        QVERIFY(world.link.Connected);
        QVERIFY(world.Window().isVisible());
        QCOMPARE(world.Window().findChildren<QCheckBox *>().size(), boxes);
        QCOMPARE(world.poll.PendingCommand.code, cmd::JournalCount);   // read again after the reconnection
        QVERIFY(!world.Window().ui().journalGrid->isVisible());
    }

    void dictionaryRemovedBeforeAReconnectionEndsTheProgram()
    {
        ProgramWorld world;
        world.driver.AddController();
        world.Start();
        // The flag is cleared by hand while the controller stays plugged in, so the next tick
        // reconnects without the device dialog, and the dictionary's message is the only prompt.
        world.link.Connected = false;
        QFile::remove(world.files.dictionaryPath);
        world.Ticks(1);
        QCOMPARE(world.prompts.Texts(), QStringList{startup_message::DictionaryMissing()});
        QVERIFY(world.program->Ended());
    }

    // A missing dictionary is fatal, but one that is present and cannot be read is not. The
    // program reports it once, connects, and uses built-in names such as IN3 for pin 3.
    void unreadableDictionaryIsNamedAndTheProgramGoesOnWithoutItsTexts()
    {
        ProgramWorld world;
        world.driver.AddController();
        QFile::remove(world.files.dictionaryPath);
        // A folder of that name passes a test for existence but cannot be opened as a file, which
        // separates this case from the missing dictionary.
        QVERIFY(QDir().mkpath(world.files.dictionaryPath));   // there, but no file to read
        world.Start();
        const QStringList errors = world.prompts.Texts(ScriptedPrompts::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first(), startup_message::DictionaryUnreadable(EventDictionary::LoadFailureMessage(
                                     world.files.dictionaryPath, QStringLiteral("на его месте папка"))));
        QVERIFY(!world.program->Ended());
        QVERIFY(world.link.Connected);
        QCOMPARE(world.program->Dictionary().PinName(3), QStringLiteral("IN3"));   // the defaults
    }

    void damagedJournalFileIsReplacedWithoutAMessageAndKeptAside()
    {
        ProgramWorld world;
        world.driver.AddController();
        {
            // The inner block closes the file, and so writes it out, before Start() opens the same
            // path.
            QFile file(world.files.journalPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a journal at all");
        }
        world.Start();
        QVERIFY(world.prompts.asked.isEmpty());
        // The replacement starts empty, and the damaged file is kept beside it with a suffix added
        // to its name.
        QCOMPARE(world.program->Store().Count(), 0);
        QVERIFY(QFile::exists(world.files.journalPath + QStringLiteral(".damaged")));
    }

    void exitFadesTheWindowAndFinishesTheProgram()
    {
        ProgramWorld world;
        world.driver.AddController();
        world.Start();
        QSignalSpy finished(world.program.get(), &Program::Finished);
        world.Window().ui().exitButton->click();
        // Checked straight after click(), with no wait in between: the fade and the ending both
        // run inside the button's handler.
        QCOMPARE(finished.size(), 1);
        // The first argument of the first signal is the exit code, 0 here against 1 after a fatal
        // check.
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(!world.Window().isVisible());
        QVERIFY(!world.program->Store().IsOpen());
        QVERIFY(!world.program->Cycle().Timer().isActive());
    }

    // Asked to end from outside (a signal): as Exit, without the fade, and
    // the bridge and the journal file are free for the next program.
    void endingAtOnceClosesTheBridgeAndTheJournal()
    {
        ProgramWorld world;
        world.driver.AddController();
        world.Start();
        world.Ticks(1);
        QVERIFY(world.port.IsOpen());
        QSignalSpy finished(world.program.get(), &Program::Finished);
        world.program->EndNow();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(world.prompts.asked.isEmpty());
        QVERIFY(!world.Window().isVisible());
        QVERIFY(!world.program->Cycle().Timer().isActive());
        QVERIFY(!world.port.IsOpen());
        QVERIFY(!world.program->Store().IsOpen());
        // Opening the same path with a second store shows that the first let go of it; the next
        // test shows what a program meets while the file is still held.
        JournalStore next;
        QCOMPARE(next.Open(world.files.journalPath).status, StoreOpenResult::Status::Opened);

        world.program->EndNow();   // a second signal changes nothing
        QCOMPARE(finished.size(), 1);
    }

    // Two programs in one folder: the second one says at once that the
    // journal file belongs to the first, shows it, and never writes it.
    void secondProgramInTheSameFolderIsToldAndDoesNotWriteTheJournal()
    {
        ProgramWorld first;
        // Five records here and eight in the second controller, so each count below tells whose
        // journal is being shown.
        first.driver.AddController().State().journal.records.assign(5, sim::JournalRecord{});
        first.Start();
        first.Ticks(1);
        QCOMPARE(first.program->Store().Count(), 5);
        // Taken once the first program has stored its five records. The first program stays alive
        // to the end of the test and so keeps holding the file.
        const QByteArray bytes = ReadFile(first.files.journalPath);

        ProgramWorld second;
        // Set before Build(), so the second program is made with the shared path from the start.
        second.files.journalPath = first.files.journalPath;
        second.driver.AddController().State().journal.records.assign(8, sim::JournalRecord{});
        second.Build();
        second.Start();
        const QFileInfo file(first.files.journalPath);
        QCOMPARE(second.prompts.Texts(ScriptedPrompts::Kind::Error),
                 QStringList{startup_message::JournalReadOnly(StoreOpenResult::ReadOnly::InUse, file.absoluteFilePath(),
                                                              file.absolutePath())});
        // The comparison above builds its expected text with the program's own function, so it
        // would accept any wording. This one pins the opening words themselves.
        QVERIFY(second.prompts.Texts(ScriptedPrompts::Kind::Error).first().startsWith(
            QStringLiteral("Файл журнала %1 уже открыт другой копией harlix.").arg(file.absoluteFilePath())));
        QVERIFY(!second.program->Ended());
        QCOMPARE(second.program->Store().Count(), 5);   // what the file holds

        second.Ticks(1);   // the journal read: shown, not written
        QCOMPARE(second.program->Store().Count(), 8);
        QCOMPARE(first.program->Store().Count(), 5);
        QCOMPARE(ReadFile(first.files.journalPath), bytes);

        // Said once, not again at a reconnection.
        second.link.Connected = false;
        // The cleared flag makes this tick reconnect and run the start-up checks again, and the
        // error count must stay at one.
        second.Ticks(1);
        QCOMPARE(second.prompts.Texts(ScriptedPrompts::Kind::Error).size(), 1);
    }
};

// Starts a widget application, which the windows under test need.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

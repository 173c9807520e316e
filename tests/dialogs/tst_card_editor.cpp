// The card editor (CardEditor): both readers fed with state records, the
// registration views, the self-closing confirmations, the countdown, the
// texts in English and Russian, and what it sends to the in-process virtual
// controller of the running program.

#include "core/language.h"
#include "dialog_texts.h"
#include "dialogs/dialog_replies.h"
#include "dialogs/editor_widgets.h"
#include "dialogs/card_editor.h"
#include "editor_fixture.h"
#include "link/command_codes.h"
#include "status/colours.h"
#include "support/paced_ticks.h"
#include "support/program_world.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// The number as it travels in the record, first byte first. The editor shows the bytes in reverse,
// so 00 1A 2B 3C 4D 5E must read as `CardAText`, 5E first and 00 last.
const QByteArray CardA = QByteArray::fromHex("001A2B3C4D5E");
const QString CardAText = "5E 4D 3C 2B 1A 00";

// A card reader state record: reader 1 and 2 flags, the same card at both.
QByteArray CardStateBytes(int flags1, int flags2 = 0, int count1 = 0, int count2 = 0)
{
    // The layout is six number bytes and a flag byte for reader 1, the same for reader 2, then the
    // two counts: 16 bytes. The tests use flag bit 0x01 for a card at the reader, 0x02 for a known
    // card, 0x04 for one just registered and 0x08 for a reader in registration. The card number is
    // sent even with flags 0, so an empty field on screen must come from the flags and not from a
    // blank number.
    QByteArray record = CardA + char(flags1) + CardA + char(flags2);
    return record + char(count1) + char(count2);
}

// The fixture is built with CardState as its poll code, so queued records answer only that request
// and every other command gets a bare acknowledgement.
struct Cards : EditorFixture<CardEditor> {
    Cards() : EditorFixture(cmd::CardState) {}
    void Show(const QByteArray &record)
    {
        // One record is queued and one tick takes it, so the form has drawn `record` when this
        // returns and nothing is left over for the next call. A plain Tick() afterwards would get
        // the same record again.
        Report(record);
        Tick();
    }
    // `r` counts from 0, while the texts on screen and the command names count from 1.
    const ReaderControls &Reader(int r) const { return form.ui().readers[r]; }
};

// QColor::fromRgb() ignores the alpha byte, so the result is opaque whatever the constant carries
// there.
QColor Rgb(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

// The running program on a virtual controller, its first poll tick done.
struct CardWorld : ProgramWorld {
    CardWorld()
    {
        driver.AddController();
        Start();
        Ticks(1);
    }
    // Opens the editor through the poll cycle and runs `act` on it.
    void WithEditor(const std::function<void(CardEditor &)> &act)
    {
        // The answer has to be queued before the tick that opens the dialog, because `act` runs
        // inside that tick while the dialog is up. When WithEditor() returns, `act` is done, so it
        // may capture a test's locals by reference; what a test needs from the form afterwards it
        // copies out inside `act`.
        prompts.AnswerDialog({[act](QDialog &dialog) { act(static_cast<CardEditor &>(dialog)); }, std::nullopt, false});
        poll.SetPending(cmd::CardEditorEnter);
        Ticks(1);
    }
    QList<int> EditorRequests()
    {
        // Drops everything up to and including the last CardEditorEnter, so the program's own
        // polling before the editor opened does not count. With no such request lastIndexOf()
        // gives -1 and the whole list is returned.
        const QList<int> all = Requests();
        return all.mid(all.lastIndexOf(cmd::CardEditorEnter) + 1);
    }
    // A reference into the controller's own state: what a test sets here before WithEditor() is
    // what the editor's first poll reports, and what it reads afterwards is what the commands have
    // done.
    sim::CardState &ControllerCards() { return Controller().State().cardEditor; }
};

// Ticks the editor as its timer would until it has ended; the ticks run.
int TickUntilFinished(ManualClock &clock, CardEditor &form, int limit)
{
    // `limit` ends the loop for an editor that stays open, so a broken countdown fails a check
    // instead of hanging the run. One test reaches the limit on purpose, with a card held at a
    // reader.
    PacedTicks<CardEditor> ticks(clock, form);
    return ticks.Until([&form] { return form.Loop().Finished(); }, limit);
}

using Records = QList<QPair<int, int>>;   // reader 1 and reader 2 flags, one record each

} // namespace

// Makes the enum usable as a test data column, for addColumn() and QFETCH. The macro has to stand
// outside every namespace and ahead of the first use.
Q_DECLARE_METATYPE(TimedAnswer)

class CardEditorTest : public QObject {
    Q_OBJECT
private slots:
    void openingShowsTheEditorOverTheBackdrop()
    {
        Cards c;
        // DialogReplies opens an editor of its own on the fixture's context; the fixture's `form`
        // takes no part in this test.
        DialogReplies replies(c.context);
        QSize size;
        // The size is copied out because the dialog is only at hand during the callback. A failed
        // QCOMPARE in a lambda leaves just the lambda: QtTest records the failure, but the test
        // function runs on.
        c.prompts.AnswerDialog({[&](QDialog &dialog) {
                                    size = dialog.size();
                                    QCOMPARE(c.backdrop.shown, 1);
                                },
                                std::nullopt, false});
        replies.OpenProxEditor();
        QCOMPARE(c.prompts.asked.size(), 1);
        QCOMPARE(c.prompts.asked[0].caption, QString("Proxy card editor"));
        QCOMPARE(size, QSize(581, 385));
        QCOMPARE(c.backdrop.hidden, 1);
    }

    void cardIsShownBackwardsInTheColourOfItsFlags_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QColor>("idColour");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QColor>("sideColour");
        for (int r : {0, 1}) {
            const QByteArray n = QByteArray::number(r + 1);
            // An invalid QColor stands for "no text at the side", and the test then skips the
            // colour check.
            QTest::newRow("known " + n) << r << 0x03 << Rgb(colour::Green) << "" << QColor();
            QTest::newRow("unknown " + n) << r << 0x01 << Rgb(colour::Red) << "" << QColor();
            QTest::newRow("registered " + n) << r << 0x05 << Rgb(colour::Blue) << "Registered" << Rgb(colour::Blue);
            // 0x07 has both the known and the registered bit set. Blue must win over the green of
            // a known card.
            QTest::newRow("registered, known " + n) << r << 0x07 << Rgb(colour::Blue) << "Registered" << Rgb(colour::Blue);
        }
    }
    void cardIsShownBackwardsInTheColourOfItsFlags()
    {
        QFETCH(int, reader);
        QFETCH(int, flags);
        QFETCH(QColor, idColour);
        QFETCH(QString, side);
        QFETCH(QColor, sideColour);
        Cards c;
        c.Show(reader == 0 ? CardStateBytes(flags) : CardStateBytes(0, flags));
        const ReaderControls &r = c.Reader(reader);
        QCOMPARE(r.id->text(), CardAText);
        QCOMPARE(TextColour(r.id), idColour);
        QCOMPARE(r.side->text(), side);
        if (sideColour.isValid())
            QCOMPARE(TextColour(r.side), sideColour);
        // The other reader's bytes hold the same card number with flags 0. An empty field there
        // shows that the present bit is honoured and that the readers are not mixed up.
        QVERIFY(c.Reader(1 - reader).id->text().isEmpty());
    }

    void cardThatLeftMovesAsideOnTheTenthRefresh_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("known") << 0x03 << Rgb(colour::Green);
        QTest::newRow("unknown") << 0x01 << Rgb(colour::Red);
        QTest::newRow("registered") << 0x05 << Rgb(colour::Blue);
    }
    void cardThatLeftMovesAsideOnTheTenthRefresh()
    {
        QFETCH(int, flags);
        QFETCH(QColor, colour);
        Cards c;
        // This card is green, so in the "unknown" and "registered" rows a side text that kept the
        // earlier card's colour would fail the colour check below.
        c.Show(CardStateBytes(0x03));   // an earlier card, already moved aside by the next one
        c.Show(CardStateBytes(flags));
        const ReaderControls &r = c.Reader(0);
        // Refreshes 1 to 9 without a card leave the number in the main field; the tenth, after the
        // loop, moves it to the side. Testing both sides of the step catches a delay that is one
        // refresh too short or too long.
        for (int refresh = 1; refresh <= 9; ++refresh) {
            c.Show(CardStateBytes(0x00));
            QCOMPARE(r.id->text(), CardAText);
        }
        c.Show(CardStateBytes(0x00));
        QVERIFY(r.id->text().isEmpty());
        QCOMPARE(r.side->text(), CardAText);
        QCOMPARE(TextColour(r.side), colour);
        // An eleventh empty refresh: the main field is empty by now, and that must not be copied
        // over the number at the side.
        c.Show(CardStateBytes(0x00));
        QCOMPARE(r.side->text(), CardAText);   // it stays until the next card
    }

    void countsOfRegisteredCardsAreShown()
    {
        Cards c;
        // 255 is the largest count one byte can carry. Read as a signed char it would come out as
        // -1.
        c.Show(CardStateBytes(0, 0, 7, 255));
        QCOMPARE(c.Reader(0).count->text(), QString("7"));
        QCOMPARE(c.Reader(1).count->text(), QString("255"));
    }

    void registrationViewShowsOnlyTheRegisteringReader_data()
    {
        QTest::addColumn<Records>("flags");
        QTest::addColumn<QStringList>("shown");
        // The names are object names from the form. The normal view has both readers' panels with
        // their clear and start buttons; a registration view has one reader's panels with its stop
        // button and a label.
        const QStringList normal{"Panel1", "Panel4", "Panel5", "Panel6", "Button6", "Button8", "Button3", "Button5"};
        const QStringList reader1{"Panel1", "Panel4", "Button2", "Label5"};
        const QStringList reader2{"Panel5", "Panel6", "Button4", "Label6"};
        using F = Records;
        QTest::newRow("none") << F{{0, 0}} << normal;
        QTest::newRow("reader 1") << F{{0x08, 0}} << reader1;
        QTest::newRow("reader 2") << F{{0, 0x08}} << reader2;
        QTest::newRow("both: reader 1 first") << F{{0x08, 0x08}} << reader1;
        // Reader 1 takes the view over although reader 2 began first: when both register, the
        // order in which they started does not matter.
        QTest::newRow("reader 2, then both") << F{{0, 0x08}, {0x08, 0x08}} << reader1;
        QTest::newRow("reader 1, then reader 2") << F{{0x08, 0}, {0, 0x08}} << reader2;
        QTest::newRow("cleared") << F{{0x08, 0}, {0, 0}} << normal;
        QTest::newRow("cleared after reader 2") << F{{0, 0x08}, {0, 0}} << normal;
    }
    void registrationViewShowsOnlyTheRegisteringReader()
    {
        QFETCH(Records, flags);
        QFETCH(QStringList, shown);
        Cards c;
        // One tick per record, and only the view after the last one is checked. The earlier
        // records put the form into another view first, so a control left over from that view is
        // found.
        for (const auto &[flags1, flags2] : flags)
            c.Show(CardStateBytes(flags1, flags2));
        QStringList visible;
        for (const char *name : {"Panel1", "Panel4", "Panel5", "Panel6", "Button6", "Button8", "Button2", "Label5",
                                 "Button3", "Button5", "Button4", "Label6"}) {
            QWidget *w = c.form.findChild<QWidget *>(name);
            QVERIFY2(w, name);
            // The form is not shown in this test, so isVisible() would be false for every control.
            // isVisibleTo() tells whether a control would appear if the form were shown.
            if (w->isVisibleTo(&c.form))
                visible << name;
        }
        // The loop names a control that should be there and is not. The size check after it
        // catches extra ones: with all expected names found and the counts equal, the two lists
        // hold the same controls.
        for (const QString &name : shown)
            QVERIFY2(visible.contains(name), qPrintable(name + " hidden; shown: " + visible.join(' ')));
        QCOMPARE(visible.size(), shown.size());
    }

    // The wire, on the virtual controller of the running program.

    // Each view with every text it can show (a card just registered beside
    // an unknown one; either reader registering), in both languages: no text
    // cut by its control or reaching beyond its panel, none lying on another
    // where the English keeps them apart, none left in English.
    void textsFitInEveryView_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("russian");
        for (const bool russian : {false, true}) {
            const char *language = russian ? "Russian" : "English";
            // 0x07 gives reader 1 its "Registered" text beside the number, 0x01 gives reader 2 an
            // unknown card, and a count of 255 is the widest a byte allows.
            QTest::addRow("cards at both readers, %s", language) << CardStateBytes(0x07, 0x01, 255, 255) << russian;
            QTest::addRow("reader 1 registering, %s", language) << CardStateBytes(0x08, 0, 255, 255) << russian;
            QTest::addRow("reader 2 registering, %s", language) << CardStateBytes(0, 0x08, 255, 255) << russian;
        }
    }
    void textsFitInEveryView()
    {
        // Without fonts the measured text widths mean nothing, so the test is skipped rather than
        // passed or failed.
        if (!test::TextIsMeasured())
            QSKIP("no fonts to measure with on this platform");
        QFETCH(QByteArray, record);
        QFETCH(bool, russian);
        // The English window is built and filled before the translations are installed, the one
        // under test after. In the other order both would speak the same language, and there would
        // be no English layout and texts to compare with.
        Cards english;
        english.Show(record);
        const Translations language(test::LanguageOf(russian));
        Cards c;
        c.Show(record);
        const QStringList faults = FaultsAgainstEnglish(english.form, c.form, russian);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The confirmations are asked in the window's language, message and
    // caption alike.
    void confirmationsSpeakTheWindowsLanguage()
    {
        const Translations russian(Language::Russian);
        Cards c;
        c.Show(CardStateBytes(0));
        // Reader 1's clear and reader 2's start button, because the two kinds of question have
        // different captions. Each click uses up one queued answer; Cancel keeps a command from
        // being queued.
        for (QPushButton *button : {c.Reader(0).clear, c.Reader(1).start}) {
            c.prompts.AnswerTimed(TimedAnswer::Cancel);
            button->click();
        }
        // The context is the class name with its namespace, as tr() uses it, and the source text
        // must match to the letter, including the space before a question mark.
        const auto translated = [](const char *text) { return QCoreApplication::translate("harlix::CardEditor", text); };
        QCOMPARE(c.prompts.asked.size(), 2);
        QCOMPARE(c.prompts.asked[0].text, translated("Clear ALL PROXY1 card?"));
        QCOMPARE(c.prompts.asked[0].caption, translated("Clear warning"));
        QCOMPARE(c.prompts.asked[1].text, translated("Start card registration for PROXY2 ?"));
        QCOMPARE(c.prompts.asked[1].caption, translated("Warning"));
        // translate() hands back the source text when it finds no translation, so the comparisons
        // above would also hold for an untranslated window. This check rules that out for the
        // caption.
        QVERIFY(c.prompts.asked[1].caption != "Warning");
    }

    void okQueuesTheCommandAndItsAcknowledgementReturnsToThePoll_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("registering");   // the reader already in registration, or -1
        QTest::newRow("start 1") << "Button8" << "Start card registration for PROXY1 ?" << "Warning"
                                 << int(cmd::CardStartRegistration1) << -1;
        QTest::newRow("stop 1") << "Button2" << "Stop card registration for PROXY1 ?" << "Warning"
                                << int(cmd::CardStopRegistration1) << 0;
        QTest::newRow("clear 1") << "Button6" << "Clear ALL PROXY1 card?" << "Clear warning" << int(cmd::CardClear1) << -1;
        QTest::newRow("start 2") << "Button5" << "Start card registration for PROXY2 ?" << "Warning"
                                 << int(cmd::CardStartRegistration2) << -1;
        QTest::newRow("stop 2") << "Button4" << "Stop card registration for PROXY2 ?" << "Warning"
                                << int(cmd::CardStopRegistration2) << 1;
        QTest::newRow("clear 2") << "Button3" << "Clear ALL PROXY2 card?" << "Clear warning" << int(cmd::CardClear2) << -1;
    }
    void okQueuesTheCommandAndItsAcknowledgementReturnsToThePoll()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(int, command);
        QFETCH(int, registering);
        CardWorld world;
        // A stop button is only visible in its reader's registration view, so the stop rows put
        // that reader into registration before the editor opens.
        if (registering >= 0)
            world.ControllerCards().readers[registering].registering = true;
        world.prompts.AnswerTimed(TimedAnswer::Ok);
        world.WithEditor([&](CardEditor &f) {
            // The first tick fetches the controller's state and switches the view; the visibility
            // check below depends on it.
            f.OnTick();
            auto *b = f.findChild<QPushButton *>(button);
            QVERIFY(b->isVisibleTo(&f));
            b->click();
            QCOMPARE(f.Loop().PendingCode(), command);
            QCOMPARE(f.Loop().Seconds(), 20);
            // This tick sends the queued command and takes its acknowledgement, which sets the
            // pending code back to CardState. The next tick sends that poll, which gives the
            // sequence CardState, command, CardState checked at the end.
            f.OnTick();
            f.OnTick();
            QCOMPARE(f.Loop().PendingCode(), cmd::CardState);
        });
        // The editor itself is recorded as a prompt when it opens, so the confirmation is the last
        // entry and not the first.
        const ScriptedPrompts::Prompt asked = world.prompts.asked.last();
        QCOMPARE(asked.kind, ScriptedPrompts::Kind::Timed);
        QCOMPARE(asked.text, message);
        QCOMPARE(asked.caption, caption);
        QCOMPARE(asked.timeoutMs, 4000);
        QCOMPARE(world.EditorRequests(), (QList<int>{cmd::CardState, command, cmd::CardState}));
    }

    void registrationStartedRegistersTheNextUnknownCard()
    {
        CardWorld world;
        // An empty list makes the card presented below unknown to the controller and lets the
        // count go from 0 to exactly 1.
        world.ControllerCards().readers[1].cards.clear();
        world.prompts.AnswerTimed(TimedAnswer::Ok);
        world.WithEditor([&](CardEditor &f) {
            f.OnTick();
            f.ui().readers[1].start->click();
            // The click only queues the start command; this tick delivers it. The card is
            // presented after that, so that it meets a reader already in registration, and the
            // following tick polls the result.
            f.OnTick();
            world.Controller().Model().PresentCard(1, {1, 2, 3, 4, 5, 6});
            f.OnTick();
            const ReaderControls &r = f.ui().readers[1];
            QCOMPARE(r.side->text(), QString("Registered"));
            QCOMPARE(r.count->text(), QString("1"));
            QVERIFY(r.touch->isVisibleTo(&f) && !f.ui().readers[0].display->isVisibleTo(&f));
        });
    }

    void cancelOrATimedOutBoxSendsNothing_data()
    {
        QTest::addColumn<TimedAnswer>("answer");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("cancel") << TimedAnswer::Cancel << true;
        QTest::newRow("timed out") << TimedAnswer::TimedOut << false;
    }
    void cancelOrATimedOutBoxSendsNothing()
    {
        QFETCH(TimedAnswer, answer);
        QFETCH(bool, restarted);
        CardWorld world;
        world.ControllerCards().readers[0].cards = {{1, 2, 3, 4, 5, 6}};
        world.prompts.AnswerTimed(answer);
        // The prompt handler runs inside the click and needs the form, which exists only once
        // `act` has been called. Until then this is null, so the handler returns for every kind of
        // prompt but the timed one before it uses the pointer.
        CardEditor *open = nullptr;
        // The box stays up 4 s: eight ticks go on behind it.
        world.prompts.onAsk = [&](const ScriptedPrompts::Prompt &prompt) {
            if (prompt.kind != ScriptedPrompts::Kind::Timed)
                return;
            PacedTicks<CardEditor>(world.clock, *open).Next(8);
        };
        int seconds = -1;
        world.WithEditor([&](CardEditor &f) {
            open = &f;
            f.ui().readers[0].clear->click();
            seconds = f.Loop().Seconds();
        });
        // Eight ticks of half a second take 4 of the 20 seconds while the box is up. Cancel counts
        // as a sign of the operator and starts the 20 again; a box that timed out does not, which
        // leaves 16.
        QCOMPARE(seconds, restarted ? 20 : 16);
        // The editor keeps polling behind the box, once a tick, and neither answer adds a clear
        // command.
        QCOMPARE(world.EditorRequests(), QList<int>(8, cmd::CardState));
        QCOMPARE(int(world.ControllerCards().readers[0].cards.size()), 1);
    }

    void cancelLeavesTheModeAndEndsOnTheAcknowledgement_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelLeavesTheModeAndEndsOnTheAcknowledgement()
    {
        QFETCH(bool, byEscape);
        CardWorld world;
        bool finished = false;
        world.WithEditor([&](CardEditor &f) {
            f.OnTick();
            // Escape must take the same way as the button: queue the leave command and stay open
            // until it is acknowledged, not just close the window.
            if (byEscape)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                f.ui().cancelButton->click();
            f.OnTick();
            finished = f.Loop().Finished();
        });
        QVERIFY(finished);
        // The leave command goes out once, and the controller's own state confirms below that it
        // has left the mode.
        QCOMPARE(world.EditorRequests(), (QList<int>{cmd::CardState, cmd::CardEditorLeave}));
        QVERIFY(!world.ControllerCards().editing);
    }

    void silentControllerIsLeftByTheCountdown_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("polling") << false;
        QTest::newRow("after Cancel") << true;
    }
    void silentControllerIsLeftByTheCountdown()
    {
        QFETCH(bool, cancelled);
        CardWorld world;
        int ticks = 0;
        QString shown;
        bool activity = true;
        std::int64_t opened = 0;
        world.WithEditor([&](CardEditor &f) {
            opened = world.clock.NowMs();
            PacedTicks<CardEditor>(world.clock, f).Next();   // one reply, then nothing
            world.Controller().InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
            if (cancelled)
                f.ui().cancelButton->click();
            // Holds the state of the check box, which changes with a reply, from before the
            // silence. After the ticks the same variable is reused for whether that state is
            // unchanged.
            activity = f.ui().activity->isChecked();
            ticks = TickUntilFinished(world.clock, f, 1000);
            shown = f.ui().autocloseSeconds->text();
            activity = activity == f.ui().activity->isChecked();
        });
        // Twenty seconds from the opening, though each silent tick takes its
        // receive time-out on top of the pause: one tick late at most.
        const std::int64_t took = world.clock.NowMs() - opened;
        QVERIFY2(took >= 20000 && took <= 20000 + CardEditor::TickMs + timeout::Poll, qPrintable(QString::number(took)));
        QCOMPARE(shown, QString("0"));
        QVERIFY(activity);     // no reply, no heartbeat
        const QList<int> sent = world.EditorRequests();
        // One request from the answered tick plus one from each of the `ticks` that follow, less
        // the closing one. With 30 ticks, for example, 30 requests in all.
        QCOMPARE(sent.size(), 1 + ticks - 1);   // the closing tick sends nothing
        // An unanswered leave command stays pending and is still being sent when the countdown
        // ends the dialog.
        QCOMPARE(sent.last(), cancelled ? cmd::CardEditorLeave : cmd::CardState);
    }

    // Closing by itself while a reader registers would leave the controller
    // registering every unknown card with nobody watching: that reader is
    // stopped and the mode left first, one attempt each.
    void autocloseStopsARegisteringReaderAndLeavesTheMode_data()
    {
        QTest::addColumn<QList<int>>("registering");
        QTest::addColumn<QList<int>>("farewell");
        QTest::newRow("reader 1") << QList<int>{0} << QList<int>{cmd::CardStopRegistration1, cmd::CardEditorLeave};
        QTest::newRow("reader 2") << QList<int>{1} << QList<int>{cmd::CardStopRegistration2, cmd::CardEditorLeave};
        QTest::newRow("both") << QList<int>{0, 1}
                              << QList<int>{cmd::CardStopRegistration1, cmd::CardStopRegistration2,
                                            cmd::CardEditorLeave};
        // With no reader registering the editor simply closes, and the leave command is not sent
        // either.
        QTest::newRow("none: nothing sent") << QList<int>{} << QList<int>{};
    }
    void autocloseStopsARegisteringReaderAndLeavesTheMode()
    {
        QFETCH(QList<int>, registering);
        QFETCH(QList<int>, farewell);
        CardWorld world;
        // Set before the editor opens, so its first poll already reports the registration.
        for (int reader : registering)
            world.ControllerCards().readers[reader].registering = true;
        int ticks = 0;
        world.WithEditor([&](CardEditor &f) { ticks = TickUntilFinished(world.clock, f, 1000); });
        // Polls until the tick that finds the time run out; from there one
        // farewell command a tick, or nothing at all.
        const int polls = ticks - std::max<int>(1, farewell.size());
        // With both readers registering and 43 ticks, for example, the last three send the two
        // stop commands and the leave command, and the 40 before them poll. With none registering
        // the closing tick sends nothing, so there is one poll fewer than ticks.
        QCOMPARE(world.EditorRequests(), QList<int>(polls, cmd::CardState) + farewell);
        for (const sim::CardReaderState &reader : world.ControllerCards().readers)
            QVERIFY(!reader.registering);
        // An empty list means no leave command was sent, so `editing` is still true; in the other
        // rows the leave command has cleared it.
        QCOMPARE(world.ControllerCards().editing, registering.isEmpty());   // without registration it stays as it was
    }

    // The same against a controller that no longer answers: each farewell
    // command is tried once and the dialog still closes.
    void autocloseWhileRegisteringClosesAgainstASilentController()
    {
        CardWorld world;
        world.ControllerCards().readers[1].registering = true;
        std::int64_t opened = 0;
        world.WithEditor([&](CardEditor &f) {
            opened = world.clock.NowMs();
            // The one answered poll tells the editor that reader 2 is registering. Without it
            // there would be no reason to send a farewell.
            PacedTicks<CardEditor>(world.clock, f).Next();
            world.Controller().InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
            TickUntilFinished(world.clock, f, 1000);
        });
        const QList<int> sent = world.EditorRequests();
        // A poll directly before the stop command and the leave command directly after it show
        // that neither was repeated for want of an answer.
        QCOMPARE(sent.mid(sent.size() - 3), (QList<int>{cmd::CardState, cmd::CardStopRegistration2, cmd::CardEditorLeave}));
        // One tick late to find the time run out, one more tick for the
        // second command.
        const std::int64_t took = world.clock.NowMs() - opened;
        QVERIFY2(took <= 20000 + 2 * (CardEditor::TickMs + timeout::Poll) + timeout::Poll, qPrintable(QString::number(took)));
    }

    void cardHeldAtEitherReaderKeepsTheEditorOpen_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("reader 1") << 0;
        QTest::newRow("reader 2") << 1;
    }
    void cardHeldAtEitherReaderKeepsTheEditorOpen()
    {
        QFETCH(int, reader);
        CardWorld world;
        bool openWhileHeld = false;
        std::int64_t removed = 0;
        world.WithEditor([&](CardEditor &f) {
            world.Controller().Model().PresentCard(reader, {9, 8, 7, 6, 5, 4});
            // Here the limit is meant to be reached: 100 seconds are five times the countdown, so
            // only a countdown that keeps restarting leaves the editor open.
            TickUntilFinished(world.clock, f, 200);   // 100 s
            openWhileHeld = !f.Loop().Finished();
            world.Controller().Model().RemoveCard(reader);
            removed = world.clock.NowMs();
            TickUntilFinished(world.clock, f, 1000);
        });
        QVERIFY(openWhileHeld);
        const std::int64_t after = world.clock.NowMs() - removed;
        // The countdown runs from the last poll that saw the card, which may lie up to a tick
        // before the removal, and its end is noticed on a tick. With ticks of 500 ms that allows
        // 19500 to 20500 ms.
        QVERIFY2(after >= 20000 - CardEditor::TickMs && after <= 20000 + CardEditor::TickMs, qPrintable(QString::number(after)));
    }

    void liveCardsComeAndGoAtBothReaders()
    {
        CardWorld world;
        world.Controller().SetLive(true);
        world.ControllerCards().readers[0].cards = {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}};
        world.ControllerCards().readers[1].cards = {{0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0}};
        QSet<QString> seen;
        world.WithEditor([&](CardEditor &f) {
            // Ends as soon as all four combinations have turned up, at the latest after 200 ticks
            // or 100 seconds; the comparison below then shows which one did not.
            for (int tick = 0; tick < 200 && seen.size() < 4; ++tick) {
                world.clock.Advance(CardEditor::TickMs);
                f.OnTick();
                for (int r : {0, 1}) {
                    const QColor colour = TextColour(f.ui().readers[r].id);
                    // The colour only counts while a number is shown, as an empty field may still
                    // have an earlier card's colour. Any colour but green is taken as unknown.
                    if (!f.ui().readers[r].id->text().isEmpty())
                        seen << QString("%1 %2").arg(r).arg(colour == Rgb(colour::Green) ? "known" : "unknown");
                }
            }
        });
        QCOMPARE(seen, (QSet<QString>{"0 known", "0 unknown", "1 known", "1 unknown"}));
    }
};

// Creates the QApplication the dialogs need and runs the private slots. The moc file included
// after it is required because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(CardEditorTest)
#include "tst_card_editor.moc"

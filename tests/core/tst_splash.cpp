// The splash: its state machine tick by tick on a virtual timer, the window
// it drives, the start loop that waits for it to end, and the closing fade
// that hurries it.

#include "core/close_fade.h"
#include "core/splash_window.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace harlix;

namespace {

// The offscreen platform warns on every opacity change; the fades make
// hundreds of them.
QtMessageHandler previousHandler = nullptr;
void QuietOpacity(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("does not support setting window opacity")))
        previousHandler(type, context, message);
}

// Runs SplashStep on a virtual timer until the splash stops, as the window
// would: each tick costs the current interval, a restart changes it.
// Set `speedUpBeforeTick` to put the interval to 1 ms as closing does.
struct SplashRun {
    bool mainWindowOpaque = false;
    int speedUpBeforeTick = 0;

    SplashModel model;
    int interval = SplashIntervalMs;
    std::int64_t elapsedMs = 0;
    int ticks = 0;
    QList<int> showTicks;
    int firstTickInState14 = 0;
    int restartTick = 0;
    int restartInterval = 0;
    QList<int> alphas;   // alpha after each tick

    void Run()
    {
        const auto opaque = [this] { return mainWindowOpaque; };
        while (ticks < 10000) {
            if (ticks + 1 == speedUpBeforeTick)
                interval = 1;
            ++ticks;
            elapsedMs += interval;
            const SplashEffects effects = SplashStep(model, interval, opaque);
            alphas.append(model.alpha);
            if (effects.showMainWindow)
                showTicks.append(ticks);
            if (model.SplashState == 14 && firstTickInState14 == 0)
                firstTickInState14 = ticks;
            if (effects.restartInterval) {
                restartTick = ticks;
                restartInterval = interval = *effects.restartInterval;
            }
            if (effects.stopTimer)
                return;
        }
    }
};

} // namespace

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(QuietOpacity); }

    // However late the timer's ticks come, the steps follow the time: the
    // main window shows after 107 steps' time (1.6 s), within one tick.
    void lateTicksKeepTheSplashsPace_data()
    {
        QTest::addColumn<QList<int>>("periods");   // ms between ticks, in turn
        QTest::addColumn<int>("stallMs");          // once, before the 20th tick
        QTest::newRow("every 15 ms") << QList<int>{15} << 0;
        QTest::newRow("every 15.6 ms, as on Windows") << QList<int>{16, 15, 16, 15, 16} << 0;
        QTest::newRow("every 21 ms") << QList<int>{21} << 0;
        QTest::newRow("every 29 ms, as under Wine") << QList<int>{29} << 0;
        QTest::newRow("every 40 ms") << QList<int>{40} << 0;
        QTest::newRow("a stall of 300 ms") << QList<int>{15} << 300;
    }
    void lateTicksKeepTheSplashsPace()
    {
        QFETCH(QList<int>, periods);
        QFETCH(int, stallMs);
        SplashModel model;
        SplashPace pace;
        const auto opaque = [] { return false; };
        std::int64_t elapsedMs = 0;
        int longestTick = 0;
        bool shown = false;
        for (int tick = 0; !shown && tick < 1000; ++tick) {
            const int period = periods.at(tick % periods.size()) + (tick == 19 ? stallMs : 0);
            longestTick = std::max(longestTick, period);
            elapsedMs += period;
            const int steps = pace.Due(period, SplashIntervalMs, 4);
            QVERIFY(steps >= 1 && steps <= 4);
            for (int step = 0; step < steps && !shown; ++step)
                shown = SplashStep(model, SplashIntervalMs, opaque).showMainWindow;
        }
        QVERIFY(shown);
        const std::int64_t nominalMs = 107 * SplashIntervalMs;
        QVERIFY2(std::abs(elapsedMs - nominalMs) <= longestTick,
                 qPrintable(QStringLiteral("shown after %1 ms").arg(elapsedMs)));
    }

    void mainWindowIsShownOnceOnTick107AndStateFourteenComesOnTick283()
    {
        SplashRun run;
        run.Run();
        QCOMPARE(run.showTicks, QList<int>{107});
        QCOMPARE(run.firstTickInState14, 283);

        // Fade-in 0..255 by 5 over 51 ticks, then the blinks around the showing.
        QCOMPARE(run.alphas.first(), 5);
        QCOMPARE(run.alphas.at(50), 255);
        QCOMPARE(run.alphas.at(103), 0);     // tick 104: state 2
        QCOMPARE(run.alphas.at(106), 255);   // tick 107: state 4
        QCOMPARE(run.model.SplashState, std::uint8_t(21));
    }

    void splashEndsAsTheMainWindowAllows_data()
    {
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<int>("speedUpBeforeTick");
        QTest::addColumn<int>("restartTick");
        QTest::addColumn<int>("restartInterval");
        QTest::addColumn<int>("stopTick");
        QTest::addColumn<int>("elapsedMs");

        // Dims to 60 over 195 ticks, then 58 steps + 2 at 350 ms.
        QTest::newRow("controller found") << true << 0 << 480 << 350 << 540 << 480 * 15 + 60 * 350;
        // Fades out over 51 ticks and stops; no slow tail.
        QTest::newRow("no controller") << false << 0 << 0 << 0 << 337 << 337 * 15;
        // Closed while dimming: the 1 ms interval is kept for the tail.
        QTest::newRow("closed while dimming") << true << 300 << 480 << 1 << 540 << 299 * 15 + 241;
        // Closed during the slow tail: the rest runs at 1 ms.
        QTest::newRow("closed during the tail") << true << 500 << 480 << 350 << 540
                                                << 480 * 15 + 19 * 350 + 41;
    }

    void splashEndsAsTheMainWindowAllows()
    {
        QFETCH(bool, opaque);
        QFETCH(int, speedUpBeforeTick);
        SplashRun run;
        run.mainWindowOpaque = opaque;
        run.speedUpBeforeTick = speedUpBeforeTick;
        run.Run();

        QTEST(run.restartTick, "restartTick");
        QTEST(run.restartInterval, "restartInterval");
        QTEST(run.ticks, "stopTick");
        QTEST(int(run.elapsedMs), "elapsedMs");
        if (opaque) {
            QCOMPARE(run.alphas.at(run.restartTick - 1), 60);
            QCOMPARE(run.alphas.last(), 2);
        } else {
            QCOMPARE(run.alphas.at(333), 5);    // tick 334
            QCOMPARE(run.alphas.at(334), 0);    // tick 335: fully faded
        }
    }

    void tickArrivingWhileTheMainWindowShowsGoesOnWithTheSplash()
    {
        // The start-up behind the showing may sit in a message box while
        // splash ticks keep coming.
        int shows = 0;
        QList<int> prepared;   // the ticks the main window was prepared on
        int tick = 0;
        SplashWindow *splashRef = nullptr;
        SplashWindow splash(
            [&] {
                ++shows;
                for (int i = 0; i < 3; ++i)
                    splashRef->SplashTick();
            },
            [] { return false; }, [&] { prepared << tick; });
        splashRef = &splash;
        splash.SplashTimer().stop();

        for (tick = 1; tick <= 107; ++tick)
            splash.SplashTick();
        // Once, when the logo has faded in whole and holds still.
        QCOMPARE(prepared, QList<int>{52});
        QCOMPARE(shows, 1);
        QCOMPARE(splash.Model().SplashState, std::uint8_t(5));
        QCOMPARE(splash.Model().SplashCounter, std::uint8_t(3));
        QCOMPARE(splash.windowOpacity(), 1.0);

        for (tick = 108; tick <= 400; ++tick)
            splash.SplashTick();
        QCOMPARE(shows, 1);
        QCOMPARE(prepared.size(), 1);
        QCOMPARE(splash.Model().SplashState, std::uint8_t(21));
        QVERIFY(!splash.Running());
    }

    void splashWindowShowsTheLogoCentredOnTheScreen()
    {
        SplashWindow splash({}, {});
        QCOMPARE(splash.size(), QSize(327, 304));
        QCOMPARE(splash.minimumSize(), splash.maximumSize());
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Opaque and shaped: a translucent window below full opacity is
        // drawn dark by some window systems while it fades.
        QVERIFY(!splash.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(splash.windowOpacity(), 0.0);
        QCOMPARE(splash.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());

        const auto *timer = splash.findChild<QTimer *>("Timer1");
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 15);

        const auto *image = splash.findChild<QLabel *>("Image1");
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(8, 8, 305, 289));
        QCOMPARE(image->alignment(), Qt::AlignCenter);
        const QImage logo = image->pixmap().toImage();
        // 697 x 694 scaled into 305 x 289, proportions kept.
        QCOMPARE(logo.height(), 289);
        QCOMPARE(logo.width(), 290);
        QVERIFY(logo.hasAlphaChannel());
        QCOMPARE(qAlpha(logo.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(logo.pixel(logo.width() / 2, logo.height() / 3)), 255);

        // Shaped like the logo, so no compositor is needed for the desktop
        // to show around it: the corners are cut away, the logo stays.
        const QRegion shape = splash.mask();
        const QPoint logoAt = image->geometry().topLeft() + QPoint((305 - logo.width()) / 2, 0);
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(logoAt));
        QVERIFY(shape.contains(logoAt + QPoint(logo.width() / 2, logo.height() / 3)));
    }

    void splashHidesItselfWhenItStopsEvenWhileTheStartLoopIsHeld()
    {
        // The start loop may sit under the device-not-found window for a
        // long time; the splash must not wait for it to go.
        SplashWindow splash({}, [] { return false; });
        splash.show();
        while (splash.Running())
            splash.SplashTick();
        QVERIFY(!splash.isVisible());
    }

    void startLoopWaitsUntilTheSplashStops_data()
    {
        QTest::addColumn<bool>("endedByStartup");
        QTest::newRow("splash runs out") << false;
        QTest::newRow("start-up ends the program") << true;
    }

    void startLoopWaitsUntilTheSplashStops()
    {
        QFETCH(bool, endedByStartup);
        int shows = 0;
        SplashWindow *splashRef = nullptr;
        SplashWindow splash(
            [&] {
                ++shows;
                if (endedByStartup)
                    splashRef->EndSplash();
            },
            [] { return false; });
        splashRef = &splash;
        splash.SplashTimer().setInterval(1);
        splash.show();

        QObject watcher;   // ends the connections with this row
        int blocks = 0;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &watcher,
                [&] { ++blocks; });
        QSignalSpy finished(&splash, &SplashWindow::SplashFinished);

        RunStartLoop(splash);

        QCOMPARE(finished.count(), 1);
        QCOMPARE(shows, 1);
        // Ended by the start-up, it stops right at the showing (alpha 255).
        QCOMPARE(splash.Model().alpha, endedByStartup ? 255 : 0);
        QCOMPARE(splash.Model().SplashState, std::uint8_t(21));
        QVERIFY(!splash.Running());
        QVERIFY(!splash.isVisible());
        // The loop slept between ticks instead of polling.
        QVERIFY(blocks > 0);
    }

    void closeFadeStepsTheMainWindowOutOneTickAtATime_data()
    {
        QTest::addColumn<bool>("withSplash");
        QTest::newRow("splash still dimming") << true;
        QTest::newRow("splash gone") << false;
    }

    void closeFadeStepsTheMainWindowOutOneTickAtATime()
    {
        QFETCH(bool, withSplash);
        QWidget mainWindow;
        mainWindow.show();
        mainWindow.setWindowOpacity(1.0);

        std::unique_ptr<SplashWindow> splash;
        if (withSplash) {
            splash = std::make_unique<SplashWindow>(SplashWindow::ShowMainWindow{}, SplashWindow::MainWindowOpaque{});
            splash->SplashTimer().start(SplashTailIntervalMs);
        }

        QTimer timer2;
        timer2.setInterval(0);   // a fast pacer: the steps, not the time, matter
        QObject watcher;
        QList<int> alphaAtTick;
        connect(&timer2, &QTimer::timeout, &watcher,
                [&] { alphaAtTick.append(qRound(mainWindow.windowOpacity() * 255)); });

        CloseFade(mainWindow, timer2, splash.get());

        QList<int> steps;
        for (int alpha : alphaAtTick) {
            if (steps.isEmpty() || steps.last() != alpha)
                steps.append(alpha);
        }
        QList<int> expected;
        for (int s = 0; s <= 50; ++s)
            expected.append(255 - 5 * s);
        QCOMPARE(steps, expected);
        QVERIFY(alphaAtTick.size() >= CloseFadeSteps);
        QCOMPARE(qRound(mainWindow.windowOpacity() * 255), 5);
        QVERIFY(!timer2.isActive());
        QVERIFY(mainWindow.isVisible());   // closing is the caller's part
        if (splash) {
            QCOMPARE(splash->SplashTimer().interval(), 1);
            QVERIFY(splash->Running());
        }
    }
};

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"

/*
 * Lowers the window's opacity step by step, running a nested event loop between steps. Other code
 * runs during each wait and may even delete the window, the timer or the splash; the QPointers
 * then turn null and are tested before each use.
 */
#include "core/close_fade.h"

#include "core/splash_window.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace harlix {

void CloseFade(QWidget &mainWindow, QTimer &timer2, SplashWindow *splash)
{
    const QPointer<QWidget> window(&mainWindow);
    const QPointer<QTimer> pacer(&timer2);
    const QPointer<SplashWindow> liveSplash(splash);

    // Ticks not yet used by a step; a tick that came early is not waited for
    // again.
    int fadeTicks = 0;
    QEventLoop wait;
    QObject::connect(&timer2, &QTimer::timeout, &wait, [&] {
        ++fadeTicks;
        wait.quit();
    });
    QObject::connect(&timer2, &QObject::destroyed, &wait, &QEventLoop::quit);
    QObject::connect(&mainWindow, &QObject::destroyed, &wait, &QEventLoop::quit);
    timer2.start();

    for (int step = 0; step < CloseFadeSteps && window && pacer; ++step) {
        // Step 0 gives 255/255 and step 50 gives 5/255, so the window is still faintly there when
        // the loop ends.
        window->setWindowOpacity((255 - 5 * step) / 255.0);
        if (fadeTicks == 0) {
            // A handler run during an earlier wait may have stopped the timer; without a restart
            // no tick would end this one.
            if (!pacer->isActive())
                pacer->start();
            wait.exec();
        }
        // A wait ended by a destroyed signal brings no tick to use up.
        if (fadeTicks > 0)
            --fadeTicks;
    }
    if (pacer)
        pacer->stop();

    if (liveSplash)
        liveSplash->SplashTimer().setInterval(1);
}

} // namespace harlix

#pragma once
// SplashWindow, the splash: the logo fading in, flashing, showing the main
// window on the way, then dimming (controller found) or fading out (none),
// driven by its 15 ms timer (objectName "Timer1"; the logo is "Image1").
// The state machine is a plain step over SplashModel, so it runs tick by
// tick without a window or real time.

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace harlix {

struct SplashModel {
    std::uint8_t SplashState = 0;
    std::uint8_t SplashCounter = 0;
    int alpha = 0;   // the splash window's alpha, 0..255
};

// What a tick asks of the window and its timer.
struct SplashEffects {
    bool prepareMainWindow = false;      // the logo stands still from here on
    bool showMainWindow = false;         // after the state has moved on
    bool stopTimer = false;              // the splash is over
    std::optional<int> restartInterval;  // restart the timer at this interval
};

inline constexpr int SplashIntervalMs = 15;
inline constexpr int SplashTailIntervalMs = 350;

// One tick. `timerInterval` is the timer's current interval;
// `mainWindowOpaque` is asked when the splash chooses how to end.
SplashEffects SplashStep(SplashModel &model, int timerInterval, const std::function<bool()> &mainWindowOpaque);

// How many steps a timer tick takes: the ticks' own time, not their number,
// keeps the splash's pace. A 15 ms timer fires every 15.6 ms on Windows, and
// under Wine or on a busy computer every 20 to 30 ms: counted as one step
// each, the main window came up after 2.2 s instead of 1.6 s. `carryMs`
// holds the time owed to the next tick; an early tick still takes its step;
// a tick takes at most `maxSteps`, the rest follows on the next ticks.
struct SplashPace {
    std::int64_t carryMs = 0;
    int Due(std::int64_t sinceLastTickMs, int intervalMs, int maxSteps);
};

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    using ShowMainWindow = std::function<void()>;
    using MainWindowOpaque = std::function<bool()>;
    using PrepareMainWindow = std::function<void()>;

    // The timer runs from construction. `showMainWindow` may run nested
    // event loops (message boxes); ticks arriving meanwhile go on with the
    // splash and never show the main window twice. `prepareMainWindow`, when
    // given, runs once when the logo has faded in and holds still: work done
    // there is not seen, and the steps it delays are made up afterwards.
    SplashWindow(ShowMainWindow showMainWindow, MainWindowOpaque mainWindowOpaque,
                 PrepareMainWindow prepareMainWindow = {}, QWidget *parent = nullptr);

    // One step of the state machine.
    void SplashTick();
    // Ends the splash at once (e.g. when the program ends during start-up).
    void EndSplash();

    QTimer &SplashTimer() { return *timer_; }
    const SplashModel &Model() const { return model_; }
    bool Running() const;

signals:
    // The splash timer has stopped for good.
    void SplashFinished();

private:
    void ApplyAlpha();
    // The timer's tick: one step, or with it those that late ticks missed.
    void TimerTick();
    int StepsDue();
    // Takes up to `steps` steps; returns how many it took.
    int Steps(int steps);
    static constexpr int MaxStepsPerTick = 4;

    ShowMainWindow showMainWindow_;
    MainWindowOpaque mainWindowOpaque_;
    PrepareMainWindow prepareMainWindow_;
    SplashModel model_;
    QLabel *logo_;
    QTimer *timer_;
    QElapsedTimer sinceStart_;
    qint64 lastTickMs_ = 0;
    SplashPace pace_;
};

// The start loop: processes events until the splash has finished, then
// closes the splash window. Waits for events instead of spinning.
void RunStartLoop(SplashWindow &splash);

} // namespace harlix

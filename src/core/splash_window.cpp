#include "core/splash_window.h"

#include <QBitmap>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace harlix {

namespace {

enum class Action : std::uint8_t {
    Rise,    // alpha up by `step` until `value`, then `next`
    Hold,    // count ticks up to `value`, then `next`
    Flash,   // alpha := `value`, counter := 0, `next` (and maybe show the main window)
    Choose,  // `next` when the main window is opaque, else `otherwise`
    Fall,    // alpha down by `step` while above `value`, then `next` (and maybe slow down)
    Stop,    // stop the timer
};

struct SplashRow {
    Action action = Action::Stop;
    int value = 0;
    int step = 0;
    std::uint8_t next = 0;
    std::uint8_t otherwise = 0;
    bool showsMainWindow = false;
    bool slowsTimer = false;
    bool preparesMainWindow = false;   // on leaving the state
};

constexpr std::array<SplashRow, 22> SplashTable{{
    /* 0 */ {.action = Action::Rise, .value = 255, .step = 5, .next = 1, .preparesMainWindow = true},
    /* 1 */ {.action = Action::Hold, .value = 50, .next = 2},
    /* 2 */ {.action = Action::Flash, .value = 0, .next = 3},
    /* 3 */ {.action = Action::Hold, .value = 1, .next = 4},
    /* 4 */ {.action = Action::Flash, .value = 255, .next = 5, .showsMainWindow = true},
    /* 5 */ {.action = Action::Hold, .value = 80, .next = 6},
    /* 6 */ {.action = Action::Flash, .value = 0, .next = 7},
    /* 7 */ {.action = Action::Hold, .value = 1, .next = 8},
    /* 8 */ {.action = Action::Flash, .value = 255, .next = 9},
    /* 9 */ {.action = Action::Hold, .value = 5, .next = 10},
    /* 10 */ {.action = Action::Flash, .value = 0, .next = 11},
    /* 11 */ {.action = Action::Hold, .value = 1, .next = 12},
    /* 12 */ {.action = Action::Flash, .value = 255, .next = 13},
    /* 13 */ {.action = Action::Hold, .value = 80, .next = 14},
    /* 14 */ {.action = Action::Choose, .next = 18, .otherwise = 19},
    /* 15..17 never reached */ {}, {}, {},
    /* 18 */ {.action = Action::Fall, .value = 60, .step = 1, .next = 20, .slowsTimer = true},
    /* 19 */ {.action = Action::Fall, .value = 0, .step = 5, .next = 21},
    /* 20 */ {.action = Action::Fall, .value = 2, .step = 1, .next = 21},
    /* 21 */ {.action = Action::Stop},
}};

constexpr int ClientWidth = 327;
constexpr int ClientHeight = 304;
const QRect ImageArea(8, 8, 305, 289);

// The window's colour key: pure black shows what lies beneath.
QPixmap ColourKeyed(QImage image)
{
    // Gives each pixel one 32-bit QRgb value, which the loop below relies on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is left out of the test: 0xFF000000 becomes fully transparent, while
            // 0xFF000001 stays as it is.
            if ((line[x] & 0x00FFFFFFu) == 0)
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap SplashLogo()
{
    // Keying comes before scaling. Smooth scaling blends edge pixels with their neighbours, and
    // black mixed in that way would no longer match the key and would leave a dark fringe.
    const QPixmap logo = ColourKeyed(QImage(QStringLiteral(":/harlix/logo.png")));
    return logo.scaled(ImageArea.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The colour of the logo's outer border: the first opaque pixel down its
// middle.
QColor BorderColour(const QImage &logo)
{
    const int x = logo.width() / 2;
    for (int y = 0; y < logo.height(); ++y)
        if (qAlpha(logo.pixel(x, y)) == 255)
            return QColor::fromRgb(logo.pixel(x, y));
    return Qt::black;
}

// The window's shape: the logo's own pixels, where it lies in the logo label. Without
// a compositing window manager a see-through window is drawn black; a shaped
// one shows the desktop around the logo everywhere.
QRegion LogoShape(const QPixmap &logo)
{
    const QImage image = logo.toImage();
    // One bit per pixel, by threshold instead of dithering, so the shape has no scattered holes
    // along soft edges.
    const QBitmap opaque = QBitmap::fromImage(
        image.createAlphaMask(Qt::MonoOnly | Qt::ThresholdDither | Qt::ThresholdAlphaDither));
    // Repeats the label's centred alignment. A logo scaled to 289 x 289 is centred on (160, 152),
    // which puts its top left corner at (16, 8).
    QRect placed(QPoint(), logo.size());
    placed.moveCenter(ImageArea.center());
    return QRegion(opaque).translated(placed.topLeft());
}

} // namespace

SplashEffects SplashStep(SplashModel &m, int timerInterval, const std::function<bool()> &mainWindowOpaque)
{
    SplashEffects effects;
    const SplashRow &row = SplashTable.at(m.SplashState < SplashTable.size() ? m.SplashState : 21);
    switch (row.action) {
    case Action::Rise:
        if (m.alpha >= row.value) {
            m.SplashState = row.next;
            effects.prepareMainWindow = row.preparesMainWindow;
        } else
            m.alpha += row.step;
        break;
    case Action::Hold:
        if (m.SplashCounter < row.value)
            ++m.SplashCounter;
        else
            m.SplashState = row.next;
        break;
    case Action::Flash:
        m.alpha = row.value;
        m.SplashCounter = 0;
        m.SplashState = row.next;
        effects.showMainWindow = row.showsMainWindow;
        break;
    case Action::Choose:
        m.SplashState = mainWindowOpaque && mainWindowOpaque() ? row.next : row.otherwise;
        break;
    case Action::Fall:
        if (m.alpha > row.value) {
            m.alpha -= row.step;
        } else {
            m.SplashState = row.next;
            // The last steps run slowly, unless closing has asked for speed.
            if (row.slowsTimer)
                effects.restartInterval = timerInterval == 1 ? 1 : SplashTailIntervalMs;
        }
        break;
    case Action::Stop:
        effects.stopTimer = true;
        break;
    }
    return effects;
}

SplashWindow::SplashWindow(ShowMainWindow showMainWindow, MainWindowOpaque mainWindowOpaque,
                           PrepareMainWindow prepareMainWindow, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      showMainWindow_(std::move(showMainWindow)),
      mainWindowOpaque_(std::move(mainWindowOpaque)),
      prepareMainWindow_(std::move(prepareMainWindow)),
      logo_(new QLabel(this)),
      timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Form9"));
    // An opaque window cut to the logo's shape, faded with the window's
    // opacity. A translucent one (per-pixel alpha) would need no mask, but
    // Wine and some Windows set-ups draw it dark while its opacity is below
    // 1, and the splash fades in and flashes through exactly those values.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(ClientWidth, ClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    logo_->setObjectName(QStringLiteral("Image1"));
    logo_->setGeometry(ImageArea);
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setAttribute(Qt::WA_TranslucentBackground);
    logo_->setPixmap(SplashLogo());
    setMask(LogoShape(logo_->pixmap()));
    // The logo's soft rim blends with what lies beneath it: its own border
    // colour, not the window's grey.
    setAutoFillBackground(true);
    QPalette rim = palette();
    rim.setColor(QPalette::Window, BorderColour(logo_->pixmap().toImage()));
    setPalette(rim);

    ApplyAlpha();

    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(SplashIntervalMs);
    connect(timer_, &QTimer::timeout, this, &SplashWindow::TimerTick);
    timer_->start();
    sinceStart_.start();
}

bool SplashWindow::Running() const
{
    return timer_->isActive();
}

int SplashPace::Due(std::int64_t sinceLastTickMs, int intervalMs, int maxSteps)
{
    if (intervalMs <= 0)
        return 1;
    const std::int64_t owed = sinceLastTickMs + carryMs;
    const std::int64_t due = owed / intervalMs;
    if (due < 1) {
        carryMs = 0;   // early: the tick's step, and nothing owed
        return 1;
    }
    const int steps = int(std::min<std::int64_t>(due, maxSteps));
    carryMs = owed - std::int64_t(steps) * intervalMs;
    return steps;
}

int SplashWindow::StepsDue()
{
    const qint64 now = sinceStart_.elapsed();
    const qint64 since = now - lastTickMs_;
    lastTickMs_ = now;
    return pace_.Due(since, timer_->interval(), MaxStepsPerTick);
}

void SplashWindow::SplashTick()
{
    Steps(1);
}

void SplashWindow::TimerTick()
{
    const int due = StepsDue();
    const int taken = Steps(due);
    // Steps left for the next tick are still owed.
    if (taken < due && timer_->isActive())
        pace_.carryMs += std::int64_t(due - taken) * timer_->interval();
}

int SplashWindow::Steps(int steps)
{
    SplashEffects effects;
    int taken = 0;
    while (taken < steps) {
        const int alphaBefore = model_.alpha;
        effects = SplashStep(model_, timer_->interval(), mainWindowOpaque_);
        ++taken;
        // What a step asks of the window is done before the next step, and
        // a flash is shown for a tick of its own, however late the ticks.
        if (effects.prepareMainWindow || effects.showMainWindow || effects.stopTimer || effects.restartInterval
            || std::abs(model_.alpha - alphaBefore) > 5)
            break;
    }
    ApplyAlpha();
    if (effects.restartInterval) {
        timer_->start(*effects.restartInterval);
        pace_.carryMs = 0;   // time owed at the old pace is not owed at the new one
    }
    if (effects.stopTimer) {
        timer_->stop();
        hide();
        emit SplashFinished();
    }
    if (effects.prepareMainWindow && prepareMainWindow_)
        prepareMainWindow_();
    // Last: the start-up it triggers may run nested event loops, and the
    // state has already moved past the showing.
    if (effects.showMainWindow && showMainWindow_)
        showMainWindow_();
    return taken;
}

void SplashWindow::EndSplash()
{
    // Parks the model on the Stop row, so a later call of SplashTick cannot resume the animation.
    model_.SplashState = 21;
    // Remembered before stopping, so that SplashFinished is not emitted again for a splash that
    // has already ended.
    const bool wasRunning = timer_->isActive();
    timer_->stop();
    hide();
    if (wasRunning)
        emit SplashFinished();
}

void SplashWindow::ApplyAlpha()
{
    // Maps 0..255 to 0.0..1.0, so 60 gives about 0.24. The divisor must stay a floating-point
    // number, as integer division would give 0 for every alpha below 255.
    setWindowOpacity(model_.alpha / 255.0);
}

void RunStartLoop(SplashWindow &splash)
{
    QEventLoop loop;
    QObject::connect(&splash, &SplashWindow::SplashFinished, &loop, &QEventLoop::quit);
    // Destroying the splash also ends the wait, and the QPointer then turns null so that close()
    // is skipped.
    QObject::connect(&splash, &QObject::destroyed, &loop, &QEventLoop::quit);
    const QPointer<SplashWindow> alive(&splash);
    // If the splash is already over, its signal will not come again and the loop would wait
    // forever.
    if (splash.Running())
        loop.exec();
    if (alive)
        alive->close();
}

} // namespace harlix

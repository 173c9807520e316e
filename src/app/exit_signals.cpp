#include "app/exit_signals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>

#include <csignal>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#if defined(Q_OS_WIN)
#include <QPointer>
#include <windows.h>
#endif

#include <atomic>
#include <csignal>

namespace harlix {

#if defined(Q_OS_UNIX)
namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the notifier.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void WriteSignalToPipe(int signalNumber)
{
    caughtSignal = signalNumber;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal the loop has yet to read.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &number, 1);
    errno = saved;
}

} // namespace
#endif

#if defined(Q_OS_WIN)
namespace {

// The one instance, for the console's handler thread.
QPointer<ExitSignals> instance;
// Set once the program has closed the bridge and the journal (the instance
// is gone), so a console that is closing waits for that and no longer.
HANDLE endedEvent = nullptr;

// Runs on a thread of its own that Windows starts for the event. The
// program ends on its own thread; Windows ends the process once this
// returns from a closing console, a log-off or a shutdown, so for those
// it waits until the program is through (Windows allows about 5 s).
// What the runs without a window ask between their steps: Ctrl+C and
// Ctrl+Break count as SIGINT, a closing console, a log-off or a shutdown
// as SIGTERM, so the exit codes are those of the other systems.
std::atomic<int> caughtEvent{0};

BOOL WINAPI OnConsoleControl(DWORD event)
{
    caughtEvent = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    ExitSignals *target = instance.data();
    if (!target)
        return FALSE;
    QMetaObject::invokeMethod(target, [target, event] { emit target->Received(int(event)); }, Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::WaitForSingleObject(endedEvent, 4500);
    return TRUE;
}

// WM_ENDSESSION: Windows ends the process as soon as the window procedure
// returns, so the program ends right here, on its own thread.
class SessionEndFilter final : public QAbstractNativeEventFilter {
public:
    explicit SessionEndFilter(ExitSignals &owner) : owner_(owner) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && !ended_) {
            ended_ = true;
            emit owner_.Received(ExitSignals::SessionEnd);
        }
        return false;   // Qt answers the message as it always does
    }

private:
    ExitSignals &owner_;
    bool ended_ = false;
};

} // namespace
#endif

ExitSignals::ExitSignals(QObject *parent, [[maybe_unused]] Interrupting calls) : QObject(parent)
{
#if defined(Q_OS_UNIX)
    caughtSignal = 0;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[0], F_SETFL, ::fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadPending(); });

    struct sigaction action = {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    // Blocking reads on the bridge go on where they were.
    action.sa_flags = calls == Interrupting::RestartCalls ? SA_RESTART : 0;
    for (const int number : EndingSignals)
        ::sigaction(number, &action, nullptr);
#elif defined(Q_OS_WIN)
    instance = this;
    endedEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    if (QCoreApplication *app = QCoreApplication::instance()) {
        sessionEnd_ = std::make_unique<SessionEndFilter>(*this);
        app->installNativeEventFilter(sessionEnd_.get());
    }
#endif
}

ExitSignals::~ExitSignals()
{
#if defined(Q_OS_UNIX)
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : EndingSignals)
        ::sigaction(number, &action, nullptr);
    notifier_.reset();
    for (int &end : signalPipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
#elif defined(Q_OS_WIN)
    if (sessionEnd_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(sessionEnd_.get());
    instance = nullptr;
    // A console handler still waiting lets Windows end the process now.
    if (endedEvent)
        ::SetEvent(endedEvent);
#endif
}

int ExitSignals::Caught()
{
#if defined(Q_OS_UNIX)
    return caughtSignal;
#elif defined(Q_OS_WIN)
    return caughtEvent;
#else
    return 0;
#endif
}

void ExitSignals::ReadPending()
{
#if defined(Q_OS_UNIX)
    unsigned char number = 0;
    if (::read(signalPipe[1], &number, 1) == 1)
        emit Received(number);
#endif
}

QString ExitSignals::Name(int signalNumber)
{
#if defined(Q_OS_UNIX)
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        break;
    }
#elif defined(Q_OS_WIN)
    switch (signalNumber) {
    case CTRL_C_EVENT:
        return QStringLiteral("Ctrl+C");
    case CTRL_BREAK_EVENT:
        return QStringLiteral("Ctrl+Break");
    case CTRL_CLOSE_EVENT:
        return QStringLiteral("console close");
    case CTRL_LOGOFF_EVENT:
        return QStringLiteral("log-off");
    case CTRL_SHUTDOWN_EVENT:
        return QStringLiteral("shutdown");
    case SessionEnd:
        return QStringLiteral("end of the Windows session");
    default:
        break;
    }
#endif
    return QStringLiteral("signal %1").arg(signalNumber);
}

} // namespace harlix

#include "app/exit_signals.h"

#include <QSocketNotifier>
#include <QString>

#include <csignal>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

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
#endif
}

int ExitSignals::Caught()
{
#if defined(Q_OS_UNIX)
    return caughtSignal;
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
#endif
    return QStringLiteral("signal %1").arg(signalNumber);
}

} // namespace harlix

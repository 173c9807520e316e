#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) turned into
// a Qt signal on the GUI thread, so that the program ends through its own
// shutdown (the bridge and the journal file closed) rather than being cut
// off with its lock files left behind. The handler only writes the signal's
// number into a pipe; a socket notifier reads it in the event loop.
// On Windows the same goes for the console's control events (Ctrl+C,
// Ctrl+Break, its window closed, log-off, shutdown) and for the end of the
// session (WM_ENDSESSION), after which Windows ends the process at once.

#include <QObject>

#include <memory>

class QAbstractNativeEventFilter;
class QSocketNotifier;

namespace harlix {

class ExitSignals : public QObject {
    Q_OBJECT
public:
    // Whether a blocking system call that a signal interrupts goes on where
    // it was (the window: its reads on the bridge) or returns (the runs
    // without a window: a password typed on a terminal is not waited for).
    enum class Interrupting { RestartCalls, BreakCalls };

    // Installs the handlers; one instance per process. Where the system has
    // no such signals, nothing is installed.
    explicit ExitSignals(QObject *parent = nullptr, Interrupting calls = Interrupting::RestartCalls);
    ~ExitSignals() override;

    // The last ending signal received since the handlers were installed, 0
    // for none. Safe to ask anywhere: the handler only sets it, so a run
    // with no event loop turning asks this between its steps.
    static int Caught();

    // "SIGTERM", "SIGINT", "SIGHUP", the Windows event's name, or the number.
    static QString Name(int signalNumber);

#if defined(Q_OS_WIN)
    // The number Received carries when the Windows session ends (the
    // console's control events carry their own CTRL_*_EVENT numbers).
    static constexpr int SessionEnd = 0x10016;
#endif

signals:
    void Received(int signalNumber);

private:
    void ReadPending();

    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QAbstractNativeEventFilter> sessionEnd_;
};

} // namespace harlix

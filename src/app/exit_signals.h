#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) turned into
// a Qt signal on the GUI thread, so that the program ends through its own
// shutdown (the bridge and the journal file closed) rather than being cut
// off with its lock files left behind. The handler only writes the signal's
// number into a pipe; a socket notifier reads it in the event loop.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace harlix {

class ExitSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one instance per process. Where the system has
    // no such signals, nothing is installed.
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

    // "SIGTERM", "SIGINT", "SIGHUP" or the number.
    static QString Name(int signalNumber);

signals:
    void Received(int signalNumber);

private:
    void ReadPending();

    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace harlix

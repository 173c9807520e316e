#pragma once
// Serves one virtual controller on a pseudo-terminal, so a program opens it
// like any serial device (`harlix --port PATH`). The server keeps a slave
// descriptor of its own, so the line survives the client closing it; when a
// client closes, replies it left unread are thrown away, as a fresh open of
// a real bridge starts with an empty line. Linux only.

#include "sim/simulated_controller.h"

#include <QString>

#include <cstdint>
#include <deque>

namespace harlix::sim {

class PtyServer {
public:
    PtyServer(SimulatedController &controller, bool paced);
    // Writes one line per request to standard error: milliseconds since the
    // server opened and the command code, e.g. "1532 31".
    void SetTrace(bool trace) { trace_ = trace; }
    ~PtyServer();
    PtyServer(const PtyServer &) = delete;
    PtyServer &operator=(const PtyServer &) = delete;

    // Opens the pseudo-terminal and readies the stop signals (SIGINT,
    // SIGTERM, SIGHUP must already be blocked in every thread).
    bool Open(QString *error);
    QString SlavePath() const { return slavePath_; }
    // Answers requests until a stop signal arrives; returns the exit code.
    int Run();

private:
    struct PendingByte {
        std::uint8_t byte;
        std::int64_t dueNs;
    };

    void ReadRequests();
    void WriteDue();
    void DrainCloseEvents();
    void TraceNewRequests();
    std::int64_t PollTimeoutNs() const;

    SimulatedController &controller_;
    bool paced_;
    int master_ = -1;
    int slave_ = -1;
    int signals_ = -1;
    int watch_ = -1;
    QString slavePath_;
    std::deque<PendingByte> outgoing_;
    bool blocked_ = false;   // the line's buffer is full: wait until it drains
    bool trace_ = false;
    std::uint64_t traced_ = 0;
    std::int64_t openedNs_ = 0;
};

} // namespace harlix::sim

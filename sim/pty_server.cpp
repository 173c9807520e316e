/*
 * Runs a single loop that carries bytes between a pseudo-terminal and the simulated controller.
 * Open must succeed before Run, which sleeps until a stop signal, a client's close, a request or
 * the next due reply byte. Requests read from the master go to the controller, and its reply joins
 * a queue in which every byte has its own due time. WriteDue sends what is due, and a full line
 * holds the queue back until the terminal can take more.
 */
#include "sim/pty_server.h"

#include "sim/simulated_driver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace harlix::sim {

namespace {

std::int64_t NowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

QString SystemError(const char *what)
{
    // Reads errno, so it must be called right after the failing call, before another one can
    // overwrite it.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

void CloseIfOpen(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    // The value -1 marks the descriptor as closed, and ppoll skips negative descriptors.
    fd = -1;
}

} // namespace

PtyServer::PtyServer(SimulatedController &controller, bool paced) : controller_(controller), paced_(paced) {}

PtyServer::~PtyServer()
{
    CloseIfOpen(watch_);
    CloseIfOpen(signals_);
    CloseIfOpen(slave_);
    CloseIfOpen(master_);
}

bool PtyServer::Open(QString *error)
{
    // What was opened before a failure stays open until the destructor closes it.
    auto fail = [&](const char *what) {
        if (error)
            *error = SystemError(what);
        return false;
    };
    openedNs_ = NowNs();
    // ReadRequests reads until nothing is left, so a blocking master would hang the loop there.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail("grantpt/unlockpt");
    char name[PATH_MAX] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    slavePath_ = QString::fromLocal8Bit(name);

    // Our own slave descriptor: without it the master sees a hang-up each
    // time the client closes the line.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail("open slave");
    // Raw mode turns off echo and the translation of control characters, which would garble binary
    // frames.
    termios raw{};
    if (::tcgetattr(slave_, &raw) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B115200);
    ::cfsetospeed(&raw, B115200);
    if (::tcsetattr(slave_, TCSANOW, &raw) != 0)
        return fail("tcsetattr");

    sigset_t stops;
    sigemptyset(&stops);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, s);
    // The descriptor receives these signals only while they are blocked; otherwise their default
    // action would end the process.
    signals_ = ::signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signals_ < 0)
        return fail("signalfd");

    // Knowing when a client closes the line lets us drop what it left unread.
    // Without the watch the server still works; only stale bytes may wait.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && ::inotify_add_watch(watch_, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
        CloseIfOpen(watch_);
    return true;
}

std::int64_t PtyServer::PollTimeoutNs() const
{
    // A negative result means no time limit. With a full line the wait is for POLLOUT; the overdue
    // front byte would give a timeout of zero and keep the loop spinning.
    if (outgoing_.empty() || blocked_)
        return -1;
    return std::max<std::int64_t>(0, outgoing_.front().dueNs - NowNs());
}

int PtyServer::Run()
{
    for (;;) {
        pollfd fds[3] = {
            {signals_, POLLIN, 0},
            {watch_, POLLIN, 0},
            {master_, static_cast<short>(POLLIN | (blocked_ ? POLLOUT : 0)), 0},
        };
        const std::int64_t timeoutNs = PollTimeoutNs();
        // Splits the time into seconds and the rest: 1500000000 ns becomes 1 s and 500000000 ns. A
        // negative time is not passed on, as ppoll then gets a null pointer.
        timespec timeout{static_cast<time_t>(timeoutNs / 1000000000), static_cast<long>(timeoutNs % 1000000000)};
        const int ready = ::ppoll(fds, 3, timeoutNs < 0 ? nullptr : &timeout, nullptr);
        // An interrupted wait leaves revents at zero, so the pass goes on to WriteDue and the loop
        // waits again.
        if (ready < 0 && errno != EINTR) {
            std::perror("harlix-sim: ppoll");
            return 1;
        }
        if (fds[0].revents & POLLIN)
            return 0;
        // Close events first: a client that closed and reopened at once must
        // not lose the request it has just sent.
        if (fds[1].revents & POLLIN)
            DrainCloseEvents();
        if (fds[2].revents & POLLOUT)
            blocked_ = false;
        if (fds[2].revents & POLLIN)
            ReadRequests();
        else if (fds[2].revents & (POLLHUP | POLLERR))
            ::usleep(10000);   // no client and nothing to read: do not spin
        WriteDue();
    }
}

void PtyServer::ReadRequests()
{
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        const std::vector<std::uint8_t> reply = controller_.Receive(buffer, static_cast<std::size_t>(n));
        if (trace_)
            TraceNewRequests();
        // The request has crossed the line by now; the answer follows it,
        // as late as the controller makes it.
        std::int64_t due = NowNs() + controller_.ReplyDelayMs() * 1000000;
        // A reply may not overtake the one before it. Due times must not fall along the queue,
        // because the timeout looks only at the front and WriteDue stops at the first byte not yet
        // due.
        if (!outgoing_.empty())
            due = std::max(due, outgoing_.back().dueNs);
        for (std::uint8_t byte : reply) {
            // With pacing, a three-byte reply to a request due at D leaves at D plus one, two and
            // three byte times; without it all three are due at D.
            if (paced_)
                due += SimulatedDriver::ByteNs;
            outgoing_.push_back({byte, due});
        }
    }
}

void PtyServer::TraceNewRequests()
{
    const auto &requests = controller_.Model().Requests();
    const std::uint64_t total = controller_.Model().RequestTotal();
    // The total keeps counting while the list may hold fewer entries. With 12 requests in total
    // and 9 traced, the last 3 in the list are printed.
    const std::uint64_t fresh = std::min<std::uint64_t>(total - traced_, requests.size());
    const long long ms = (NowNs() - openedNs_) / 1000000;
    for (std::size_t i = requests.size() - fresh; i < requests.size(); ++i)
        std::fprintf(stderr, "%lld %02x\n", ms, requests[i].command);
    std::fflush(stderr);
    traced_ = total;
}

void PtyServer::WriteDue()
{
    const std::int64_t now = NowNs();
    std::uint8_t chunk[4096];
    while (!blocked_ && !outgoing_.empty() && outgoing_.front().dueNs <= now) {
        std::size_t n = 0;
        while (n < sizeof chunk && n < outgoing_.size() && outgoing_[n].dueNs <= now) {
            chunk[n] = outgoing_[n].byte;
            ++n;
        }
        const ssize_t written = ::write(master_, chunk, n);
        if (written < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                blocked_ = true;
            else if (errno != EINTR)
                outgoing_.clear();   // the line is broken: nobody will read this
            return;
        }
        // A short write removes only the bytes the terminal took; the rest stay in front for the
        // next round.
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + written);
    }
}

void PtyServer::DrainCloseEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::read(watch_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // The events' contents do not matter, since the watch asks for closes only; several closes
        // lead to one cleanup.
        closed = true;
    }
    if (!closed)
        return;
    outgoing_.clear();
    blocked_ = false;
    ::tcflush(slave_, TCIFLUSH);   // replies the client left unread
    // Also drops what the controller holds of a half-sent request, so it cannot run into the next
    // client's first one.
    controller_.ResetLine();
}

} // namespace harlix::sim

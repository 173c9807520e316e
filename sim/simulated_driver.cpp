/*
 * Plays the driver side of a USB serial link in memory, with a virtual controller behind each
 * bridge. Open hands out a handle, the setters record the line settings, and Write passes bytes to
 * the controller only when those settings fit. The reply goes through Queue into the bridge's
 * incoming bytes, each stamped with its arrival time. Read takes them out through TakeArrived,
 * which mixes in line noise, and waits on the shared clock while nothing has arrived. Calls that
 * take a handle find their bridge through Lookup, which tells an unplugged bridge's handle from an
 * invalid one.
 */
#include "sim/simulated_driver.h"

#include "link/wake_codec.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

namespace harlix::sim {

namespace {

constexpr std::uint32_t PowerOnBaud = 9600;
constexpr std::uint32_t LineBaud = 115200;
constexpr std::int64_t NsPerMs = 1000000;

void CopyText(const QByteArray &text, char *buffer, int size)
{
    const int n = std::min<int>(static_cast<int>(text.size()), size);
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(n));
    if (n < size)
        buffer[n] = '\0';
}

} // namespace

// Keeps its place in bridges_ whether plugged or not, so the bridge numbers callers use stay valid
// after Unplug.
struct SimulatedDriver::Bridge {
    struct PendingByte {
        std::uint8_t byte;
        std::int64_t dueNs;   // clock time at which it has arrived
    };

    std::unique_ptr<SimulatedController> controller;
    QByteArray serialNumber;
    bool plugged = true;
    FtHandle handle = 0;      // 0: not open
    std::deque<PendingByte> incoming;
    std::uint32_t baud = PowerOnBaud;
    std::uint8_t wordLength = 8, stopBits = 0, parity = 0;
    std::uint16_t flow = 0;
    std::uint32_t readTimeoutMs = 0;
    std::int64_t noiseGapMs = 0;      // 0: a quiet line
    std::int64_t nextNoiseMs = 0;
    // The seed is fixed, so a bridge gives the same row of noise values on each run.
    std::minstd_rand noise{1};

    bool LineMatches() const
    {
        return baud == LineBaud && wordLength == 8 && stopBits == 0 && parity == 0 && flow == 0;
    }
    // Shared by Open, Close and Unplug. The plug state, the controller and the noise settings are
    // left alone, so noise goes on after a new opening while the line has to be configured again.
    void Forget()
    {
        handle = 0;
        incoming.clear();
        baud = PowerOnBaud;
        wordLength = 8;
        stopBits = parity = 0;
        flow = 0;
        readTimeoutMs = 0;
    }
};

SimulatedDriver::SimulatedDriver(Clock &clock) : clock_(clock) {}

// Defined here because unique_ptr needs the complete Bridge type to delete one, and the header
// only declares it.
SimulatedDriver::~SimulatedDriver() = default;

SimulatedController &SimulatedDriver::AddBridge(std::unique_ptr<SimulatedController> controller)
{
    auto bridge = std::make_unique<Bridge>();
    const int number = static_cast<int>(bridges_.size()) + 1;
    bridge->controller = std::move(controller);
    // One above the count so far, padded to six digits: the first bridge is VC000001, the twelfth
    // VC000012.
    bridge->serialNumber = QByteArray("VC") + QByteArray::number(number).rightJustified(6, '0');
    bridges_.push_back(std::move(bridge));
    // The controller lives on the heap, so this reference stays valid when bridges_ grows.
    return *bridges_.back()->controller;
}

SimulatedController &SimulatedDriver::AddController(ControllerState state)
{
    const auto seed = static_cast<std::uint32_t>(bridges_.size()) + 1;
    return AddBridge(std::make_unique<SimulatedController>(clock_, std::move(state), seed));
}

SimulatedController &SimulatedDriver::AddController(const Scenario &scenario)
{
    // An unpaced scenario leaves the setting as it is: adding one after a paced one does not turn
    // pacing off.
    if (scenario.paced)
        paced_ = true;
    return AddBridge(MakeController(scenario, clock_));
}

SimulatedController &SimulatedDriver::Controller(int bridge)
{
    return *bridges_.at(static_cast<std::size_t>(bridge))->controller;
}

SimulatedController &SimulatedDriver::SwapController(ControllerState state, int bridge)
{
    Bridge &b = *bridges_.at(static_cast<std::size_t>(bridge));
    // Counting the swapped-out controllers gives repeated swaps new seeds: with one bridge the
    // first swap uses 2, the second 3.
    const auto seed = static_cast<std::uint32_t>(bridges_.size() + swappedOut_.size()) + 1;
    swappedOut_.push_back(std::exchange(b.controller, std::make_unique<SimulatedController>(clock_, std::move(state), seed)));
    b.incoming.clear();
    return *b.controller;
}

void SimulatedDriver::Unplug(int bridge)
{
    Bridge &b = *bridges_.at(static_cast<std::size_t>(bridge));
    if (!b.plugged)
        return;
    // The handle must be noted before Forget sets it to 0. Lookup then answers FT_IO_ERROR for it
    // until Close erases it.
    if (b.handle)
        staleHandles_.insert(b.handle);
    b.Forget();
    b.plugged = false;
}

void SimulatedDriver::Replug(int bridge)
{
    Bridge &b = *bridges_.at(static_cast<std::size_t>(bridge));
    b.plugged = true;
    // A request cut off by the unplugging must not join up with the first bytes written
    // afterwards.
    b.controller->ResetLine();
}

void SimulatedDriver::NoisyLine(std::int64_t gapMs, int bridge)
{
    Bridge &b = *bridges_.at(static_cast<std::size_t>(bridge));
    // A negative gap counts as 0, which means no noise.
    b.noiseGapMs = std::max<std::int64_t>(0, gapMs);
    b.nextNoiseMs = clock_.NowMs() + b.noiseGapMs;
}

bool SimulatedDriver::IsPlugged(int bridge) const
{
    return bridges_.at(static_cast<std::size_t>(bridge))->plugged;
}

bool SimulatedDriver::IsOpen(int bridge) const
{
    return bridges_.at(static_cast<std::size_t>(bridge))->handle != 0;
}

std::uint32_t SimulatedDriver::ReadTimeoutMs(int bridge) const
{
    return bridges_.at(static_cast<std::size_t>(bridge))->readTimeoutMs;
}

SimulatedDriver::Bridge *SimulatedDriver::Plugged(std::uint32_t index)
{
    // The index counts plugged bridges only: && skips the decrement for an unplugged one. With
    // bridge 0 unplugged, index 1 drops to 0 at bridge 1 and matches bridge 2.
    for (auto &bridge : bridges_)
        if (bridge->plugged && index-- == 0)
            return bridge.get();
    return nullptr;
}

SimulatedDriver::Bridge *SimulatedDriver::Lookup(FtHandle handle, FtStatus &status)
{
    status = FT_OK;
    // Bridges that are not open hold handle 0, so a search for 0 would wrongly find one of them.
    if (handle != 0)
        for (auto &bridge : bridges_)
            if (bridge->handle == handle)
                return bridge.get();
    status = staleHandles_.count(handle) ? FT_IO_ERROR : FT_INVALID_HANDLE;
    return nullptr;
}

FtStatus SimulatedDriver::CountDevices(std::uint32_t &count)
{
    count = static_cast<std::uint32_t>(
        std::count_if(bridges_.begin(), bridges_.end(), [](const auto &b) { return b->plugged; }));
    return FT_OK;
}

FtStatus SimulatedDriver::ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size)
{
    const Bridge *bridge = Plugged(index);
    if (!bridge)
        return FT_DEVICE_NOT_FOUND;
    if (!buffer || size <= 0)
        return FT_INVALID_PARAMETER;
    if (what & FT_OPEN_BY_SERIAL_NUMBER)
        CopyText(bridge->serialNumber, buffer, size);
    else if (what & FT_OPEN_BY_DESCRIPTION)
        CopyText("Virtual controller", buffer, size);
    else
        return FT_INVALID_PARAMETER;
    return FT_OK;
}

FtStatus SimulatedDriver::Open(int index, FtHandle &handle)
{
    // The sign is checked before the cast, which would turn -1 into a huge index.
    Bridge *bridge = index >= 0 ? Plugged(static_cast<std::uint32_t>(index)) : nullptr;
    if (!bridge)
        return FT_DEVICE_NOT_FOUND;
    if (bridge->handle)
        return FT_DEVICE_NOT_OPENED;   // already open: D2XX allows one handle per device
    bridge->Forget();
    bridge->nextNoiseMs = clock_.NowMs() + bridge->noiseGapMs;   // opening purges the line
    bridge->handle = nextHandle_++;
    bridge->controller->ResetLine();
    handle = bridge->handle;
    return FT_OK;
}

FtStatus SimulatedDriver::Close(FtHandle handle)
{
    // Looked at before Lookup, which would report FT_IO_ERROR for such a handle. The erase
    // succeeds once; closing the same handle again gives FT_INVALID_HANDLE.
    if (staleHandles_.erase(handle))
        return FT_OK;   // the device is gone; its handle is released all the same
    FtStatus status;
    Bridge *bridge = Lookup(handle, status);
    if (!bridge)
        return status;
    bridge->Forget();
    return FT_OK;
}

void SimulatedDriver::Queue(Bridge &bridge, const std::vector<std::uint8_t> &reply, std::size_t requestBytes,
                            std::int64_t delayMs)
{
    // Due time 0 counts as already arrived. Behind an earlier late reply these bytes still wait
    // their turn, because TakeArrived looks only at the front of the queue.
    if (!paced_ && delayMs == 0) {
        for (std::uint8_t byte : reply)
            bridge.incoming.push_back({byte, 0});
        return;
    }
    // The request has to cross the line before the controller can answer
    // (a late controller takes its time on top), and the answer queues up
    // behind whatever is still on its way.
    std::int64_t due = (clock_.NowMs() + delayMs) * NsPerMs;
    // Example: a 10-byte request written at 0 ms has crossed after 868060 ns, and the first reply
    // byte is due one byte time later, at 954866 ns.
    if (paced_)
        due += static_cast<std::int64_t>(requestBytes) * ByteNs;
    if (!bridge.incoming.empty())
        due = std::max(due, bridge.incoming.back().dueNs);
    for (std::uint8_t byte : reply) {
        if (paced_)
            due += ByteNs;
        bridge.incoming.push_back({byte, due});
    }
}

FtStatus SimulatedDriver::Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written)
{
    written = 0;
    FtStatus status;
    Bridge *bridge = Lookup(handle, status);
    if (!bridge)
        return status;
    if (!buffer && length)
        return FT_INVALID_PARAMETER;
    written = length;
    if (!bridge->LineMatches())
        return FT_OK;   // the controller hears noise at the wrong speed and answers nothing
    // Receive has to run first: it sets the delay that ReplyDelayMs reports for this reply.
    const auto reply = bridge->controller->Receive(buffer, length);
    Queue(*bridge, reply, length, bridge->controller->ReplyDelayMs());
    return FT_OK;
}

QString SimulatedDriver::BridgeName(std::uint32_t index) const
{
    if (bridges_.size() <= 1)
        return QStringLiteral("the virtual controller");
    return QStringLiteral("virtual controller %1").arg(index + 1);
}

FtStatus SimulatedDriver::Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received)
{
    received = 0;
    FtStatus status;
    Bridge *bridge = Lookup(handle, status);
    if (!bridge)
        return status;
    if (!buffer && length)
        return FT_INVALID_PARAMETER;
    // Fixed once for the whole call, so arriving bytes do not extend the time-out. With a time-out
    // of 0 only bytes that have already arrived are returned.
    const std::int64_t deadlineMs = clock_.NowMs() + bridge->readTimeoutMs;
    while (received < length) {
        const std::int64_t nowMs = clock_.NowMs();
        std::int64_t nextMs = -1;
        if (TakeArrived(*bridge, nowMs, buffer[received], nextMs)) {
            ++received;
            continue;
        }
        // Wait for the next byte on its way, or to the end of the time-out.
        const std::int64_t wakeMs = nextMs < 0 ? deadlineMs : std::min(deadlineMs, nextMs);
        // Reached only after TakeArrived found nothing, so a byte due exactly at the deadline is
        // still delivered: the loop waits until then and tries once more before it stops.
        if (wakeMs <= nowMs)
            break;
        clock_.Wait(wakeMs - nowMs);
    }
    return FT_OK;
}

// The caller sets nextMs to -1 beforehand: it stays untouched when nothing is on its way, and the
// noise branch below reads it to see whether a reply time was stored.
bool SimulatedDriver::TakeArrived(Bridge &bridge, std::int64_t nowMs, std::uint8_t &byte, std::int64_t &nextMs)
{
    const bool replying = !bridge.incoming.empty();
    const std::int64_t replyNs = replying ? bridge.incoming.front().dueNs : 0;
    const bool noisy = bridge.noiseGapMs > 0;
    // Whichever came first: the controller's next byte or the line's noise.
    if (noisy && bridge.nextNoiseMs <= nowMs && (!replying || bridge.nextNoiseMs * NsPerMs < replyNs)) {
        // Drawing from 0 to 0xFE and putting 0xFF in the place of FEND gives the remaining 255
        // values equal odds.
        std::uniform_int_distribution<int> value(0, 0xFE);
        const auto b = static_cast<std::uint8_t>(value(bridge.noise));
        byte = b == wake::FEND ? 0xFF : b;   // never a frame start
        // Steps from the planned time, not from now, so a late reader gets each byte it missed:
        // with a gap of 10 and the next due at 10, calls at 35 ms deliver three and leave 40.
        bridge.nextNoiseMs += bridge.noiseGapMs;
        return true;
    }
    if (replying && replyNs <= nowMs * NsPerMs) {
        byte = bridge.incoming.front().byte;
        bridge.incoming.pop_front();
        return true;
    }
    // Rounded up to the millisecond in which the byte is there: 954866 ns becomes 1. Rounded down
    // it would be 0, and a Read at 0 ms would see no time left to wait and stop early.
    if (replying)
        nextMs = (replyNs + NsPerMs - 1) / NsPerMs;
    if (noisy)
        nextMs = nextMs < 0 ? bridge.nextNoiseMs : std::min(nextMs, bridge.nextNoiseMs);
    return false;
}

FtStatus SimulatedDriver::SetBaudRate(FtHandle handle, std::uint32_t baud)
{
    FtStatus status;
    Bridge *bridge = Lookup(handle, status);
    if (!bridge)
        return status;
    if (baud == 0)
        return FT_INVALID_BAUD_RATE;
    bridge->baud = baud;
    return FT_OK;
}

FtStatus SimulatedDriver::SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                                 std::uint8_t parity)
{
    FtStatus status;
    Bridge *bridge = Lookup(handle, status);
    if (!bridge)
        return status;
    // The D2XX codes: stop bits 0 means one and 2 means two, parity runs from 0 (none) to 4
    // (space). A refused call changes none of the three settings.
    if ((wordLength != 7 && wordLength != 8) || (stopBits != 0 && stopBits != 2) || parity > 4)
        return FT_INVALID_PARAMETER;
    bridge->wordLength = wordLength;
    bridge->stopBits = stopBits;
    bridge->parity = parity;
    return FT_OK;
}

FtStatus SimulatedDriver::SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t, std::uint8_t)
{
    FtStatus status;
    Bridge *bridge = Lookup(handle, status);
    if (!bridge)
        return status;
    bridge->flow = flow;
    return FT_OK;
}

// The write time-out is ignored, since Write finishes without waiting.
FtStatus SimulatedDriver::SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t)
{
    FtStatus status;
    Bridge *bridge = Lookup(handle, status);
    if (!bridge)
        return status;
    bridge->readTimeoutMs = readMs;
    return FT_OK;
}

} // namespace harlix::sim

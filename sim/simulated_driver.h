#pragma once
// The in-process bridge: a UsbDriver whose devices are virtual controllers.
// Bytes written are parsed into requests and answered by the controller;
// replies are read back byte by byte. A read on an empty line waits the read
// time-out on the driver's Clock and returns FT_OK with nothing, as D2XX
// does: on a ManualClock that costs no real time, on a SystemClock the
// program sees the waits of a real device.
//
//   ManualClock clock;
//   SimulatedDriver driver(clock);
//   SimulatedController &controller = driver.AddController();   // or AddController(scenario)
//   UsbPort port(driver);  WakeCodec codec(port);
//   port.GetDeviceCount(); port.OpenDevice(0); port.ConfigureLine();
//   driver.Unplug();  ...  driver.Replug();
//
// Like a real bridge it runs at 9600 baud after opening: until the line is
// set to 115200 baud 8N1 without flow control the controller hears garbage
// and answers nothing.

#include "link/clock.h"
#include "link/usb_driver.h"
#include "sim/scenario.h"
#include "sim/simulated_controller.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

namespace harlix::sim {

class SimulatedDriver final : public harlix::UsbDriver {
public:
    // Wire time of one byte at 115200 baud with 8N1 framing (10 bits).
    static constexpr std::int64_t ByteNs = 86806;

    explicit SimulatedDriver(Clock &clock);
    ~SimulatedDriver() override;

    // A further bridge with its controller; bridges count in the order added.
    SimulatedController &AddController(ControllerState state = {});
    // A controller as the scenario describes it (state, liveliness, faults,
    // seed); a paced scenario paces the whole driver.
    SimulatedController &AddController(const Scenario &scenario);
    SimulatedController &Controller(int bridge = 0);
    int BridgeCount() const { return static_cast<int>(bridges_.size()); }

    // Another controller behind the same bridge, as when its cable is moved
    // to another cabinet: the handle stays open and the line keeps its
    // settings; what was on its way from the old one is lost. The old
    // controller stays alive for what it received.
    SimulatedController &SwapController(ControllerState state = {}, int bridge = 0);

    // The bridge leaves the bus: open handles fail with FT_IO_ERROR and the
    // device count drops. Replugged, it is a new device to be opened again.
    void Unplug(int bridge = 0);
    void Replug(int bridge = 0);
    bool IsPlugged(int bridge = 0) const;
    bool IsOpen(int bridge = 0) const;

    // Replies arrive byte by byte at the line's pace instead of at once.
    void SetPaced(bool paced) { paced_ = paced; }
    // The line itself picks up noise: from now on a byte that is no frame
    // start arrives every `gapMs` of clock time, among whatever the
    // controller sends, until QuietLine(). It outlives closing and opening.
    void NoisyLine(std::int64_t gapMs, int bridge = 0);
    void QuietLine(int bridge = 0) { NoisyLine(0, bridge); }
    std::uint32_t ReadTimeoutMs(int bridge = 0) const;

    FtStatus CountDevices(std::uint32_t &count) override;
    FtStatus ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size) override;
    FtStatus Open(int index, FtHandle &handle) override;
    FtStatus Close(FtHandle handle) override;
    FtStatus Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) override;
    FtStatus Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written) override;
    FtStatus SetBaudRate(FtHandle handle, std::uint32_t baud) override;
    FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    FtStatus SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override;
    FtStatus SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    Clock &LinkClock() override { return clock_; }
    // Named as what it is in messages, not as a bridge a person could look
    // for: "the virtual controller", or "virtual controller 2" among several.
    QString BridgeName(std::uint32_t index) const override;
    QString Name() const override { return QStringLiteral("the virtual controller"); }

private:
    struct Bridge;
    SimulatedController &AddBridge(std::unique_ptr<SimulatedController> controller);
    // The bridge behind an open handle; `status` says why there is none.
    Bridge *Lookup(FtHandle handle, FtStatus &status);
    Bridge *Plugged(std::uint32_t index);
    void Queue(Bridge &bridge, const std::vector<std::uint8_t> &reply, std::size_t requestBytes, std::int64_t delayMs);
    // The next byte that has arrived by `nowMs`, if any; otherwise when the
    // next one will have (or -1 when none is on its way).
    bool TakeArrived(Bridge &bridge, std::int64_t nowMs, std::uint8_t &byte, std::int64_t &nextMs);

    Clock &clock_;
    std::vector<std::unique_ptr<Bridge>> bridges_;
    std::set<FtHandle> staleHandles_;   // handles of bridges that were unplugged
    std::vector<std::unique_ptr<SimulatedController>> swappedOut_;
    FtHandle nextHandle_ = 0x5100;
    bool paced_ = false;
};

} // namespace harlix::sim

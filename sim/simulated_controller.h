#pragma once
// One virtual controller as it sits behind a bridge: the bytes the program
// writes go in, the wire bytes of its replies come out. It keeps its model
// in step with a Clock (controller time, demo liveliness) and passes every
// reply through its fault queue.
//
//   ManualClock clock;
//   SimulatedController controller(clock);
//   controller.State().journal.records.resize(30);
//   controller.InjectFault({FaultKind::BadCrc});
//   auto wire = controller.Receive(requestBytes);

#include "link/clock.h"
#include "sim/controller_model.h"
#include "sim/faults.h"
#include "sim/frame_parser.h"
#include "sim/live_scenario.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace harlix::sim {

class SimulatedController {
public:
    explicit SimulatedController(Clock &clock, ControllerState state = {}, std::uint32_t seed = 1);

    ControllerModel &Model() { return model_; }
    ControllerState &State() { return model_.State(); }

    // Demo liveliness (battery, charge, door, cards, keys); off by default.
    void SetLive(bool live) { live_ = live; }
    bool Live() const { return live_; }

    void InjectFault(const Fault &fault) { faults_.Add(fault); }
    // The next request with this code is lost on its way: the controller
    // never hears it, so it neither runs nor answers it.
    void MissRequest(std::uint8_t command) { missed_ = command; }
    void ClearFaults() { faults_.Clear(); }

    // Takes bytes from the line; returns what the controller sends back.
    // A late reply's bytes are held back: ReplyDelayMs() says how long.
    std::vector<std::uint8_t> Receive(const std::uint8_t *bytes, std::size_t count);
    std::vector<std::uint8_t> Receive(const std::vector<std::uint8_t> &bytes)
    {
        return Receive(bytes.data(), bytes.size());
    }
    // How long after the request the bytes the last Receive returned start
    // to come (0: at once).
    std::int64_t ReplyDelayMs() const { return replyDelayMs_; }
    // Brings the model up to the clock's present.
    void Sync();
    // The line was opened anew: a half-received request is forgotten.
    void ResetLine() { parser_.Reset(); }

    int RefusedFrames() const { return parser_.RefusedFrames(); }

private:
    void AdvanceTo(std::int64_t ms);

    Clock &clock_;
    ControllerModel model_;
    LiveScenario scenario_;
    FaultInjector faults_;
    FrameParser parser_;
    bool live_ = false;
    std::int64_t lastMs_;
    std::int64_t replyDelayMs_ = 0;
    std::optional<std::uint8_t> missed_;
};

} // namespace harlix::sim

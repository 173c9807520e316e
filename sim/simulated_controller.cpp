#include "sim/simulated_controller.h"

#include <algorithm>

namespace harlix::sim {

// Starting lastMs_ at the clock's present keeps time before construction out of the first Sync.
SimulatedController::SimulatedController(Clock &clock, ControllerState state, std::uint32_t seed)
    : clock_(clock), model_(std::move(state)), scenario_(seed), faults_(seed), lastMs_(clock.NowMs())
{
}

void SimulatedController::AdvanceTo(std::int64_t ms)
{
    model_.AdvanceTime(ms - lastMs_);
    lastMs_ = ms;
}

void SimulatedController::Sync()
{
    const std::int64_t now = clock_.NowMs();
    // Each step of the demo happens at its own moment, so what it journals
    // carries that moment's time.
    if (live_)
        while (const auto due = scenario_.NextStepDue(now)) {
            AdvanceTo(*due);
            scenario_.Step(model_);
        }
    AdvanceTo(now);
}

std::vector<std::uint8_t> SimulatedController::Receive(const std::uint8_t *bytes, std::size_t count)
{
    Sync();
    std::vector<std::uint8_t> wire;
    replyDelayMs_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto request = parser_.Push(bytes[i]);
        if (!request)
            continue;
        if (missed_ == request->command) {
            missed_.reset();
            std::fill(request->data.begin(), request->data.end(), std::uint8_t{0});
            continue;
        }
        for (const Frame &reply : model_.Handle(*request)) {
            const Transmission out = faults_.Transmit(reply);
            replyDelayMs_ = std::max(replyDelayMs_, out.delayMs);
            wire.insert(wire.end(), out.wire.begin(), out.wire.end());
        }
        // Handled: its bytes (a password among them) do not linger in freed memory.
        std::fill(request->data.begin(), request->data.end(), std::uint8_t{0});
    }
    return wire;
}

} // namespace harlix::sim

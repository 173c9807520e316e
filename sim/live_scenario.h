#pragma once
// The demo's liveliness: every half second of controller time the battery
// voltage wobbles, charging modules fill up (and slowly leak), the door
// input changes now and then, and while an editor is open a card is held at
// a reader or a code is typed on the keypad. Door changes, charged modules,
// cards and codes are journaled. Driven by the step times and a seeded
// generator, so the same seed and the same clock give the same story.

#include "sim/controller_model.h"

#include <cstdint>
#include <optional>
#include <random>

namespace harlix::sim {

class LiveScenario {
public:
    static constexpr std::int64_t StepMs = 500;
    static constexpr int DoorInput = 0;

    explicit LiveScenario(std::uint32_t seed = 1) : random_(seed) {}

    // The time of the next step due by `nowMs`, counted off as taken; none
    // when no step is due. The first call only starts the count.
    std::optional<std::int64_t> NextStepDue(std::int64_t nowMs);
    void Step(ControllerModel &model);

private:
    void WobbleBattery(ControllerState &state);
    void ChargeModules(ControllerModel &model);
    void ToggleDoor(ControllerModel &model);
    void PlayCardReaders(ControllerModel &model);
    void PlayKeypad(ControllerModel &model);
    int Random(int low, int high);

    std::mt19937 random_;
    std::optional<std::int64_t> nextStepMs_;
    std::int64_t step_ = 0;
    std::optional<std::uint8_t> batteryBase_;
    std::int64_t nextDoorStep_ = 0;
    int cardReader_ = 0;
    bool holdingCard_ = false;
    int cardsShown_ = 0;
};

} // namespace harlix::sim

#include "sim/live_scenario.h"

#include "sim/events.h"

#include <algorithm>

namespace harlix::sim {

namespace {

constexpr int ChargeStep = 3;                 // raw units per step while charging
constexpr std::uint8_t ChargedFrom = 165;     // charge 362: the bar has turned lime
constexpr std::uint8_t RechargeBelow = 230;
constexpr int LeakEverySteps = 20;
constexpr int CardCycleSteps = 12;            // a card every 6 s ...
constexpr int CardHeldSteps = 4;              // ... held for 2 s
constexpr int KeypadCycleSteps = 24;          // a code typed every 12 s
constexpr std::int64_t MaxCatchUpSteps = 10000;

// One step of a module's charger; true when the module has just become charged.
bool ChargeModule(ModuleState &m, std::int64_t step)
{
    if (!(m.bits & module_bit::HvEnable) || (m.bits & module_bit::Destroyed))
        return false;
    if (m.bits & module_bit::ChargerOn) {
        const bool wasCharged = m.bits & module_bit::Charged;
        m.chargeRaw = static_cast<std::uint8_t>(std::min(255, m.chargeRaw + ChargeStep));
        if (m.chargeRaw >= ChargedFrom)
            m.bits |= module_bit::Charged;
        if (m.chargeRaw == 255)
            m.bits &= ~module_bit::ChargerOn;
        return !wasCharged && (m.bits & module_bit::Charged);
    }
    if (step % LeakEverySteps == 0 && m.chargeRaw > 0) {
        --m.chargeRaw;
        if (m.chargeRaw < RechargeBelow)
            m.bits |= module_bit::ChargerOn;
    }
    return false;
}

} // namespace

int LiveScenario::Random(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random_);
}

std::optional<std::int64_t> LiveScenario::NextStepDue(std::int64_t nowMs)
{
    if (!nextStepMs_) {
        nextStepMs_ = nowMs + StepMs;
        return std::nullopt;
    }
    // A clock that jumped far ahead (a test, a suspended machine) does not
    // replay hours of wobble.
    if ((nowMs - *nextStepMs_) / StepMs > MaxCatchUpSteps)
        nextStepMs_ = nowMs - MaxCatchUpSteps * StepMs;
    if (*nextStepMs_ > nowMs)
        return std::nullopt;
    const std::int64_t due = *nextStepMs_;
    *nextStepMs_ += StepMs;
    return due;
}

void LiveScenario::Step(ControllerModel &model)
{
    ++step_;
    ControllerState &state = model.State();
    WobbleBattery(state);
    ChargeModules(model);
    ToggleDoor(model);
    PlayCardReaders(model);
    PlayKeypad(model);
}

void LiveScenario::WobbleBattery(ControllerState &state)
{
    if (!batteryBase_)
        batteryBase_ = state.batteryRaw;
    state.batteryRaw = static_cast<std::uint8_t>(std::clamp(*batteryBase_ + Random(-1, 1), 0, 255));
}

void LiveScenario::ChargeModules(ControllerModel &model)
{
    ForEachModule(model.State(), [&](ModuleState &m, std::uint8_t number) {
        if (ChargeModule(m, step_))
            model.Log(event::ModuleCharged, number);
    });
}

void LiveScenario::ToggleDoor(ControllerModel &model)
{
    if (nextDoorStep_ == 0)
        nextDoorStep_ = step_ + Random(20, 40);
    if (step_ < nextDoorStep_)
        return;
    const bool open = model.State().inBits & (1u << DoorInput);
    model.SetInput(DoorInput, !open);
    nextDoorStep_ = step_ + Random(30, 50);
}

void LiveScenario::PlayCardReaders(ControllerModel &model)
{
    if (!model.State().cardEditor.editing)
        return;
    const std::int64_t phase = step_ % CardCycleSteps;
    if (phase == CardHeldSteps && holdingCard_) {
        holdingCard_ = false;
        model.RemoveCard(cardReader_);
        cardReader_ = 1 - cardReader_;
        return;
    }
    if (phase != 0)
        return;
    // The readers take turns; each sees a new card, then one it knows
    // already (when it knows any), and so on.
    const auto &known = model.State().cardEditor.readers[cardReader_].cards;
    CardId card{};
    if (cardsShown_++ / 2 % 2 == 1 && !known.empty()) {
        card = known[static_cast<std::size_t>(Random(0, static_cast<int>(known.size()) - 1))];
    } else {
        for (auto &byte : card)
            byte = static_cast<std::uint8_t>(Random(0, 255));
    }
    model.PresentCard(cardReader_, card);
    holdingCard_ = true;
}

void LiveScenario::PlayKeypad(ControllerModel &model)
{
    const KeypadState &keypad = model.State().keypad;
    if (!keypad.editing)
        return;
    // Each key is held for one step and released for the next; the code
    // ends with '#'. The rounds go: code 1, a wrong code, no code ('*'
    // clears what was typed), code 2.
    const std::int64_t round = step_ / KeypadCycleSteps;
    const QByteArray typed[] = {keypad.code1, QByteArray("9090"), QByteArray("*"), keypad.code2};
    const QByteArray code = typed[round % std::size(typed)] + '#';
    const std::int64_t phase = step_ % KeypadCycleSteps;
    const std::int64_t key = phase / 2;
    if (key >= code.size())
        return;
    if (phase % 2 == 0)
        model.PressKey(code[static_cast<int>(key)]);
    else
        model.ReleaseKey();
}

} // namespace harlix::sim

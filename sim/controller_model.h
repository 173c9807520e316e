#pragma once
// The controller's side of every command the program sends: it takes one
// request and gives the frames the controller puts on the wire in answer
// (none for a code it does not know). Time passes only when told, so a test
// on a manual clock decides every second of it.

#include "sim/controller_state.h"
#include "sim/frame_parser.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace harlix::sim {

class ControllerModel {
public:
    explicit ControllerModel(ControllerState state = {});

    ControllerState &State() { return state_; }
    const ControllerState &State() const { return state_; }

    // The replies to one request, in wire order.
    std::vector<Frame> Handle(const Frame &request);
    // Lets `ms` pass: the calendar clock, the running-time counters and the
    // battery time move on by whole seconds.
    void AdvanceTime(std::int64_t ms);

    // The world around the controller (what a person or the wiring does).
    void Log(std::uint8_t code1, std::uint8_t code2 = 0);
    void SetInput(int input, bool on);
    void SetOnBattery(bool onBattery);
    void PressKey(char key);
    void ReleaseKey();
    // reader: 0 or 1.
    void PresentCard(int reader, const CardId &card);
    void RemoveCard(int reader);

    // The last requests received, oldest first (at most RequestHistory).
    const std::deque<Frame> &Requests() const { return requests_; }
    static constexpr std::size_t RequestHistory = 256;
    // Every request received since the controller was made.
    std::uint64_t RequestTotal() const { return requestTotal_; }

private:
    struct Route {
        std::uint8_t command;
        std::vector<Frame> (*answer)(ControllerModel &, const Frame &);
    };
    static const std::vector<Route> &Routes();

    std::vector<Frame> Login(const Frame &);
    std::vector<Frame> ResetPassword(const Frame &);
    std::vector<Frame> ChangePassword(const Frame &);
    std::vector<Frame> JournalStream(const Frame &);
    std::vector<Frame> ClearJournal(const Frame &);
    std::vector<Frame> Fan(const Frame &);
    std::vector<Frame> SwitchMode(const Frame &);
    std::vector<Frame> SetClock(const Frame &);
    std::vector<Frame> Activate(const Frame &);
    std::vector<Frame> ClearActivation(const Frame &);
    std::vector<Frame> SetProductionDate(const Frame &);
    std::vector<Frame> SetServiceDate(const Frame &);
    std::vector<Frame> BatteryTimerWrite(const Frame &);
    std::vector<Frame> KeypadEnter(const Frame &);
    std::vector<Frame> KeypadLeave(const Frame &);
    std::vector<Frame> KeypadSetCode(const Frame &);
    std::vector<Frame> KeypadSetOptions(const Frame &);
    std::vector<Frame> CardEditorEnter(const Frame &);
    std::vector<Frame> CardEditorLeave(const Frame &);
    std::vector<Frame> CardRegistration(const Frame &);
    std::vector<Frame> CardClear(const Frame &);

    void EnterMode(std::uint8_t modeNumber);
    void Remember(const Frame &request);

    ControllerState state_;
    std::int64_t msCarry_ = 0;
    std::uint32_t batterySeconds_ = 0;
    std::deque<Frame> requests_;
    std::uint64_t requestTotal_ = 0;
};

} // namespace harlix::sim

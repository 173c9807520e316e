#pragma once
// Everything the virtual controller knows, as plain values. A test or a
// scenario sets the fields directly; ControllerModel reads and changes them
// as commands arrive and as time passes.

#include "link/guard_modes.h"
#include <QByteArray>
#include <QDateTime>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace harlix::sim {

constexpr int MaxModules = 9;
constexpr int FurtherDeviceSlots = 3;
constexpr int JournalCapacity = 500;
constexpr int PasswordFieldSize = 15;
constexpr int KeypadCodeSize = 10;
constexpr int CardIdSize = 6;
constexpr int MaxCardsPerReader = 255;
constexpr int ModeRuleBlocks = 6;

// Guard modes the buttons move between (mode number = power-and-mode byte >> 1).
namespace mode = ::harlix::guard_mode;

namespace module_bit {
constexpr std::uint8_t HvEnable = 0x01;
constexpr std::uint8_t Charged = 0x02;
constexpr std::uint8_t Destroyed = 0x04;
constexpr std::uint8_t DestroyOk = 0x08;
constexpr std::uint8_t ChargerOn = 0x10;
constexpr std::uint8_t ChargeError = 0x20;
constexpr std::uint8_t DischargeError = 0x40;
constexpr std::uint8_t StopError = 0x80;
} // namespace module_bit

namespace device_bit {
constexpr std::uint8_t Log = 0x01;
constexpr std::uint8_t Clock = 0x02;
constexpr std::uint8_t Gsm = 0x04;
constexpr std::uint8_t Rs485 = 0x08;
constexpr std::uint8_t Gsm2 = 0x10;
constexpr std::uint8_t Lan = 0x20;
constexpr std::uint8_t Keypad = 0x40;
} // namespace device_bit

namespace extra_bit {
constexpr std::uint8_t CardReader1 = 0x01;
constexpr std::uint8_t CardReader2 = 0x02;
constexpr std::uint8_t BatteryWork = 0x40;
constexpr std::uint8_t Output6 = 0x80;
} // namespace extra_bit

namespace out_bit {
constexpr std::uint8_t FanOn = 0x20;          // output 5
constexpr std::uint8_t JournalPending = 0x80; // set by the model from the journal
} // namespace out_bit

// What triggered an activation started over the USB link.
constexpr std::uint8_t TriggerUsb = 12;

constexpr std::uint8_t PowerModeByte(std::uint8_t modeNumber, bool onBattery = false)
{
    return static_cast<std::uint8_t>((modeNumber << 1) | (onBattery ? 1 : 0));
}

struct ModuleState {
    std::uint8_t type = 1;
    std::uint8_t busAddress = 23;
    std::uint8_t bits = 0;          // module_bit
    std::uint8_t chargeRaw = 0;     // charge = raw x 2.191
    std::uint8_t timeout = 30;
};

// A further device chained to the controller (slots for devices 2, 3, 4).
struct DeviceBlockState {
    std::uint8_t inBits = 0;
    std::uint8_t extraBits = 0;     // bits 2, 3, 4 drive the three lamps
    std::uint8_t outBits = 0;
    std::uint8_t batteryRaw = 210;  // volts = raw x 0.060079
    std::uint8_t reserved5 = 0;
    std::uint8_t reserved6 = 0;
    std::uint8_t deviceBits = 0;
    std::uint8_t powerMode = PowerModeByte(mode::VtlGuard);
    std::uint8_t triggerSource = 0;
    std::vector<ModuleState> modules;
};

struct IdentityState {
    std::uint8_t type = 4;                 // 4 "Vantrel 9", 6 "Vantrel 16"
    QByteArray code = "VC09";              // 4 characters
    QByteArray firmware = "008.50";        // 6 characters
    QByteArray versionText = "Virtual 1.0"; // 11 characters
    std::array<std::uint8_t, 4> serial{0x56, 0x43, 0x20, 0x01};
    QByteArray hardwareVersion = "HW02";   // 4 characters
    QByteArray firmwareDate = "Mar 14 2023"; // 11 characters
};

struct ClockState {
    QDateTime dateTime{QDate(2024, 5, 14), QTime(9, 30, 0), Qt::UTC};
    std::uint32_t workTime = 0;    // seconds
    std::uint32_t modeTime = 0;
    std::uint32_t powerTime = 0;
};

// One journal record as the controller keeps it and sends it.
struct JournalRecord {
    std::uint8_t day = 1, month = 1, year = 24;   // year - 2000
    std::uint8_t hour = 0, minute = 0, second = 0;
    std::uint8_t code1 = 0, code2 = 0;
};

struct JournalState {
    std::deque<JournalRecord> records;   // oldest first, at most JournalCapacity
    bool unread = false;                 // status OutBits bit 7
};

using PasswordField = std::array<std::uint8_t, PasswordFieldSize>;

struct PasswordState {
    bool locked = false;          // answers 0x1E until the right login
    PasswordField current{};      // all zero: an empty password
    PasswordField factory{};      // what the reset command restores
    std::uint8_t refusals = 0;    // wrong logins in a row
};

struct ModeSwitchRule {
    std::uint16_t conditions = 0;
    std::uint8_t target = 0;
};

struct ModeRule {
    std::uint16_t destroyFromModule = 0;
    std::uint8_t destroySensorsA = 0;
    std::uint8_t destroySensorsB = 0;
    std::uint8_t outTrigger = 0;
    std::array<ModeSwitchRule, 3> switches{};
};

struct SystemInfoState {
    std::array<ModeRule, ModeRuleBlocks> modeRules{};
    std::uint16_t totalActivations = 0;
    QDateTime production{QDate(2023, 3, 20), QTime(14, 5, 0), Qt::UTC};
    std::optional<QDateTime> service;  // none: never serviced
    std::uint16_t journalCapacity = JournalCapacity;
};

struct BatteryTimerState {
    bool available = true;
    std::uint8_t maximum = 72;   // hours
    std::uint8_t hours = 0;      // 0: timer off
};

struct KeypadState {
    bool editing = false;                  // keypad edit mode (0x6E .. 0x6F)
    std::uint8_t wrongCode = 0, emptyCode = 0, code1Entered = 0, code2Entered = 0;
    char currentKey = 0;                   // held now, 0 for none
    char lastKey = 0;
    QByteArray entered;                    // digits typed since the last '*' or '#'
    std::uint8_t wrongInRow = 0;           // wrong codes in a row
    QByteArray code1 = "1234";
    QByteArray code2 = "5678";
    std::uint8_t type = 2;                 // 1 outdoor, 2 indoor
    std::uint8_t doorToGuard = 30;         // seconds
    std::uint8_t doorToActivate = 15;      // seconds
};

using CardId = std::array<std::uint8_t, CardIdSize>;

struct CardReaderState {
    std::optional<CardId> card;            // the card held at the reader now
    bool justRegistered = false;           // the card at the reader was registered by it
    bool registering = false;              // registration mode
    std::vector<CardId> cards;             // registered cards
};

struct CardState {
    bool editing = false;                  // card editor mode (0x26 .. 0x29)
    std::array<CardReaderState, 2> readers{};
};

struct ControllerState {
    IdentityState identity;

    // Live values of the status record's main part.
    std::uint8_t inBits = 0;
    std::uint8_t extraBits = 0;         // extra_bit
    std::uint8_t outBits = 0;           // bits 0..5 outputs; bit 7 comes from the journal
    std::uint8_t batteryRaw = 216;      // volts = raw x 0.058968
    std::uint8_t batteryHours = 0;
    std::uint8_t batteryMinutes = 0;
    std::uint8_t deviceBits = device_bit::Log | device_bit::Clock | device_bit::Keypad;
    std::uint8_t powerMode = PowerModeByte(mode::Test);  // also the identity's mode byte
    std::uint8_t triggerSource = 0;
    std::vector<ModuleState> modules;   // at most MaxModules are reported
    std::array<std::optional<DeviceBlockState>, FurtherDeviceSlots> devices{};   // slots 2, 3, 4

    ClockState clock;
    JournalState journal;
    PasswordState password;
    SystemInfoState systemInfo;
    BatteryTimerState batteryTimer;
    KeypadState keypad;
    CardState cardEditor;

    // The mode an activation interrupted, restored by the activation clear.
    std::uint8_t modeBeforeActivation = mode::Test;

    std::uint8_t ModeNumber() const { return static_cast<std::uint8_t>(powerMode >> 1); }
    bool OnBattery() const { return powerMode & 1; }
    void SetMode(std::uint8_t modeNumber) { powerMode = PowerModeByte(modeNumber, OnBattery()); }
};

// Calls f(module, number) for every module, numbered device x 16 + index as
// the journal names them (device 0 is the controller itself).
template <typename F>
void ForEachModule(ControllerState &state, F f)
{
    for (std::size_t i = 0; i < state.modules.size(); ++i)
        f(state.modules[i], static_cast<std::uint8_t>(i));
    for (std::size_t d = 0; d < state.devices.size(); ++d)
        if (state.devices[d])
            for (std::size_t i = 0; i < state.devices[d]->modules.size(); ++i)
                f(state.devices[d]->modules[i], static_cast<std::uint8_t>((d + 1) * 16 + i));
}

} // namespace harlix::sim

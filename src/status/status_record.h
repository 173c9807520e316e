#pragma once
// The controller's status reply as plain values: its own inputs, outputs,
// battery, power, mode and modules, and the three further-device slots.
// Decoding never reads past the received bytes; what the reply cut short is
// marked incomplete, so the window can leave those indicators as they were.

#include <array>
#include <cstdint>
#include <vector>

namespace harlix {

struct ModuleEntry {
    static constexpr int Size = 5;
    static constexpr std::uint8_t EnergyDisplayType = 22;   // shows destroy state as energy
    static constexpr std::uint8_t DestroyOkBit = 0x08;

    std::uint8_t type = 0;
    std::uint8_t busAddress = 0;
    std::uint8_t bits = 0;          // HV_ENABLE .. Stop ERR, bit 0 first
    std::uint8_t chargeRaw = 0;
    std::uint8_t timeout = 0;

    int Charge() const;             // chargeRaw x 2.191, rounded: 0..559
    int AddressOffset() const { return int(busAddress) - 19; }
};

// The main part of the record and a further device's block carry the same
// indicators; they differ in battery scale, mode width and a few extras.
struct DeviceStatus {
    enum class Kind { Main, Further };

    Kind kind = Kind::Main;
    bool headerComplete = false;     // every field below `modules` was received
    std::uint8_t inBits = 0;
    std::uint8_t extraBits = 0;      // PROX1, PROX2, lamps (further), AKB work, output 6
    std::uint8_t outBits = 0;        // outputs 0..5; main part: bit 7 journal pending
    std::uint8_t batteryRaw = 0;
    std::uint8_t batteryHours = 0;   // main part only
    std::uint8_t batteryMinutes = 0; // main part only
    std::uint8_t deviceBits = 0;     // LOG, CLOCK, GSM, RS485, GSM2, LAN, KEYPAD
    std::uint8_t powerMode = 0;      // bit 0 battery, mode number above it
    std::uint8_t triggerSource = 0;
    std::uint8_t moduleCount = 0;
    std::vector<ModuleEntry> modules;   // the entries received, in record order

    bool ModulesComplete() const { return headerComplete && int(modules.size()) == moduleCount; }
    bool OnBattery() const { return powerMode & 0x01; }
    // Main part: 0..127; a further device reports three bits only.
    int ModeNumber() const;
    double BatteryVolts() const;
    bool InputBit(int i) const { return inBits >> i & 1; }
    bool ExtraBit(int i) const { return extraBits >> i & 1; }
    bool OutputBit(int i) const { return outBits >> i & 1; }
    bool DeviceBit(int i) const { return deviceBits >> i & 1; }
    bool HasKeypad() const { return DeviceBit(6); }
};

struct DeviceSlot {
    enum class State {
        NotReceived,   // the reply ended before this slot
        Absent,        // a placeholder byte: no device connected
        Present,       // a device block (possibly cut short: see device)
    };
    State state = State::NotReceived;
    DeviceStatus device;
};

struct StatusRecord {
    static constexpr int HeaderSize = 10;
    static constexpr int BlockHeaderSize = 11;
    static constexpr int SlotCount = 3;
    static constexpr std::array<std::uint8_t, SlotCount> SlotMarkers{0xD7, 0xD9, 0xDB};

    DeviceStatus main;
    std::array<DeviceSlot, SlotCount> deviceSlots;   // devices 2, 3 and 4

    // The power-and-mode byte the link state keeps; only meaningful when
    // main.headerComplete.
    std::uint8_t PowerModeByte() const { return main.powerMode; }
    bool JournalPending() const { return main.OutputBit(7); }
    // Every byte the counts inside the record promise was received.
    bool Complete() const;
};

StatusRecord DecodeStatusRecord(const std::uint8_t *data, int count);

} // namespace harlix

#pragma once
// The controller's answer to the system information request (0x23) as plain
// values. A field is there only when every one of its bytes was received, so
// a short reply leaves the rest empty instead of showing stale bytes.

#include "journal/date_bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace harlix {

struct ModeSwitchRule {
    std::uint16_t conditions = 0;   // bit i: condition row i (rows 0..11)
    std::uint8_t target = 0;        // mode switched to
    bool operator==(const ModeSwitchRule &) const = default;
};

// The rules of one guard mode (14 bytes).
struct ModeRuleBlock {
    static constexpr int Size = 14;
    static constexpr int SwitchRules = 3;

    std::uint16_t destroyFromModule = 0;   // bits 0..8
    std::uint8_t destroySensorsA = 0;      // bits 0..7: inputs 0..7, first column
    std::uint8_t destroySensorsB = 0;      // second column
    std::uint8_t outTrigger = 0;           // bits 0..6
    std::array<ModeSwitchRule, SwitchRules> switches{};
    bool operator==(const ModeRuleBlock &) const = default;
};

struct SystemInfoRecord {
    static constexpr int Size = 131;
    static constexpr int Modes = 6;

    int received = 0;   // data bytes the reply carried, at most Size counted

    std::optional<std::uint8_t> batteryTimerHours;    // 0: timer off
    std::optional<std::uint8_t> doorCloseSeconds;     // inside keypad only
    std::optional<std::uint8_t> keypadType;           // 2: inside
    std::optional<std::uint8_t> destroyDelaySeconds;  // inside keypad only
    std::array<std::optional<ModeRuleBlock>, Modes> modes{};
    std::optional<std::uint16_t> totalActivations;
    std::optional<std::array<std::uint8_t, 4>> serial;
    std::optional<DateBytes> production;
    std::optional<DateBytes> service;             // day 0: never serviced
    std::optional<std::uint8_t> deviceType;
    std::optional<std::string> hardwareVersion;       // 4 single-byte characters
    std::optional<std::string> firmwareVersion;       // 6
    std::optional<std::string> firmwareDate;          // 11
    std::optional<std::uint16_t> journalCapacity;     // records

    bool Complete() const { return received >= Size; }
    bool operator==(const SystemInfoRecord &) const = default;
};

// Reads the first `count` bytes of `data` and nothing beyond them.
SystemInfoRecord DecodeSystemInfoRecord(const std::uint8_t *data, int count);

} // namespace harlix

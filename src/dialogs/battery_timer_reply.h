#pragma once
// The controller's answer to the battery timer read (0x34) as plain values.

#include <cstdint>
#include <optional>

namespace harlix {

struct BatteryTimerReply {
    static constexpr int Size = 3;

    std::uint8_t available = 0;   // 0: the timer cannot be set
    std::uint8_t maximum = 0;     // hours
    std::uint8_t current = 0;     // hours; 0: timer off
};

// Nothing for a reply too short to hold all three bytes (nothing is read
// past `count`).
std::optional<BatteryTimerReply> DecodeBatteryTimerReply(const std::uint8_t *data, int count);

} // namespace harlix

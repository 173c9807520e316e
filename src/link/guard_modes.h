#pragma once
// The controller's guard modes, by the number in bits 1..3 of its mode byte
// (the status record's mode number, 9 among them, is the whole byte shifted).
// One name each, for the program, the virtual controller and the tests; the
// window's captions for them are the status texts'.

#include <cstdint>

namespace harlix::guard_mode {

inline constexpr std::uint8_t Start = 1;        // a locked controller offers its factory reset here
inline constexpr std::uint8_t Test = 2;         // the service buttons show
inline constexpr std::uint8_t VtlGuard = 4;     // "Switch to guard device" leads here
inline constexpr std::uint8_t DoorGuard = 5;    // "Switch to guard rack" leads here
inline constexpr std::uint8_t RoomProtect = 6;
inline constexpr std::uint8_t Activated = 7;    // after "Destroy"
inline constexpr std::uint8_t DoorProtectBd = 9;

struct Name {
    std::uint8_t number;
    const char *name;   // as options and their help say it
};

// The modes a virtual controller can be started in (harlix-sim --mode).
inline constexpr Name Names[] = {
    {Start, "start"},    {Test, "test"},        {VtlGuard, "vtl guard"},
    {DoorGuard, "door guard"}, {RoomProtect, "room protect"}, {Activated, "activated"},
};

} // namespace harlix::guard_mode

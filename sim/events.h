#pragma once
// Event codes (code1 of a journal record) the virtual controller writes.
// code2 carries the parameter named beside each. The event dictionary names
// them under keys H01..H0F of its EVNT section.

#include <cstdint>

namespace harlix::sim::event {

constexpr std::uint8_t PowerUp = 0x01;            // code2: 0
constexpr std::uint8_t ModeChanged = 0x02;        // code2: the new mode number
constexpr std::uint8_t InputOn = 0x03;            // code2: the input number
constexpr std::uint8_t InputOff = 0x04;           // code2: the input number
constexpr std::uint8_t JournalCleared = 0x05;     // code2: 0
constexpr std::uint8_t Activation = 0x06;         // code2: the trigger source
constexpr std::uint8_t ClockSet = 0x07;           // code2: 0
constexpr std::uint8_t LoginAccepted = 0x08;      // code2: 0
constexpr std::uint8_t LoginRefused = 0x09;       // code2: 0
constexpr std::uint8_t PasswordChanged = 0x0A;    // code2: 0
constexpr std::uint8_t PasswordReset = 0x0B;      // code2: 0
constexpr std::uint8_t Fan = 0x0C;                // code2: 1 on, 0 off
constexpr std::uint8_t CardRegistered = 0x0D;     // code2: the reader, 1 or 2
constexpr std::uint8_t CardsCleared = 0x0E;       // code2: the reader, 1 or 2
constexpr std::uint8_t SettingsChanged = 0x0F;    // code2: the command that changed them

} // namespace harlix::sim::event

#pragma once
// Event codes (code1 of a journal record) the virtual controller writes, with
// the parameter (code2) each carries. They follow the sample event dictionary
// assets/kvlogo.lst, so the demo's journal reads as plain text.

#include <cstdint>

namespace harlix::sim::event {

constexpr std::uint8_t ControllerStarted = 0x00;  // 0
constexpr std::uint8_t InputOn = 0x01;            // the input number
constexpr std::uint8_t InputOff = 0x02;           // the input number
constexpr std::uint8_t MainsLost = 0x03;          // 0
constexpr std::uint8_t MainsRestored = 0x04;      // 0
constexpr std::uint8_t KeypadCode = 0x07;         // the code entered, 1 or 2
constexpr std::uint8_t WrongKeypadCode = 0x08;    // wrong codes in a row
constexpr std::uint8_t CardAtReader = 0x09;       // the reader, 0 or 1
constexpr std::uint8_t UnknownCard = 0x0A;        // the reader, 0 or 1
constexpr std::uint8_t CardRegistered = 0x0B;     // the card's slot on its reader
constexpr std::uint8_t CardsCleared = 0x0C;       // how many cards were cleared
constexpr std::uint8_t ModuleCharged = 0x0D;      // device x 16 + module
constexpr std::uint8_t ModuleDestroyed = 0x0E;    // device x 16 + module
constexpr std::uint8_t ModeChanged = 0x10;        // the new mode number
constexpr std::uint8_t ModeChangeRefused = 0x11;  // the mode it stayed in
constexpr std::uint8_t ActivationCancelled = 0x14; // 0
constexpr std::uint8_t DestructionCompleted = 0x15; // 0
constexpr std::uint8_t ClockSet = 0x18;           // 0
constexpr std::uint8_t LoginAccepted = 0x19;      // 0
constexpr std::uint8_t LoginRefused = 0x1A;       // refusals in a row
constexpr std::uint8_t PasswordChanged = 0x1B;    // 0 changed, 1 reset to the factory password
constexpr std::uint8_t FanOn = 0x1C;              // 0
constexpr std::uint8_t FanOff = 0x1D;             // 0
constexpr std::uint8_t DestroyCommand = 0x28;     // 0: activation ordered over USB

} // namespace harlix::sim::event

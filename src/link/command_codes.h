#pragma once
// Every command code exchanged with the controller, and the receive
// time-outs of the link. Senders and reply handlers name codes from here;
// no other file spells a command number. The index rows that say how each
// code is exchanged are in command_index.h.

#include <cstdint>

namespace harlix {

namespace cmd {
constexpr std::uint8_t Identify = 0x11;
constexpr std::uint8_t ResetPassword = 0x12;      // also the "factory password set" reply
constexpr std::uint8_t ChangePassword = 0x13;
constexpr std::uint8_t PasswordChanged = 0x14;    // reply only
constexpr std::uint8_t PasswordNotChanged = 0x15; // reply only
constexpr std::uint8_t Login = 0x1B;
constexpr std::uint8_t PasswordRequired = 0x1E;   // reply only: the link is locked
constexpr std::uint8_t Clock = 0x20;
constexpr std::uint8_t Range0To127 = 0x21;
constexpr std::uint8_t Range128To255 = 0x22;
constexpr std::uint8_t SysInfo = 0x23;
constexpr std::uint8_t JournalCount = 0x24;
constexpr std::uint8_t JournalStream = 0x25;
constexpr std::uint8_t CardEditorEnter = 0x26;
constexpr std::uint8_t CardStopRegistration1 = 0x27;
constexpr std::uint8_t CardStopRegistration2 = 0x28;
constexpr std::uint8_t CardEditorLeave = 0x29;
constexpr std::uint8_t CardState = 0x2A;
constexpr std::uint8_t CardClear1 = 0x2B;
constexpr std::uint8_t CardClear2 = 0x2C;
constexpr std::uint8_t CardStartRegistration1 = 0x2D;
constexpr std::uint8_t CardStartRegistration2 = 0x2E;
constexpr std::uint8_t Status = 0x31;
constexpr std::uint8_t BatteryTimerRead = 0x34;
constexpr std::uint8_t BatteryTimerWrite = 0x35;
constexpr std::uint8_t ClearJournal = 0x44;
constexpr std::uint8_t FanOn = 0x51;
constexpr std::uint8_t FanOff = 0x52;
constexpr std::uint8_t SwitchToTest = 0x61;
constexpr std::uint8_t SwitchDoorToGuardDevice = 0x62;  // from mode 5
constexpr std::uint8_t SwitchTestToGuardDevice = 0x64;  // from mode 2
constexpr std::uint8_t SwitchToGuardRack = 0x65;
constexpr std::uint8_t KeypadState = 0x6A;
constexpr std::uint8_t KeypadSetCode = 0x6B;
constexpr std::uint8_t KeypadSetOptions = 0x6C;
constexpr std::uint8_t KeypadAck = 0x6D;                // reply only
constexpr std::uint8_t KeypadEditorEnter = 0x6E;
constexpr std::uint8_t KeypadEditorLeave = 0x6F;
constexpr std::uint8_t Activate = 0x70;
constexpr std::uint8_t SetProduction = 0x71;
constexpr std::uint8_t SetService = 0x72;
constexpr std::uint8_t ActivationClear = 0x73;
constexpr std::uint8_t SetClock = 0x75;
} // namespace cmd

// Receive time-outs of the link, in milliseconds.
namespace timeout {
constexpr std::uint32_t Poll = 200;          // poll cycle, editors, keep-alives
constexpr std::uint32_t Identify = 300;      // identity
constexpr std::uint32_t JournalDiscard = 300; // swallowing a stray frame before 0x25
constexpr std::uint32_t BatteryTimer = 400;  // battery timer exchanges
constexpr std::uint32_t BatteryDiscard = 200; // swallowing a stray frame before 0x34 and 0x35
constexpr std::uint32_t ResetDiscard = 400;  // swallowing a stray frame before 0x12
constexpr std::uint32_t JournalBlock = 800;  // each frame of the journal stream
} // namespace timeout

} // namespace harlix

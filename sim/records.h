#pragma once
// The controller's reply layouts, written from its state: identity, status
// with modules and further devices, clock, system information, battery
// timer, keypad and card-reader state, journal count and journal blocks.

#include "sim/controller_state.h"

#include <cstdint>
#include <vector>

namespace harlix::sim {

using Bytes = std::vector<std::uint8_t>;

constexpr int IdentityRecordSize = 27;
constexpr int SystemInfoRecordSize = 131;
constexpr int ClockRecordSize = 18;
constexpr int KeypadStateRecordSize = 20;
constexpr int CardStateRecordSize = 16;
constexpr int JournalRecordSize = 8;
constexpr int JournalBlockRecords = 25;
constexpr int JournalBlockSize = 2 + JournalBlockRecords * JournalRecordSize;   // 202

// Markers of the further-device blocks in slots 2, 3 and 4.
constexpr std::array<std::uint8_t, FurtherDeviceSlots> SlotMarkers{0xD7, 0xD9, 0xDB};
// What an empty slot sends in place of a block.
constexpr std::uint8_t AbsentSlotByte = 0x00;

Bytes IdentityRecord(const ControllerState &state);
Bytes StatusRecord(const ControllerState &state);
Bytes ClockRecord(const ControllerState &state);
Bytes SystemInfoRecord(const ControllerState &state);
Bytes BatteryTimerReply(const ControllerState &state);
Bytes KeypadStateRecord(const ControllerState &state);
Bytes CardStateRecord(const ControllerState &state);
Bytes JournalCountReply(const ControllerState &state);
// The whole journal as the stream after 0x25: one block per 25 records,
// each with its first index (big-endian) and 25 slots, unused ones zero.
std::vector<Bytes> JournalBlocks(const ControllerState &state);

// Date and time as six bytes: day, month, year - 2000, hour, minute, second.
void AppendDateTime(Bytes &out, const QDateTime &dateTime);

} // namespace harlix::sim

#pragma once
// The rows of the main window's port, device and module grids: the name
// each row shows and which bit of a decoded record it shows. The window and
// the status document read both from here, so they can never disagree.

#include "status/status_record.h"

#include <QString>
#include <array>

namespace harlix {

class EventDictionary;

constexpr int InPortRows = 11;
constexpr int DeviceRows = 7;
constexpr int OutPortRows = 7;
constexpr int ModuleBits = 8;

// Inputs 0..7 take their names from the dictionary's [PIN] section; the
// last three rows are fixed.
QString InPortName(int row, const EventDictionary &dictionary);
bool InPortState(const DeviceStatus &device, int row);

inline constexpr std::array<const char *, DeviceRows> DeviceRowNames{"LOG",  "CLOCK", "GSM",   "RS485",
                                                                      "GSM2", "LAN",   "KEYPAD"};
inline bool DeviceRowState(const DeviceStatus &device, int row) { return device.DeviceBit(row); }

inline constexpr std::array<const char *, OutPortRows> OutPortNames{"PW Lock", "RESERV1", "RESERV2", "RESERV3",
                                                                    "PW Key",  "Fan ON",  "RESERV6"};
bool OutPortState(const DeviceStatus &device, int row);

// A module's status bits, bit 0 first.
inline constexpr std::array<const char *, ModuleBits> ModuleBitNames{
    "HV_ENABLE", "Charged", "Destroyed", "Destroy OK", "Charger ON", "Charg ERR", "DISCH ERR", "Stop ERR"};

} // namespace harlix

#pragma once
// The rows of the main window's port, device and module grids: the name
// each row shows and which bit of a decoded record it shows. The window and
// the status document read both from here, so they can never disagree
// (the window in its language, the document in English).

#include "status/status_record.h"

#include <QCoreApplication>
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

inline constexpr std::array<const char *, DeviceRows> DeviceRowNames{
    QT_TRANSLATE_NOOP("harlix::MainWindow", "LOG"), QT_TRANSLATE_NOOP("harlix::MainWindow", "CLOCK"), "GSM", "RS485",
    "GSM2", "LAN", QT_TRANSLATE_NOOP("harlix::MainWindow", "KEYPAD")};
inline bool DeviceRowState(const DeviceStatus &device, int row) { return device.DeviceBit(row); }

inline constexpr std::array<const char *, OutPortRows> OutPortNames{
    QT_TRANSLATE_NOOP("harlix::MainWindow", "PW Lock"), QT_TRANSLATE_NOOP("harlix::MainWindow", "RESERV1"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "RESERV2"), QT_TRANSLATE_NOOP("harlix::MainWindow", "RESERV3"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "PW Key"),  QT_TRANSLATE_NOOP("harlix::MainWindow", "Fan ON"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "RESERV6")};
bool OutPortState(const DeviceStatus &device, int row);

// A module's status bits, bit 0 first.
inline constexpr std::array<const char *, ModuleBits> ModuleBitNames{
    "HV_ENABLE",
    QT_TRANSLATE_NOOP("harlix::MainWindow", "Charged"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "Destroyed"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "Destroy OK"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "Charger ON"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "Charg ERR"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "DISCH ERR"),
    QT_TRANSLATE_NOOP("harlix::MainWindow", "Stop ERR")};

// A row's name as the window shows it, in the window's language; the
// status document writes the names above as they stand.
QString ShownRowName(const char *name);

} // namespace harlix

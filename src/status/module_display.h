#pragma once
// Where a destruction module appears in its device group and how its energy
// bar looks.

#include "status/status_record.h"

#include <QColor>

namespace harlix {

constexpr int ModuleColumns = 9;
constexpr int GaugeMaximum = 420;

// Column 0..8 chosen by the module's bus address (unknown addresses: 0).
int ModuleColumn(std::uint8_t busAddress);

struct GaugeReading {
    int position = 0;   // 0..GaugeMaximum; larger charges show a full bar
    QColor colour;
};

// Type-22 modules show their destroy state instead of their charge, with a
// different height in the controller and in further devices.
GaugeReading ModuleGauge(const ModuleEntry &entry, DeviceStatus::Kind kind);

// Bar colour of a plain charge value.
QColor ChargeColour(int charge);

} // namespace harlix

/*
 * Maps a module's bus address to its column and its type, bits and charge to a bar position and
 * colour, without any state.
 */
#include "status/module_display.h"

#include "status/colours.h"

#include <algorithm>
#include <array>

namespace harlix {

namespace {

struct AddressColumn {
    std::uint8_t address;
    int column;
};

// Addresses 23 down to 19 fill the even columns 0 to 8, and 30 down to 27 the odd columns 1 to 7.
constexpr std::array<AddressColumn, 9> AddressColumns{{
    {19, 8}, {20, 6}, {21, 4}, {22, 2}, {23, 0}, {27, 7}, {28, 5}, {29, 3}, {30, 1},
}};

} // namespace

int ModuleColumn(std::uint8_t busAddress)
{
    for (const AddressColumn &entry : AddressColumns)
        if (entry.address == busAddress)
            return entry.column;
    return 0;
}

QColor ChargeColour(int charge)
{
    // Limits are exclusive: 299 is still yellow, 300 is olive.
    if (charge < 200)
        return QColor(colour::Red);
    if (charge < 300)
        return QColor(colour::Yellow);
    if (charge < 360)
        return QColor(colour::Olive);
    return QColor(colour::Lime);
}

GaugeReading ModuleGauge(const ModuleEntry &entry, DeviceStatus::Kind kind)
{
    if (entry.type == ModuleEntry::EnergyDisplayType) {
        if (entry.bits & ModuleEntry::DestroyOkBit)
            return {kind == DeviceStatus::Kind::Main ? 200 : 20, QColor(colour::Red)};
        return {400, QColor(colour::Aqua)};
    }
    const int charge = entry.Charge();
    // The colour comes from the unclamped charge: raw 255 gives 559, so the bar stands at 420 in
    // lime.
    return {std::min(charge, GaugeMaximum), ChargeColour(charge)};
}

} // namespace harlix

#pragma once
// Builds the data bytes of a status reply the way the controller lays them
// out. Fill a DeviceBytes per device, then Record(main, {slot2, slot3, slot4}).

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace harlix::test {

struct ModuleBytes {
    std::uint8_t type = 0;
    std::uint8_t address = 0;
    std::uint8_t bits = 0;
    std::uint8_t charge = 0;
    std::uint8_t timeout = 0;
};

struct DeviceBytes {
    std::uint8_t in = 0;
    std::uint8_t extra = 0;
    std::uint8_t out = 0;
    std::uint8_t battery = 0;
    std::uint8_t hours = 0;      // main part only
    std::uint8_t minutes = 0;    // main part only
    std::uint8_t devices = 0;
    std::uint8_t powerMode = 0;
    std::uint8_t source = 0;
    std::vector<ModuleBytes> modules{};

    QByteArray Main() const;                          // 10 + 5N bytes
    QByteArray Block(std::uint8_t marker) const;      // 11 + 5N bytes
};

constexpr std::array<std::uint8_t, 3> Markers{0xD7, 0xD9, 0xDB};

// A slot without a device is one placeholder byte (0x00).
QByteArray Record(const DeviceBytes &main, const std::array<std::optional<DeviceBytes>, 3> &further = {});

// Nine modules at every bus address, with varied bits and charges.
std::vector<ModuleBytes> NineModules(std::uint8_t seed);
// The longest reply: nine modules in the controller and in all three devices.
QByteArray FullRecord();

} // namespace harlix::test

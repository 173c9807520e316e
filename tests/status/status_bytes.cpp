/*
 * Lays out status replies for tests byte by byte from DeviceBytes values. Record joins the
 * controller's Main part with, for each further slot in order, either a Block opening with that
 * slot's marker or a single zero byte. FullRecord fills all four parts with NineModules data, each
 * under its own seed, so bits and charges differ from device to device.
 */
#include "status_bytes.h"

namespace harlix::test {

namespace {

void Append(QByteArray &bytes, std::initializer_list<std::uint8_t> values)
{
    for (std::uint8_t value : values)
        bytes.append(char(value));
}

void AppendModules(QByteArray &bytes, const std::vector<ModuleBytes> &modules)
{
    for (const ModuleBytes &m : modules)
        Append(bytes, {m.type, m.address, m.bits, m.charge, m.timeout});
}

} // namespace

QByteArray DeviceBytes::Main() const
{
    QByteArray bytes;
    Append(bytes, {in, extra, out, battery, hours, minutes, devices, powerMode, source, std::uint8_t(modules.size())});
    AppendModules(bytes, modules);
    return bytes;
}

QByteArray DeviceBytes::Block(std::uint8_t marker) const
{
    QByteArray bytes;
    // The two bytes after the battery are not used by the program.
    Append(bytes, {marker, in, extra, out, battery, 0x5A, 0xA5, devices, powerMode, source, std::uint8_t(modules.size())});
    AppendModules(bytes, modules);
    return bytes;
}

QByteArray Record(const DeviceBytes &main, const std::array<std::optional<DeviceBytes>, 3> &further)
{
    QByteArray bytes = main.Main();
    for (int s = 0; s < 3; ++s)
        bytes += further[s] ? further[s]->Block(Markers[s]) : QByteArray(1, '\0');
    return bytes;
}

std::vector<ModuleBytes> NineModules(std::uint8_t seed)
{
    // Listed in window column order, so entry c lands in column c: address 20 is entry 6, address
    // 19 entry 8.
    static constexpr std::uint8_t Addresses[] = {23, 30, 22, 29, 21, 28, 20, 27, 19};
    std::vector<ModuleBytes> modules;
    for (int c = 0; c < 9; ++c) {
        const auto type = std::uint8_t(c == 4 ? 22 : 10 + c);
        // The casts keep the low byte: with seed 21 the last charge is 60 + 176 + 21 = 257, stored
        // as 1.
        modules.push_back({type, Addresses[c], std::uint8_t(0x13 * (c + 1) + seed), std::uint8_t(60 + 22 * c + seed),
                           std::uint8_t(5 * c + seed)});
    }
    return modules;
}

QByteArray FullRecord()
{
    DeviceBytes main{0xA5, 0xC3, 0x85, 216, 3, 25, 0x5F, 4, 0x83, NineModules(0)};
    std::array<std::optional<DeviceBytes>, 3> further;
    for (int s = 0; s < 3; ++s)
        further[s] = DeviceBytes{std::uint8_t(0x11 << s), std::uint8_t(0x0C + s), std::uint8_t(0x21 + s), std::uint8_t(200 + s),
                               0, 0, std::uint8_t(0x40 | s), std::uint8_t(2 * (s + 4)), std::uint8_t(s + 5),
                               NineModules(std::uint8_t(7 * (s + 1)))};
    // 55 + 3 * 56 = 223 bytes.
    return Record(main, further);
}

} // namespace harlix::test

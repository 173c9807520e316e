#pragma once
// A whole 131-byte system information reply as a controller sends it, for
// the tests: take SampleSystemInfo(), overwrite bytes with Put(), decode.

#include <QByteArray>
#include <cstdint>

namespace harlix::test {

// Battery timer 12 h, inside keypad (30 s, 15 s), mode m's block filled with
// m-dependent masks, 4660 activations, serial 0A 1B 2C 3D, produced
// 20.03.2023 14:05:09, serviced 02.01.2024 at midnight, "Vantrel 9",
// "HW02", "008.50", "Mar 14 2023", journal capacity 500.
QByteArray SampleSystemInfo();

// Overwrites bytes from `offset` with `hex` ("0A1B").
inline QByteArray Put(QByteArray record, int offset, const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    record.replace(offset, bytes.size(), bytes);
    return record;
}

inline const std::uint8_t *Bytes(const QByteArray &record)
{
    return reinterpret_cast<const std::uint8_t *>(record.constData());
}

} // namespace harlix::test

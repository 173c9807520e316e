/*
 * Builds one fixed 131-byte reply by appending its fields in wire order, so the offset of a field
 * is the length of what precedes it.
 */
#include "sysinfo_bytes.h"

namespace harlix::test {

QByteArray SampleSystemInfo()
{
    QByteArray r;
    r += QByteArray::fromHex("0C1E020F");
    for (int m = 0; m < 6; ++m) {
        // Block m starts at offset 4 + 14 * m: mode 5 is at 74, and its first two bytes, 20 01,
        // read as 0x0120.
        const char block[14] = {char(0x01 << m), char(m == 5 ? 0x01 : 0x00),   // destroy-from-module, LE
                                char(0x0F), char(0x30),                       // sensors
                                char(0x40 | m),                               // out trigger
                                char(0x01 << m), char(0x00), char(m + 1),     // rule 1
                                char(0x00), char(0x08), char(4),              // rule 2: row 11
                                char(0x00), char(0x00), char(0)};             // rule 3
        // The explicit length keeps the zero bytes inside the block.
        r += QByteArray(block, 14);
    }
    r += QByteArray::fromHex("3412");                 // 4660, little-endian
    r += QByteArray::fromHex("0A1B2C3D");
    r += QByteArray::fromHex("1403170E0509");         // 20.03.2023 14:05:09
    r += QByteArray::fromHex("020118000000");         // 02.01.2024, midnight
    r += QByteArray::fromHex("0400");
    r += "HW02";
    r += "008.50";
    r += "Mar 14 2023";
    r += QByteArray::fromHex("01F4");                 // 500, big-endian
    return r;
}

} // namespace harlix::test

/*
 * Cuts the controller's identity reply into its fields at fixed offsets and turns the type and
 * serial number into text for display.
 */
#include "link/identity.h"

#include "link/hex_byte.h"

#include <QStringList>

namespace harlix {

QString Identity::TypeName() const
{
    switch (type) {
    case 4:
        return QStringLiteral("Vantrel 9");
    case 6:
        return QStringLiteral("Vantrel 16");
    default:
        return QStringLiteral("Unknown");
    }
}

QString Identity::SerialText() const
{
    QStringList parts;
    for (std::uint8_t byte : serial)
        parts << HexByte(byte);
    return parts.join(QLatin1Char(' '));
}

std::optional<Identity> DecodeIdentity(const std::uint8_t *data, int count)
{
    // Guards all the offsets below: the last byte read is 23 + 3 = 26, so 27 bytes are needed.
    // Longer replies pass and their extra bytes are ignored.
    if (count < Identity::MinimumLength)
        return std::nullopt;
    auto field = [data](int offset, int length) {
        return QByteArray(reinterpret_cast<const char *>(data) + offset, length);
    };
    Identity id;
    id.type = data[0];
    id.mode = data[1];
    id.code = field(2, 4);
    id.firmware = field(6, 6);
    id.version = field(12, 11);
    for (int i = 0; i < 4; ++i)
        id.serial[i] = data[23 + i];
    return id;
}

} // namespace harlix

#include "link/identity.h"

#include "link/hex_byte.h"

#include <QStringList>

namespace harlix {

namespace {

QString TypeNameOf(std::uint8_t type)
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

QString SerialTextOf(const std::uint8_t *bytes, std::size_t count)
{
    QStringList parts;
    for (std::size_t i = 0; i < count; ++i)
        parts << HexByte(bytes[i]);
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString Identity::TypeName() const
{
    return TypeNameOf(type);
}

QString Identity::SerialText() const
{
    return SerialTextOf(serial.data(), serial.size());
}

ControllerId ControllerId::Of(const Identity &identity)
{
    return {QByteArray(reinterpret_cast<const char *>(identity.serial.data()), int(identity.serial.size())),
            identity.type, identity.firmware};
}

QString ControllerId::Text() const
{
    return QStringLiteral("serial number %1, %2, firmware %3")
        .arg(SerialTextOf(reinterpret_cast<const std::uint8_t *>(serial.constData()), std::size_t(serial.size())),
             TypeNameOf(type), Identity::Text(firmware));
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

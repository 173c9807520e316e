#pragma once

#include <QString>
#include <cstdint>

namespace harlix {

// A byte as two upper-case hexadecimal digits ("0A", "FF").
inline QString HexByte(std::uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace harlix

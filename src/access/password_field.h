#pragma once
// A typed password as the controller receives it: one byte per character,
// the low 8 bits of its UTF-16 code (0xFF goes as 0xFE), zero-filled to 15.

#include <QString>

#include <array>
#include <cstdint>

namespace harlix {

inline constexpr int PasswordFieldSize = 15;
using PasswordField = std::array<std::uint8_t, PasswordFieldSize>;

// Characters past the fifteenth are dropped (the edits never hold more).
PasswordField MakePasswordField(const QString &text);

} // namespace harlix

#pragma once
// What the engineer enters in the keypad editor, checked, asked about (in
// the windows' language) and turned into command data: no widgets.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace harlix {

// The controller keeps each door time-out in one byte.
inline constexpr int MaxDoorTimeout = 255;

// Why the time-out typed as `text` in the field captioned `field` cannot be
// sent, as the message shown; nothing when it can.
std::optional<QString> DoorTimeoutProblem(const QString &field, const QString &text);

// "Set code 1": which code (1 or 2), then up to ten digits as characters.
using NewCodeData = std::array<std::uint8_t, 11>;
NewCodeData EncodeNewCode(int which, const QString &digits);
QString NewCodeQuestion(int which, const QString &digits);

// The keypad type (0: outdoor, 1: indoor, as the radio group counts) and
// the two door time-outs, as sent: type 1 or 2, guarding, activation.
using OptionsData = std::array<std::uint8_t, 3>;
OptionsData EncodeOptions(int typeIndex, int guardSeconds, int activateSeconds);
QString OptionsQuestion(int typeIndex, const QString &guardText, const QString &activateText);

} // namespace harlix

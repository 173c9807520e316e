#pragma once
// The named colours of the program's windows, in RGB. Every window and text
// rule takes its colours from here.

#include <QRgb>

namespace harlix::colour {

constexpr QRgb Red = 0xFF0000;
constexpr QRgb Maroon = 0x800000;
constexpr QRgb Lime = 0x00FF00;
constexpr QRgb Green = 0x008000;
constexpr QRgb Yellow = 0xFFFF00;
constexpr QRgb Olive = 0x808000;
constexpr QRgb Aqua = 0x00FFFF;
constexpr QRgb Teal = 0x008080;
constexpr QRgb Fuchsia = 0xFF00FF;
constexpr QRgb Blue = 0x0000FF;
constexpr QRgb Black = 0x000000;
constexpr QRgb Silver = 0xC0C0C0;

} // namespace harlix::colour

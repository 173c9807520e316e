#pragma once
// A copy of a received frame: what the request engine hands back and what a
// reply's route is given.

#include <array>
#include <cstdint>

namespace harlix {

struct Reply {
    std::uint8_t code = 0;
    std::uint8_t count = 0;
    std::array<std::uint8_t, 256> data{};
};

} // namespace harlix

#pragma once
// The keypad editor's state record (reply to the keypad state poll) as plain
// values: the verdict flags of the last code, the keys, the code typed, and
// the keypad's options.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace harlix {

struct KeypadStateRecord {
    static constexpr int Size = 20;
    static constexpr int CodeSize = 10;

    // Bytes 0..3 as they came: wrong code, empty code, code 1, code 2.
    std::array<std::uint8_t, 4> flags{};
    std::uint8_t currentKey = 0;     // character code; 0 = no key held
    std::uint8_t lastKey = 0;
    QString enteredCode;             // the typed characters, zero bytes skipped
    std::uint8_t guardTimeout = 0;   // seconds from door closed to guarding
    std::uint8_t keypadType = 0;     // 1 outdoor, 2 indoor
    std::uint8_t activateTimeout = 0; // seconds from door opened to activation

    bool WrongCode() const { return flags[0] == 1; }
    bool EmptyCode() const { return flags[1] == 1; }
    bool Code1Entered() const { return flags[2] == 1; }
    bool Code2Entered() const { return flags[3] == 1; }
};

// Bytes missing from a short record read as 0.
KeypadStateRecord DecodeKeypadState(const std::uint8_t *data, int count);

// The on-screen key lit by a key code: "1".."9" are keys 0..8, "*" 9,
// "0" 10, "#" 11; nothing for 0 or anything else.
std::optional<int> KeyPanelIndex(std::uint8_t key);

} // namespace harlix

#pragma once
// The controller's physical keypad as its edit mode shows it: keys held and
// released, the digits typed, and the check of a code ended with '#'.

#include "sim/controller_state.h"

#include <cstdint>
#include <vector>

namespace harlix::sim {

// A key goes down: '0'..'9', '*' (clear) or '#' (check the typed code).
void PressKey(KeypadState &keypad, char key);
void ReleaseKey(KeypadState &keypad);

// The data of the set-code command: which code (1 or 2), then up to ten
// digits, zero-filled. False (nothing changed) for anything else.
bool SetKeypadCode(KeypadState &keypad, const std::vector<std::uint8_t> &data);
// The data of the options command: type (1 outdoor, 2 indoor), door time-out
// to guarding, door time-out to activation. False for another type.
bool SetKeypadOptions(KeypadState &keypad, const std::vector<std::uint8_t> &data);

} // namespace harlix::sim

#pragma once
// Which operator controls of the main window the controller's mode allows.

#include <vector>

namespace harlix {

struct ControlVisibility {
    const char *control;   // objectName in the main window
    bool visible;
};

// One entry per mode-dependent control, from the low three bits of the
// controller's mode number and its keypad presence bit.
std::vector<ControlVisibility> OperatorVisibility(int mode, bool hasKeypad);

} // namespace harlix

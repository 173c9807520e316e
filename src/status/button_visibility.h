#pragma once
// Which controls of the main window the controller's guard mode shows: one
// row each, naming the control by its member of MainWindowControls.

#include <cstdint>
#include <span>

class QWidget;

namespace harlix {

struct MainWindowControls;

struct ModeRule {
    QWidget *(*control)(const MainWindowControls &);
    std::uint16_t modes;        // bit n: shown in guard mode n (bits 1..3 of the mode byte)
    bool needsKeypad = false;   // and only with a keypad attached
};

// Every control the guard mode decides on, in one table.
std::span<const ModeRule> ModeRules();

// Whether `rule`'s control shows in `mode` (its low three bits count).
bool ShownIn(const ModeRule &rule, int mode, bool hasKeypad);

} // namespace harlix

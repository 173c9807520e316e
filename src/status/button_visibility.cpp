/*
 * Decides which operator controls a controller mode shows by running each rule of a fixed table in
 * order, and returns hidden controls as well as visible ones.
 */
#include "status/button_visibility.h"

#include <array>

namespace harlix {

namespace {

struct Rule {
    const char *control;
    bool (*visible)(int m3, bool keypad);
};

// The size must match the rows: a missing row would leave a null function pointer for
// OperatorVisibility to call.
constexpr std::array<Rule, 12> Rules{{
    {"Button6", [](int m3, bool) { return m3 == 2; }},
    {"Button14", [](int m3, bool) { return m3 == 2; }},
    {"Button4", [](int m3, bool) { return m3 == 2; }},
    {"Button17", [](int m3, bool) { return m3 == 2; }},
    {"Button10", [](int m3, bool) { return m3 == 2; }},
    {"Button1", [](int m3, bool keypad) { return m3 == 2 && keypad; }},
    {"Label2", [](int m3, bool) { return m3 == 7; }},
    {"Label24", [](int m3, bool) { return m3 == 7; }},
    {"ButSwitch", [](int m3, bool) { return m3 == 4; }},
    {"Button12", [](int m3, bool) { return m3 == 2 || m3 == 5; }},
    {"Button13", [](int m3, bool) { return m3 == 4; }},
    {"Button7", [](int m3, bool) { return m3 > 2; }},
}};

} // namespace

std::vector<ControlVisibility> OperatorVisibility(int mode, bool hasKeypad)
{
    // Higher bits are dropped, so mode 10 (binary 1010) is treated as 2.
    const int m3 = mode & 7;
    std::vector<ControlVisibility> result;
    result.reserve(Rules.size());
    for (const Rule &rule : Rules)
        result.push_back({rule.control, rule.visible(m3, hasKeypad)});
    return result;
}

} // namespace harlix

#include "status/button_visibility.h"

#include "link/guard_modes.h"
#include "status/main_window_controls.h"

#include <QLabel>
#include <QPushButton>

#include <array>

namespace harlix {

namespace {

using C = MainWindowControls;
namespace m = guard_mode;

template <auto Member>
QWidget *Control(const MainWindowControls &controls)
{
    return controls.*Member;
}

constexpr std::uint16_t In(std::initializer_list<std::uint8_t> modes)
{
    std::uint16_t bits = 0;
    for (std::uint8_t mode : modes)
        bits |= std::uint16_t(1u << mode);
    return bits;
}

// "Destroy" in every mode above test; the service buttons in test mode.
constexpr std::uint16_t AboveTest = In({3, 4, 5, 6, 7});

constexpr std::array Rules = {
    ModeRule{Control<&C::newPasswordButton>, In({m::Test})},
    ModeRule{Control<&C::cardEditorButton>, In({m::Test})},
    ModeRule{Control<&C::clearLogButton>, In({m::Test})},
    ModeRule{Control<&C::systemInfoButton>, In({m::Test})},
    ModeRule{Control<&C::setClockButton>, In({m::Test})},
    ModeRule{Control<&C::keypadButton>, In({m::Test}), true},
    ModeRule{Control<&C::sourceValue>, In({m::Activated})},
    ModeRule{Control<&C::sourceCaption>, In({m::Activated})},
    ModeRule{Control<&C::switchToTestButton>, In({m::VtlGuard})},
    ModeRule{Control<&C::switchToGuardDeviceButton>, In({m::Test, m::DoorGuard})},
    ModeRule{Control<&C::switchToGuardRackButton>, In({m::VtlGuard})},
    ModeRule{Control<&C::destroyButton>, AboveTest},
};

} // namespace

std::span<const ModeRule> ModeRules()
{
    return Rules;
}

bool ShownIn(const ModeRule &rule, int mode, bool hasKeypad)
{
    const int low = mode & 7;
    return (rule.modes & (1u << low)) != 0 && (hasKeypad || !rule.needsKeypad);
}

} // namespace harlix

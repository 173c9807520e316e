/*
 * Connects the main window's command buttons to the controller commands they place. One table
 * gives each button its action, code and confirmation; the constructor wires its rows to Click,
 * which asks through Confirmed where needed and hands the command to Place. Place puts it in the
 * poll's slot and does not talk to the controller directly. Password changes go to the password
 * object instead, and the exit button just closes the window.
 */
#include "access/operator_commands.h"

#include "core/backdrop.h"
#include "core/open_question.h"
#include "core/user_prompts.h"
#include "link/command_index.h"
#include "link/guard_modes.h"
#include "link/hex_byte.h"
#include "link/link_state.h"
#include "link/pending_slot.h"
#include "status/main_window.h"

#include <QPushButton>

namespace harlix {

namespace {

enum class Action {
    Place,            // the code, no data
    PlaceByMode,      // "Switch to guard device": the code follows the mode
    SetClock,         // the code with the PC's date and time
    ChangePassword,   // the change dialog places the code
    Exit,
};

enum class Dimming { Backdrop, None };


} // namespace

// One row of the button table. The button is a pointer to member, so the table can be constexpr
// and exist before any window does.
struct OperatorCommands::Command {
    QPushButton *MainWindowControls::*button;
    Action action;
    std::uint8_t code;
    const char *confirmation = nullptr;   // none: placed at once
    Dimming dimming = Dimming::Backdrop;
    bool factory = false;                 // hidden unless the factory buttons are asked for
};

namespace {

using C = MainWindowControls;
using Command = OperatorCommands::Command;

// The confirmations, asked in the window's language.
constexpr const char *SwitchMode = QT_TRANSLATE_NOOP("harlix::OperatorCommands", "Switch device mode?");
// The macro only marks the text for translation; the lookup happens when tr gets it at the click.
// Its context has to match this class, or the English text would be shown.
constexpr const char *SetClockQuestion =
    QT_TRANSLATE_NOOP("harlix::OperatorCommands", "Set device clock to local PC time?");
constexpr const char *ClearLogQuestion = QT_TRANSLATE_NOOP("harlix::OperatorCommands", "Clear hardware log?");
constexpr const char *ActivationQuestion = QT_TRANSLATE_NOOP("harlix::OperatorCommands", "Do activation?");
constexpr const char *NewPasswordQuestion = QT_TRANSLATE_NOOP("harlix::OperatorCommands", "Set new password?");

// Every command button of the main window, by its role (captions and places
// are the layout's).
constexpr Command Commands[] = {
    {&C::switchToTestButton, Action::Place, cmd::SwitchToTest, SwitchMode},
    {&C::switchToGuardDeviceButton, Action::PlaceByMode, 0, SwitchMode},
    {&C::switchToGuardRackButton, Action::Place, cmd::SwitchToGuardRack, SwitchMode},
    {&C::setClockButton, Action::SetClock, cmd::SetClock, SetClockQuestion},
    {&C::clearLogButton, Action::Place, cmd::ClearJournal, ClearLogQuestion},
    {&C::destroyButton, Action::Place, cmd::Activate, ActivationQuestion, Dimming::None},
    {&C::newPasswordButton, Action::ChangePassword, cmd::ChangePassword, NewPasswordQuestion},
    {&C::cardEditorButton, Action::Place, cmd::CardEditorEnter},
    {&C::systemInfoButton, Action::Place, cmd::SysInfo},
    {&C::keypadButton, Action::Place, cmd::KeypadEditorEnter},
    {&C::getLogButton, Action::Place, cmd::JournalCount},
    {&C::fanOnButton, Action::Place, cmd::FanOn},
    {&C::fanOffButton, Action::Place, cmd::FanOff},
    {&C::exitButton, Action::Exit, 0},
    // The factory's commands: known by their captions alone.
    {&C::readClockButton, Action::Place, cmd::Clock, nullptr, Dimming::Backdrop, true},
    {&C::setProductionButton, Action::Place, cmd::SetProduction, nullptr, Dimming::Backdrop, true},
    {&C::setServiceButton, Action::Place, cmd::SetService, nullptr, Dimming::Backdrop, true},
    {&C::activationClearButton, Action::Place, cmd::ActivationClear, nullptr, Dimming::Backdrop, true},
    {&C::range0To127Button, Action::Place, cmd::Range0To127, nullptr, Dimming::Backdrop, true},
    {&C::range128To255Button, Action::Place, cmd::Range128To255, nullptr, Dimming::Backdrop, true},
};

// Every command a button places goes out through the poll tick's slot.
constexpr bool PlacedFromIndex()
{
    // Rows with code 0 are passed over: the exit button places nothing, and the code for
    // PlaceByMode is chosen in Place.
    for (const Command &command : Commands)
        if (command.code != 0 && !InIndex(command.code, Sender::PollCycle))
            return false;
    return true;
}
// A table row whose code the poll cycle may not send stops the build instead of failing at a
// click.
static_assert(PlacedFromIndex());

} // namespace

OperatorCommands::OperatorCommands(AccessContext context, PasswordAccess &password, bool factoryButtons)
    : c_(context), password_(password)
{
    const MainWindowControls &ui = c_.mainWindow.ui();
    for (const Command &command : Commands) {
        QPushButton *button = ui.*command.button;
        // Capturing the row by reference is sound because the table has static storage and
        // outlives the connection.
        connect(button, &QPushButton::clicked, this, [this, &command] { Click(command); });
        // Without factoryButtons the visibility is left as the window set it.
        if (command.factory && factoryButtons)
            button->show();
    }
}

// Day, month, year, hour, minute, second as plain binary numbers, the year counted from 2000: 5
// March 2024, 14:07:09 gives 5, 3, 24, 14, 7, 9.
std::array<std::uint8_t, 6> OperatorCommands::ClockData(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    return {static_cast<std::uint8_t>(date.day()), static_cast<std::uint8_t>(date.month()),
            static_cast<std::uint8_t>((date.year() - 2000) & 0xFF), static_cast<std::uint8_t>(clock.hour()),
            static_cast<std::uint8_t>(clock.minute()), static_cast<std::uint8_t>(clock.second())};
}

void OperatorCommands::Click(const Command &command)
{
    switch (command.action) {
    case Action::Exit:
        c_.mainWindow.close();
        return;
    case Action::ChangePassword: {
        // Declared in the same scope as the password change, so the dimming lasts through that
        // dialog too, not just through the confirmation.
        BackdropScope dimmed(c_.backdrop);
        const OpenQuestion question(c_.poll, c_.link);
        if (c_.prompts.Confirm(tr(command.confirmation)))
            password_.ChangePassword(question);
        return;
    }
    default: {
        // Created before the engineer is asked, so that the link can be checked once the answer is
        // in. A declined command never gets as far as that check.
        const OpenQuestion question(c_.poll, c_.link);
        if (Confirmed(command) && question.StillTheSameLink(c_.prompts))
            Place(command, question.ConfirmedFor());
    }
    }
}

bool OperatorCommands::Confirmed(const Command &command)
{
    QString question = command.confirmation ? tr(command.confirmation) : QString();
    // Factory rows have no confirmation text in the table; their question is built here from the
    // caption and code, so they are never placed unasked. The two-argument arg fills both places
    // in one pass, so a %2 inside a caption would stay as it is.
    if (command.factory) {
        // The factory's commands keep their English captions: they are
        // known by them alone.
        question = tr("Send the factory command \"%1\" (0x%2) to the controller?")
                       .arg((c_.mainWindow.ui().*command.button)->text(), HexByte(command.code));
    }
    // No question means the command needs no consent and counts as confirmed.
    if (question.isEmpty())
        return true;
    if (command.dimming == Dimming::None)
        return c_.prompts.Confirm(question);
    // Ends with this function, so the dimming is gone before the command is placed.
    BackdropScope dimmed(c_.backdrop);
    return c_.prompts.Confirm(question);
}

void OperatorCommands::Place(const Command &command, const ControllerId &confirmedFor)
{
    switch (command.action) {
    case Action::PlaceByMode: {
        // The mode when the engineer confirms decides; any other mode
        // places nothing.
        const int mode = c_.link.ModeBits();
        if (mode == guard_mode::Test)
            PlaceEngineersCommand(c_.poll, cmd::SwitchTestToGuardDevice);
        else if (mode == guard_mode::DoorGuard)
            PlaceEngineersCommand(c_.poll, cmd::SwitchDoorToGuardDevice);
        return;
    }
    case Action::SetClock:
        // The time is read only now, after the confirmation, so however long the question stayed
        // open, the controller is not given the time of the click.
        PlaceEngineersCommand(c_.poll, command.code, ClockData(localTime_()));
        return;
    default:
        // These commands carry no data; the controller the engineer confirmed for goes along with
        // the code.
        PlaceEngineersCommand(c_.poll, command.code, {}, confirmedFor);
    }
}

} // namespace harlix

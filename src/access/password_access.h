#pragma once
// The controller's USB access password as the poll tick meets it: 0x1E runs
// the login (and in start mode offers the factory reset, whose 0x12 verdict
// is read in its own exchange), 0x1B lets a journal read the lock turned
// away run, 0x12 / 0x14 / 0x15 show the controller's verdict. The change dialog
// behind "New Password" is here too. The program never keeps, compares or
// shows a password: it places it in the slot and the controller decides.

#include <cstdint>

namespace harlix {

class Backdrop;
class MainWindow;
class OpenQuestion;
class ReplyRoutes;
class UserPrompts;
class WakeCodec;
struct ControllerId;
struct LinkState;
struct PollState;

struct AccessContext {
    WakeCodec &codec;
    LinkState &link;
    PollState &poll;
    UserPrompts &prompts;
    Backdrop &backdrop;
    MainWindow &mainWindow;
};

class PasswordAccess {
public:
    explicit PasswordAccess(AccessContext context) : c_(context) {}

    // 0x12, 0x14, 0x15, 0x1B and 0x1E.
    void Register(ReplyRoutes &routes);

    // 0x1E: the login dialog and what its answer asks for.
    void Login();
    // The change dialog, part of `question`; on OK places 0x13 with the old
    // and new password, unless the link was lost meanwhile.
    void ChangePassword(const OpenQuestion &question);
    // 0x12, 0x14, 0x15: the controller's verdict in an error box.
    void ShowVerdict(std::uint8_t reply);

private:
    // 0x1B: the controller took the password.
    void LoginAccepted();
    void SendFactoryReset(const ControllerId &confirmedFor);

    AccessContext c_;
};

} // namespace harlix

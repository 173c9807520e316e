#pragma once
// The controller's USB access password: which requests a locked link still
// answers, the login, the factory reset and the change.

#include "sim/controller_state.h"

#include <cstdint>
#include <vector>

namespace harlix::sim {

// A typed password as the controller compares it: its bytes, then zeros.
PasswordField MakePasswordField(const QByteArray &text);

// A locked controller answers these itself and 0x1E to every other request.
bool AnsweredWhileLocked(std::uint8_t command);

// Login data: the 15-byte password field. The right one unlocks the link,
// any other locks it.
bool Login(PasswordState &password, const std::vector<std::uint8_t> &data);
// Change data: the old field, then the new one. Only the right old password
// and a non-empty new one change it; a change ends the session (locks).
bool ChangePassword(PasswordState &password, const std::vector<std::uint8_t> &data);
void ResetToFactory(PasswordState &password);

} // namespace harlix::sim

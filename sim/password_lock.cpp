#include "sim/password_lock.h"

#include "link/command_codes.h"

#include <algorithm>

namespace harlix::sim {

namespace {

// Bytes past the end of the data read as zero; callers check the length first, so a short request
// is not taken for a padded password.
PasswordField FieldAt(const std::vector<std::uint8_t> &data, std::size_t offset)
{
    PasswordField field{};
    for (std::size_t i = 0; i < field.size() && offset + i < data.size(); ++i)
        field[i] = data[offset + i];
    return field;
}

bool IsEmpty(const PasswordField &field)
{
    return std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0; });
}

} // namespace

PasswordField MakePasswordField(const QByteArray &text)
{
    PasswordField field{};
    for (int i = 0; i < text.size() && i < PasswordFieldSize; ++i)
        field[i] = static_cast<std::uint8_t>(text[i]);
    return field;
}

bool AnsweredWhileLocked(std::uint8_t command)
{
    // Identification must work on a locked link: the program learns the mode
    // from it before it asks for the password.
    return command == cmd::Identify || command == cmd::Login || command == cmd::ResetPassword;
}

bool Login(PasswordState &password, const std::vector<std::uint8_t> &data)
{
    // Bytes after the first field are ignored.
    const bool accepted = data.size() >= PasswordFieldSize && FieldAt(data, 0) == password.current;
    password.locked = !accepted;
    return accepted;
}

bool ChangePassword(PasswordState &password, const std::vector<std::uint8_t> &data)
{
    if (data.size() < 2 * PasswordFieldSize || FieldAt(data, 0) != password.current)
        return false;
    const PasswordField replacement = FieldAt(data, PasswordFieldSize);
    if (IsEmpty(replacement))
        return false;
    password.current = replacement;
    // The next login must use the new password.
    password.locked = true;
    return true;
}

void ResetToFactory(PasswordState &password)
{
    // The locked flag stays as it was, so a locked link still needs a login with the factory
    // password.
    password.current = password.factory;
}

} // namespace harlix::sim

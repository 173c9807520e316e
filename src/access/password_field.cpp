/*
 * Packs typed text into the fixed password array.
 */
#include "access/password_field.h"

namespace harlix {

PasswordField MakePasswordField(const QString &text)
{
    PasswordField field{};
    const int length = std::min<int>(text.size(), PasswordFieldSize);
    for (int i = 0; i < length; ++i) {
        const auto low = static_cast<std::uint8_t>(text.at(i).unicode() & 0xFF);
        // U+0141 keeps only 0x41; U+04FF gives 0xFF and becomes 0xFE.
        field[i] = low == 0xFF ? 0xFE : low;
    }
    return field;
}

} // namespace harlix

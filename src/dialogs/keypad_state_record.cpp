/*
 * Turns the raw reply to the state poll into a KeypadStateRecord by fixed byte offsets, and maps
 * key codes to positions on the on-screen keypad.
 */
#include "dialogs/keypad_state_record.h"

namespace harlix {

namespace {

constexpr int CurrentKeyAt = 4;
constexpr int LastKeyAt = 5;
constexpr int CodeAt = 7;
constexpr int GuardTimeoutAt = 17;
constexpr int TypeAt = 18;
constexpr int ActivateTimeoutAt = 19;

} // namespace

KeypadStateRecord DecodeKeypadState(const std::uint8_t *data, int count)
{
    // Every read goes through this check, so a reply of 18 bytes still yields the guard time-out
    // at 17, with type and activation time-out 0.
    const auto byteAt = [data, count](int offset) -> std::uint8_t { return offset < count ? data[offset] : 0; };
    KeypadStateRecord record;
    for (int i = 0; i < int(record.flags.size()); ++i)
        record.flags[i] = byteAt(i);
    record.currentKey = byteAt(CurrentKeyAt);
    record.lastKey = byteAt(LastKeyAt);
    for (int i = CodeAt; i < CodeAt + KeypadStateRecord::CodeSize; ++i) {
        // A zero byte is skipped, not taken as the end: '1', 0, '2' gives "12".
        if (const std::uint8_t c = byteAt(i))
            record.enteredCode += QChar(c);
    }
    record.guardTimeout = byteAt(GuardTimeoutAt);
    record.keypadType = byteAt(TypeAt);
    record.activateTimeout = byteAt(ActivateTimeoutAt);
    return record;
}

std::optional<int> KeyPanelIndex(std::uint8_t key)
{
    if (key >= '1' && key <= '9')
        return key - '1';
    switch (key) {
    case '*':
        return 9;
    case '0':
        return 10;
    case '#':
        return 11;
    default:
        return std::nullopt;
    }
}

} // namespace harlix

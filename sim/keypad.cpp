/*
 * Keeps the keypad's typed digits and the verdict on them, all in the KeypadState the caller
 * passes in. Digits gather until '#' compares them with the two stored codes. The verdict then
 * stays up until the next key other than '#', which starts a new entry.
 */
#include "sim/keypad.h"

namespace harlix::sim {

namespace {

void ClearVerdict(KeypadState &k)
{
    k.wrongCode = k.emptyCode = k.code1Entered = k.code2Entered = 0;
}

void CheckCode(KeypadState &k)
{
    ClearVerdict(k);
    // Sets exactly one verdict flag; should both codes be equal, code 1 wins.
    if (k.entered.isEmpty())
        k.emptyCode = 1;
    else if (k.entered == k.code1)
        k.code1Entered = 1;
    else if (k.entered == k.code2)
        k.code2Entered = 1;
    else
        k.wrongCode = 1;
}

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

} // namespace

void PressKey(KeypadState &k, char key)
{
    k.currentKey = key;
    k.lastKey = key;
    if (key == '#') {
        CheckCode(k);
        return;
    }
    // After 1, 2, # the digits are still there, so pressing 3 must clear them first: the entry
    // becomes 3, not 123.
    const bool verdictShown = k.wrongCode || k.emptyCode || k.code1Entered || k.code2Entered;
    if (key == '*' || verdictShown) {
        ClearVerdict(k);
        k.entered.clear();
    }
    if (key >= '0' && key <= '9' && k.entered.size() < KeypadCodeSize)
        k.entered.append(key);
}

void ReleaseKey(KeypadState &k)
{
    k.currentKey = 0;
}

bool SetKeypadCode(KeypadState &k, const std::vector<std::uint8_t> &data)
{
    if (data.size() < 1 + KeypadCodeSize || (data[0] != 1 && data[0] != 2))
        return false;
    QByteArray code;
    // A zero ends the code early, and the stored code is replaced only after the digits have
    // passed.
    for (int i = 1; i <= KeypadCodeSize && data[i] != 0; ++i) {
        if (!IsDigit(data[i]))
            return false;
        code.append(static_cast<char>(data[i]));
    }
    if (code.isEmpty())
        return false;
    (data[0] == 1 ? k.code1 : k.code2) = code;
    return true;
}

bool SetKeypadOptions(KeypadState &k, const std::vector<std::uint8_t> &data)
{
    if (data.size() < 3 || (data[0] != 1 && data[0] != 2))
        return false;
    k.type = data[0];
    k.doorToGuard = data[1];
    k.doorToActivate = data[2];
    return true;
}

} // namespace harlix::sim

// The keypad and card-reader state records and the battery timer reply on
// any reply data (the first byte picks the decoder): nothing is read past
// the data, and the texts drawn from them come out for any bytes.

#include "dialogs/battery_timer_reply.h"
#include "dialogs/keypad_state_record.h"
#include "dialogs/card_state_record.h"

#include <cstddef>
#include <cstdint>

using namespace harlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t *reply = data + 1;
    const int count = static_cast<int>(size - 1);
    switch (data[0] % 3) {
    case 0: {
        const KeypadStateRecord keypad = DecodeKeypadState(reply, count);
        if (keypad.enteredCode.size() > KeypadStateRecord::CodeSize)
            __builtin_trap();
        (void)KeyPanelIndex(keypad.currentKey);
        break;
    }
    case 1: {
        const ProxyStateRecord cards = DecodeCardState(reply, count);
        for (const CardReaderRecord &reader : cards.readers)
            if (CardIdText(reader.id).size() != 17)
                __builtin_trap();
        break;
    }
    default:
        (void)DecodeBatteryTimerReply(reply, count);
    }
    return 0;
}

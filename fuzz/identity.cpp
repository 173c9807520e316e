// The identity decoder on any reply data: nothing is read past the data, and
// a decoded identity has fields of their fixed sizes and printable texts.

#include "link/identity.h"

#include <cstddef>
#include <cstdint>

using namespace harlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto identity = DecodeIdentity(data, static_cast<int>(size));
    if (!identity) {
        if (size >= std::size_t(Identity::MinimumLength))
            __builtin_trap();   // a whole record must decode
        return 0;
    }
    if (identity->code.size() != 4 || identity->firmware.size() != 6 || identity->version.size() != 11)
        __builtin_trap();
    (void)identity->TypeName();
    (void)identity->SerialText();
    (void)Identity::Text(identity->version);
    return 0;
}

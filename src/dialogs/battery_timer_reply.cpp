/*
 * Turns the first three bytes of a timer reply into named values; further bytes are ignored, and a
 * null buffer gives nothing.
 */
#include "dialogs/battery_timer_reply.h"

namespace harlix {

std::optional<BatteryTimerReply> DecodeBatteryTimerReply(const std::uint8_t *data, int count)
{
    if (!data || count < BatteryTimerReply::Size)
        return std::nullopt;
    return BatteryTimerReply{data[0], data[1], data[2]};
}

} // namespace harlix

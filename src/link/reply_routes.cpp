/*
 * Keeps reply routes in a 128-slot table indexed by a code's low seven bits, so 0x9E and 0x1E
 * share one slot.
 */
#include "link/reply_routes.h"

#include <QtGlobal>

namespace harlix {

void ReplyRoutes::Add(std::uint8_t reply, ReplyRoute route)
{
    Entry &entry = entries_.at(reply & 0x7F);
    if (entry.registered)
        qFatal("reply 0x%02X is registered twice", reply);
    entry = {true, std::move(route)};
}

const ReplyRoute *ReplyRoutes::Find(std::uint8_t reply) const
{
    const Entry &entry = entries_[reply & 0x7F];
    return entry.registered ? &entry.route : nullptr;
}

} // namespace harlix

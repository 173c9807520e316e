#pragma once
// Facts the controller tells on request and nothing else depends on: each is
// one row that says which command asks it, what the engineer calls it, how
// its reply reads, and its key in the status document of --show-status.
// A run asks each once; a controller that stays silent lacks the fact, and
// its key is null.
//
// A new fact is its code (link/command_codes.h) and row (link/command_index.h,
// sent from the slot, so the row is the poll cycle's), a row here with its
// decoder, and the virtual controller's answer; docs/checklists.md lists
// the rest.

#include <QJsonValue>

#include <cstdint>
#include <span>

namespace harlix {

struct ReadOnlyFact {
    std::uint8_t code;      // asked as the poll tick sends it from the slot
    const char *caption;    // what the engineer calls it, in messages
    const char *jsonKey;    // its key in the status document
    // The reply's data bytes as the document shows them; null for a value
    // that is no real one (an invalid date).
    QJsonValue (*decode)(std::span<const std::uint8_t> data);
};

std::span<const ReadOnlyFact> ReadOnlyFacts();

} // namespace harlix

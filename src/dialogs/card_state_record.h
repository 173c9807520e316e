#pragma once
// The card editor's state record (reply to the card state poll) as plain
// values: the card at each of the two readers with its flags, and the
// number of cards each reader knows.

#include <QString>
#include <array>
#include <cstdint>

namespace harlix {

struct CardReaderRecord {
    static constexpr int IdSize = 6;

    std::array<std::uint8_t, IdSize> id{};   // as sent, lowest offset first
    std::uint8_t flags = 0;

    bool CardPresent() const { return flags & 0x01; }
    bool CardKnown() const { return flags & 0x02; }
    bool JustRegistered() const { return flags & 0x04; }
    bool Registering() const { return flags & 0x08; }
};

struct ProxyStateRecord {
    static constexpr int Size = 16;
    static constexpr int Readers = 2;

    std::array<CardReaderRecord, Readers> readers{};
    std::array<std::uint8_t, Readers> registeredCards{};
};

// Bytes missing from a short record read as 0.
ProxyStateRecord DecodeCardState(const std::uint8_t *data, int count);

// A card ID as the readers show it: the bytes from the highest offset down,
// two upper-case hex digits each, joined by single blanks.
QString CardIdText(const std::array<std::uint8_t, CardReaderRecord::IdSize> &id);

} // namespace harlix

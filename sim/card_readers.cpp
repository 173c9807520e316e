/*
 * Tracks the card held at a reader and adds unknown cards to its list while registration is on;
 * the caller owns the state.
 */
#include "sim/card_readers.h"

#include <algorithm>

namespace harlix::sim {

bool IsKnownCard(const CardReaderState &reader, const CardId &card)
{
    return std::find(reader.cards.begin(), reader.cards.end(), card) != reader.cards.end();
}

bool PresentCard(CardReaderState &reader, const CardId &card)
{
    reader.card = card;
    reader.justRegistered = false;
    // The card stays held on refusal: not registering, already known, or list full.
    if (!reader.registering || IsKnownCard(reader, card) || reader.cards.size() >= MaxCardsPerReader)
        return false;
    reader.cards.push_back(card);
    reader.justRegistered = true;
    return true;
}

void RemoveCard(CardReaderState &reader)
{
    reader.card.reset();
    reader.justRegistered = false;
}

} // namespace harlix::sim

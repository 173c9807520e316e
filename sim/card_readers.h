#pragma once
// The controller's two proximity card readers: cards held up and taken
// away, registration mode, and the list of known cards of each reader.

#include "sim/controller_state.h"

namespace harlix::sim {

// A card is held at the reader. In registration mode an unknown card is
// registered; returns true when that happened.
bool PresentCard(CardReaderState &reader, const CardId &card);
void RemoveCard(CardReaderState &reader);
bool IsKnownCard(const CardReaderState &reader, const CardId &card);

} // namespace harlix::sim

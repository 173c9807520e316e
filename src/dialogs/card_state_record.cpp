/*
 * Decodes the card editor's state reply and formats card IDs for display. The reply holds one
 * block per reader, an ID followed by a flags byte, and after all the blocks one card count per
 * reader.
 */
#include "dialogs/card_state_record.h"

#include "link/hex_byte.h"

#include <QStringList>

namespace harlix {

namespace {

constexpr int ReaderBlockSize = CardReaderRecord::IdSize + 1;   // the ID, then the flags
constexpr int CountsAt = ProxyStateRecord::Readers * ReaderBlockSize;

} // namespace

ProxyStateRecord DecodeCardState(const std::uint8_t *data, int count)
{
    // Bytes beyond the end of a short reply read as 0, so the fields they would fill come out as
    // zero.
    const auto byteAt = [data, count](int offset) -> std::uint8_t { return offset < count ? data[offset] : 0; };
    ProxyStateRecord record;
    for (int r = 0; r < ProxyStateRecord::Readers; ++r) {
        CardReaderRecord &reader = record.readers[r];
        const int block = r * ReaderBlockSize;
        for (int i = 0; i < CardReaderRecord::IdSize; ++i)
            reader.id[i] = byteAt(block + i);
        reader.flags = byteAt(block + CardReaderRecord::IdSize);
        record.registeredCards[r] = byteAt(CountsAt + r);
    }
    return record;
}

QString CardIdText(const std::array<std::uint8_t, CardReaderRecord::IdSize> &id)
{
    QStringList pairs;
    // Walks from the last byte to the first, so id[0] ends up rightmost in the text.
    for (auto byte = id.rbegin(); byte != id.rend(); ++byte)
        pairs << HexByte(*byte);
    return pairs.join(QLatin1Char(' '));
}

} // namespace harlix

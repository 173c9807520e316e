/*
 * Lays out the controller's state as the byte records sent in its replies. The public functions
 * read a ControllerState without changing it and build their result by appending fields through
 * the small Put helpers, so the order of the calls is the wire layout. Numbers of several bytes do
 * not share one byte order: the journal's counts and indexes go high byte first, the others low
 * byte first. Text is padded with blanks, keypad codes with zeros.
 */
#include "sim/records.h"

#include <algorithm>

namespace harlix::sim {

namespace {

void Put(Bytes &out, std::uint8_t byte) { out.push_back(byte); }

// A character field of exactly `width` bytes: cut, or padded with blanks.
void PutText(Bytes &out, const QByteArray &text, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
}

void PutLe16(Bytes &out, std::uint16_t value)
{
    // Low byte first: 0x1234 goes out as 34 12.
    Put(out, value & 0xFF);
    Put(out, value >> 8);
}

void PutBe16(Bytes &out, std::uint16_t value)
{
    // High byte first: 0x1234 goes out as 12 34.
    Put(out, value >> 8);
    Put(out, value & 0xFF);
}

void PutLe32(Bytes &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        Put(out, static_cast<std::uint8_t>(value >> shift));
}

void PutModules(Bytes &out, const std::vector<ModuleState> &modules)
{
    // The count written is the limited one, so it matches the entries that follow. Two modules
    // take 1 + 2 * 5 = 11 bytes.
    const int count = std::min<int>(static_cast<int>(modules.size()), MaxModules);
    Put(out, static_cast<std::uint8_t>(count));
    for (int i = 0; i < count; ++i) {
        const ModuleState &m = modules[i];
        Put(out, m.type);
        Put(out, m.busAddress);
        Put(out, m.bits);
        Put(out, m.chargeRaw);
        Put(out, m.timeout);
    }
}

void PutDeviceBlock(Bytes &out, std::uint8_t marker, const DeviceBlockState &d)
{
    Put(out, marker);
    Put(out, d.inBits);
    Put(out, d.extraBits);
    // Only the low six bits are outputs here; StatusRecord masks its own byte likewise and uses a
    // bit above them for the journal.
    Put(out, d.outBits & 0x3F);
    Put(out, d.batteryRaw);
    Put(out, d.reserved5);
    Put(out, d.reserved6);
    Put(out, d.deviceBits);
    Put(out, d.powerMode);
    Put(out, d.triggerSource);
    PutModules(out, d.modules);
}

void PutModeRule(Bytes &out, const ModeRule &rule)
{
    PutLe16(out, rule.destroyFromModule);
    Put(out, rule.destroySensorsA);
    Put(out, rule.destroySensorsB);
    Put(out, rule.outTrigger);
    for (const ModeSwitchRule &s : rule.switches) {
        PutLe16(out, s.conditions);
        Put(out, s.target);
    }
}

void PutJournalRecord(Bytes &out, const JournalRecord &r)
{
    // Writes eight bytes, which JournalRecordSize must match, as JournalBlocks fills empty places
    // by that size.
    for (std::uint8_t byte : {r.day, r.month, r.year, r.hour, r.minute, r.second, r.code1, r.code2})
        Put(out, byte);
}

void PutCode(Bytes &out, const QByteArray &code)
{
    // The field keeps its full width, and a zero marks the end of a shorter code.
    for (int i = 0; i < KeypadCodeSize; ++i)
        Put(out, i < code.size() ? static_cast<std::uint8_t>(code[i]) : 0);
}

void PutReader(Bytes &out, const CardReaderState &reader)
{
    // Without a card the id goes out as zeros, so the flags stay at the same place.
    const CardId id = reader.card.value_or(CardId{});
    out.insert(out.end(), id.begin(), id.end());
    std::uint8_t flags = 0;
    if (reader.card) {
        flags |= 0x01;
        if (std::find(reader.cards.begin(), reader.cards.end(), *reader.card) != reader.cards.end())
            flags |= 0x02;
        if (reader.justRegistered)
            flags |= 0x04;
    }
    // Does not depend on a card being held. A known card at a reader that is registering, but has
    // not just registered it, gives 0x01 + 0x02 + 0x08 = 0x0B.
    if (reader.registering)
        flags |= 0x08;
    Put(out, flags);
}

} // namespace

void AppendDateTime(Bytes &out, const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    Put(out, static_cast<std::uint8_t>(date.day()));
    Put(out, static_cast<std::uint8_t>(date.month()));
    // The year is one byte counted from 2000, so 2024 goes out as 24.
    Put(out, static_cast<std::uint8_t>(date.year() - 2000));
    Put(out, static_cast<std::uint8_t>(time.hour()));
    Put(out, static_cast<std::uint8_t>(time.minute()));
    Put(out, static_cast<std::uint8_t>(time.second()));
}

Bytes IdentityRecord(const ControllerState &state)
{
    const IdentityState &id = state.identity;
    Bytes out;
    Put(out, id.type);
    Put(out, state.powerMode);
    // The fixed text widths keep the serial at the same offset: 2 + 4 + 6 + 11 = 23 bytes come
    // before it.
    PutText(out, id.code, 4);
    PutText(out, id.firmware, 6);
    PutText(out, id.versionText, 11);
    out.insert(out.end(), id.serial.begin(), id.serial.end());
    return out;
}

Bytes StatusRecord(const ControllerState &state)
{
    Bytes out;
    Put(out, state.inBits);
    Put(out, state.extraBits);
    // The journal bit is worked out from the unread state on each call; the mask keeps a stray
    // high bit in outBits from passing for it.
    Put(out, static_cast<std::uint8_t>((state.outBits & 0x3F) | (state.journal.unread ? out_bit::JournalPending : 0)));
    Put(out, state.batteryRaw);
    Put(out, state.batteryHours);
    Put(out, state.batteryMinutes);
    Put(out, state.deviceBits);
    Put(out, state.powerMode);
    Put(out, state.triggerSource);
    PutModules(out, state.modules);
    // An absent device still takes one byte, so a reader walking the record can tell which slot it
    // is at. The record's length therefore varies with the devices and their modules.
    for (int slot = 0; slot < FurtherDeviceSlots; ++slot) {
        if (state.devices[slot])
            PutDeviceBlock(out, SlotMarkers[slot], *state.devices[slot]);
        else
            Put(out, AbsentSlotByte);
    }
    return out;
}

Bytes ClockRecord(const ControllerState &state)
{
    Bytes out;
    PutLe32(out, state.clock.workTime);
    PutLe32(out, state.clock.modeTime);
    PutLe32(out, state.clock.powerTime);
    AppendDateTime(out, state.clock.dateTime);
    return out;
}

Bytes SystemInfoRecord(const ControllerState &state)
{
    const SystemInfoState &info = state.systemInfo;
    Bytes out;
    Put(out, state.batteryTimer.hours);
    // The type stands between the two door times, as in KeypadStateRecord, while SetKeypadOptions
    // takes the type first.
    Put(out, state.keypad.doorToGuard);
    Put(out, state.keypad.type);
    Put(out, state.keypad.doorToActivate);
    for (const ModeRule &rule : info.modeRules)
        PutModeRule(out, rule);
    PutLe16(out, info.totalActivations);
    out.insert(out.end(), state.identity.serial.begin(), state.identity.serial.end());
    AppendDateTime(out, info.production);
    if (info.service)
        AppendDateTime(out, *info.service);
    else
        out.insert(out.end(), 6, 0);   // day 0: never serviced
    Put(out, state.identity.type);
    Put(out, 0);
    PutText(out, state.identity.hardwareVersion, 4);
    PutText(out, state.identity.firmware, 6);
    PutText(out, state.identity.firmwareDate, 11);
    PutBe16(out, info.journalCapacity);
    return out;
}

Bytes BatteryTimerReply(const ControllerState &state)
{
    const BatteryTimerState &t = state.batteryTimer;
    return {static_cast<std::uint8_t>(t.available ? 1 : 0), t.maximum, t.hours};
}

Bytes KeypadStateRecord(const ControllerState &state)
{
    const KeypadState &k = state.keypad;
    Bytes out{k.wrongCode, k.emptyCode, k.code1Entered, k.code2Entered,
              static_cast<std::uint8_t>(k.currentKey), static_cast<std::uint8_t>(k.lastKey), 0};
    PutCode(out, k.entered);
    Put(out, k.doorToGuard);
    Put(out, k.type);
    Put(out, k.doorToActivate);
    return out;
}

Bytes CardStateRecord(const ControllerState &state)
{
    Bytes out;
    for (const CardReaderState &reader : state.cardEditor.readers)
        PutReader(out, reader);
    // The card counts follow both the ids and flags of all readers, so this needs a second pass.
    // Limiting the count keeps it within what a reader can report.
    for (const CardReaderState &reader : state.cardEditor.readers)
        Put(out, static_cast<std::uint8_t>(std::min<std::size_t>(reader.cards.size(), MaxCardsPerReader)));
    return out;
}

Bytes JournalCountReply(const ControllerState &state)
{
    Bytes out;
    PutBe16(out, static_cast<std::uint16_t>(state.journal.records.size()));
    return out;
}

std::vector<Bytes> JournalBlocks(const ControllerState &state)
{
    const auto &records = state.journal.records;
    std::vector<Bytes> blocks;
    // An empty journal gives no blocks at all. With N records to a block and N + 1 in the journal,
    // the second block starts with index N and holds one record and N - 1 zeroed places.
    for (std::size_t first = 0; first < records.size(); first += JournalBlockRecords) {
        Bytes block;
        block.reserve(JournalBlockSize);
        // Holds the index of the block's first record, not the number of the block.
        PutBe16(block, static_cast<std::uint16_t>(first));
        for (std::size_t i = first; i < first + JournalBlockRecords; ++i) {
            if (i < records.size())
                PutJournalRecord(block, records[i]);
            else
                block.insert(block.end(), JournalRecordSize, 0);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

} // namespace harlix::sim

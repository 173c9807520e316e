/*
 * Turns the raw bytes of a system information reply into a SystemInfoRecord by fixed offsets.
 * DecodeSystemInfoRecord wraps the buffer in Bytes, whose optional results all depend on the one
 * range check in Field. The mode blocks pass the same check one by one and are then taken apart by
 * DecodeModeRuleBlock. The result holds copies, so the buffer may be reused afterwards.
 */
#include "dialogs/system_info_record.h"

#include <algorithm>

namespace harlix {

namespace {

// Offsets of the record's fields.
constexpr int BatteryTimerAt = 0;
constexpr int DoorCloseAt = 1;
constexpr int KeypadTypeAt = 2;
constexpr int DestroyDelayAt = 3;
// Six blocks of 14 bytes: 4 + 6 * 14 = 88, where the activation count begins.
constexpr int ModeBlocksAt = 4;
constexpr int TotalActivationsAt = 88;
constexpr int SerialAt = 90;
constexpr int ProductionAt = 94;
constexpr int ServiceAt = 100;
constexpr int DeviceTypeAt = 106;
constexpr int HardwareVersionAt = 108;
constexpr int FirmwareVersionAt = 112;
constexpr int FirmwareDateAt = 118;
constexpr int JournalCapacityAt = 129;

constexpr int HardwareVersionWidth = 4;
constexpr int FirmwareVersionWidth = 6;
constexpr int FirmwareDateWidth = 11;

// The received bytes; a field is handed out only when it lies wholly inside.
class Bytes {
public:
    // A negative count becomes 0 and one above 131 becomes 131, so bytes past the record are
    // neither read nor counted as received.
    Bytes(const std::uint8_t *data, int count) : data_(data), count_(std::clamp(count, 0, SystemInfoRecord::Size)) {}

    int Count() const { return count_; }
    const std::uint8_t *Field(int offset, int width) const
    {
        // With 130 bytes received, the two-byte journal capacity at 129 would end at 131 and
        // yields nullptr.
        return data_ && offset + width <= count_ ? data_ + offset : nullptr;
    }

    std::optional<std::uint8_t> Byte(int offset) const
    {
        const std::uint8_t *at = Field(offset, 1);
        return at ? std::optional(*at) : std::nullopt;
    }
    std::optional<std::uint16_t> LittleEndian16(int offset) const
    {
        const std::uint8_t *at = Field(offset, 2);
        return at ? std::optional(Le16(at)) : std::nullopt;
    }
    // Used for the journal capacity, which comes high byte first: 0x01 0x2C is 300 here, while
    // LittleEndian16 would make it 0x2C01.
    std::optional<std::uint16_t> BigEndian16(int offset) const
    {
        const std::uint8_t *at = Field(offset, 2);
        return at ? std::optional(static_cast<std::uint16_t>(at[0] << 8 | at[1])) : std::nullopt;
    }
    std::optional<std::string> Characters(int offset, int width) const
    {
        const std::uint8_t *at = Field(offset, width);
        return at ? std::optional(std::string(at, at + width)) : std::nullopt;
    }
    std::optional<DateBytes> Date(int offset) const
    {
        const std::uint8_t *at = Field(offset, DateBytes::Size);
        return at ? std::optional(DateBytes::From(at)) : std::nullopt;
    }

    static std::uint16_t Le16(const std::uint8_t *at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

private:
    const std::uint8_t *data_;
    int count_;
};

ModeRuleBlock DecodeModeRuleBlock(const std::uint8_t *at)
{
    ModeRuleBlock block;
    block.destroyFromModule = Bytes::Le16(at);
    block.destroySensorsA = at[2];
    block.destroySensorsB = at[3];
    block.outTrigger = at[4];
    for (int k = 0; k < ModeRuleBlock::SwitchRules; ++k) {
        // Rules start at 5, 8 and 11, each with two bytes of conditions and one of target, so the
        // last byte read is 13, the end of the block.
        const std::uint8_t *rule = at + 5 + 3 * k;
        block.switches[k] = {Bytes::Le16(rule), rule[2]};
    }
    return block;
}

} // namespace

SystemInfoRecord DecodeSystemInfoRecord(const std::uint8_t *data, int count)
{
    const Bytes bytes(data, count);
    SystemInfoRecord r;
    r.received = bytes.Count();
    r.batteryTimerHours = bytes.Byte(BatteryTimerAt);
    r.doorCloseSeconds = bytes.Byte(DoorCloseAt);
    r.keypadType = bytes.Byte(KeypadTypeAt);
    r.destroyDelaySeconds = bytes.Byte(DestroyDelayAt);
    // Mode m starts at 4 + 14 * m. With 50 bytes received, modes 0 to 2 end at 46 and are decoded;
    // mode 3 would end at 60 and stays empty, as do 4 and 5.
    for (int m = 0; m < SystemInfoRecord::Modes; ++m)
        if (const std::uint8_t *block = bytes.Field(ModeBlocksAt + ModeRuleBlock::Size * m, ModeRuleBlock::Size))
            r.modes[m] = DecodeModeRuleBlock(block);
    r.totalActivations = bytes.LittleEndian16(TotalActivationsAt);
    if (const std::uint8_t *serial = bytes.Field(SerialAt, 4))
        r.serial = std::array<std::uint8_t, 4>{serial[0], serial[1], serial[2], serial[3]};
    r.production = bytes.Date(ProductionAt);
    r.service = bytes.Date(ServiceAt);
    r.deviceType = bytes.Byte(DeviceTypeAt);
    r.hardwareVersion = bytes.Characters(HardwareVersionAt, HardwareVersionWidth);
    r.firmwareVersion = bytes.Characters(FirmwareVersionAt, FirmwareVersionWidth);
    r.firmwareDate = bytes.Characters(FirmwareDateAt, FirmwareDateWidth);
    r.journalCapacity = bytes.BigEndian16(JournalCapacityAt);
    return r;
}

} // namespace harlix

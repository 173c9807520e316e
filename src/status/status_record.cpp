/*
 * Decodes a status reply in one forward pass: the main header, its modules, then three slots that
 * each hold either one placeholder byte or a marked device block with its own modules. Nothing
 * gives the position of a later part, so it is known only once all before it has been read in
 * full. Decoding therefore stops at the first gap and returns what it has, with completeness shown
 * by headerComplete, the module counts and the slot states.
 */
#include "status/status_record.h"

#include <cmath>

namespace harlix {

namespace {

// The same raw step means a different voltage in each kind of device: raw 200 is about 11.79 V in
// the controller and 12.02 V in a further one.
constexpr double MainVoltsPerStep = 0.058968;
constexpr double FurtherVoltsPerStep = 0.060079;
constexpr double ChargePerStep = 2.191;

// Reads forward through the received bytes; never past `count`.
class Cursor {
public:
    Cursor(const std::uint8_t *data, int count) : data_(data), count_(count) {}
    // Peek and Take do no checking of their own, so every call must follow a Has for the bytes it
    // reads.
    bool Has(int bytes) const { return pos_ + bytes <= count_; }
    std::uint8_t Peek() const { return data_[pos_]; }
    const std::uint8_t *Take(int bytes)
    {
        const std::uint8_t *at = data_ + pos_;
        pos_ += bytes;
        return at;
    }

private:
    const std::uint8_t *data_;
    int count_;
    int pos_ = 0;
};

void ReadModules(Cursor &cursor, DeviceStatus &device)
{
    device.modules.reserve(device.moduleCount);
    // Stops before an entry that doesn't fit whole. The announced moduleCount is kept, and the
    // shorter list makes ModulesComplete false.
    for (int i = 0; i < device.moduleCount && cursor.Has(ModuleEntry::Size); ++i) {
        const std::uint8_t *b = cursor.Take(ModuleEntry::Size);
        device.modules.push_back({b[0], b[1], b[2], b[3], b[4]});
    }
}

void ReadMain(Cursor &cursor, DeviceStatus &main)
{
    main.kind = DeviceStatus::Kind::Main;
    if (!cursor.Has(StatusRecord::HeaderSize))
        return;
    const std::uint8_t *b = cursor.Take(StatusRecord::HeaderSize);
    main.inBits = b[0];
    main.extraBits = b[1];
    main.outBits = b[2];
    main.batteryRaw = b[3];
    main.batteryHours = b[4];
    main.batteryMinutes = b[5];
    main.deviceBits = b[6];
    main.powerMode = b[7];
    main.triggerSource = b[8];
    main.moduleCount = b[9];
    main.headerComplete = true;
    ReadModules(cursor, main);
}

// The marker has been seen at the cursor.
void ReadBlock(Cursor &cursor, DeviceStatus &device)
{
    device.kind = DeviceStatus::Kind::Further;
    if (!cursor.Has(StatusRecord::BlockHeaderSize))
        return;
    const std::uint8_t *b = cursor.Take(StatusRecord::BlockHeaderSize);
    // Byte 0 is the marker, so fields sit one place later than in the main header. Bytes 5 and 6
    // are not read, and the battery time keeps its zeros.
    device.inBits = b[1];
    device.extraBits = b[2];
    device.outBits = b[3];
    device.batteryRaw = b[4];
    device.deviceBits = b[7];
    device.powerMode = b[8];
    device.triggerSource = b[9];
    device.moduleCount = b[10];
    device.headerComplete = true;
    ReadModules(cursor, device);
}

} // namespace

// Rounds to nearest: raw 100 gives 219.1 and so 219.
int ModuleEntry::Charge() const { return int(std::lround(chargeRaw * ChargePerStep)); }

int DeviceStatus::ModeNumber() const
{
    // Bit 0 is the battery flag. A byte of 0x1F gives mode 15 for the controller but 7 for a
    // further device.
    const int mode = powerMode >> 1;
    return kind == Kind::Main ? mode : (mode & 7);
}

double DeviceStatus::BatteryVolts() const
{
    return batteryRaw * (kind == Kind::Main ? MainVoltsPerStep : FurtherVoltsPerStep);
}

bool StatusRecord::Complete() const
{
    if (!main.ModulesComplete())
        return false;
    for (const DeviceSlot &slot : deviceSlots) {
        if (slot.state == DeviceSlot::State::NotReceived)
            return false;
        if (slot.state == DeviceSlot::State::Present && !slot.device.ModulesComplete())
            return false;
    }
    return true;
}

StatusRecord DecodeStatusRecord(const std::uint8_t *data, int count)
{
    StatusRecord record;
    // A negative count is treated as an empty reply, which leaves everything incomplete.
    Cursor cursor(data, count < 0 ? 0 : count);
    ReadMain(cursor, record.main);
    if (!record.main.ModulesComplete())
        return record;
    for (int s = 0; s < StatusRecord::SlotCount; ++s) {
        if (!cursor.Has(1))
            return record;
        DeviceSlot &slot = record.deviceSlots[s];
        // Each slot accepts only its own marker. Any other byte, even another slot's marker,
        // counts as a one-byte placeholder.
        if (cursor.Peek() != StatusRecord::SlotMarkers[s]) {
            cursor.Take(1);
            slot.state = DeviceSlot::State::Absent;
            continue;
        }
        // Set before the block is read, so a block cut short stays Present with an incomplete
        // device, and Complete() turns false.
        slot.state = DeviceSlot::State::Present;
        ReadBlock(cursor, slot.device);
        if (!slot.device.ModulesComplete())
            return record;
    }
    return record;
}

} // namespace harlix

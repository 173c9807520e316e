// The status decoder on any reply data: nothing is read past the data, the
// modules decoded are never more than announced, and every value the window
// derives from the record can be computed.

#include "status/status_record.h"

#include <cstddef>
#include <cstdint>

using namespace harlix;

namespace {

void Derive(const DeviceStatus &device)
{
    if (device.modules.size() > device.moduleCount)
        __builtin_trap();
    (void)device.ModulesComplete();
    (void)device.ModeNumber();
    (void)device.BatteryVolts();
    for (const ModuleEntry &module : device.modules) {
        const int charge = module.Charge();
        if (charge < 0 || charge > 559)
            __builtin_trap();
        (void)module.AddressOffset();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const StatusRecord record = DecodeStatusRecord(data, static_cast<int>(size));
    Derive(record.main);
    for (const DeviceSlot &slot : record.deviceSlots)
        if (slot.state == DeviceSlot::State::Present)
            Derive(slot.device);
    (void)record.Complete();
    (void)record.JournalPending();
    return 0;
}

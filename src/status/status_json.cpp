/*
 * Turns decoded records into JSON objects without changing them. StatusDocument starts from the
 * controller's own DeviceStatusJson, adds what only the controller has, and appends an array of
 * further devices built by the same function. Names and states come from the row and text helpers
 * the main window also uses, so a change there alters both.
 */
#include "status/status_json.h"

#include "status/indicator_rows.h"
#include "status/module_display.h"
#include "status/status_texts.h"

#include <QJsonArray>

#include <cmath>

namespace harlix {

namespace {

// Both callables run before this returns, so the callers' lambdas may capture their arguments by
// reference.
template <typename NameOf, typename StateOf>
QJsonArray Rows(int count, NameOf nameOf, StateOf stateOf)
{
    QJsonArray rows;
    for (int row = 0; row < count; ++row)
        rows.append(QJsonObject{{QStringLiteral("name"), nameOf(row)}, {QStringLiteral("on"), stateOf(row)}});
    return rows;
}

QJsonObject ModuleJson(const ModuleEntry &entry)
{
    // The column is counted from 1 here, while ModuleColumn counts from 0. Address is the offset
    // from 19 and bus_address the raw byte: raw 23 gives address 4 and column 1.
    return {
        {QStringLiteral("column"), ModuleColumn(entry.busAddress) + 1},
        {QStringLiteral("type"), entry.type},
        {QStringLiteral("address"), entry.AddressOffset()},
        {QStringLiteral("bus_address"), entry.busAddress},
        {QStringLiteral("timeout"), entry.timeout},
        {QStringLiteral("charge"), entry.Charge()},
        {QStringLiteral("bits"), Rows(ModuleBits, [](int b) { return QLatin1String(ModuleBitNames[b]); },
                                      [&entry](int b) { return bool(entry.bits >> b & 1); })},
    };
}

// Rounds the number itself instead of formatting text, so the document does not depend on the
// locale: 12.3456 becomes 12.35.
double Hundredths(double value) { return std::round(value * 100) / 100; }

QJsonObject ModeJson(int mode)
{
    // The name is trimmed because the document should not carry padding that only matters on
    // screen.
    return {{QStringLiteral("number"), mode}, {QStringLiteral("text"), ModeName(mode).trimmed()}};
}

QJsonObject FurtherDeviceJson(int number, const DeviceSlot &slot, const EventDictionary &dictionary)
{
    // Absent and NotReceived both come out as present false; a reader of the document can't tell
    // them apart.
    const bool present = slot.state == DeviceSlot::State::Present;
    // A device that isn't present gets no status keys at all, only number and present. A present
    // one whose block was cut short has every key, with defaults for whatever was not received.
    QJsonObject json = present ? DeviceStatusJson(slot.device, dictionary) : QJsonObject();
    json.insert(QStringLiteral("number"), number);
    json.insert(QStringLiteral("present"), present);
    return json;
}

} // namespace

QJsonObject IdentityJson(const Identity &identity)
{
    return {
        {QStringLiteral("device"), identity.TypeName()},
        {QStringLiteral("device_type"), identity.type},
        {QStringLiteral("code"), Identity::Text(identity.code)},
        {QStringLiteral("firmware"), Identity::Text(identity.firmware)},
        {QStringLiteral("version"), Identity::Text(identity.version).trimmed()},
        {QStringLiteral("serial"), identity.SerialText()},
    };
}

QJsonObject DeviceStatusJson(const DeviceStatus &device, const EventDictionary &dictionary)
{
    // Holds the entries received, in record order, so it can be shorter than module_count when the
    // reply ended early.
    QJsonArray modules;
    for (const ModuleEntry &entry : device.modules)
        modules.append(ModuleJson(entry));
    return {
        {QStringLiteral("guard_mode"), ModeJson(device.ModeNumber())},
        {QStringLiteral("power_source"), PowerName(device.OnBattery())},
        {QStringLiteral("battery_volts"), Hundredths(device.BatteryVolts())},
        {QStringLiteral("trigger_source"), TriggerSourceName(device.triggerSource, dictionary)},
        {QStringLiteral("inputs"), Rows(InPortRows, [&dictionary](int r) { return InPortName(r, dictionary); },
                                        [&device](int r) { return InPortState(device, r); })},
        {QStringLiteral("devices"), Rows(DeviceRows, [](int r) { return QLatin1String(DeviceRowNames[r]); },
                                         [&device](int r) { return DeviceRowState(device, r); })},
        {QStringLiteral("outputs"), Rows(OutPortRows, [](int r) { return QLatin1String(OutPortNames[r]); },
                                         [&device](int r) { return OutPortState(device, r); })},
        {QStringLiteral("module_count"), device.moduleCount},
        {QStringLiteral("modules"), modules},
    };
}

QJsonObject StatusDocument(const Identity &identity, const StatusRecord &status, const EventDictionary &dictionary)
{
    // The controller's state sits at the top level of the document, and the inserts below add to
    // it. Insert replaces an existing key, so a new key must not repeat one from DeviceStatusJson.
    QJsonObject document = DeviceStatusJson(status.main, dictionary);
    document.insert(QStringLiteral("identity"), IdentityJson(identity));
    // Only the main header carries battery hours and minutes; in a further device they stay zero,
    // so DeviceStatusJson leaves them out.
    document.insert(QStringLiteral("battery_time"),
                    QJsonObject{{QStringLiteral("hours"), status.main.batteryHours},
                                {QStringLiteral("minutes"), status.main.batteryMinutes}});
    document.insert(QStringLiteral("journal_pending"), status.JournalPending());
    QJsonArray further;
    // Slots 0 to 2 become devices 2 to 4, the controller being the first. The array has an entry
    // for every slot, present or not.
    for (int slot = 0; slot < StatusRecord::SlotCount; ++slot)
        further.append(FurtherDeviceJson(slot + 2, status.deviceSlots[slot], dictionary));
    document.insert(QStringLiteral("further_devices"), further);
    return document;
}

} // namespace harlix

#pragma once
// The controller's identity, live state and clock as one JSON document, for
// scripts and reports: the same values, names and texts the main window
// shows, from the same decoded records. Key names are part of the program's
// interface (README, "--show-status"); change them only on purpose.

#include "link/identity.h"
#include "status/clock_record.h"
#include "status/status_record.h"

#include <QJsonObject>

namespace harlix {

class EventDictionary;

QJsonObject IdentityJson(const Identity &identity);
// One device's part of the status: the controller's (main) or a further one.
QJsonObject DeviceStatusJson(const DeviceStatus &device, const EventDictionary &dictionary);
// The whole document: identity, the controller's state, its further
// devices, and its clock in ISO 8601 (null when the clock is not a real
// date and time).
QJsonObject StatusDocument(const Identity &identity, const StatusRecord &status, const ClockRecord &clock,
                           const EventDictionary &dictionary);

} // namespace harlix

#pragma once
// The controller's identity and live state as one JSON document, for
// scripts and reports: the same values, names and texts the main window
// shows, from the same decoded records. Key names are part of the program's
// interface (README, "--show-status"); change them only on purpose.

#include "link/identity.h"
#include "status/status_record.h"

#include <QJsonObject>

namespace harlix {

class EventDictionary;

QJsonObject IdentityJson(const Identity &identity);
// One device's part of the status: the controller's (main) or a further one.
QJsonObject DeviceStatusJson(const DeviceStatus &device, const EventDictionary &dictionary);
// The document of the status record: identity, the controller's state and
// its further devices. The read-only facts (its clock among them) join it
// under their own keys.
QJsonObject StatusDocument(const Identity &identity, const StatusRecord &status, const EventDictionary &dictionary);

} // namespace harlix

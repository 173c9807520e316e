#pragma once
// The state of the link to the controller, shared by the connection and the
// poll cycle. One instance, owned by the program entry.

#include "link/identity.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace harlix {

struct LinkState {
    bool Connected = false;
    // Failed exchanges the poll cycle still tolerates before the link is lost.
    std::int32_t LinkCredit = 0;
    // Times the poll cycle lost the link since the program started.
    std::uint32_t Losses = 0;
    // The controller's power-and-mode byte; 0xFF until first read.
    int DeviceMode = 0xFF;
    // The controller the link was made with, to tell it from another one
    // answering on the same line.
    ControllerId Controller;
    // Firmware of the last controller refused for its version.
    QByteArray WrongVersion;
    // Why no bridge led to a controller at the last connection attempt: the
    // first bridge that could not be opened (no such device, no permission,
    // in use, with its remedy) or that opened but stayed silent; empty when
    // a controller answered. In English, for standard error, the trace and
    // the runs without a window.
    QString AccessProblem;
    // The same in the windows' language, for the device-not-found window.
    QString ShownAccessProblem;

    // Guard mode number in bits 1..3 of DeviceMode.
    int ModeBits() const { return (DeviceMode & 0x0E) >> 1; }
};

} // namespace harlix

#pragma once
// The command buttons of the main window. None talks to the controller: after
// its confirmation, where it has one, a button only places its command in the
// pending-command slot, and the poll tick sends it in place of the next
// status request. A newer click replaces a command not yet answered.

#include "access/password_access.h"

#include <QDateTime>
#include <QObject>

#include <array>

#include <cstdint>
#include <functional>

class QPushButton;

namespace harlix {

struct ControllerId;
struct MainWindowControls;

class OperatorCommands : public QObject {
    Q_OBJECT
public:
    // `factoryButtons` shows the factory's hidden commands, each behind a
    // confirmation that names it.
    OperatorCommands(AccessContext context, PasswordAccess &password, bool factoryButtons);

    // The PC's local date and time as "Set RTC" reads it.
    void SetLocalTime(std::function<QDateTime()> localTime) { localTime_ = std::move(localTime); }

    // The set-clock data of `time`: day, month, year - 2000, hour, minute,
    // second.
    static std::array<std::uint8_t, 6> ClockData(const QDateTime &time);

    struct Command;

private:
    void Click(const Command &command);
    bool Confirmed(const Command &command);
    void Place(const Command &command, const ControllerId &confirmedFor);

    AccessContext c_;
    PasswordAccess &password_;
    std::function<QDateTime()> localTime_ = [] { return QDateTime::currentDateTime(); };
};

} // namespace harlix

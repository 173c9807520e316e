#pragma once
// What the "Global" page of the system information dialog shows of a
// decoded record, as texts: no widgets, so every rule can be checked alone.
// The service report writes the same texts; it stays English whatever
// language the window speaks, so the words are translated only when asked.

#include "dialogs/system_info_record.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace harlix {

// Texts of the value labels, one per label of the same name in
// SystemInfoControls. An empty one leaves the label's initial text
// ("Disabled", "None", "0") standing.
struct SystemInfoTexts {
    std::optional<QString> batteryTimerHours;
    std::optional<QString> keypadType;
    std::optional<QString> doorCloseSeconds;      // time to close the door
    std::optional<QString> destroyDelaySeconds;   // delay before destroy after the door opens
    std::optional<QString> totalActivations;
    std::optional<QString> productionDate;
    std::optional<QString> serviceDate;           // the last service
    std::optional<QString> serialNumber;
    std::optional<QString> device;
    std::optional<QString> hardwareVersion;
    std::optional<QString> firmwareVersion;
    std::optional<QString> firmwareDate;
    std::optional<QString> journalCapacity;
    bool doorRowsShown = false;       // inside keypad: both door rows, captions and values, visible
    bool productionInvalid = false;   // productionDate holds bytes that are no date
    bool serviceInvalid = false;      // serviceDate likewise
    QString incompleteNote;           // empty for a whole record
};

// In the windows' language: the dialog's and the service report's words.
SystemInfoTexts DescribeSystemInfo(const SystemInfoRecord &record, const QLocale &locale = QLocale::system());

// The locale's short date and long time (the time left out at midnight), or
// for bytes that form no date and time, "Invalid date" with the bytes.
struct DateText {
    QString text;
    bool valid = false;
};
DateText DescribeDate(const DateBytes &bytes, const QLocale &locale = QLocale::system());

} // namespace harlix

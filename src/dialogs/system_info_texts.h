#pragma once
// What the "Global" page of the system information dialog shows of a
// decoded record, as texts: no widgets, so every rule can be checked alone.

#include "dialogs/system_info_record.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace harlix {

// Texts of the value labels, named as the labels. An empty one leaves the
// label's initial text ("Disabled", "None", "0") standing.
struct SystemInfoTexts {
    std::optional<QString> Label5;    // battery timer, hours
    std::optional<QString> Label6;    // keypad type
    std::optional<QString> Label9;    // time to close the door
    std::optional<QString> Label11;   // delay before destroy after the door opens
    std::optional<QString> Label3;    // total activations
    std::optional<QString> Label4;    // production date
    std::optional<QString> Label15;   // last service date
    std::optional<QString> Label18;   // serial number
    std::optional<QString> Label20;   // device
    std::optional<QString> Label22;   // hardware version
    std::optional<QString> Label24;   // firmware version
    std::optional<QString> Label26;   // firmware date
    std::optional<QString> Label27;   // journal capacity
    bool doorRowsShown = false;       // inside keypad: Label8..Label11 visible
    bool productionInvalid = false;   // Label4 holds bytes that are no date
    bool serviceInvalid = false;      // Label15 likewise
    QString incompleteNote;           // empty for a whole record
};

SystemInfoTexts DescribeSystemInfo(const SystemInfoRecord &record, const QLocale &locale = QLocale::system());

// The locale's short date and long time (the time left out at midnight), or
// for bytes that form no date and time, "Invalid date" with the bytes.
struct DateText {
    QString text;
    bool valid = false;
};
DateText DescribeDate(const DateTimeBytes &bytes, const QLocale &locale = QLocale::system());

} // namespace harlix

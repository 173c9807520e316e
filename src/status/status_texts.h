#pragma once
// Texts and colours of the controller's mode, power source and trigger
// source, as the window and the password dialog show them.

#include <QColor>
#include <QString>

namespace harlix {

class EventDictionary;

// Fixed width with trailing blanks ("Start" 13 characters, the rest 14).
QString ModeName(int mode);
QColor ModeColour(int mode);

// Inputs (bit 7 set) take their name from the dictionary's [PIN] section;
// codes without a text give an empty one.
QString TriggerSourceName(int code, const EventDictionary &dictionary);

QString PowerName(bool onBattery);     // "Battery" / "External"
QColor PowerColour(bool onBattery);    // red / green

} // namespace harlix

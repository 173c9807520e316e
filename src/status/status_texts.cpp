#include "status/status_texts.h"

#include "journal/event_dictionary.h"
#include "link/guard_modes.h"
#include "status/colours.h"

#include <array>

namespace harlix {

namespace {

struct ModeText {
    int mode;
    const char *text;
    QRgb colour;
};

using namespace colour;

constexpr std::array<ModeText, 7> ModeTexts{{
    {guard_mode::Start, "Start        ", Teal},
    {guard_mode::Test, "Test          ", Black},
    {guard_mode::VtlGuard, "Vtl guard     ", Fuchsia},
    {guard_mode::DoorGuard, "Door guard    ", Fuchsia},
    {guard_mode::RoomProtect, "Room protect  ", Fuchsia},
    {guard_mode::Activated, "Activated     ", Red},
    {guard_mode::DoorProtectBd, "Door prot(BD) ", Fuchsia},
}};
constexpr ModeText UnknownMode{-1, "Unknown       ", Aqua};

const ModeText &FindMode(int mode)
{
    for (const ModeText &entry : ModeTexts)
        if (entry.mode == mode)
            return entry;
    return UnknownMode;
}

constexpr int InputSourceFlag = 0x80;

struct SourceText {
    int code;
    const char *text;
};

constexpr std::array<SourceText, 17> SourceTexts{{
    {1, "GSM"},        {2, "WQ50"},          {3, "WQ1000"},        {4, "WQ_5000"},   {5, "KEYPAD"},
    {6, "PROX1"},      {7, "PROX2"},         {8, "WEB"},           {9, "SYS COVER"}, {10, "BATTERY TIME"},
    {11, "BATTERY LOW"}, {12, "USB"},        {13, "GSM DTMF"},     {14, "MASTER"},   {15, "SLAVE ACT"},
    {28, "GSM SL"},    {29, "GSM DTMF SL"},
}};

} // namespace

QString ModeName(int mode) { return QLatin1String(FindMode(mode).text); }

QColor ModeColour(int mode) { return QColor(FindMode(mode).colour); }

QString TriggerSourceName(int code, const EventDictionary &dictionary)
{
    if (code & InputSourceFlag)
        return dictionary.PinName(code & 0x7F);
    for (const SourceText &entry : SourceTexts)
        if (entry.code == code)
            return QLatin1String(entry.text);
    return {};
}

QString PowerName(bool onBattery) { return onBattery ? QStringLiteral("Battery") : QStringLiteral("External"); }

QColor PowerColour(bool onBattery) { return QColor(onBattery ? Red : Green); }

} // namespace harlix

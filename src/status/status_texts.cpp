#include "status/status_texts.h"

#include "journal/event_dictionary.h"
#include "link/guard_modes.h"
#include "status/colours.h"

#include <QCoreApplication>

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
    {guard_mode::Start, QT_TRANSLATE_NOOP("harlix::MainWindow", "Start        "), Teal},
    {guard_mode::Test, QT_TRANSLATE_NOOP("harlix::MainWindow", "Test          "), Black},
    {guard_mode::VtlGuard, QT_TRANSLATE_NOOP("harlix::MainWindow", "Vtl guard     "), Fuchsia},
    {guard_mode::DoorGuard, QT_TRANSLATE_NOOP("harlix::MainWindow", "Door guard    "), Fuchsia},
    {guard_mode::RoomProtect, QT_TRANSLATE_NOOP("harlix::MainWindow", "Room protect  "), Fuchsia},
    {guard_mode::Activated, QT_TRANSLATE_NOOP("harlix::MainWindow", "Activated     "), Red},
    {guard_mode::DoorProtectBd, QT_TRANSLATE_NOOP("harlix::MainWindow", "Door prot(BD) "), Fuchsia},
}};
constexpr ModeText UnknownMode{-1, QT_TRANSLATE_NOOP("harlix::MainWindow", "Unknown       "), Aqua};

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
    {1, "GSM"},
    {2, "WQ50"},
    {3, "WQ1000"},
    {4, "WQ_5000"},
    {5, QT_TRANSLATE_NOOP("harlix::MainWindow", "KEYPAD")},
    {6, "PROX1"},
    {7, "PROX2"},
    {8, "WEB"},
    {9, QT_TRANSLATE_NOOP("harlix::MainWindow", "SYS COVER")},
    {10, QT_TRANSLATE_NOOP("harlix::MainWindow", "BATTERY TIME")},
    {11, QT_TRANSLATE_NOOP("harlix::MainWindow", "BATTERY LOW")},
    {12, "USB"},
    {13, "GSM DTMF"},
    {14, QT_TRANSLATE_NOOP("harlix::MainWindow", "MASTER")},
    {15, QT_TRANSLATE_NOOP("harlix::MainWindow", "SLAVE ACT")},
    {28, "GSM SL"},
    {29, "GSM DTMF SL"},
}};

// The window's words; the runs without a window install no translation, so
// their documents keep the English.
QString Translated(const char *text) { return QCoreApplication::translate("harlix::MainWindow", text); }

} // namespace

QString ModeName(int mode) { return Translated(FindMode(mode).text); }

QColor ModeColour(int mode) { return QColor(FindMode(mode).colour); }

QString TriggerSourceName(int code, const EventDictionary &dictionary)
{
    if (code & InputSourceFlag)
        return dictionary.PinName(code & 0x7F);
    for (const SourceText &entry : SourceTexts)
        if (entry.code == code)
            return Translated(entry.text);
    return {};
}

QString PowerName(bool onBattery)
{
    return onBattery ? Translated(QT_TRANSLATE_NOOP("harlix::MainWindow", "Battery"))
                     : Translated(QT_TRANSLATE_NOOP("harlix::MainWindow", "External"));
}

QColor PowerColour(bool onBattery) { return QColor(onBattery ? Red : Green); }

} // namespace harlix

#include "dialogs/system_info_texts.h"

#include "journal/journal_record.h"
#include "link/identity.h"

#include <QCoreApplication>
#include <QDateTime>

namespace harlix {

namespace {

constexpr std::uint8_t InsideKeypad = 2;

constexpr const char *Context = "harlix::SystemInfoTexts";

// `text` is marked with QT_TRANSLATE_NOOP in Context where it is written:
// the window's language, English in the runs without a window.
QString Worded(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

QString Decimal(unsigned value)
{
    return QString::number(value);
}

QString Characters(const std::string &field)
{
    return Identity::Text(QByteArray::fromStdString(field));
}

QString DeviceName(std::uint8_t type)
{
    Identity device;
    device.type = type;
    return device.TypeName();
}

QString SerialText(const std::array<std::uint8_t, 4> &serial)
{
    Identity device;
    device.serial = serial;
    return device.SerialText();
}

// The shown part of a date label: valid or not, and its text.
void ShowDate(const DateText &date, std::optional<QString> &label, bool &invalid)
{
    label = date.text;
    invalid = !date.valid;
}

} // namespace

DateText DescribeDate(const DateBytes &bytes, const QLocale &locale)
{
    // A wall time in a daylight-saving gap is still shown as sent.
    if (const std::optional<QDateTime> time = bytes.WallTime())
        return {FormatEventTime(*time, locale), true};
    const QString invalid = Worded(QT_TRANSLATE_NOOP("harlix::SystemInfoTexts", "Invalid date %1"));
    return {invalid.arg(bytes.Digits()), false};
}

SystemInfoTexts DescribeSystemInfo(const SystemInfoRecord &r, const QLocale &locale)
{
    SystemInfoTexts t;
    if (r.batteryTimerHours && *r.batteryTimerHours != 0)
        t.batteryTimerHours = Decimal(*r.batteryTimerHours);
    if (r.keypadType) {
        t.doorRowsShown = *r.keypadType == InsideKeypad;
        t.keypadType = t.doorRowsShown ? Worded(QT_TRANSLATE_NOOP("harlix::SystemInfoTexts", "Inside"))
                                       : Worded(QT_TRANSLATE_NOOP("harlix::SystemInfoTexts", "Outside"));
    }
    if (t.doorRowsShown && r.doorCloseSeconds)
        t.doorCloseSeconds = Decimal(*r.doorCloseSeconds);
    if (t.doorRowsShown && r.destroyDelaySeconds)
        t.destroyDelaySeconds = Decimal(*r.destroyDelaySeconds);
    if (r.totalActivations)
        t.totalActivations = Decimal(*r.totalActivations);
    if (r.production)
        ShowDate(DescribeDate(*r.production, locale), t.productionDate, t.productionInvalid);
    if (r.service) {
        if (r.service->day == 0)
            t.serviceDate = Worded(QT_TRANSLATE_NOOP("harlix::SystemInfoTexts", "No service"));
        else
            ShowDate(DescribeDate(*r.service, locale), t.serviceDate, t.serviceInvalid);
    }
    if (r.serial)
        t.serialNumber = SerialText(*r.serial);
    if (r.deviceType)
        t.device = DeviceName(*r.deviceType);
    if (r.hardwareVersion)
        t.hardwareVersion = Characters(*r.hardwareVersion);
    if (r.firmwareVersion)
        t.firmwareVersion = Characters(*r.firmwareVersion);
    if (r.firmwareDate)
        t.firmwareDate = Characters(*r.firmwareDate);
    if (r.journalCapacity)
        t.journalCapacity = Decimal(*r.journalCapacity);
    if (!r.Complete())
        t.incompleteNote = Worded(QT_TRANSLATE_NOOP("harlix::SystemInfoTexts",
                                                    "Incomplete reply from the controller: %1 of %2 bytes"))
                               .arg(r.received)
                               .arg(SystemInfoRecord::Size);
    return t;
}

} // namespace harlix

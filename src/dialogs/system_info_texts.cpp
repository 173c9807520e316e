#include "dialogs/system_info_texts.h"

#include "journal/journal_record.h"
#include "link/identity.h"

#include <QDateTime>

namespace harlix {

namespace {

constexpr std::uint8_t InsideKeypad = 2;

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

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The shown part of a date label: valid or not, and its text.
void ShowDate(const DateText &date, std::optional<QString> &label, bool &invalid)
{
    label = date.text;
    invalid = !date.valid;
}

} // namespace

DateText DescribeDate(const DateTimeBytes &b, const QLocale &locale)
{
    const QDate date(2000 + b.year, b.month, b.day);
    const QTime time(b.hour, b.minute, b.second);
    if (date.isValid() && time.isValid())
        // Kept in UTC: a wall time in a daylight-saving gap is still shown as sent.
        return {FormatEventTime(QDateTime(date, time, Qt::UTC), locale), true};
    return {QStringLiteral("Invalid date %1.%2.%3 %4:%5:%6")
                .arg(TwoDigits(b.day), TwoDigits(b.month), QString::number(2000 + b.year), TwoDigits(b.hour),
                     TwoDigits(b.minute), TwoDigits(b.second)),
            false};
}

SystemInfoTexts DescribeSystemInfo(const SystemInfoRecord &r, const QLocale &locale)
{
    SystemInfoTexts t;
    if (r.batteryTimerHours && *r.batteryTimerHours != 0)
        t.Label5 = Decimal(*r.batteryTimerHours);
    if (r.keypadType) {
        t.doorRowsShown = *r.keypadType == InsideKeypad;
        t.Label6 = t.doorRowsShown ? QStringLiteral("Inside") : QStringLiteral("Outside");
    }
    if (t.doorRowsShown && r.doorCloseSeconds)
        t.Label9 = Decimal(*r.doorCloseSeconds);
    if (t.doorRowsShown && r.destroyDelaySeconds)
        t.Label11 = Decimal(*r.destroyDelaySeconds);
    if (r.totalActivations)
        t.Label3 = Decimal(*r.totalActivations);
    if (r.production)
        ShowDate(DescribeDate(*r.production, locale), t.Label4, t.productionInvalid);
    if (r.service) {
        if (r.service->day == 0)
            t.Label15 = QStringLiteral("No service");
        else
            ShowDate(DescribeDate(*r.service, locale), t.Label15, t.serviceInvalid);
    }
    if (r.serial)
        t.Label18 = SerialText(*r.serial);
    if (r.deviceType)
        t.Label20 = DeviceName(*r.deviceType);
    if (r.hardwareVersion)
        t.Label22 = Characters(*r.hardwareVersion);
    if (r.firmwareVersion)
        t.Label24 = Characters(*r.firmwareVersion);
    if (r.firmwareDate)
        t.Label26 = Characters(*r.firmwareDate);
    if (r.journalCapacity)
        t.Label27 = Decimal(*r.journalCapacity);
    if (!r.Complete())
        t.incompleteNote = QStringLiteral("Incomplete reply from the controller: %1 of %2 bytes")
                               .arg(r.received)
                               .arg(SystemInfoRecord::Size);
    return t;
}

} // namespace harlix

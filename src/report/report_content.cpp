/*
 * Turns the collected service data into the headings, paragraphs and tables of the report, without
 * drawing anything. DescribeServiceReport() hands one block list to the section functions in turn,
 * and each appends to its end, so the order of the calls is the order on the pages. Tables of
 * names and values are gathered in Facts, the wider ones are filled row by row. Names of events,
 * pins and rules come from the dictionary passed in, while the report's own words go through
 * ReportWords::tr(). Where a reading is absent, the report mostly says so in words instead of
 * leaving a gap.
 */
#include "report/report_content.h"

#include "dialogs/system_info_texts.h"
#include "journal/event_dictionary.h"
#include "report/report_data.h"
#include "status/indicator_rows.h"
#include "status/module_display.h"
#include "status/status_texts.h"

#include <QCoreApplication>
#include <QMap>

#include <algorithm>
#include <cstdlib>

namespace harlix {

namespace {

// The report's words: in the windows' language when the window makes it,
// in English from the run without a window, which installs no translation.
// What it takes from the main window (mode, source and row names) comes in
// the window's words.
class ReportWords {
    // Gives tr() the context "harlix::ServiceReport". The QT_TRANSLATE_NOOP marks in this file
    // name the same context; with another one the lookup would miss and the English text would
    // appear.
    Q_DECLARE_TR_FUNCTIONS(harlix::ServiceReport)
};

// Only marked here and translated where used, since a constant is set up before any translation
// can be installed.
constexpr char None[] = QT_TRANSLATE_NOOP("harlix::ServiceReport", "none");
constexpr char NotAnswered[] = QT_TRANSLATE_NOOP("harlix::ServiceReport", "the controller did not answer");

ReportBlock Heading(const QString &text) { return {ReportBlock::Kind::Heading, text, {}}; }
ReportBlock Subheading(const QString &text) { return {ReportBlock::Kind::Subheading, text, {}}; }
ReportBlock Paragraph(const QString &text) { return {ReportBlock::Kind::Paragraph, text, {}}; }
ReportBlock Table(ReportTable table) { return {ReportBlock::Kind::Table, {}, std::move(table)}; }

// A table of names and values, the names in the narrower column.
class Facts {
public:
    // Returns the object so that calls can be chained; rows appear in the order they were added.
    Facts &Add(const QString &name, const QString &value)
    {
        rows_.append({name, value});
        return *this;
    }
    // The shares are relative: names get 2.6 of 7.6, about a third of the width. The column titles
    // stay empty because the table has no header.
    ReportBlock Block() const { return Table({{{QString(), 2.6}, {QString(), 5}}, false, rows_}); }

private:
    QList<QStringList> rows_;
};

QString OnOff(bool on) { return on ? ReportWords::tr("on") : ReportWords::tr("off"); }

// An empty list becomes the word "none", so the reader can tell "nothing set" from a missing
// value.
QString Listed(const QStringList &names)
{
    return names.isEmpty() ? ReportWords::tr(None) : names.join(QStringLiteral(", "));
}

// The names of the rows whose bit is set in `mask`.
template <typename NameOf>
QString SetRows(unsigned mask, int rows, NameOf nameOf)
{
    // Bit 0 belongs to row 0. The shift binds tighter than the &, so a mask of 5 with 3 rows lists
    // rows 0 and 2. Bits at or above `rows` are ignored.
    QStringList names;
    for (int row = 0; row < rows; ++row)
        if (mask >> row & 1)
            names << nameOf(row);
    return Listed(names);
}

QString Duration(std::int64_t seconds)
{
    // The sign is dropped, so the caller has to say the direction.
    seconds = std::llabs(seconds);
    // Leading units that are zero are left out, but every unit after the first one shown is kept:
    // 86405 gives "1 d 0 h 0 min 5 s", 65 gives "1 min 5 s" and 0 gives "0 s".
    const std::int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
    QStringList parts;
    if (days)
        parts << ReportWords::tr("%1 d").arg(days);
    if (days || hours)
        parts << ReportWords::tr("%1 h").arg(hours);
    if (days || hours || minutes)
        parts << ReportWords::tr("%1 min").arg(minutes);
    parts << ReportWords::tr("%1 s").arg(seconds % 60);
    return parts.join(QLatin1Char(' '));
}

// The computer's local time with its offset from UTC.
QString ComputerTime(const QDateTime &time)
{
    const int offset = time.offsetFromUtc();
    // Split without its sign, which is printed separately; otherwise both the hours and the
    // minutes would carry a minus. An offset of -12600 s makes 210 minutes and prints as
    // "UTC-03:30".
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("%1 (UTC%2%3:%4)")
        .arg(ReportTime(time), offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The controller's clock against the computer's: both are wall times, the
// controller's without a zone of its own.
QString ClockDifference(const QDateTime &controller, const QDateTime &computer)
{
    // Relabels the computer's local date and time as UTC without shifting them: 14:00 at UTC+02:00
    // becomes 14:00 UTC, not 12:00. secsTo() compares instants, so the controller's time has to
    // carry its own wall time as UTC as well, or the zone offset would show up as a clock error.
    const QDateTime computerWall(computer.date(), computer.time(), Qt::UTC);
    // Positive when the controller is later: 10:01:30 against 10:00:00 gives 90, reported as "1
    // min 30 s" ahead.
    const std::int64_t ahead = computerWall.secsTo(controller);
    if (std::llabs(ahead) <= 1)
        return ReportWords::tr("the controller's clock agrees with the computer's (within 1 s)");
    return (ahead > 0 ? ReportWords::tr("the controller's clock is %1 ahead of the computer's")
                      : ReportWords::tr("the controller's clock is %1 behind the computer's"))
        .arg(Duration(ahead));
}

// Identity rows are written in any case; the clock and the run times depend on whether the clock
// was answered.
void DescribeController(const ServiceReportData &data, QList<ReportBlock> &blocks)
{
    const Identity &id = data.identity;
    blocks << Heading(ReportWords::tr("Controller"));
    Facts facts;
    facts.Add(ReportWords::tr("Device"), ReportWords::tr("%1 (type %2)").arg(id.TypeName()).arg(id.type))
        .Add(ReportWords::tr("Code"), Identity::Text(id.code))
        .Add(ReportWords::tr("Firmware"), Identity::Text(id.firmware))
        .Add(ReportWords::tr("Version"), Identity::Text(id.version).trimmed())
        .Add(ReportWords::tr("Serial number"), id.SerialText());
    // Without an answer the three run times are left out too, as they come in the same reading.
    if (!data.clock) {
        facts.Add(ReportWords::tr("Controller's clock"), ReportWords::tr(NotAnswered));
    } else {
        const std::optional<QDateTime> clock = ReportedClock(*data.clock);
        // A clock standing exactly at ClockEpoch() is treated like one without a valid date. The
        // raw digits are then shown, and no difference is worked out.
        if (clock && *clock != ClockEpoch()) {
            // Compared with clockReadAt and not with madeAt, so that time spent between the
            // reading and the making of the report does not count as a clock difference.
            facts.Add(ReportWords::tr("Controller's clock"), ReportTime(*clock))
                .Add(ReportWords::tr("Computer's clock"), ComputerTime(data.clockReadAt))
                .Add(ReportWords::tr("Difference"), ClockDifference(*clock, data.clockReadAt));
        } else {
            facts.Add(ReportWords::tr("Controller's clock"),
                      ReportWords::tr("no valid date (%1)").arg(data.clock->date.Digits()));
        }
        // The run times appear together or not at all, and do not depend on the date being valid.
        if (data.clock->countersComplete)
            facts.Add(ReportWords::tr("Work time"), FormatRunTime(data.clock->workTime).trimmed())
                .Add(ReportWords::tr("Mode time"), FormatRunTime(data.clock->modeTime).trimmed())
                .Add(ReportWords::tr("Power time"), FormatRunTime(data.clock->powerTime).trimmed());
    }
    blocks << facts.Block();
}

QString ModuleStates(const ModuleEntry &entry)
{
    // The bit number is the index into ModuleBitNames, so the names must stand in bit order and
    // there must be at least ModuleBits of them.
    return SetRows(entry.bits, ModuleBits, [](int bit) { return ShownRowName(ModuleBitNames[bit]); });
}

// Serves the main device and the further ones alike; `main` only decides whether the battery time
// is shown. Appends the facts, then the ports, then the modules if there are any.
void DescribeDevice(const DeviceStatus &device, bool main, const EventDictionary &dictionary, QList<ReportBlock> &blocks)
{
    const QString source = TriggerSourceName(device.triggerSource, dictionary);
    Facts facts;
    facts.Add(ReportWords::tr("Guard mode"),
              QStringLiteral("%1 (%2)").arg(ModeName(device.ModeNumber()).trimmed()).arg(device.ModeNumber()))
        .Add(ReportWords::tr("Power source"), PowerName(device.OnBattery()))
        .Add(ReportWords::tr("Battery"), QStringLiteral("%1 V").arg(device.BatteryVolts(), 0, 'f', 2));
    if (main)
        facts.Add(ReportWords::tr("Battery time"),
                  ReportWords::tr("%1 h %2 min").arg(device.batteryHours).arg(device.batteryMinutes));
    facts.Add(ReportWords::tr("Trigger source"), source.isEmpty() ? ReportWords::tr(None) : source)
        .Add(ReportWords::tr("Modules"), QString::number(device.moduleCount));
    blocks << facts.Block();

    const QString state = ReportWords::tr("State");
    // Three independent lists stand side by side, each as a name column and a state column, to
    // save height on the page.
    ReportTable ports{{{ReportWords::tr("In port"), 3}, {state, 1.2},
                       {ReportWords::tr("Devices"), 3}, {state, 1.2},
                       {ReportWords::tr("Out port"), 3}, {state, 1.2}},
                      true, {}};
    // The in ports set the number of rows. InPortRows must therefore be at least DeviceRows and
    // OutPortRows, or the end of a longer list would not be printed.
    for (int row = 0; row < InPortRows; ++row) {
        // Always yields two texts, blank ones once a list has run out, so that every row fills all
        // six columns and the later lists stay under their titles.
        const auto cell = [&](int rows, auto name, auto state) {
            return row < rows ? QStringList{name(row), OnOff(state(row))} : QStringList{QString(), QString()};
        };
        // The + joins the three pairs before << appends them, so this adds a single row of six
        // texts.
        ports.rows << cell(InPortRows, [&](int r) { return InPortName(r, dictionary); },
                           [&](int r) { return InPortState(device, r); })
                          + cell(DeviceRows, [](int r) { return ShownRowName(DeviceRowNames[r]); },
                                 [&](int r) { return DeviceRowState(device, r); })
                          + cell(OutPortRows, [](int r) { return ShownRowName(OutPortNames[r]); },
                                 [&](int r) { return OutPortState(device, r); });
    }
    blocks << Table(ports);

    // A device without modules gets no module table, not even a header.
    if (device.modules.empty())
        return;
    // The titles here and the values in the loop below are matched by position only, so a column
    // has to be added or moved in both places.
    ReportTable modules{{{ReportWords::tr("Column"), 1.3, true}, {ReportWords::tr("Type"), 1, true},
                         {ReportWords::tr("Address"), 1.4, true}, {ReportWords::tr("Bus address"), 1.8, true},
                         {ReportWords::tr("Timeout"), 1.4, true}, {ReportWords::tr("Charge"), 1.3, true},
                         {ReportWords::tr("States"), 6}},
                        true, {}};
    // Module columns are printed counting from 1, so ModuleColumn() 0 shows as 1.
    for (const ModuleEntry &entry : device.modules)
        modules.rows << QStringList{QString::number(ModuleColumn(entry.busAddress) + 1), QString::number(entry.type),
                                    QString::number(entry.AddressOffset()), QString::number(entry.busAddress),
                                    QString::number(entry.timeout), QString::number(entry.Charge()),
                                    ModuleStates(entry)};
    blocks << Table(modules);
}

void DescribeState(const ServiceReportData &data, const EventDictionary &dictionary, QList<ReportBlock> &blocks)
{
    blocks << Heading(ReportWords::tr("State at the time of the report"))
           << Subheading(ReportWords::tr("Main Device №1"));
    DescribeDevice(data.status.main, true, dictionary, blocks);
    // The main device is number 1, so slot 0 is headed "Device №2". Each slot keeps its heading
    // even when nothing is connected, which keeps the numbering the same from report to report.
    for (int slot = 0; slot < StatusRecord::SlotCount; ++slot) {
        const DeviceSlot &further = data.status.deviceSlots[slot];
        blocks << Subheading(ReportWords::tr("Device №%1").arg(slot + 2));
        // Only a slot in state Present has its device data read; any other state is reported as
        // not connected.
        if (further.state == DeviceSlot::State::Present)
            DescribeDevice(further.device, false, dictionary, blocks);
        else
            blocks << Paragraph(ReportWords::tr("Not connected."));
    }
}

// A date of the system information as the report writes every date.
QString SystemDate(const std::optional<DateBytes> &bytes, bool service)
{
    // The order of the tests matters: absent bytes first, as the later tests read them.
    if (!bytes)
        return ReportWords::tr("not received");
    // A day of 0 in the service date means that no service was recorded. This has to come before
    // the date check, since day 0 is no calendar date. For the production date the same bytes go
    // on to that check.
    if (service && bytes->day == 0)
        return ReportWords::tr("No service");
    if (const std::optional<QDateTime> time = bytes->WallTime())
        return ReportTime(*time);
    // Shows the digits as received, so that a damaged date can still be read by the engineer.
    return ReportWords::tr("Invalid date %1").arg(bytes->Digits());
}

// Writes one subheading for each mode, numbered from 0, with a table of its rules or a note that
// they were not received.
void DescribeModes(const SystemInfoRecord &record, const EventDictionary &dictionary, QList<ReportBlock> &blocks)
{
    blocks << Heading(ReportWords::tr("Rules of the guard modes"));
    // Turns a name method of the dictionary into the function from row to name that SetRows()
    // calls. The dictionary is held by reference, so the result must not outlive this call.
    const auto name = [&dictionary](QString (EventDictionary::*of)(int) const) {
        return [&dictionary, of](int row) { return (dictionary.*of)(row); };
    };
    for (int mode = 0; mode < SystemInfoRecord::Modes; ++mode) {
        blocks << Subheading(ReportWords::tr("Mode %1: %2").arg(mode).arg(dictionary.ModeRuleName(mode)));
        // One missing mode does not stop the report: its heading stays and the loop goes on with
        // the next.
        if (!record.modes[mode]) {
            blocks << Paragraph(ReportWords::tr("Not received."));
            continue;
        }
        const ModeRuleBlock &rules = *record.modes[mode];
        Facts facts;
        // The number given to SetRows() is how many bits have a name in that mask; higher bits are
        // not reported. A mask without named bits set reads "none".
        facts.Add(ReportWords::tr("Destroy from module"),
                  SetRows(rules.destroyFromModule, 9, name(&EventDictionary::DestroySourceName)))
            .Add(ReportWords::tr("Destroy sensor, first column"),
                 SetRows(rules.destroySensorsA, 8, name(&EventDictionary::PinName)))
            .Add(ReportWords::tr("Destroy sensor, second column"),
                 SetRows(rules.destroySensorsB, 8, name(&EventDictionary::PinName)));
        // Rules are numbered from 1 for the reader while the array starts at 0. The target mode
        // stands in the row's name, and the value lists the conditions.
        for (int k = 0; k < ModeRuleBlock::SwitchRules; ++k)
            facts.Add(ReportWords::tr("Switch rule %1, to mode %2").arg(k + 1).arg(rules.switches[k].target),
                      SetRows(rules.switches[k].conditions, 12, name(&EventDictionary::ModeSwitchConditionName)));
        facts.Add(ReportWords::tr("OUT trigger"),
                  SetRows(rules.outTrigger, 7, name(&EventDictionary::OutputTriggerName)));
        blocks << facts.Block();
    }
}

void DescribeSystemInformation(const ServiceReportData &data, const EventDictionary &dictionary,
                               QList<ReportBlock> &blocks)
{
    const SystemInfoRecord &record = data.systemInfo;
    // Gives the ready texts; an empty optional stands for a value that is not set, and the caller
    // here chooses the word for it.
    const SystemInfoTexts texts = DescribeSystemInfo(record);
    // `unset` is a number or a word marked for the translation.
    const auto shown = [](const std::optional<QString> &text, const char *unset) {
        // tr() returns its source text when it finds no translation, so a number such as "0"
        // passes through unchanged.
        return text ? *text : ReportWords::tr(unset);
    };
    // Marked by hand because the translation tools collect only literal texts, and `shown` passes
    // these words to tr() through a variable.
    const char *noValue = QT_TRANSLATE_NOOP("harlix::ServiceReport", "None");
    const char *disabled = QT_TRANSLATE_NOOP("harlix::ServiceReport", "Disabled");
    blocks << Heading(ReportWords::tr("System information"));
    if (!texts.incompleteNote.isEmpty())
        blocks << Paragraph(texts.incompleteNote + QLatin1Char('.'));
    Facts facts;
    // The production and last service dates are made from the record's bytes and not from `texts`,
    // which gives them the same form as the report's other dates.
    facts.Add(ReportWords::tr("Device"), shown(texts.device, noValue))
        .Add(ReportWords::tr("Serial number"), shown(texts.serialNumber, noValue))
        .Add(ReportWords::tr("Hardware version"), shown(texts.hardwareVersion, noValue))
        .Add(ReportWords::tr("Firmware version"), shown(texts.firmwareVersion, noValue))
        .Add(ReportWords::tr("Firmware date"), shown(texts.firmwareDate, noValue))
        .Add(ReportWords::tr("Production date"), SystemDate(record.production, false))
        .Add(ReportWords::tr("Last service date"), SystemDate(record.service, true))
        .Add(ReportWords::tr("Total activations"), shown(texts.totalActivations, "0"))
        .Add(ReportWords::tr("Max log size, records"), shown(texts.journalCapacity, "0"));
    // Built in two steps: the setting itself, then the limit if one was read. A setting of 12 with
    // a maximum of 99 gives "12 h (at most 99 h)", and an unset timer "Disabled (at most 99 h)".
    QString timer =
        texts.batteryTimerHours ? ReportWords::tr("%1 h").arg(*texts.batteryTimerHours) : ReportWords::tr(disabled);
    if (data.batteryTimer)
        timer += (data.batteryTimer->available ? ReportWords::tr(" (at most %1 h)")
                                               : ReportWords::tr(" (at most %1 h; it cannot be set)"))
                     .arg(data.batteryTimer->maximum);
    facts.Add(ReportWords::tr("Destroy by battery timer"), timer)
        .Add(ReportWords::tr("Keypad type"), shown(texts.keypadType, disabled));
    // Both door rows are left out together when they do not apply, rather than shown as disabled.
    if (texts.doorRowsShown)
        facts.Add(ReportWords::tr("Time to close door, s"), shown(texts.doorCloseSeconds, disabled))
            .Add(ReportWords::tr("Delay before destroy after open door, s"),
                 shown(texts.destroyDelaySeconds, disabled));
    blocks << facts.Block();
    DescribeModes(record, dictionary, blocks);
}

// Writes a summary of how often each event occurred, then every record.
void DescribeJournal(const QList<JournalEntry> &journal, const EventDictionary &dictionary, QList<ReportBlock> &blocks)
{
    blocks << Heading(ReportWords::tr("Journal"));
    // Returns early because front() and back() below need at least one record.
    if (journal.isEmpty()) {
        blocks << Paragraph(ReportWords::tr("The controller's journal is empty."));
        return;
    }
    // Holds one text per record at the same index as in the journal. The summary and the record
    // table both use it, so each text is looked up once.
    QStringList texts;
    texts.reserve(journal.size());
    QMap<QString, int> counts;
    for (const JournalEntry &entry : journal) {
        // Trimmed before counting, so that texts differing only in outer blanks count as one
        // event.
        texts << dictionary.EventText(entry.code1, entry.code2).trimmed();
        // A new text starts at 0 and becomes 1. Counting goes by text, so records with different
        // codes but the same wording share a line in the summary.
        ++counts[texts.back()];
    }
    // Takes the first and last entries as they stand. Nothing is sorted here, so the journal has
    // to arrive oldest first, as the heading of the record table also says.
    blocks << Paragraph(ReportWords::tr("%1 records, the first of %2, the last of %3 (the controller's clock).")
                            .arg(journal.size())
                            .arg(ReportTime(journal.front().time), ReportTime(journal.back().time)));

    // QMap hands out its keys in order, so this list starts sorted by text. The stable sort then
    // keeps that order among equal counts: A 2, B 5, C 2 becomes B, A, C, and the same journal
    // gives the same summary each time.
    QList<std::pair<QString, int>> byCount(counts.keyValueBegin(), counts.keyValueEnd());
    std::stable_sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    ReportTable summary{{{ReportWords::tr("Event"), 8}, {ReportWords::tr("Records"), 1.5, true}}, true, {}};
    for (const auto &[text, count] : byCount)
        summary.rows << QStringList{text, QString::number(count)};
    blocks << Subheading(ReportWords::tr("Events")) << Table(summary);

    ReportTable records{{{QStringLiteral("#"), 0.9, true}, {ReportWords::tr("Event time"), 3.2},
                         {ReportWords::tr("Event description"), 10}, {QStringLiteral("ID1"), 0.9, true},
                         {QStringLiteral("ID2"), 0.9, true}},
                        true, {}};
    records.rows.reserve(journal.size());
    // Records are numbered from 1, and both codes are printed beside the text so that an entry can
    // be traced back to what the controller sent.
    for (qsizetype i = 0; i < journal.size(); ++i)
        records.rows << QStringList{QString::number(i + 1), ReportTime(journal[i].time), texts[i],
                                    QString::number(journal[i].code1), QString::number(journal[i].code2)};
    blocks << Subheading(ReportWords::tr("Records, oldest first")) << Table(records);
}

} // namespace

// Prints the value in the time zone it carries, without converting it or naming the zone. Where
// the zone matters, ComputerTime() adds the offset.
QString ReportTime(const QDateTime &time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

ReportContent DescribeServiceReport(const ServiceReportData &data, const EventDictionary &dictionary)
{
    const Identity &id = data.identity;
    ReportContent content;
    // Both texts go in through one arg() call, so a "%2" inside the type name would not be taken
    // for a place marker.
    content.title = ReportWords::tr("Service report: %1, serial number %2").arg(id.TypeName(), id.SerialText());
    content.pageHeader = ReportWords::tr("Service report · %1 · serial number %2").arg(id.TypeName(), id.SerialText());
    content.pageFooter = ReportWords::tr("Made %1 by harlix %2").arg(ReportTime(data.madeAt), data.programVersion);

    // A reference into `content`, so whatever the section functions append is already part of the
    // result.
    QList<ReportBlock> &blocks = content.blocks;
    blocks << Heading(ReportWords::tr("Service report"));
    Facts made;
    made.Add(ReportWords::tr("Made"), ComputerTime(data.madeAt))
        .Add(ReportWords::tr("By"), QStringLiteral("harlix %1").arg(data.programVersion));
    // The row is left out when no port is known, as an empty value would tell the reader nothing.
    if (!data.port.isEmpty())
        made.Add(ReportWords::tr("Read through"), data.port);
    blocks << made.Block();
    DescribeController(data, blocks);
    DescribeState(data, dictionary, blocks);
    DescribeSystemInformation(data, dictionary, blocks);
    DescribeJournal(data.journal, dictionary, blocks);
    return content;
}

QString DefaultReportName(const QByteArray &serial, const QDate &day)
{
    // The serial's bytes are written as hexadecimal, so this part holds only digits and the
    // letters A to F: bytes 56 43 20 01 give "56432001". With the year first, the reports of one
    // controller sort by day.
    return QStringLiteral("service-report-%1-%2.pdf")
        .arg(QString::fromLatin1(serial.toHex().toUpper()), day.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace harlix

#include "sim/scenario.h"

#include "link/guard_modes.h"
#include "sim/events.h"
#include "sim/password_lock.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <array>

namespace harlix::sim {

namespace {

// Bus addresses in the order of the main window's module columns 0..8.
constexpr std::array<std::uint8_t, MaxModules> ColumnAddresses{23, 30, 22, 29, 21, 28, 20, 27, 19};

// Every fault a scenario can name: the --fault help is made from this
// table, and the manual pages, the completion and the READMEs are checked
// against it.
struct FaultName {
    const char *name;
    FaultKind kind;
    const char *argument = nullptr;   // what follows the name and a colon
    const char *note = nullptr;       // said in the help after the name
};

constexpr FaultName FaultNames[] = {
    {"silence", FaultKind::Silence},
    {"bad-crc", FaultKind::BadCrc},
    {"noise", FaultKind::Noise},
    {"cut-off", FaultKind::CutOff},
    {"bad-escape", FaultKind::BadEscape},
    {"wrong-command", FaultKind::WrongCommand},
    {"stray", FaultKind::Stray, nullptr, "the frame comes twice"},
    {"late", FaultKind::Late, "MS", "the frame comes MS milliseconds after the request"},
};

// "silence, bad-crc, ..., stray (the frame comes twice) or late:MS (...)"
QString FaultKindsHelp()
{
    QStringList kinds;
    for (const FaultName &f : FaultNames) {
        QString kind = QLatin1String(f.name);
        if (f.argument)
            kind += QLatin1Char(':') + QLatin1String(f.argument);
        if (f.note)
            kind += QStringLiteral(" (%1)").arg(QLatin1String(f.note));
        kinds << kind;
    }
    const QString last = kinds.takeLast();
    return kinds.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// "1 start, 2 test, ..."
QString GuardModesHelp()
{
    QStringList modes;
    for (const guard_mode::Name &m : guard_mode::Names)
        modes << QStringLiteral("%1 %2").arg(m.number).arg(QLatin1String(m.name));
    return modes.join(QStringLiteral(", "));
}

// A module as found in the field: type 22 units among ordinary ones, one
// still charging so the demo shows a bar filling up.
ModuleState MakeModule(int index)
{
    ModuleState m;
    // The remainder keeps an index past the last column inside the table; such a module would
    // share its address with an earlier one.
    m.busAddress = ColumnAddresses[index % MaxModules];
    // Indexes 2, 5 and 8 become type 22, the others type 12.
    m.type = index % 3 == 2 ? 22 : 12;
    // The time-outs repeat as 30, 45, 60.
    m.timeout = static_cast<std::uint8_t>(30 + 15 * (index % 3));
    m.bits = module_bit::HvEnable;
    if (index == 0) {
        m.bits |= module_bit::ChargerOn;
        m.chargeRaw = 0;
    } else {
        m.bits |= module_bit::Charged;
        // Each module is a little lower than the one before: index 1 gives 248, index 2 gives 241,
        // and index 8 still gives 199, well within a byte.
        m.chargeRaw = static_cast<std::uint8_t>(255 - 7 * index);
    }
    return m;
}

// Builds the block for one further-device slot. The slot number goes into the battery value and
// the input bits, so the devices can be told apart: slot 0 has 208 and 0x01, slot 2 has 210 and
// 0x04.
DeviceBlockState MakeFurtherDevice(int slot)
{
    DeviceBlockState d;
    d.batteryRaw = static_cast<std::uint8_t>(208 + slot);
    d.deviceBits = device_bit::Log | device_bit::Clock;
    d.extraBits = 0x08;   // its first lamp lit
    d.inBits = static_cast<std::uint8_t>(0x01 << slot);
    for (int i = 0; i < 2; ++i) {
        // Starting at index 1 leaves out the module that is still charging, so both modules here
        // are charged, the first of type 12 and the second of type 22.
        ModuleState m = MakeModule(i + 1);
        // MakeModule chose the address for index i + 1; this puts the modules back in columns 0
        // and 1, at addresses 23 and 30.
        m.busAddress = ColumnAddresses[i];
        d.modules.push_back(m);
    }
    return d;
}

// Guard-mode rules as a fresh controller carries them.
void FillModeRules(SystemInfoState &info)
{
    for (int m = 0; m < ModeRuleBlocks; ++m) {
        ModeRule &rule = info.modeRules[m];
        // Blocks 0 to 3 get empty destroy masks; from block 4 on the masks are filled and the
        // output trigger changes from 0x01 to 0x11.
        const bool guarding = m >= 4;
        rule.destroyFromModule = guarding ? 0x01FF : 0;
        rule.destroySensorsA = guarding ? 0x0F : 0;
        rule.destroySensorsB = guarding ? 0x30 : 0;
        rule.outTrigger = guarding ? 0x11 : 0x01;
        // The mask has just bit m set, so block 3 gives 0x008. The second value is 4 for block 2
        // and 2 otherwise.
        rule.switches[0] = {static_cast<std::uint16_t>(0x001 << m), static_cast<std::uint8_t>(m == 2 ? 4 : 2)};
        // The shift starts over after four blocks: blocks 0 to 3 give 0x040, 0x080, 0x100 and
        // 0x200, and block 4 is back at 0x040.
        rule.switches[1] = {static_cast<std::uint16_t>(0x040 << (m % 4)), static_cast<std::uint8_t>(m == 4 ? 5 : 4)};
        rule.switches[2] = {0, 0};
    }
}

// Past events, one every 37 minutes up to the controller's clock.
void FillJournal(ControllerState &state, int count)
{
    static constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> Story{{
        {event::ControllerStarted, 0}, {event::ModeChanged, 4}, {event::InputOn, 0}, {event::InputOff, 0},
        {event::ModeChanged, 2}, {event::LoginAccepted, 0}, {event::FanOn, 0}, {event::FanOff, 0},
    }};
    // The clock has to be set before this runs, because the times are counted back from it.
    const QDateTime now = state.clock.dateTime;
    for (int i = 0; i < count; ++i) {
        // Records are added oldest first. With 40 of them the first lies 40 * 37 minutes back,
        // which is 24 hours 40 minutes, and the last 37 minutes back. The wide type keeps the
        // product from being worked out in int.
        const QDateTime when = now.addSecs(-37 * 60 * static_cast<qint64>(count - i));
        JournalRecord r;
        r.day = static_cast<std::uint8_t>(when.date().day());
        r.month = static_cast<std::uint8_t>(when.date().month());
        r.year = static_cast<std::uint8_t>(when.date().year() - 2000);
        r.hour = static_cast<std::uint8_t>(when.time().hour());
        r.minute = static_cast<std::uint8_t>(when.time().minute());
        r.second = static_cast<std::uint8_t>(when.time().second());
        // The eight events repeat in order, so record 8 carries the same codes as record 0.
        r.code1 = Story[i % Story.size()].first;
        r.code2 = Story[i % Story.size()].second;
        state.journal.records.push_back(r);
    }
    // An empty journal has nothing to report as unread.
    state.journal.unread = count > 0;
}

// A password typed on the command line, byte for byte as the program sends
// a typed password: the low 8 bits of each character, 0xFF sent as 0xFE.
QByteArray PasswordBytes(const QString &text)
{
    // For example, U+00E9 becomes 0xE9, U+0416 is cut to 0x16, and U+00FF becomes 0xFE. One byte
    // comes out per UTF-16 unit, so the later length check counts what is sent.
    QByteArray bytes;
    for (const QChar c : text) {
        const auto low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(low == char(0xFF) ? char(0xFE) : low);
    }
    return bytes;
}

// Reads one whole-number option with both limits included. An option that was not given leaves out
// untouched and counts as success, which is how the default in Scenario survives. On failure out
// is untouched too, and error names the option and its range.
bool ReadInt(const QCommandLineParser &parser, const char *name, int low, int high, int &out, QString &error)
{
    const QLatin1String option(name);
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < low || value > high) {
        error = QStringLiteral("--%1 takes a number from %2 to %3").arg(option).arg(low).arg(high);
        return false;
    }
    out = value;
    return true;
}

// Copies the options into s in a fixed order and stops at the first bad value, so a single problem
// is reported at a time. By then s may be partly filled; the caller has to throw it away when this
// returns false.
bool ReadScenario(const QCommandLineParser &parser, Scenario &s, QString &error)
{
    s.locked = parser.isSet(QStringLiteral("locked"));
    s.onBattery = parser.isSet(QStringLiteral("battery"));
    s.paced = parser.isSet(QStringLiteral("pace"));
    if (parser.isSet(QStringLiteral("password")))
        s.password = PasswordBytes(parser.value(QStringLiteral("password")));
    if (parser.isSet(QStringLiteral("factory-password")))
        s.factoryPassword = PasswordBytes(parser.value(QStringLiteral("factory-password")));
    // This runs after both options were read and covers the defaults as well, before
    // MakePasswordField is given either one.
    for (const QByteArray *password : {&s.password, &s.factoryPassword})
        if (password->size() > PasswordFieldSize) {
            error = QStringLiteral("a password has at most %1 characters").arg(PasswordFieldSize);
            return false;
        }
    if (parser.isSet(QStringLiteral("firmware")))
        s.firmware = parser.value(QStringLiteral("firmware")).toLatin1();
    // The short-circuit keeps the error of the first option that fails; the later ones are not
    // read. The upper limits for journal, devices and modules are the constants of the state
    // itself, while the help text spells them as numbers.
    if (!ReadInt(parser, "journal", 0, JournalCapacity, s.journalRecords, error)
        || !ReadInt(parser, "devices", 0, FurtherDeviceSlots, s.furtherDevices, error)
        || !ReadInt(parser, "modules", 0, MaxModules, s.modules, error)
        || !ReadInt(parser, "mode", 0, 127, s.mode, error))
        return false;
    if (parser.isSet(QStringLiteral("live"))) {
        const QString live = parser.value(QStringLiteral("live"));
        if (live != QLatin1String("on") && live != QLatin1String("off")) {
            error = QStringLiteral("--live takes on or off");
            return false;
        }
        s.live = live == QLatin1String("on");
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        s.seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok) {
            error = QStringLiteral("--seed takes a whole number");
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("clock"))) {
        QDateTime clock = QDateTime::fromString(parser.value(QStringLiteral("clock")), Qt::ISODate);
        // The journal keeps the year as one byte counted from 2000, so 2024 is stored as 24; the
        // range keeps the clock's own year within two digits.
        if (!clock.isValid() || clock.date().year() < 2000 || clock.date().year() > 2099) {
            error = QStringLiteral("--clock takes a date and time such as 2024-05-14T09:30:00");
            return false;
        }
        // Changes the time specification without converting: 09:30 stays 09:30. In UTC the clock
        // then runs on without daylight saving jumps.
        clock.setTimeSpec(Qt::UTC);
        s.clock = clock;
    }
    if (parser.isSet(QStringLiteral("battery-timer"))) {
        s.batteryTimer = ParseBatteryTimer(parser.value(QStringLiteral("battery-timer")));
        // Empty means the text was malformed. The word off gives a filled value with available set
        // to false, so it passes here.
        if (!s.batteryTimer) {
            error = QStringLiteral("--battery-timer takes MAX:CURRENT in hours (0 to 255, CURRENT not above MAX) or off");
            return false;
        }
    }
    for (const QString &text : parser.values(QStringLiteral("fault"))) {
        const auto fault = ParseFault(text);
        if (!fault) {
            error = QStringLiteral("unknown fault \"%1\"").arg(text);
            return false;
        }
        // Kept in the order given, since MakeController queues them in this order.
        s.faults.push_back(*fault);
    }
    return true;
}

} // namespace

// Builds the whole starting state. The scenario is taken as already checked: furtherDevices is
// used directly as the bound for the slots in state.devices, so it must not exceed
// FurtherDeviceSlots. Slots beyond that count keep their default state.
ControllerState BuildState(const Scenario &s)
{
    ControllerState state;
    state.identity.firmware = s.firmware;
    // ReadInt limits the mode to 127, so the cast loses nothing; the power source is passed beside
    // it and is also set in extraBits below.
    state.powerMode = PowerModeByte(static_cast<std::uint8_t>(s.mode), s.onBattery);
    if (s.onBattery)
        state.extraBits |= extra_bit::BatteryWork;
    if (s.clock) {
        state.clock.dateTime = *s.clock;
    } else {
        // The controller's calendar shows the engineer's local time.
        const QDateTime local = QDateTime::currentDateTime();
        // Takes the local wall time over digit for digit and labels it UTC, as --clock does.
        // Milliseconds are dropped, so the clock starts on a whole second.
        state.clock.dateTime = QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(),
                                                             local.time().second()), Qt::UTC);
    }
    // The three counters are in seconds: 3 days 5:17:00 is 278220, 2:00:41 is 7241 and 5:00:03 is
    // 18003.
    state.clock.workTime = 3 * 86400 + 5 * 3600 + 17 * 60;
    state.clock.modeTime = 2 * 3600 + 41;
    state.clock.powerTime = 5 * 3600 + 3;
    for (int i = 0; i < s.modules; ++i)
        state.modules.push_back(MakeModule(i));
    for (int slot = 0; slot < s.furtherDevices; ++slot)
        state.devices[slot] = MakeFurtherDevice(slot);
    // Has to follow the clock setup above, which gives the records their times.
    FillJournal(state, s.journalRecords);
    FillModeRules(state.systemInfo);
    state.systemInfo.totalActivations = 3;
    if (s.batteryTimer)
        state.batteryTimer = *s.batteryTimer;
    state.password.factory = MakePasswordField(s.factoryPassword);
    // An empty password means none was chosen, so the factory one applies. With neither option
    // given, both fields are made from 000000.
    state.password.current = MakePasswordField(s.password.isEmpty() ? s.factoryPassword : s.password);
    state.password.locked = s.locked;
    state.cardEditor.readers[0].cards = {CardId{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
    state.cardEditor.readers[1].cards = {CardId{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, CardId{0x07, 0xB4, 0x90, 0x2C, 0x00, 0x01}};
    return state;
}

// The controller keeps a reference to the clock, so the clock has to outlive it.
std::unique_ptr<SimulatedController> MakeController(const Scenario &scenario, Clock &clock)
{
    auto controller = std::make_unique<SimulatedController>(clock, BuildState(scenario), scenario.seed);
    // A SimulatedController starts with liveliness off while a Scenario has it on, so the setting
    // has to be passed on explicitly.
    controller->SetLive(scenario.live);
    for (const Fault &fault : scenario.faults)
        controller->InjectFault(fault);
    return controller;
}

// Reads KIND[:N], or late:MS[:N], from left to right, removing the parts it has used. For
// late:200:2 the kind goes first, then 200 becomes the delay, and the remaining 2 becomes the
// number of frames. Unknown names, extra parts and numbers below 1 give an empty result.
std::optional<Fault> ParseFault(const QString &text)
{
    // Splitting yields at least one part even for an empty text, so parts[0] exists; an empty text
    // then fails as an unknown name.
    QStringList parts = text.split(QLatin1Char(':'));
    const auto known = std::find_if(std::begin(FaultNames), std::end(FaultNames),
                                    [&](const FaultName &f) { return parts[0] == QLatin1String(f.name); });
    if (known == std::end(FaultNames))
        return std::nullopt;
    parts.removeFirst();
    Fault fault;
    fault.kind = known->kind;
    // Stands unless a count follows, so bad-crc alone spoils frames without end and bad-crc:3 just
    // three.
    fault.times = Fault::Forever;
    bool ok = true;
    // A late reply says how late first: late:MS[:N].
    if (fault.kind == FaultKind::Late) {
        // The delay has no default, so a bare late is refused.
        if (parts.isEmpty())
            return std::nullopt;
        fault.delayMs = parts.takeFirst().toLongLong(&ok);
        if (!ok || fault.delayMs < 1)
            return std::nullopt;
    }
    if (parts.size() > 1)
        return std::nullopt;
    if (parts.size() == 1) {
        // An empty count, as in noise: with nothing after the colon, fails the conversion and is
        // refused.
        fault.times = parts[0].toInt(&ok);
        if (!ok || fault.times < 1)
            return std::nullopt;
    }
    return fault;
}

QStringList FaultKindNames()
{
    QStringList names;
    for (const FaultName &f : FaultNames)
        names << QLatin1String(f.name);
    return names;
}

// Gives an empty result for malformed text, which is different from a timer that is not available.
// For 72:10 the maximum becomes 72 and the current value 10; 10:72 is refused.
std::optional<BatteryTimerState> ParseBatteryTimer(const QString &text)
{
    BatteryTimerState timer;
    if (text == QLatin1String("off")) {
        // The other fields keep their defaults.
        timer.available = false;
        return timer;
    }
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool maxOk = false, currentOk = false;
    const uint maximum = parts[0].toUInt(&maxOk);
    const uint current = parts[1].toUInt(&currentOk);
    // Checking current against maximum also keeps it at 255 or below, so both casts to a byte lose
    // nothing. A negative number already fails toUInt.
    if (!maxOk || !currentOk || maximum > 255 || current > maximum)
        return std::nullopt;
    timer.maximum = static_cast<std::uint8_t>(maximum);
    timer.hours = static_cast<std::uint8_t>(current);
    return timer;
}

namespace {

// The scenario's options, one row each: the parser and its help are made
// from this table, and the manual pages, the completion and the READMEs are
// checked against it.
struct ScenarioOption {
    const char *name;
    const char *value;   // none: a switch
    QString help;
};

QList<ScenarioOption> ScenarioOptions()
{
    return {
        {"locked", nullptr, QStringLiteral("The controller starts with its USB link locked by the access password.")},
        {"password", "text", QStringLiteral("The controller's USB access password (default: the factory password).")},
        {"factory-password", "text", QStringLiteral("The password a factory reset restores (default 000000).")},
        {"firmware", "version", QStringLiteral("Firmware version the controller reports (default 008.50).")},
        {"journal", "count", QStringLiteral("Records in the controller's journal, 0 to 500 (default 40).")},
        {"devices", "count", QStringLiteral("Further devices chained to the controller, 0 to 3 (default 1).")},
        {"modules", "count", QStringLiteral("Destruction modules of the controller, 0 to 9 (default 3).")},
        {"mode", "number", QStringLiteral("Guard mode: %1 (default 2).").arg(GuardModesHelp())},
        {"battery", nullptr, QStringLiteral("The controller runs on its battery instead of external power.")},
        {"fault", "kind[:N]",
         QStringLiteral("Spoil reply frames: %1; with :N only the next N frames, else every frame. Given more than "
                        "once, the faults follow one another.")
             .arg(FaultKindsHelp())},
        {"live", "on|off", QStringLiteral("Let battery, charge, door input, cards and keys move (default on).")},
        {"seed", "number", QStringLiteral("Seed of the live values and the noise bytes (default 1).")},
        {"clock", "date-time",
         QStringLiteral("The controller's clock at start, such as 2024-05-14T09:30:00 (default: this computer's local "
                        "time).")},
        {"battery-timer", "max:current|off",
         QStringLiteral("The battery activation timer in hours, its maximum and current value (default 72:0), or off "
                        "for a controller without one.")},
        {"pace", nullptr,
         QStringLiteral("Send replies at the pace of the real line, 115200 baud 8N1 (about 87 microseconds a byte).")},
    };
}

} // namespace

void AddScenarioOptions(QCommandLineParser &parser)
{
    for (const ScenarioOption &option : ScenarioOptions())
        parser.addOption(QCommandLineOption(QLatin1String(option.name), option.help,
                                            option.value ? QLatin1String(option.value) : QString()));
}

QStringList ScenarioOptionNames()
{
    QStringList names;
    for (const ScenarioOption &option : ScenarioOptions())
        names << QLatin1String(option.name);
    return names;
}

// The error text is the sign of failure, since the returned defaults look like a valid scenario. A
// caller that passes null cannot tell the two apart.
Scenario ScenarioFromParser(const QCommandLineParser &parser, QString *error)
{
    Scenario scenario;
    QString problem;
    if (!ReadScenario(parser, scenario, problem)) {
        if (error)
            *error = problem;
        // A fresh Scenario, so options read before the bad one do not leak into the result.
        return Scenario{};
    }
    // Clears a message left from an earlier call, which would otherwise read as a failure.
    if (error)
        error->clear();
    return scenario;
}

} // namespace harlix::sim

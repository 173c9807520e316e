#include "sim/controller_model.h"

#include "link/command_codes.h"
#include "sim/card_readers.h"
#include "sim/events.h"
#include "sim/keypad.h"
#include "sim/password_lock.h"
#include "sim/records.h"

#include <algorithm>

namespace harlix::sim {

namespace {

Frame Reply(std::uint8_t command, Bytes data = {})
{
    return Frame{command, std::move(data)};
}

// Answers are vectors because JournalStream may send several frames and an unknown command gets
// none; this wraps the usual single reply.
std::vector<Frame> One(std::uint8_t command, Bytes data = {})
{
    return {Reply(command, std::move(data))};
}

// How the mode buttons move the controller: from which mode each switch is
// honoured and where it leads.
struct ModeSwitch {
    std::uint8_t command;
    std::uint8_t from;
    std::uint8_t to;
};

// SwitchMode needs both the command and the current mode to match an entry. Going from DoorGuard
// to Test therefore takes two requests: SwitchDoorToGuardDevice to reach VtlGuard, then
// SwitchToTest.
constexpr ModeSwitch ModeSwitches[] = {
    {cmd::SwitchToTest, mode::VtlGuard, mode::Test},
    {cmd::SwitchTestToGuardDevice, mode::Test, mode::VtlGuard},
    {cmd::SwitchDoorToGuardDevice, mode::DoorGuard, mode::VtlGuard},
    {cmd::SwitchToGuardRack, mode::VtlGuard, mode::DoorGuard},
};

// Anything other than `first` counts as reader 1, so the caller must pass a command from the same
// pair as `first`.
int ReaderOf(std::uint8_t command, std::uint8_t first)
{
    return command == first ? 0 : 1;
}

} // namespace

ControllerModel::ControllerModel(ControllerState state) : state_(std::move(state)) {}

// The table is built once, on the first call, and shared by all models. That is why the answers
// capture nothing and get the model as an argument.
const std::vector<ControllerModel::Route> &ControllerModel::Routes()
{
    // The controller's answer to each command: a new command is one entry.
    static const std::vector<Route> routes = {
        {cmd::Identify, [](ControllerModel &m, const Frame &r) { return One(r.command, IdentityRecord(m.state_)); }},
        {cmd::ResetPassword, [](ControllerModel &m, const Frame &r) { return m.ResetPassword(r); }},
        {cmd::ChangePassword, [](ControllerModel &m, const Frame &r) { return m.ChangePassword(r); }},
        {cmd::Login, [](ControllerModel &m, const Frame &r) { return m.Login(r); }},
        {cmd::Clock, [](ControllerModel &m, const Frame &r) { return One(r.command, ClockRecord(m.state_)); }},
        {cmd::Range0To127, [](ControllerModel &, const Frame &r) { return One(r.command); }},
        {cmd::Range128To255, [](ControllerModel &, const Frame &r) { return One(r.command); }},
        {cmd::SysInfo, [](ControllerModel &m, const Frame &r) { return One(r.command, SystemInfoRecord(m.state_)); }},
        {cmd::JournalCount, [](ControllerModel &m, const Frame &r) { return One(r.command, JournalCountReply(m.state_)); }},
        {cmd::JournalStream, [](ControllerModel &m, const Frame &r) { return m.JournalStream(r); }},
        {cmd::CardEditorEnter, [](ControllerModel &m, const Frame &r) { return m.CardEditorEnter(r); }},
        {cmd::CardStopRegistration1, [](ControllerModel &m, const Frame &r) { return m.CardRegistration(r); }},
        {cmd::CardStopRegistration2, [](ControllerModel &m, const Frame &r) { return m.CardRegistration(r); }},
        {cmd::CardEditorLeave, [](ControllerModel &m, const Frame &r) { return m.CardEditorLeave(r); }},
        {cmd::CardState, [](ControllerModel &m, const Frame &r) { return One(r.command, CardStateRecord(m.state_)); }},
        {cmd::CardClear1, [](ControllerModel &m, const Frame &r) { return m.CardClear(r); }},
        {cmd::CardClear2, [](ControllerModel &m, const Frame &r) { return m.CardClear(r); }},
        {cmd::CardStartRegistration1, [](ControllerModel &m, const Frame &r) { return m.CardRegistration(r); }},
        {cmd::CardStartRegistration2, [](ControllerModel &m, const Frame &r) { return m.CardRegistration(r); }},
        {cmd::Status, [](ControllerModel &m, const Frame &r) { return One(r.command, StatusRecord(m.state_)); }},
        {cmd::BatteryTimerRead, [](ControllerModel &m, const Frame &r) { return One(r.command, BatteryTimerReply(m.state_)); }},
        {cmd::BatteryTimerWrite, [](ControllerModel &m, const Frame &r) { return m.BatteryTimerWrite(r); }},
        {cmd::ClearJournal, [](ControllerModel &m, const Frame &r) { return m.ClearJournal(r); }},
        {cmd::FanOn, [](ControllerModel &m, const Frame &r) { return m.Fan(r); }},
        {cmd::FanOff, [](ControllerModel &m, const Frame &r) { return m.Fan(r); }},
        {cmd::SwitchToTest, [](ControllerModel &m, const Frame &r) { return m.SwitchMode(r); }},
        {cmd::SwitchDoorToGuardDevice, [](ControllerModel &m, const Frame &r) { return m.SwitchMode(r); }},
        {cmd::SwitchTestToGuardDevice, [](ControllerModel &m, const Frame &r) { return m.SwitchMode(r); }},
        {cmd::SwitchToGuardRack, [](ControllerModel &m, const Frame &r) { return m.SwitchMode(r); }},
        {cmd::KeypadState, [](ControllerModel &m, const Frame &r) { return One(r.command, KeypadStateRecord(m.state_)); }},
        {cmd::KeypadSetCode, [](ControllerModel &m, const Frame &r) { return m.KeypadSetCode(r); }},
        {cmd::KeypadSetOptions, [](ControllerModel &m, const Frame &r) { return m.KeypadSetOptions(r); }},
        {cmd::KeypadEditorEnter, [](ControllerModel &m, const Frame &r) { return m.KeypadEnter(r); }},
        {cmd::KeypadEditorLeave, [](ControllerModel &m, const Frame &r) { return m.KeypadLeave(r); }},
        {cmd::Activate, [](ControllerModel &m, const Frame &r) { return m.Activate(r); }},
        {cmd::SetProduction, [](ControllerModel &m, const Frame &r) { return m.SetProductionDate(r); }},
        {cmd::SetService, [](ControllerModel &m, const Frame &r) { return m.SetServiceDate(r); }},
        {cmd::ActivationClear, [](ControllerModel &m, const Frame &r) { return m.ClearActivation(r); }},
        {cmd::SetClock, [](ControllerModel &m, const Frame &r) { return m.SetClock(r); }},
    };
    return routes;
}

std::vector<Frame> ControllerModel::Handle(const Frame &request)
{
    // Recorded before any check, so unknown commands and those refused by the lock appear in the
    // history too.
    Remember(request);
    const auto &routes = Routes();
    const auto route = std::find_if(routes.begin(), routes.end(),
                                    [&](const Route &r) { return r.command == request.command; });
    if (route == routes.end())
        return {};   // a code this controller does not know: it stays silent
    // While locked, the route's answer is not run, so the request changes no state besides the
    // history. The reply carries PasswordRequired instead of the request's own code.
    if (state_.password.locked && !AnsweredWhileLocked(request.command))
        return One(cmd::PasswordRequired);
    return route->answer(*this, request);
}

void ControllerModel::Remember(const Frame &request)
{
    // The history holds its own copy. Blanking the password there leaves the request intact for
    // the answer that still has to check it.
    requests_.push_back(request);
    // A password typed for the login or the change is not kept: the history
    // shows that it came and how long it was, not what it was.
    if (request.command == cmd::Login || request.command == cmd::ChangePassword)
        std::fill(requests_.back().data.begin(), requests_.back().data.end(), std::uint8_t{0});
    // Counts requests that have already dropped out of the history as well, so it keeps rising
    // after the history is full.
    ++requestTotal_;
    if (requests_.size() > RequestHistory)
        requests_.pop_front();
}

// Moves the clock and counters by whole seconds and carries the rest in msCarry_, so short steps
// add up. Two calls of 700 ms give 0 s with 700 ms carried, then 1400 ms, which is 1 s with 400 ms
// carried. Zero or negative steps do nothing.
void ControllerModel::AdvanceTime(std::int64_t ms)
{
    if (ms <= 0)
        return;
    msCarry_ += ms;
    const auto seconds = static_cast<std::uint32_t>(msCarry_ / 1000);
    msCarry_ %= 1000;
    if (seconds == 0)
        return;
    ClockState &clock = state_.clock;
    clock.dateTime = clock.dateTime.addSecs(seconds);
    clock.workTime += seconds;
    clock.modeTime += seconds;
    clock.powerTime += seconds;
    // Battery time is kept in hours and minutes, with the seconds short of a minute in
    // batterySeconds_. From 1 h 59 min and no seconds, 90 s on battery adds one minute and carries
    // 30 s: the total of 120 minutes becomes 2 h 0 min.
    if (state_.OnBattery()) {
        batterySeconds_ += seconds;
        const std::uint32_t minutes = batterySeconds_ / 60;
        batterySeconds_ %= 60;
        const std::uint32_t total = state_.batteryHours * 60u + state_.batteryMinutes + minutes;
        // The hours have to fit one byte, so they stay at 255 once reached.
        state_.batteryHours = static_cast<std::uint8_t>(std::min<std::uint32_t>(total / 60, 255));
        state_.batteryMinutes = static_cast<std::uint8_t>(total % 60);
    }
}

// Adds one event with the simulated date and time. The year is stored as an offset from 2000, so
// 2024 becomes 24.
void ControllerModel::Log(std::uint8_t code1, std::uint8_t code2)
{
    const QDate date = state_.clock.dateTime.date();
    const QTime time = state_.clock.dateTime.time();
    JournalRecord record;
    record.day = static_cast<std::uint8_t>(date.day());
    record.month = static_cast<std::uint8_t>(date.month());
    record.year = static_cast<std::uint8_t>(date.year() - 2000);
    record.hour = static_cast<std::uint8_t>(time.hour());
    record.minute = static_cast<std::uint8_t>(time.minute());
    record.second = static_cast<std::uint8_t>(time.second());
    record.code1 = code1;
    record.code2 = code2;
    auto &records = state_.journal.records;
    records.push_back(record);
    while (records.size() > JournalCapacity)
        records.pop_front();   // a full journal forgets its oldest event
    // JournalStream and ClearJournal take this flag down again.
    state_.journal.unread = true;
}

void ControllerModel::SetInput(int input, bool on)
{
    // The mask is one byte, so the input number must be 0 to 7; input 3 gives 0x08.
    const auto bit = static_cast<std::uint8_t>(1u << input);
    if (bool(state_.inBits & bit) == on)
        return;
    // The check above showed that the bit differs from the wanted state, so flipping it sets
    // exactly that state. A repeated call with the same state logs nothing.
    state_.inBits ^= bit;
    Log(on ? event::InputOn : event::InputOff, static_cast<std::uint8_t>(input));
}

void ControllerModel::SetOnBattery(bool onBattery)
{
    // Without this return, a repeated call would restart powerTime and log a change of supply that
    // did not happen.
    if (state_.OnBattery() == onBattery)
        return;
    // The supply is recorded twice, in powerMode and in the BatteryWork bit, and the two must
    // change together. The mode number is passed back in so that it survives the rebuild of the
    // byte.
    state_.powerMode = PowerModeByte(state_.ModeNumber(), onBattery);
    state_.extraBits = onBattery ? (state_.extraBits | extra_bit::BatteryWork)
                                 : (state_.extraBits & ~extra_bit::BatteryWork);
    state_.clock.powerTime = 0;
    Log(onBattery ? event::MainsLost : event::MainsRestored);
}

// sim::PressKey does the keypad's own work on every key. The outcome is judged and logged here
// only after '#', from the flags that call left.
void ControllerModel::PressKey(char key)
{
    KeypadState &keypad = state_.keypad;
    sim::PressKey(keypad, key);
    if (key != '#')
        return;
    // The count is raised before it is logged, so the first wrong code logs 1 and the third in a
    // row logs 3.
    if (keypad.wrongCode)
        Log(event::WrongKeypadCode, ++keypad.wrongInRow);
    else if (keypad.code1Entered || keypad.code2Entered)
        Log(event::KeypadCode, keypad.code1Entered ? 1 : 2);
    // A '#' that does not end in a wrong code breaks the row, even when no code was recognised and
    // nothing was logged.
    if (!keypad.wrongCode)
        keypad.wrongInRow = 0;
}

void ControllerModel::ReleaseKey()
{
    sim::ReleaseKey(state_.keypad);
}

void ControllerModel::PresentCard(int reader, const CardId &card)
{
    // Reader 0 goes with the CardReader1 bit and any other number with CardReader2, here and in
    // RemoveCard.
    CardReaderState &r = state_.cardEditor.readers.at(static_cast<std::size_t>(reader));
    // The second event code depends on the first: a registration logs the new card's index in the
    // list, so the third card logs 2, while the other two events log the reader number. An unknown
    // card offered to a full list is logged as UnknownCard.
    if (sim::PresentCard(r, card))
        Log(event::CardRegistered, static_cast<std::uint8_t>(r.cards.size() - 1));
    else
        Log(IsKnownCard(r, card) ? event::CardAtReader : event::UnknownCard, static_cast<std::uint8_t>(reader));
    state_.extraBits |= reader == 0 ? extra_bit::CardReader1 : extra_bit::CardReader2;
}

void ControllerModel::RemoveCard(int reader)
{
    sim::RemoveCard(state_.cardEditor.readers.at(reader));
    // Only the bit of this reader drops; the other reader may still hold a card. Removal logs no
    // event.
    state_.extraBits &= reader == 0 ? ~extra_bit::CardReader1 : ~extra_bit::CardReader2;
}

// SwitchMode, Activate and ClearActivation change the controller's mode through here, so that the
// restart of modeTime and the journal entry go with every such change.
void ControllerModel::EnterMode(std::uint8_t modeNumber)
{
    state_.SetMode(modeNumber);
    state_.clock.modeTime = 0;
    Log(event::ModeChanged, modeNumber);
}

std::vector<Frame> ControllerModel::Login(const Frame &r)
{
    PasswordState &password = state_.password;
    if (sim::Login(password, r.data)) {
        password.refusals = 0;
        Log(event::LoginAccepted);
        return One(cmd::Login);
    }
    // Raised before logging, so the event carries the number of refusals since the last accepted
    // login, this one included.
    Log(event::LoginRefused, ++password.refusals);
    return One(cmd::PasswordRequired);
}

std::vector<Frame> ControllerModel::ResetPassword(const Frame &)
{
    ResetToFactory(state_.password);
    // The second code 1 tells a factory reset from ChangePassword, which logs the same event
    // without giving one.
    Log(event::PasswordChanged, 1);
    return One(cmd::ResetPassword);
}

// The outcome is told by the reply code, PasswordChanged or PasswordNotChanged, not by an echo of
// the request. A refused change leaves no journal entry.
std::vector<Frame> ControllerModel::ChangePassword(const Frame &r)
{
    if (!sim::ChangePassword(state_.password, r.data))
        return One(cmd::PasswordNotChanged);
    Log(event::PasswordChanged);
    return One(cmd::PasswordChanged);
}

// One request yields a frame for each journal block, all under the request's code. The records
// stay, so the journal can be streamed again until ClearJournal empties it.
std::vector<Frame> ControllerModel::JournalStream(const Frame &r)
{
    std::vector<Frame> frames;
    for (Bytes &block : JournalBlocks(state_))
        frames.push_back(Reply(r.command, std::move(block)));
    state_.journal.unread = false;
    return frames;
}

// Clearing logs no event of its own, so the journal is really empty afterwards.
std::vector<Frame> ControllerModel::ClearJournal(const Frame &r)
{
    state_.journal.records.clear();
    state_.journal.unread = false;
    return One(r.command);
}

std::vector<Frame> ControllerModel::Fan(const Frame &r)
{
    const bool on = r.command == cmd::FanOn;
    // An event is logged only when the fan changes state; the reply is the same either way.
    if (bool(state_.outBits & out_bit::FanOn) != on) {
        state_.outBits ^= out_bit::FanOn;
        Log(on ? event::FanOn : event::FanOff);
    }
    return One(r.command);
}

// The reply does not show whether the mode changed. SwitchToGuardRack in Test mode, for example,
// matches no entry, logs ModeChangeRefused with the Test mode number and is still echoed.
std::vector<Frame> ControllerModel::SwitchMode(const Frame &r)
{
    for (const ModeSwitch &s : ModeSwitches)
        if (s.command == r.command && state_.ModeNumber() == s.from) {
            EnterMode(s.to);
            return One(r.command);
        }
    // From any other mode the switch is acknowledged and changes nothing.
    Log(event::ModeChangeRefused, state_.ModeNumber());
    return One(r.command);
}

// The data holds day, month, year from 2000, hour, minute and second: 5, 3, 24, 14, 30, 0 sets 5
// March 2024, 14:30:00. Short data or an impossible date or time leaves the clock alone but is
// still echoed. Bytes past the sixth are ignored.
std::vector<Frame> ControllerModel::SetClock(const Frame &r)
{
    if (r.data.size() >= 6) {
        const QDate date(2000 + r.data[2], r.data[1], r.data[0]);
        const QTime time(r.data[3], r.data[4], r.data[5]);
        if (date.isValid() && time.isValid()) {
            state_.clock.dateTime = QDateTime(date, time, Qt::UTC);
            // Drops the fraction left from the old time, so the new second starts whole. The event
            // below is already stamped with the new time.
            msCarry_ = 0;
            Log(event::ClockSet);
        }
    }
    return One(r.command);
}

std::vector<Frame> ControllerModel::Activate(const Frame &r)
{
    Log(event::DestroyCommand);
    for (auto &slot : state_.devices)
        if (slot) {
            // Keeps the lowest bit, which is handed on as the battery flag, while the mode part is
            // replaced. Empty slots are skipped.
            slot->powerMode = PowerModeByte(mode::Activated, slot->powerMode & 1);
            slot->triggerSource = TriggerUsb;
        }
    // A second activation must not store Activated as the mode to return to, or ClearActivation
    // could no longer leave it. The activation count below still rises each time.
    if (state_.ModeNumber() != mode::Activated)
        state_.modeBeforeActivation = state_.ModeNumber();
    state_.triggerSource = TriggerUsb;
    ++state_.systemInfo.totalActivations;
    EnterMode(mode::Activated);
    // Only modules with HvEnable lose their charge and are marked destroyed, each with its own
    // event. The others keep their bits and charge.
    ForEachModule(state_, [this](ModuleState &m, std::uint8_t number) {
        if (!(m.bits & module_bit::HvEnable))
            return;
        m.bits &= ~(module_bit::Charged | module_bit::ChargerOn);
        m.bits |= module_bit::Destroyed | module_bit::DestroyOk;
        m.chargeRaw = 0;
        Log(event::ModuleDestroyed, number);
    });
    Log(event::DestructionCompleted);
    return One(r.command);
}

// Undoes Activate only while the mode is Activated; otherwise the request is just echoed. The
// count of activations is not taken back.
std::vector<Frame> ControllerModel::ClearActivation(const Frame &r)
{
    if (state_.ModeNumber() == mode::Activated) {
        // The destroyed marks go from every module, but only those with HvEnable get their charger
        // back on. The charge stays at the 0 left by Activate and the Charged bit stays off.
        ForEachModule(state_, [](ModuleState &m, std::uint8_t) {
            m.bits &= ~(module_bit::Destroyed | module_bit::DestroyOk);
            if (m.bits & module_bit::HvEnable)
                m.bits |= module_bit::ChargerOn;
        });
        for (auto &slot : state_.devices)
            if (slot) {
                // Attached devices go to VtlGuard, whatever they were in before; only the
                // controller itself has its earlier mode remembered.
                slot->powerMode = PowerModeByte(mode::VtlGuard, slot->powerMode & 1);
                slot->triggerSource = 0;
            }
        state_.triggerSource = 0;
        Log(event::ActivationCancelled);
        EnterMode(state_.modeBeforeActivation);
    }
    return One(r.command);
}

std::vector<Frame> ControllerModel::SetProductionDate(const Frame &r)
{
    // The date comes from the simulated clock and the request's data is not read, so SetClock has
    // to come first if another date is wanted.
    state_.systemInfo.production = state_.clock.dateTime;
    return One(r.command);
}

std::vector<Frame> ControllerModel::SetServiceDate(const Frame &r)
{
    // Taken from the simulated clock, as the production date is.
    state_.systemInfo.service = state_.clock.dateTime;
    return One(r.command);
}

std::vector<Frame> ControllerModel::BatteryTimerWrite(const Frame &r)
{
    BatteryTimerState &timer = state_.batteryTimer;
    // A value above the maximum is refused; the reply tells what stands.
    if (timer.available && !r.data.empty() && r.data[0] <= timer.maximum)
        timer.hours = r.data[0];
    // Also sent when the timer is not available or the request is empty, with the hours unchanged.
    return One(r.command, {timer.hours});
}

std::vector<Frame> ControllerModel::KeypadEnter(const Frame &r)
{
    state_.keypad.editing = true;
    return One(r.command);
}

// Drops the current key, the digits entered so far and the four result flags, so nothing half
// typed survives the editor. The count of wrong codes in a row is kept.
std::vector<Frame> ControllerModel::KeypadLeave(const Frame &r)
{
    KeypadState &k = state_.keypad;
    k.editing = false;
    k.currentKey = 0;
    k.entered.clear();
    k.wrongCode = k.emptyCode = k.code1Entered = k.code2Entered = 0;
    return One(r.command);
}

std::vector<Frame> ControllerModel::KeypadSetCode(const Frame &r)
{
    if (!sim::SetKeypadCode(state_.keypad, r.data))
        return One(cmd::KeypadAck);   // refused: the editor goes back to its poll
    return One(r.command);
}

std::vector<Frame> ControllerModel::KeypadSetOptions(const Frame &r)
{
    // As with the code, a refusal shows only in the reply code: KeypadAck instead of the echo.
    if (!sim::SetKeypadOptions(state_.keypad, r.data))
        return One(cmd::KeypadAck);
    return One(r.command);
}

std::vector<Frame> ControllerModel::CardEditorEnter(const Frame &r)
{
    state_.cardEditor.editing = true;
    return One(r.command);
}

std::vector<Frame> ControllerModel::CardEditorLeave(const Frame &r)
{
    state_.cardEditor.editing = false;
    // Ends registration on every reader, so a card held up after the editor closes is not added to
    // a list. Cards already registered stay.
    for (CardReaderState &reader : state_.cardEditor.readers)
        reader.registering = false;
    return One(r.command);
}

// Serves four commands. CardStopRegistration2, for example, is not a start, so it is compared with
// CardStopRegistration1, gives reader 1 and turns registration off there. Comparing it with the
// start pair would give reader 1 for both stop commands.
std::vector<Frame> ControllerModel::CardRegistration(const Frame &r)
{
    const bool start = r.command == cmd::CardStartRegistration1 || r.command == cmd::CardStartRegistration2;
    const int reader = start ? ReaderOf(r.command, cmd::CardStartRegistration1)
                             : ReaderOf(r.command, cmd::CardStopRegistration1);
    state_.cardEditor.readers[reader].registering = start;
    return One(r.command);
}

std::vector<Frame> ControllerModel::CardClear(const Frame &r)
{
    const int reader = ReaderOf(r.command, cmd::CardClear1);
    CardReaderState &state = state_.cardEditor.readers[reader];
    // Taken before the list is emptied, and held to 255 because the event code is one byte.
    const auto cleared = static_cast<std::uint8_t>(std::min<std::size_t>(state.cards.size(), 255));
    state.cards.clear();
    // The registration mode itself is left as it was, so a reader that was registering goes on
    // with an empty list.
    state.justRegistered = false;
    Log(event::CardsCleared, cleared);
    return One(r.command);
}

} // namespace harlix::sim

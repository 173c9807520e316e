#include "core/once_only_check.h"

#include "core/poll_cycle.h"
#include "journal/journal_download.h"
#include "link/command_index.h"
#include "link/guard_modes.h"
#include "link/hex_byte.h"
#include "link/link_state.h"
#include "status/status_record.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace harlix {

namespace {

// Everything here is said to the engineer in a window, in its language.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(harlix::OnceOnlyCheck)
};

// Asks `command`, and gives its reply the time a poll tick gives one before
// it is taken for unanswered: a controller whose every reply comes late is
// there all the same, and its late answer is the one that counts.
Answer AskPatiently(RequestEngine &engine, const CommandInfo &command, const LateReplies &late)
{
    Answer answer = engine.Ask(command);
    for (const Answer &earlier : answer.late)
        late(earlier);
    answer.late.clear();
    if (answer.outcome != Outcome::Silent && answer.outcome != Outcome::Foreign)
        return answer;
    bool stopped = false;
    for (const Answer &later : engine.AwaitLate(answer.request, command.timeoutMs + PollCycle::RunningInterval, &stopped)) {
        if (later.request.serial == answer.request.serial)
            answer = later;
        else
            late(later);
    }
    if (stopped)
        answer.outcome = Outcome::Stopped;
    return answer;
}

Answer AskState(RequestEngine &engine, std::uint8_t code, const LateReplies &late)
{
    return AskPatiently(engine, CommandOf(code, Sender::StateCheck), late);
}

// The guard mode a status answer reports, when it reports one.
std::optional<int> ModeOf(const Answer &answer)
{
    if (answer.outcome != Outcome::Answered)
        return std::nullopt;
    const StatusRecord record = DecodeStatusRecord(answer.reply.data.data(), answer.reply.count);
    if (!record.main.headerComplete)
        return std::nullopt;
    return (record.PowerModeByte() & 0x0E) >> 1;
}

std::optional<int> JournalCountOf(const Answer &answer)
{
    return answer.outcome == Outcome::Answered ? JournalDownload::CountOf(answer.reply) : std::nullopt;
}

// An answer that tells nothing of the state: the lock, or none at all.
Evidence Unread(const Answer &answer)
{
    return {answer.outcome == Outcome::Locked ? Ran::Locked : Ran::NoAnswer, {}};
}

// The status shows the guard mode, polled on every tick: the link holds it.
std::optional<int> ModeBefore(RequestEngine &, const LinkState &link, const LateReplies &, bool &)
{
    return link.ModeBits();
}

// Activation moves the controller to its activated mode; one activated
// already cannot show it.
Evidence ActivationRan(RequestEngine &engine, std::optional<int> before, const LateReplies &late)
{
    const Answer answer = AskState(engine, cmd::Status, late);
    const std::optional<int> mode = ModeOf(answer);
    if (!mode)
        return Unread(answer);
    if (*mode != guard_mode::Activated)
        return {Ran::No, Words::tr("it is not activated")};
    if (before == guard_mode::Activated)
        return {Ran::Unknown, Words::tr("it was activated already before")};
    return {Ran::Yes, Words::tr("it is activated now")};
}

// The count is asked just before the clearing goes out: the journal may
// have grown since it was last read.
std::optional<int> JournalCountBefore(RequestEngine &engine, const LinkState &, const LateReplies &late,
                                      bool &answered)
{
    const std::optional<int> count = JournalCountOf(AskState(engine, cmd::JournalCount, late));
    answered = count.has_value();
    return count;
}

QString Records(int count)
{
    // Russian has more than one plural: the count picks the form.
    return count == 1 ? Words::tr("1 record") : Words::tr("%1 records", nullptr, count).arg(count);
}

// A journal count never falls but by a clearing, and after a clearing the
// journal holds only the events that came since. A count as high as before
// means the clearing did not run, unless as many events came in the moment
// since; with one record or none before, that is no proof.
Evidence ClearingRan(RequestEngine &engine, std::optional<int> before, const LateReplies &late)
{
    const Answer answer = AskState(engine, cmd::JournalCount, late);
    const std::optional<int> after = JournalCountOf(answer);
    if (!after)
        return Unread(answer);
    if (*after == 0)
        return {Ran::Yes, Words::tr("its journal is empty")};
    if (!before)
        return {Ran::Unknown,
                Words::tr("its journal holds %1; the count before is not known").arg(Records(*after))};
    const QString seen =
        Words::tr("its journal holds %1, %2 before").arg(Records(*after), QString::number(*before));
    if (*after < *before)
        return {Ran::Yes, seen};
    if (*before >= 2)
        return {Ran::No, seen};
    return {Ran::Unknown, Words::tr("%1: new events and a clearing would look the same").arg(seen)};
}

// The link was open when the change went out: the poll tick was answered.
std::optional<int> NothingBefore(RequestEngine &, const LinkState &, const LateReplies &, bool &)
{
    return std::nullopt;
}

// A changed password locks the link: the status request meets 0x1E.
Evidence PasswordChangeRan(RequestEngine &engine, std::optional<int>, const LateReplies &late)
{
    const Answer answer = AskState(engine, cmd::Status, late);
    if (answer.outcome == Outcome::Locked)
        return {Ran::Yes, Words::tr("the controller locked its USB link, as a new password does")};
    if (answer.outcome == Outcome::Answered)
        return {Ran::No, Words::tr("its USB link is still open")};
    return {Ran::NoAnswer, {}};
}

struct OnceOnlyRow {
    std::uint8_t code;
    const char *context;   // of the window the button is in
    const char *caption;   // the button the engineer pressed
    std::optional<int> (*before)(RequestEngine &, const LinkState &, const LateReplies &, bool &answered);
    Evidence (*ran)(RequestEngine &, std::optional<int> before, const LateReplies &);
};

// The captions are named as the buttons show them, in the window's language.
constexpr const char *InMainWindow = "harlix::MainWindow";
constexpr const char *InLoginDialog = "harlix::LoginDialog";

constexpr std::array OnceOnlyRows = {
    OnceOnlyRow{cmd::Activate, InMainWindow, QT_TRANSLATE_NOOP("harlix::MainWindow", "Destroy"), ModeBefore,
                ActivationRan},
    OnceOnlyRow{cmd::ClearJournal, InMainWindow, QT_TRANSLATE_NOOP("harlix::MainWindow", "ClearLog"),
                JournalCountBefore, ClearingRan},
    OnceOnlyRow{cmd::ChangePassword, InMainWindow, QT_TRANSLATE_NOOP("harlix::MainWindow", "New Password"),
                NothingBefore, PasswordChangeRan},
    OnceOnlyRow{cmd::ResetPassword, InLoginDialog, QT_TRANSLATE_NOOP("harlix::LoginDialog", "Reset password"),
                NothingBefore, nullptr},
};

const OnceOnlyRow *RowOf(std::uint8_t code)
{
    for (const OnceOnlyRow &row : OnceOnlyRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

// ControllerId::Text's words in the window's language.
QString Shown(const ControllerId &controller)
{
    QStringList serial;
    for (const char byte : controller.serial)
        serial << HexByte(static_cast<std::uint8_t>(byte));
    Identity type;
    type.type = controller.type;
    return Words::tr("serial number %1, %2, firmware %3")
        .arg(serial.join(QLatin1Char(' ')), type.TypeName(), Identity::Text(controller.firmware));
}

QString Quoted(std::uint8_t code)
{
    return Words::tr("\"%1\"").arg(OnceOnlyCaption(code));
}

} // namespace

bool MustNotRunTwice(const CommandInfo &command)
{
    return command.onceOnly;
}

QString OnceOnlyCaption(std::uint8_t code)
{
    const OnceOnlyRow *row = RowOf(code);
    return row ? QCoreApplication::translate(row->context, row->caption)
               : QString::fromLatin1(CommandOf(code, Sender::PollCycle).name);
}

IdentityCheck CheckIdentity(RequestEngine &engine, const ControllerId &confirmed, const LateReplies &late)
{
    const Answer who = AskPatiently(engine, Command<cmd::Identify, Sender::Connection>(), late);
    if (who.outcome != Outcome::Answered)
        return {};
    const std::optional<Identity> identity = DecodeIdentity(who.reply.data.data(), who.reply.count);
    if (!identity)
        return {};
    const ControllerId answered = ControllerId::Of(*identity);
    const bool same = confirmed.Known() && answered == confirmed && identity->HasRequiredFirmware();
    return {same ? IdentityVerdict::Same : IdentityVerdict::Other, answered};
}

std::optional<int> StateBeforeSending(RequestEngine &engine, const CommandInfo &command, const LinkState &link,
                                      const LateReplies &late, bool &answered)
{
    answered = true;
    const OnceOnlyRow *row = RowOf(command.code);
    return row ? row->before(engine, link, late, answered) : std::nullopt;
}

Evidence WhetherItRan(RequestEngine &engine, const CommandInfo &command, std::optional<int> before,
                      const LateReplies &late)
{
    const OnceOnlyRow *row = RowOf(command.code);
    if (!row || !row->ran)
        return {Ran::Unknown, Words::tr("its state does not show it")};
    return row->ran(engine, before, late);
}

namespace once_only_message {

QString RanAlready(std::uint8_t code, const Evidence &evidence)
{
    return Words::tr("The controller did not confirm %1, but its state shows that it ran (%2). "
              "It was not sent again.")
        .arg(Quoted(code), evidence.seen);
}

QString SentAgain(std::uint8_t code, const Evidence &evidence)
{
    return Words::tr("The controller did not confirm %1, and its state showed that it did not run (%2). "
              "It was sent again.")
        .arg(Quoted(code), evidence.seen);
}

QString SentAgainAsAsked(std::uint8_t code)
{
    return Words::tr("%1 was sent again, as you asked.").arg(Quoted(code));
}

QString ResendQuestion(std::uint8_t code, const Evidence &evidence)
{
    return Words::tr("The controller did not confirm %1, and its state cannot show whether it ran (%2).\n"
              "Send %1 again?")
        .arg(Quoted(code), evidence.seen);
}

QString NotSentLocked(std::uint8_t code)
{
    return Words::tr("The controller did not confirm %1 and then locked its USB link, so whether it ran "
              "cannot be seen. It was not sent again.")
        .arg(Quoted(code));
}

QString OutcomeUnknown(std::uint8_t code)
{
    return Words::tr("The controller did not confirm %1, and whether it ran could not be checked. "
              "It was not sent again.")
        .arg(Quoted(code));
}

QString NotConfirmed(std::uint8_t code)
{
    return Words::tr("%1 was not sent: no controller was confirmed for it.").arg(Quoted(code));
}

QString NotSentLinkLost(std::uint8_t code)
{
    return Words::tr("The connection to the controller was lost before %1 went out. It was not sent.").arg(Quoted(code));
}

QString OtherController(std::uint8_t code, const ControllerId &confirmed, const ControllerId &answered,
                        bool outcomeOpen)
{
    QString text = Words::tr("The controller that answers now (%1) is not the one %2 was confirmed for (%3). "
                      "%2 was not sent to it; harlix connects to it as to a new controller.")
                       .arg(Shown(answered), Quoted(code), Shown(confirmed));
    if (outcomeOpen)
        text += Words::tr(" Whether %1 ran on the controller it was confirmed for is not known: "
                   "it did not confirm it.")
                    .arg(Quoted(code));
    return text;
}

QString ControllerChanged(std::uint8_t code, const ControllerId &confirmed, const ControllerId &now)
{
    return Words::tr("The connection was lost before the controller confirmed %1; the controller found now "
              "(%2) is not the one it was confirmed for (%3). Whether %1 ran there is not known, "
              "and it was not sent again.")
        .arg(Quoted(code), Shown(now), Shown(confirmed));
}

} // namespace once_only_message

} // namespace harlix

/*
 * Decides whether a command that must not run twice may go out after a reply was lost.
 * CheckBeforeSending works in a fixed order: drain late replies, identify the controller, compare
 * its serial number, then, for a command already sent, read the controller's state. A table pairs
 * such commands with their captions and the functions that judge that state. The command itself is
 * not sent here; the caller acts on the verdict. Late replies met at each step go to the caller's
 * callback.
 */
#include "core/once_only_check.h"

#include "core/connection.h"
#include "link/link_state.h"
#include "status/status_record.h"

#include <array>

namespace harlix {

namespace {

// What the controller's state says of a command that may have run.
enum class Ran { Yes, No, Unknown };

constexpr int ActivatedMode = 7;

// Asks on behalf of the check, not the poll cycle: the sender is StateCheck, so
// PollCycle::DeliverLate passes over a late reply to this request.
Answer AskQuietly(RequestEngine &engine, std::uint8_t code, const std::function<void(const Answer &)> &late)
{
    Answer answer = engine.Ask(CommandOf(code, Sender::StateCheck));
    for (const Answer &earlier : answer.late)
        late(earlier);
    return answer;
}

// Activation moves the controller to its activated mode.
Ran ActivationRan(RequestEngine &engine, const std::function<void(const Answer &)> &late)
{
    const Answer answer = AskQuietly(engine, cmd::Status, late);
    if (answer.outcome != Outcome::Answered)
        return Ran::Unknown;
    const StatusRecord record = DecodeStatusRecord(answer.reply.data.data(), answer.reply.count);
    if (!record.main.headerComplete)
        return Ran::Unknown;
    // Bits 1 to 3 hold the mode: 0x0E and 0x0F both give 7 and mean Yes, 0x06 gives 3 and means
    // No.
    return ((record.PowerModeByte() & 0x0E) >> 1) == ActivatedMode ? Ran::Yes : Ran::No;
}

// A cleared journal holds nothing.
Ran ClearingRan(RequestEngine &engine, const std::function<void(const Answer &)> &late)
{
    const Answer answer = AskQuietly(engine, cmd::JournalCount, late);
    // Both count bytes must have arrived before they are read; a shorter reply proves nothing.
    if (answer.outcome != Outcome::Answered || answer.reply.count < 2)
        return Ran::Unknown;
    return answer.reply.data[0] == 0 && answer.reply.data[1] == 0 ? Ran::Yes : Ran::No;
}

// A changed password locks the link: the status request meets 0x1E.
Ran PasswordChangeRan(RequestEngine &engine, const std::function<void(const Answer &)> &late)
{
    const Answer answer = AskQuietly(engine, cmd::Status, late);
    if (answer.outcome == Outcome::Locked)
        return Ran::Yes;
    // An ordinary status reply shows that the link is not locked; silence or a foreign reply
    // proves nothing either way.
    return answer.outcome == Outcome::Answered ? Ran::No : Ran::Unknown;
}

struct OnceOnlyRow {
    std::uint8_t code;
    const char *caption;   // the button the engineer pressed
    // Null where the state cannot be judged; the result is then Unknown.
    Ran (*ran)(RequestEngine &, const std::function<void(const Answer &)> &);
};

constexpr std::array OnceOnlyRows = {
    OnceOnlyRow{cmd::Activate, "Destroy", ActivationRan},
    OnceOnlyRow{cmd::ClearJournal, "ClearLog", ClearingRan},
    OnceOnlyRow{cmd::ChangePassword, "New Password", PasswordChangeRan},
    OnceOnlyRow{cmd::ResetPassword, "Reset password", nullptr},
};

const OnceOnlyRow *RowOf(std::uint8_t code)
{
    for (const OnceOnlyRow &row : OnceOnlyRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

QString SerialText(const QByteArray &serial)
{
    return QString::fromLatin1(serial.toHex(' ').toUpper());
}

} // namespace

bool MustNotRunTwice(const CommandInfo &command)
{
    return command.onceOnly;
}

QString OnceOnlyCaption(std::uint8_t code)
{
    const OnceOnlyRow *row = RowOf(code);
    // Codes outside the table fall back to the command's own name.
    return row ? QString::fromLatin1(row->caption) : QString::fromLatin1(CommandOf(code, Sender::PollCycle).name);
}

OnceOnlyResult CheckBeforeSending(RequestEngine &engine, const LinkState &link, const CommandInfo &command,
                                  bool wasSent, const std::function<void(const Answer &)> &late,
                                  const std::function<bool()> &stillPending)
{
    const QString caption = OnceOnlyCaption(command.code);
    // Whatever is still on its way arrives first: a late reply may settle
    // the command without a word more.
    for (const Answer &earlier : engine.Drain(command.timeoutMs))
        late(earlier);
    // No message is needed: PollCycle tells the engineer of RanAlready only while the same placing
    // is still pending.
    if (!stillPending())
        return {OnceOnlyVerdict::RanAlready, {}};

    const Answer who = engine.Ask(Command<cmd::Identify, Sender::Connection>());
    for (const Answer &earlier : who.late)
        late(earlier);
    if (who.outcome != Outcome::Answered)
        return {OnceOnlyVerdict::NoAnswer, {}};
    const std::optional<Identity> identity = DecodeIdentity(who.reply.data.data(), who.reply.count);
    if (!identity)
        return {OnceOnlyVerdict::NoAnswer, {}};
    const QByteArray serial = SerialOf(*identity);
    if (serial != link.ControllerSerial)
        return {OnceOnlyVerdict::OtherController,
                QStringLiteral("Another controller answers on the line (serial number %1, not %2). \"%3\" was not "
                               "sent to it; harlix connects to it as to a new controller.")
                    .arg(SerialText(serial), SerialText(link.ControllerSerial), caption)};
    // A command that never went out has no outcome to look up; the matching serial number is
    // enough.
    if (!wasSent)
        return {OnceOnlyVerdict::Send, {}};

    const OnceOnlyRow *row = RowOf(command.code);
    // A missing row or a null check gives Unknown, which ends in NoAnswer: the command is not sent
    // on a guess, and PollCycle takes one link credit for it.
    const Ran ran = row && row->ran ? row->ran(engine, late) : Ran::Unknown;
    switch (ran) {
    case Ran::Yes:
        return {OnceOnlyVerdict::RanAlready,
                QStringLiteral("The controller did not confirm \"%1\", but its state shows that it ran. "
                               "It was not sent again.")
                    .arg(caption)};
    case Ran::No:
        return {OnceOnlyVerdict::Send,
                QStringLiteral("The controller did not confirm \"%1\", and its state shows that it did not run. "
                               "It was sent again.")
                    .arg(caption)};
    case Ran::Unknown:
        break;
    }
    return {OnceOnlyVerdict::NoAnswer, {}};
}

} // namespace harlix

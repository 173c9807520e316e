/*
 * Puts questions to a controller one at a time through the pending command in PollState and the
 * codec's request engine. Connect fills in the identity; Ask and AskOnce then share one retry
 * loop, which turns to Login when a reply says the link is locked and afterwards puts the question
 * again. Failures travel up as RunFailure values, so an empty optional means success. The slot is
 * shared by questions and the login, so whoever uses it clears it before returning.
 */
#include "headless/headless_session.h"

#include "access/password_field.h"
#include "core/connection.h"
#include "core/device_not_found_dialog.h"
#include "link/commands.h"
#include "link/link_state.h"
#include "link/pending_slot.h"
#include "link/poll_state.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"

#include <algorithm>

namespace harlix {

namespace {

// The password field the login dialog would send for this text, or nothing
// for a text longer than the field; the text's copy is wiped either way.
std::optional<PasswordField> FieldOf(const SecretText &secret)
{
    // The length is checked after decoding, so a Cyrillic letter of two UTF-8 bytes counts as one
    // character. A text that overran its buffer is turned down too, since only its beginning is
    // left.
    QString text = QString::fromUtf8(secret.Data(), static_cast<qsizetype>(secret.Size()));
    std::optional<PasswordField> field;
    if (secret.Whole() && text.size() <= PasswordFieldSize)
        field = MakePasswordField(text);
    text.fill(QChar(0));
    return field;
}

// The most telling reason wins: a wrong version, then an access problem, and the bare bridge count
// only when the link state holds neither.
QString NoControllerReason(const LinkState &link, std::uint32_t bridges)
{
    if (!link.WrongVersion.isEmpty())
        return WrongVersionText(link.WrongVersion);
    if (!link.AccessProblem.isEmpty())
        return link.AccessProblem;
    return QStringLiteral("no controller answered on %1 bridge(s)").arg(bridges);
}

} // namespace

HeadlessSession::HeadlessSession(WakeCodec &codec, LinkState &link, PollState &poll, PasswordSource password)
    : codec_(codec), link_(link), poll_(poll), password_(std::move(password))
{
}

// Runs however the session ends, so neither a pending command nor its slot data outlives it.
HeadlessSession::~HeadlessSession()
{
    poll_.ClearPending();
    WipeStaleSlotData(codec_, poll_);
    codec_.Port().CloseDevice();
}

std::optional<RunFailure> HeadlessSession::Connect()
{
    UsbPort &port = codec_.Port();
    port.ReportErrors = false;
    port.GetDeviceCount();
    if (port.DeviceCount == 0) {
        const QString problem = port.Driver().OpenProblem();
        return RunFailure{ExitCode::NoController,
                          QStringLiteral("No controller answered: no FTDI bridge found%1")
                              .arg(problem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(problem))};
    }
    const std::optional<Identity> identity = ConnectDevice(codec_, link_, nullptr);
    if (!identity)
        return RunFailure{ExitCode::NoController,
                          QStringLiteral("No controller answered: %1").arg(NoControllerReason(link_, port.DeviceCount))};
    // Set only on success; until then ControllerIdentity gives a default Identity.
    identity_ = *identity;
    return std::nullopt;
}

// Reads the slot afresh on each call, so a retry repeats whatever stands there: the question in
// AskTrying, the login in SendLogin.
Answer HeadlessSession::ExchangePending()
{
    const PollRequest request = PollRequestFor(poll_.PendingCommand, poll_.PendingCount);
    return codec_.Engine().Ask(CommandOf(request.code, Sender::PollCycle), request.count);
}

// Here silence ends the run, whereas AskOnce hands it back as unanswered.
std::optional<RunFailure> HeadlessSession::Ask(std::uint8_t code)
{
    const Asked asked = AskTrying(code, Tolerance);
    if (asked.failure)
        return asked.failure;
    if (!asked.answered)
        return StoppedAnswering();
    return std::nullopt;
}

HeadlessSession::Asked HeadlessSession::AskOnce(std::uint8_t code) { return AskTrying(code, 1); }

// Only failed exchanges use up `tries`; a lock does not. With `tries` 1, a locked reply followed
// by a good login still leaves one try for the question, and silence after that gives
// "unanswered". A lock cannot keep the loop going, because a second Login in the same session
// fails on passwordUsed_.
HeadlessSession::Asked HeadlessSession::AskTrying(std::uint8_t code, int tries)
{
    // Status goes out with the slot empty: ExchangePending then sends what PollRequestFor gives
    // when nothing is pending.
    if (code == cmd::Status)
        poll_.ClearPending();
    else
        poll_.SetPending(code, 0);
    for (int failures = 0; failures < tries;) {
        const Answer answer = ExchangePending();
        if (answer.outcome == Outcome::Stopped)
            return {false, Interrupted()};
        if (answer.outcome == Outcome::Answered) {
            poll_.ClearPending();
            return {true, std::nullopt};
        }
        // The lock met by this request, or by an earlier one whose reply came late.
        const bool locked = answer.outcome == Outcome::Locked
                            || std::any_of(answer.late.begin(), answer.late.end(),
                                           [](const Answer &late) { return late.outcome == Outcome::Locked; });
        if (!locked) {
            ++failures;
            continue;
        }
        if (std::optional<RunFailure> failure = Login())
            return {false, failure};
        // Login used the slot for its own command and left it clear, so the question has to be
        // placed again; Status wants it clear anyway.
        if (code != cmd::Status)
            poll_.SetPending(code, 0);
    }
    // Without this the next exchange would still find the unanswered question in the slot.
    poll_.ClearPending();
    return {false, std::nullopt};
}

// The password passes through three holders, each wiped when its turn is over: the secret once the
// field is made, the field once it is placed, the slot data once the login has ended.
std::optional<RunFailure> HeadlessSession::Login()
{
    if (!password_)
        return RunFailure{ExitCode::Locked,
                          QStringLiteral("The controller's USB link is locked. Give its password on standard input: "
                                         "add --password-stdin and type it, or pipe it in "
                                         "(harlix ... --password-stdin < password-file).")};
    if (passwordUsed_)
        return RunFailure{ExitCode::Locked,
                          QStringLiteral("The controller locked its USB link again after the login; run again.")};
    // Set before the source is asked, so an empty, overlong or refused password also counts as the
    // one attempt and standard input is not read twice.
    passwordUsed_ = true;
    std::optional<SecretText> secret = password_();
    if (!secret || secret->Empty())
        return RunFailure{ExitCode::Locked,
                          QStringLiteral("The controller's USB link is locked and standard input gave no password.")};
    std::optional<PasswordField> field = FieldOf(*secret);
    secret->Wipe();
    if (!field)
        return RunFailure{ExitCode::WrongPassword,
                          QStringLiteral("The password on standard input is longer than the controller's %1 characters; "
                                         "it was not sent.")
                              .arg(PasswordFieldSize)};
    PlacePending(codec_, poll_, cmd::Login, *field);
    WipeBytes(field->data(), field->size());
    // The outcome is held until the slot is wiped, so success and failure clean up alike.
    std::optional<RunFailure> failure = SendLogin();
    poll_.ClearPending();
    WipeStaleSlotData(codec_, poll_);
    return failure;
}

std::optional<RunFailure> HeadlessSession::SendLogin()
{
    // A lock reply still on its way to an earlier request must not be
    // taken for the login's refusal.
    codec_.Engine().Drain(2 * Command<cmd::Login, Sender::PollCycle>().timeoutMs);
    // The login stays in the slot between tries, so each silent exchange is followed by the same
    // login again, up to Tolerance times.
    for (int failures = 0; failures < Tolerance;) {
        const Answer answer = ExchangePending();
        if (answer.outcome == Outcome::Stopped)
            return Interrupted();
        // A late reply to an earlier login of this run tells as much.
        for (const Answer &late : answer.late)
            if (late.request.command->code == cmd::Login && late.Replied())
                return LoginVerdict(late);
        if (answer.Replied())
            return LoginVerdict(answer);
        ++failures;
    }
    return StoppedAnswering();
}

// Called only with answers that replied, so silence is never taken for a wrong password; any reply
// other than Answered is a refusal.
std::optional<RunFailure> HeadlessSession::LoginVerdict(const Answer &answer)
{
    if (answer.outcome == Outcome::Answered)
        return std::nullopt;
    return RunFailure{ExitCode::WrongPassword,
                      QStringLiteral("The controller refused the password; its USB link stays locked.")};
}

RunFailure HeadlessSession::Interrupted() const
{
    return {ExitCode::NoController, QStringLiteral("The run was interrupted.")};
}

// Ask and SendLogin come here only after counting Tolerance failures, which is why the message can
// name that number.
RunFailure HeadlessSession::StoppedAnswering() const
{
    return {ExitCode::NoController,
            QStringLiteral("No controller answered: it stopped answering (%1 requests in a row without a reply).")
                .arg(Tolerance)};
}

} // namespace harlix

/*
 * Runs one controller conversation for a command-line run, from connecting to closing the device.
 * Connect has to succeed before questions are asked, since it fills the identity. Ask, AskOnce and
 * AskRow all end in AskTrying, which sends, counts failures, takes in late replies and calls Login
 * when it meets a lock. The poll cycle's commands and the login travel through the pending slot of
 * the shared PollState, so each step must leave that slot holding what is to be sent next. A
 * failure comes back as a RunFailure value, whose code and text the calling run turns into its
 * result.
 */
#include "headless/headless_session.h"

#include "access/password_field.h"
#include "core/connection.h"
#include "core/device_not_found_dialog.h"
#include "core/poll_cycle.h"
#include "link/command_index.h"
#include "link/link_state.h"
#include "link/pending_slot.h"
#include "link/poll_state.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"

#include <algorithm>

namespace harlix {

namespace {

// The answer among `late` to an earlier request of `command`, if any.
const Answer *LateAnswerTo(const std::vector<Answer> &late, const CommandInfo &command)
{
    // The result points into `late`, so it is good only while that vector lives; AskTrying takes
    // the reply out of it before returning. Code and sender must both match, because the same code
    // may be sent by more than one sender.
    for (const Answer &answer : late)
        if (answer.outcome == Outcome::Answered && answer.request.command
            && answer.request.command->code == command.code && answer.request.command->sender == command.sender)
            return &answer;
    return nullptr;
}

// The password field the login dialog would send for this text, or nothing
// for a text longer than the field; the text's copy is wiped either way.
std::optional<PasswordField> FieldOf(const SecretText &secret)
{
    QString text = QString::fromUtf8(secret.Data(), static_cast<qsizetype>(secret.Size()));
    std::optional<PasswordField> field;
    // The length is counted in UTF-16 units after decoding, not in the bytes read: an "é" that
    // takes two bytes in UTF-8 counts as one.
    if (secret.Whole() && text.size() <= PasswordFieldSize)
        field = MakePasswordField(text);
    text.fill(QChar(0));
    return field;
}

// The most telling reason wins: a controller that was found with an unacceptable version, then a
// problem of access, and the bare count of bridges when neither was noted.
QString NoControllerReason(const LinkState &link, std::uint32_t bridges)
{
    if (!link.WrongVersion.isEmpty())
        return WrongVersionText(link.WrongVersion);
    if (!link.AccessProblem.isEmpty())
        return link.AccessProblem;
    return QStringLiteral("no controller answered on %1 bridge(s)").arg(bridges);
}

} // namespace

// The codec, link and poll state are held by reference and must outlive the session, whose
// destructor still uses two of them.
HeadlessSession::HeadlessSession(WakeCodec &codec, LinkState &link, PollState &poll, PasswordSource password)
    : codec_(codec), link_(link), poll_(poll), password_(std::move(password))
{
}

HeadlessSession::~HeadlessSession()
{
    // A run may return in the middle of a question, with a command still in the slot; it is
    // emptied here so that it does not outlast the session.
    poll_.ClearPending();
    codec_.Port().CloseDevice();
}

// Nothing returned means connected. NoController is the code of both failures here; ConnectFailed
// in the runs changes it to BridgeBusy when the driver's last open found the bridge held.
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
    // As the window does, a spoilt or missing identity is asked once more
    // before the controller is given up.
    std::optional<Identity> identity;
    // A wrong version ends the attempts at once, as asking again would not change it: with two
    // attempts allowed, one found on the first leaves the second unmade. A WrongVersion already
    // set before the call would allow no attempt at all.
    for (int attempt = 0; attempt < ConnectAttempts && !identity && link_.WrongVersion.isEmpty(); ++attempt)
        identity = ConnectDevice(codec_, link_, nullptr);
    if (!identity)
        return RunFailure{ExitCode::NoController,
                          QStringLiteral("No controller answered: %1").arg(NoControllerReason(link_, port.DeviceCount))};
    identity_ = *identity;
    return std::nullopt;
}

Answer HeadlessSession::ExchangePending()
{
    const PollRequest request = PollRequestFor(poll_.PendingCommand.code, poll_.PendingCommand.count);
    // Named so that it lives until the exchange below has returned; an unnamed temporary would be
    // gone before the request is sent.
    const DataOnTheWire data(codec_, poll_.PendingCommand);
    return codec_.Engine().Ask(CommandOf(request.code, Sender::PollCycle), request.count);
}

HeadlessSession::Asked HeadlessSession::Ask(std::uint8_t code)
{
    return AskRow(CommandOf(code, Sender::PollCycle), true);
}

HeadlessSession::Asked HeadlessSession::AskOnce(std::uint8_t code)
{
    return AskTrying(CommandOf(code, Sender::PollCycle), 1);
}

HeadlessSession::Asked HeadlessSession::AskRow(const CommandInfo &command, bool required)
{
    // A required question gets 10 tries, another gets one. A failure that AskTrying already
    // reports, such as a refused password, passes through unchanged and is not reworded as
    // silence.
    const Asked asked = AskTrying(command, required ? Tolerance : 1);
    if (required && !asked.answered && !asked.failure)
        return {false, StoppedAnswering(), {}};
    return asked;
}

void HeadlessSession::Place(const CommandInfo &command)
{
    // Status is not placed: the slot is emptied for it, and ExchangePending sends what
    // PollRequestFor makes of an empty slot. A row of another sender goes straight to the engine,
    // and the slot is emptied so that no earlier command stays in it.
    if (command.sender == Sender::PollCycle && command.code != cmd::Status)
        poll_.SetPending(command.code);
    else
        poll_.ClearPending();
}

HeadlessSession::Asked HeadlessSession::AskTrying(const CommandInfo &command, int tries)
{
    const bool fromSlot = command.sender == Sender::PollCycle;
    Place(command);
    const auto answered = [this](const Reply &reply) {
        poll_.ClearPending();
        return Asked{true, std::nullopt, reply};
    };
    // Only exchanges without a usable reply count as failures. A lock followed by a good login
    // leaves the count as it was, so even a single try is sent again after it; this cannot go on
    // for ever, because Login fails the second time it is called.
    for (int failures = 0; failures < tries;) {
        const Answer answer = fromSlot ? ExchangePending() : codec_.Engine().Ask(command);
        if (answer.outcome == Outcome::Stopped)
            return {false, Interrupted()};
        if (answer.outcome == Outcome::Answered)
            return answered(answer.reply);
        // A late reply to an earlier asking of the same answers as well.
        if (const Answer *late = LateAnswerTo(answer.late, *answer.request.command))
            return answered(late->reply);
        // The lock met by this request, or by an earlier one whose reply came late.
        const bool locked = answer.outcome == Outcome::Locked
                            || std::any_of(answer.late.begin(), answer.late.end(),
                                           [](const Answer &late) { return late.outcome == Outcome::Locked; });
        if (locked) {
            if (std::optional<RunFailure> failure = Login())
                return {false, failure};
            // Login used the slot for the password and emptied it, so the question has to be
            // placed again before it is repeated.
            Place(command);
            continue;
        }
        // With 10 tries, failures 1 to 9 send again at once and the tenth goes on to the wait
        // below; with one try the first failure already does.
        if (++failures < tries)
            continue;
        // Not called unanswered before its reply had the time a poll tick
        // gives it: the next tick's look.
        bool stopped = false;
        const std::vector<Answer> late = codec_.Engine().AwaitLate(
            answer.request, answer.request.command->timeoutMs + PollCycle::RunningInterval, &stopped);
        if (stopped)
            return {false, Interrupted()};
        if (const Answer *reply = LateAnswerTo(late, *answer.request.command))
            return answered(reply->reply);
    }
    poll_.ClearPending();
    return {false, std::nullopt};
}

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
    // Marked before the source is called, so an empty or overlong password also uses up the one
    // asking.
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
    // From here the password travels in the slot, where ExchangePending picks it up for each
    // sending; the slot must stay filled until SendLogin returns and is emptied then, whatever the
    // verdict.
    poll_.SetPending(cmd::Login, *field);
    WipeBytes(field->data(), field->size());
    std::optional<RunFailure> failure = SendLogin();
    poll_.ClearPending();
    return failure;
}

std::optional<RunFailure> HeadlessSession::SendLogin()
{
    // A lock reply still on its way to an earlier request must not be
    // taken for the login's refusal.
    RequestEngine &engine = codec_.Engine();
    const CommandInfo &login = Command<cmd::Login, Sender::PollCycle>();
    engine.Drain(2 * login.timeoutMs);
    for (int sent = 0; sent < login.sendsAtMost; ++sent) {
        const Answer answer = ExchangePending();
        if (answer.outcome == Outcome::Stopped)
            return Interrupted();
        // A late reply to an earlier login of this run tells as much.
        for (const Answer &late : answer.late)
            if (late.request.command->code == cmd::Login && late.Replied())
                return LoginVerdict(late);
        if (answer.Replied())
            return LoginVerdict(answer);
        // The password goes again only once its reply is taken for lost.
        bool stopped = false;
        // The serial ties a reply to this very sending, so a late reply to some other request is
        // not read as the verdict.
        for (const Answer &late : engine.AwaitLate(answer.request, RequestEngine::LateReplyWindowMs, &stopped))
            if (late.request.serial == answer.request.serial)
                return LoginVerdict(late);
        if (stopped)
            return Interrupted();
    }
    return RunFailure{ExitCode::NoController,
                      QStringLiteral("No controller answered: it did not answer the password (sent %1 times).")
                          .arg(login.sendsAtMost)};
}

std::optional<RunFailure> HeadlessSession::LoginVerdict(const Answer &answer)
{
    // Any outcome other than Answered counts as a refusal, a lock reply included; that is why
    // SendLogin drains older replies first.
    if (answer.outcome == Outcome::Answered)
        return std::nullopt;
    return RunFailure{ExitCode::WrongPassword,
                      QStringLiteral("The controller refused the password; its USB link stays locked.")};
}

// The code is NoController because the session does not know of signals; FailedUnlessInterrupted
// and ReportNotRead put the signal's own result in its place when the context reports one.
RunFailure HeadlessSession::Interrupted() const
{
    return {ExitCode::NoController, QStringLiteral("The run was interrupted.")};
}

RunFailure HeadlessSession::StoppedAnswering() const
{
    return {ExitCode::NoController,
            QStringLiteral("No controller answered: it stopped answering (%1 requests in a row without a reply).")
                .arg(Tolerance)};
}

} // namespace harlix

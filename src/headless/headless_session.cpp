#include "headless/headless_session.h"

#include "access/password_field.h"
#include "core/connection.h"
#include "core/device_not_found_dialog.h"
#include "link/commands.h"
#include "link/link_state.h"
#include "link/pending_slot.h"
#include "link/poll_state.h"
#include "link/wake_codec.h"

namespace harlix {

namespace {

// The password field the login dialog would send for this text, or nothing
// for a text longer than the field; the text's copy is wiped either way.
std::optional<PasswordField> FieldOf(const SecretText &secret)
{
    QString text = QString::fromUtf8(secret.Data(), static_cast<qsizetype>(secret.Size()));
    std::optional<PasswordField> field;
    if (secret.Whole() && text.size() <= PasswordFieldSize)
        field = MakePasswordField(text);
    text.fill(QChar(0));
    return field;
}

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
    identity_ = *identity;
    return std::nullopt;
}

bool HeadlessSession::ExchangePending()
{
    const PollRequest request = PollRequestFor(poll_.PendingCommand, poll_.PendingCount);
    codec_.SendFrame(request.code, request.count);
    return codec_.ReceiveFrame(CommandOf(cmd::Status, Sender::PollCycle).timeoutMs);
}

std::optional<RunFailure> HeadlessSession::Ask(std::uint8_t code)
{
    if (code == cmd::Status)
        poll_.ClearPending();
    else
        poll_.SetPending(code, 0);
    const CommandInfo &command = CommandOf(code, Sender::PollCycle);
    for (int failures = 0; failures < Tolerance;) {
        if (!ExchangePending()) {
            ++failures;
            continue;
        }
        if (codec_.RxCommand == cmd::PasswordRequired) {
            if (std::optional<RunFailure> failure = Login())
                return failure;
            if (code != cmd::Status)
                poll_.SetPending(code, 0);
            continue;
        }
        // Another code is some earlier request's late reply, not this one's.
        if (command.reply && codec_.RxCommand != *command.reply) {
            ++failures;
            continue;
        }
        poll_.ClearPending();
        return std::nullopt;
    }
    return StoppedAnswering();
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
    std::optional<RunFailure> failure = SendLogin();
    poll_.ClearPending();
    WipeStaleSlotData(codec_, poll_);
    return failure;
}

std::optional<RunFailure> HeadlessSession::SendLogin()
{
    for (int failures = 0; failures < Tolerance;) {
        if (!ExchangePending() || (codec_.RxCommand != cmd::Login && codec_.RxCommand != cmd::PasswordRequired)) {
            ++failures;
            continue;
        }
        if (codec_.RxCommand == cmd::Login)
            return std::nullopt;
        return RunFailure{ExitCode::WrongPassword,
                          QStringLiteral("The controller refused the password; its USB link stays locked.")};
    }
    return StoppedAnswering();
}

RunFailure HeadlessSession::StoppedAnswering() const
{
    return {ExitCode::NoController,
            QStringLiteral("No controller answered: it stopped answering (%1 requests in a row without a reply).")
                .arg(Tolerance)};
}

} // namespace harlix

#include "dialogs/battery_timer_dialog.h"

#include "core/backdrop.h"
#include "core/user_prompts.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/paced_timer.h"
#include "link/command_index.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"
#include "status/indicator_style.h"
#include "status/window_layout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace harlix {

namespace {

constexpr int ClientWidth = 300;
constexpr int ClientHeight = 146;
constexpr int LabelHeight = 17;

QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QPushButton *AddButton(QWidget *parent, const char *name, const QString &caption, QRect place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

// The reply to the read when it offers a timer that can be set.
std::optional<BatteryTimerReply> OfferedTimer(const Reply &read)
{
    const auto reply = DecodeBatteryTimerReply(read.data.data(), read.count);
    if (!reply || reply->available == 0)
        return std::nullopt;
    return reply;
}

// The write went out but no acknowledgement came: the controller may or may
// not hold the new value, and the window keeps showing the old one.
QString TimerNotConfirmedMessage(const QString &typed)
{
    return QStringLiteral("Контроллер не подтвердил новое значение таймера батареи: %1.\n\r"
                          "Значение могло быть не установлено.")
        .arg(typed);
}

// The read before the dialog went unanswered: nothing was shown, nothing set.
QString TimerNotReadMessage()
{
    return QStringLiteral("Контроллер не ответил на запрос таймера батареи.\n\r"
                          "Таймер не изменён.");
}

} // namespace

// Refuses the empty text, which the digits-only validator lets through. With a maximum of 24, "24"
// and "024" pass and "25" fails; leading zeros count as digits, so "0024" fails on length.
bool AcceptableTimerValue(const QString &text, int maximum)
{
    if (text.isEmpty() || text.size() > BatteryTimerDialog::MaxDigits)
        return false;
    bool number = false;
    const int value = text.toInt(&number);
    return number && value >= 0 && value <= maximum;
}

// The value is filled in after BuildWindow because OnValueChanged needs the Set button, and
// maximum_ is already set by the initialiser list. If the controller reports a current value above
// its maximum, "Set" starts out disabled.
BatteryTimerDialog::BatteryTimerDialog(DialogContext context, const BatteryTimerReply &reply, QWidget *parent)
    : QDialog(parent, BorderWithoutSystemButtons), context_(context),
      groupStyle_(std::make_unique<IndicatorStyle>()), maximum_(reply.maximum)
{
    BuildWindow();
    ui_.maximum->setText(QString::number(reply.maximum));
    ui_.value->setText(QString::number(reply.current));   // runs OnValueChanged
    ui_.timer->start(TickMs);
}

BatteryTimerDialog::~BatteryTimerDialog()
{
    // The group box uses the style owned here; it goes back to the
    // application's style first.
    ui_.group->setStyle(nullptr);
}

void BatteryTimerDialog::BuildWindow()
{
    setObjectName(QStringLiteral("AkbTimeSet"));
    setWindowTitle(tr("Akb max timer set"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont(DefaultFontPixels));

    ui_.group = new QGroupBox(tr("Battery activation timer"), this);
    ui_.group->setObjectName(QStringLiteral("GroupBox1"));
    ui_.group->setGeometry(0, 0, ClientWidth, ClientHeight);
    ui_.group->setStyle(groupStyle_.get());
    QWidget *group = ui_.group;

    ui_.maximumCaption = AddLabel(group, "Label1", tr("MAXIMUM battery timer :"), QRect(16, 28, 130, LabelHeight));
    ui_.maximum = AddLabel(group, "Label3", QStringLiteral("0"), QRect(152, 28, 40, LabelHeight));
    ui_.maximum->setFont(WindowFont(DefaultFontPixels, true));
    ui_.currentCaption = AddLabel(group, "Label2", tr("Current  battery timer :"), QRect(16, 58, 130, LabelHeight));

    ui_.value = new QLineEdit(group);
    ui_.value->setObjectName(QStringLiteral("Edit1"));
    ui_.value->setGeometry(150, 55, 41, 21);
    ui_.value->setMaxLength(MaxDigits);
    // Digits only, as typed or pasted.
    ui_.value->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui_.value));
    connect(ui_.value, &QLineEdit::textChanged, this, [this] { OnValueChanged(); });

    ui_.disabledHint = AddLabel(group, "Label4", tr("\"0\" - timer disabled"), QRect(198, 58, 96, LabelHeight));

    ui_.setButton = AddButton(group, "Button1", tr("Set"), QRect(56, 104, 75, 25));
    ui_.cancelButton = AddButton(group, "Button2", tr("Cancel"), QRect(168, 104, 75, 25));
    connect(ui_.setButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_.cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    ui_.activity = new QCheckBox(group);
    ui_.activity->setObjectName(QStringLiteral("CheckBox1"));
    ui_.activity->setGeometry(279, 2, 15, LabelHeight);
    ui_.activity->setEnabled(false);

    ui_.timer = AddPacedTimer(*this, "Timer1", TickMs, [this] { OnTick(); });
}

void BatteryTimerDialog::OnValueChanged()
{
    ui_.setButton->setEnabled(AcceptableTimerValue(ui_.value->text(), maximum_));
}

void BatteryTimerDialog::OnTick()
{
    // Keeps the link alive; the answer is not looked at.
    context_.codec.Engine().Ask(Command<cmd::BatteryTimerRead, Sender::BatteryTimerDialog>());
    // Toggles whatever the outcome of the exchange, so the blinking shows that the ticks run, not
    // that the controller answers.
    ui_.activity->setChecked(!ui_.activity->isChecked());
}

QString BatteryTimerDialog::Value() const
{
    return ui_.value->text();
}

// "Set", "Cancel" and Escape all arrive here, through accept or reject. Stopping the timer first
// means no further tick starts an exchange once the dialog has closed.
void BatteryTimerDialog::done(int result)
{
    ui_.timer->stop();
    QDialog::done(result);
}

BatteryTimerOutcome RunBatteryTimerSequence(DialogContext context, QWidget *parent)
{
    WakeCodec &codec = context.codec;
    const Answer read = codec.Engine().Ask(Command<cmd::BatteryTimerRead, Sender::SysInfoDialog>());
    if (read.outcome != Outcome::Answered) {
        context.prompts.ShowError(TimerNotReadMessage(), ErrorCaption());
        return {};
    }
    const std::optional<BatteryTimerReply> offered = OfferedTimer(read.reply);
    if (!offered)
        return {};

    BatteryTimerOutcome outcome{true, std::nullopt};
    BackdropScope backdrop(context.backdrop);
    BatteryTimerDialog dialog(context, *offered, parent);
    if (context.prompts.RunModal(dialog) != QDialog::Accepted)
        return outcome;
    const QString typed = dialog.Value();
    if (!AcceptableTimerValue(typed, dialog.Maximum()))
        return outcome;

    codec.TxData[0] = static_cast<std::uint8_t>(typed.toUInt() & 0xFF);
    const Answer written = codec.Engine().Ask(Command<cmd::BatteryTimerWrite, Sender::SysInfoDialog>());
    if (written.outcome == Outcome::Answered)
        outcome.written = typed;
    else
        context.prompts.ShowError(TimerNotConfirmedMessage(typed), ErrorCaption());
    return outcome;
}

} // namespace harlix

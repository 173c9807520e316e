#include "dialogs/battery_timer_dialog.h"

#include "core/backdrop.h"
#include "core/user_prompts.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/paced_timer.h"
#include "link/commands.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"
#include "status/indicator_style.h"
#include "status/window_layout.h"

#include <QCheckBox>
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
std::optional<BatteryTimerReply> OfferedTimer(const WakeCodec &codec, bool received)
{
    if (!received || codec.RxCommand != cmd::BatteryTimerRead)
        return std::nullopt;
    const auto reply = DecodeBatteryTimerReply(codec.RxData.data(), codec.RxCount);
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

} // namespace

bool AcceptableTimerValue(const QString &text, int maximum)
{
    if (text.isEmpty() || text.size() > BatteryTimerDialog::MaxDigits)
        return false;
    bool number = false;
    const int value = text.toInt(&number);
    return number && value >= 0 && value <= maximum;
}

BatteryTimerDialog::BatteryTimerDialog(DialogContext context, const BatteryTimerReply &reply, QWidget *parent)
    : QDialog(parent, BorderWithoutSystemButtons), context_(context),
      groupStyle_(std::make_unique<IndicatorStyle>()), maximum_(reply.maximum)
{
    BuildWindow();
    ui_.Label3->setText(QString::number(reply.maximum));
    ui_.Edit1->setText(QString::number(reply.current));   // runs Edit1Change
    ui_.Timer1->start(TickMs);
}

BatteryTimerDialog::~BatteryTimerDialog()
{
    // The group box uses the style owned here; it goes back to the
    // application's style first.
    ui_.GroupBox1->setStyle(nullptr);
}

void BatteryTimerDialog::BuildWindow()
{
    setObjectName(QStringLiteral("AkbTimeSet"));
    setWindowTitle(QStringLiteral("Akb max timer set"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont(DefaultFontPixels));

    ui_.GroupBox1 = new QGroupBox(QStringLiteral("Battery activation timer"), this);
    ui_.GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ui_.GroupBox1->setGeometry(0, 0, ClientWidth, ClientHeight);
    ui_.GroupBox1->setStyle(groupStyle_.get());
    QWidget *group = ui_.GroupBox1;

    ui_.Label1 = AddLabel(group, "Label1", QStringLiteral("MAXIMUM battery timer :"), QRect(16, 28, 130, LabelHeight));
    ui_.Label3 = AddLabel(group, "Label3", QStringLiteral("0"), QRect(152, 28, 40, LabelHeight));
    ui_.Label3->setFont(WindowFont(DefaultFontPixels, true));
    ui_.Label2 = AddLabel(group, "Label2", QStringLiteral("Current  battery timer :"), QRect(16, 58, 130, LabelHeight));

    ui_.Edit1 = new QLineEdit(group);
    ui_.Edit1->setObjectName(QStringLiteral("Edit1"));
    ui_.Edit1->setGeometry(150, 55, 41, 21);
    ui_.Edit1->setMaxLength(MaxDigits);
    // Digits only, as typed or pasted.
    ui_.Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui_.Edit1));
    connect(ui_.Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });

    ui_.Label4 = AddLabel(group, "Label4", QStringLiteral("\"0\" - timer disabled"), QRect(198, 58, 96, LabelHeight));

    ui_.Button1 = AddButton(group, "Button1", QStringLiteral("Set"), QRect(56, 104, 75, 25));
    ui_.Button2 = AddButton(group, "Button2", QStringLiteral("Cancel"), QRect(168, 104, 75, 25));
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_.Button2, &QPushButton::clicked, this, &QDialog::reject);

    ui_.CheckBox1 = new QCheckBox(group);
    ui_.CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ui_.CheckBox1->setGeometry(279, 2, 15, LabelHeight);
    ui_.CheckBox1->setEnabled(false);

    ui_.Timer1 = new QTimer(this);
    ui_.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui_.Timer1->setInterval(TickMs);
    PaceTicks(*ui_.Timer1, *this, [this] { Timer1Timer(); });
}

void BatteryTimerDialog::Edit1Change()
{
    ui_.Button1->setEnabled(AcceptableTimerValue(ui_.Edit1->text(), maximum_));
}

void BatteryTimerDialog::Timer1Timer()
{
    // Keeps the link alive; the answer is not looked at.
    context_.codec.Engine().Ask(Command<cmd::BatteryTimerRead, Sender::BatteryTimerDialog>());
    ui_.CheckBox1->setChecked(!ui_.CheckBox1->isChecked());
}

QString BatteryTimerDialog::Value() const
{
    return ui_.Edit1->text();
}

void BatteryTimerDialog::done(int result)
{
    ui_.Timer1->stop();
    QDialog::done(result);
}

BatteryTimerOutcome RunBatteryTimerSequence(DialogContext context, QWidget *parent)
{
    WakeCodec &codec = context.codec;
    const bool received =
        codec.Engine().Ask(Command<cmd::BatteryTimerRead, Sender::SysInfoDialog>()).outcome == Outcome::Answered;
    const std::optional<BatteryTimerReply> offered = OfferedTimer(codec, received);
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
        context.prompts.ShowError(TimerNotConfirmedMessage(typed));
    return outcome;
}

} // namespace harlix

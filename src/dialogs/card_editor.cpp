#include "dialogs/card_editor.h"

#include "core/user_prompts.h"
#include "dialogs/editor_widgets.h"
#include "status/colours.h"
#include "status/window_layout.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace harlix {

// One action button: its caption, what it asks, and the command OK sends.
struct CardAction {
    const char *button;
    const char *caption;
    const char *message;
    const char *boxCaption;
    std::uint8_t command;
};

namespace {

// What the readers' buttons send, each acknowledged in its own code; no
// refusal is looked for.
constexpr std::uint8_t CardAcknowledged[] = {cmd::CardStopRegistration1,  cmd::CardStopRegistration2, cmd::CardClear1,
                                             cmd::CardClear2,             cmd::CardStartRegistration1,
                                             cmd::CardStartRegistration2};

// 20 seconds; at 0 the dialog closes by itself, whether the controller
// answers or not.
constexpr EditorLoopTable CardLoop{
    Sender::CardEditor, cmd::CardState, cmd::CardEditorLeave, CardAcknowledged, std::nullopt, 20, AtZero::Close, 0,
};
static_assert(SendsFromIndex(CardLoop, CardAcknowledged));

constexpr int ClientWidth = 581;
constexpr int ClientHeight = 385;
constexpr int BarHeight = 41;
constexpr int ColumnWidth = 290;
constexpr int DisplayHeight = 200;
constexpr int ButtonsHeight = ClientHeight - BarHeight - DisplayHeight;

// One reader's place and the objectName of each of its controls in the
// window's design, with the captions and what each button asks and sends
// (the texts translated where they are shown).
struct ReaderLayout {
    int left;
    const char *display, *buttons;
    const char *id, *idCaption;
    const char *side;
    const char *count, *cards;
    const char *touch;
    CardAction clear, start, stop;
};

const ReaderLayout Readers[ProxyStateRecord::Readers] = {
    {0, "Panel1", "Panel4", "LabeledEdit1", QT_TRANSLATE_NOOP("harlix::CardEditor", "PROXY 1 ID  "), "Label1",
     "LabeledEdit3", "Label3", "Label5",
     {"Button6", QT_TRANSLATE_NOOP("harlix::CardEditor", "Clear proxy1"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Clear ALL PROXY1 card?"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Clear warning"), cmd::CardClear1},
     {"Button8", QT_TRANSLATE_NOOP("harlix::CardEditor", "Start registration  proxy1"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Start card registration for PROXY1 ?"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Warning"), cmd::CardStartRegistration1},
     {"Button2", QT_TRANSLATE_NOOP("harlix::CardEditor", "Stop registration  proxy1"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Stop card registration for PROXY1 ?"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Warning"), cmd::CardStopRegistration1}},
    {ColumnWidth + 1, "Panel5", "Panel6", "LabeledEdit2", QT_TRANSLATE_NOOP("harlix::CardEditor", "PROXY 2 ID  "),
     "Label2", "LabeledEdit4", "Label4", "Label6",
     {"Button3", QT_TRANSLATE_NOOP("harlix::CardEditor", "Clear proxy2"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Clear ALL PROXY2 card?"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Clear warning"), cmd::CardClear2},
     {"Button5", QT_TRANSLATE_NOOP("harlix::CardEditor", "Start registration  proxy2"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Start card registration for PROXY2 ?"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Warning"), cmd::CardStartRegistration2},
     {"Button4", QT_TRANSLATE_NOOP("harlix::CardEditor", "Stop registration  proxy2"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Stop card registration for PROXY2 ?"),
      QT_TRANSLATE_NOOP("harlix::CardEditor", "Warning"), cmd::CardStopRegistration2}},
};

QColor Rgb(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

} // namespace

CardEditor::CardEditor(const DialogContext &context, QWidget *parent)
    : EditorDialog(context, CardLoop, "Form7", tr("Proxy card editor"), {ClientWidth, ClientHeight},
                   TickMs, parent)
{
    for (int reader = 0; reader < ProxyStateRecord::Readers; ++reader)
        BuildReader(reader);
    BuildBar();
    CountDownIn(ui_.autocloseSeconds);
    // Escape is "Cancel": it leaves the card editor mode as the button does.
    SetEscapeButtons({ui_.cancelButton});
    connect(ui_.cancelButton, &QPushButton::clicked, this, &CardEditor::OnCancelClicked);
}

void CardEditor::BuildReader(int reader)
{
    const ReaderLayout &l = Readers[reader];
    ReaderControls &r = ui_.readers[reader];

    // What the reader sees: display only.
    r.display = AddPanel(this, l.display, {l.left, 0, ColumnWidth, DisplayHeight});
    r.id = AddLabeledEdit(r.display, l.id, tr(l.idCaption), {84, 24, 190, 24});
    r.id->setFont(WindowFont(13, true));
    r.id->setAlignment(Qt::AlignCenter);
    r.id->setReadOnly(true);
    r.side = AddLabel(r.display, l.side, {}, {84, 54, 190, 18});
    r.side->setAlignment(Qt::AlignCenter);
    r.side->setFont(WindowFont(13, true));
    r.count = AddLabeledEdit(r.display, l.count, tr("Registered  "), {84, 98, 44, 21});
    r.count->setAlignment(Qt::AlignCenter);
    r.count->setReadOnly(true);
    AddLabel(r.display, l.cards, tr("cards"), {134, 101, 0, 0});
    r.touch = AddLabel(r.display, l.touch, tr("Touch card to registration"), {8, 150, ColumnWidth - 16, 20});
    r.touch->setAlignment(Qt::AlignCenter);
    r.touch->setFont(WindowFont(13, true));
    SetTextColour(r.touch, Rgb(colour::Green));
    r.touch->hide();
    KeepLookWhenDisabled(r.display);
    r.display->setEnabled(false);

    // What the engineer can do with it.
    r.buttons = AddPanel(this, l.buttons, {l.left, DisplayHeight, ColumnWidth, ButtonsHeight});
    const QRect upper{45, 30, 200, 27};
    const QRect lower{45, 78, 200, 27};   // start and stop share it: one of them is shown
    const struct {
        QPushButton *&button;
        const CardAction &action;
        QRect place;
    } buttons[] = {{r.clear, l.clear, upper}, {r.start, l.start, lower}, {r.stop, l.stop, lower}};
    for (const auto &b : buttons) {
        b.button = AddButton(r.buttons, b.action.button, tr(b.action.caption), b.place);
        const CardAction *action = &b.action;
        connect(b.button, &QPushButton::clicked, this, [this, action] { ConfirmAndSend(*action); });
    }
    r.stop->hide();
}

void CardEditor::BuildBar()
{
    ui_.bar = AddPanel(this, "Panel3", {0, ClientHeight - BarHeight, ClientWidth, BarHeight});
    ui_.cancelButton = AddButton(ui_.bar, "Button1", tr("Cancel"), {8, 8, 75, 25});
    ui_.autocloseSeconds = AddAutocloseLabels(ui_.bar, {232, 14}, {288, 13, 24, 16});
    ui_.activity = AddCheckBox(ui_.bar, "CheckBox1", tr("Activity"), {500, 12, 0, 0});
}

void CardEditor::showEvent(QShowEvent *event)
{
    // The countdown runs from the moment the engineer sees the editor.
    loop_.RestartCountdown();
    EditorDialog::showEvent(event);
}

void CardEditor::Heartbeat()
{
    ui_.activity->setChecked(!ui_.activity->isChecked());
}

std::vector<std::uint8_t> CardEditor::FarewellCommands() const
{
    // Left registering with nobody at the dialog, the controller would take
    // every unknown card presented later: the readers stop first, and the
    // controller is asked to leave its card editor mode.
    std::vector<std::uint8_t> codes;
    for (int reader = 0; reader < ProxyStateRecord::Readers; ++reader)
        if (registering_[reader])
            codes.push_back(Readers[reader].stop.command);
    if (!codes.empty())
        codes.push_back(cmd::CardEditorLeave);
    return codes;
}

void CardEditor::OnCancelClicked()
{
    loop_.RequestExit();
}

void CardEditor::ConfirmAndSend(const CardAction &action)
{
    loop_.RestartCountdown();
    const TimedAnswer answer = context_.prompts.AskTimed(tr(action.message), ConfirmTimeoutMs, tr(action.boxCaption));
    if (loop_.Finished() || answer == TimedAnswer::TimedOut)
        return;
    if (answer == TimedAnswer::Ok)
        loop_.SetPending(action.command);
    loop_.RestartCountdown();
}

void CardEditor::Refresh(const std::uint8_t *data, int count)
{
    const ProxyStateRecord record = DecodeCardState(data, count);
    for (int reader = 0; reader < ProxyStateRecord::Readers; ++reader) {
        registering_[reader] = record.readers[reader].Registering();
        RefreshReader(reader, record.readers[reader]);
        ui_.readers[reader].count->setText(QString::number(record.registeredCards[reader]));
    }
    ShowRegistrationView(record);
}

void CardEditor::RefreshReader(int reader, const CardReaderRecord &record)
{
    ReaderControls &r = ui_.readers[reader];
    int &hold = holds_[reader];
    if (record.CardPresent()) {
        SetTextColour(r.id, Rgb(record.CardKnown() ? colour::Green : colour::Red));
        if (record.JustRegistered()) {
            SetTextColour(r.side, Rgb(colour::Blue));
            SetTextColour(r.id, Rgb(colour::Blue));
            r.side->setText(tr("Registered"));
        }
        // Someone is at a reader: the editor stays.
        loop_.RestartCountdown();
        r.id->setText(CardIdText(record.id));
        hold = CardHoldRefreshes;
        return;
    }
    if (hold == 0 || --hold > 0)
        return;
    // The card has been gone a while: it moves aside, in its colour.
    r.side->setText(r.id->text());
    SetTextColour(r.side, TextColour(r.id));
    r.id->clear();
}

void CardEditor::ShowRegistrationView(const ProxyStateRecord &record)
{
    // Reader 1 first: while a reader registers, only that reader is shown.
    int registering = -1;
    for (int reader = 0; reader < ProxyStateRecord::Readers && registering < 0; ++reader) {
        if (record.readers[reader].Registering())
            registering = reader;
    }
    for (int reader = 0; reader < ProxyStateRecord::Readers; ++reader) {
        ReaderControls &r = ui_.readers[reader];
        const bool shown = registering < 0 || registering == reader;
        const bool inRegistration = registering == reader;
        r.display->setVisible(shown);
        r.buttons->setVisible(shown);
        r.clear->setVisible(!inRegistration);
        r.start->setVisible(!inRegistration);
        r.stop->setVisible(inRegistration);
        r.touch->setVisible(inRegistration);
    }
}

} // namespace harlix

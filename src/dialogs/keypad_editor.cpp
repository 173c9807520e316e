#include "dialogs/keypad_editor.h"

#include "core/startup_messages.h"
#include "core/user_prompts.h"
#include "dialogs/editor_widgets.h"
#include "dialogs/paced_timer.h"
#include "status/colours.h"
#include "status/window_layout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace harlix {

namespace {

constexpr std::uint8_t CodeData = 11;   // which code, then ten digits
constexpr std::uint8_t OptionsData = 3;  // type, guarding, activation

constexpr ReplyRow KeypadReplies[] = {
    {cmd::KeypadState, ReplyAction::Refresh},
    {cmd::KeypadSetCode, ReplyAction::BackToPoll},
    {cmd::KeypadSetOptions, ReplyAction::BackToPoll},
    {cmd::KeypadAck, ReplyAction::Refusal},
    {cmd::KeypadEditorEnter, ReplyAction::BackToPoll},
    {cmd::KeypadEditorLeave, ReplyAction::Close},
};

// 20 seconds; at 0 the editor asks the controller to leave the mode. Only
// the acknowledgement of that request ends the editor in the controller's
// way; a controller that does not give it (silent, locked, confused) is
// left three seconds after the request.
constexpr EditorLoopTable KeypadLoop{
    Sender::KeypadEditor, cmd::KeypadState, cmd::KeypadEditorLeave, KeypadReplies, 20, AtZero::RequestExit, 3000,
};
static_assert(SendsFromIndex(KeypadLoop, {cmd::KeypadSetCode, cmd::KeypadSetOptions}));

constexpr const char *KeyCaptions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
constexpr int KeySize = 30;
constexpr int KeyPitch = 50;
constexpr int KeyMargin = 20;
constexpr int KeyFontPixels = 17;   // 13 points at 96 dpi

constexpr int ClientWidth = 440;
constexpr int ClientHeight = 268;
constexpr int BarHeight = 41;
constexpr int KeysWidth = 170;
constexpr int DisplayWidth = ClientWidth - KeysWidth;
constexpr int DisplayHeight = ClientHeight - BarHeight;

QString KeyText(std::uint8_t key)
{
    return key ? QString(QChar(key)) : QString();
}

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

} // namespace

KeypadEditor::KeypadEditor(const DialogContext &context, QWidget *parent)
    : QDialog(parent), context_(context), loop_(KeypadLoop, context_, *this)
{
    SetUpEditorWindow(*this, "Form6", QStringLiteral("Keypad edit mode"), {ClientWidth, ClientHeight});
    BuildControls();
    BuildKeys();

    ui_.Timer1 = new QTimer(this);
    ui_.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui_.Timer1->setInterval(TickMs);
    PaceTicks(*ui_.Timer1, *this, [this] { Timer1Timer(); });

    connect(ui_.Button1, &QPushButton::clicked, this, &KeypadEditor::Button1Click);
    connect(ui_.Button2, &QPushButton::clicked, this, [this] { SetCodeClick(1); });
    connect(ui_.Button3, &QPushButton::clicked, this, [this] { SetCodeClick(2); });
    connect(ui_.Edit4, &QLineEdit::textChanged, this, &KeypadEditor::Edit4Change);
    connect(ui_.Button4, &QPushButton::clicked, this, &KeypadEditor::Button4Click);
    connect(ui_.Button6, &QPushButton::clicked, this, &KeypadEditor::Button6Click);
    connect(ui_.Button8, &QPushButton::clicked, this, &KeypadEditor::Button8Click);
    connect(ui_.Button5, &QPushButton::clicked, this, &KeypadEditor::Button5Click);
    connect(ui_.Button7, &QPushButton::clicked, this, &KeypadEditor::Button5Click);
    connect(ui_.RadioGroup1->Buttons(), &QButtonGroup::idToggled, this, [this] { UpdateSaveEnabled(); });
}

void KeypadEditor::BuildControls()
{
    ui_.Panel1 = AddPanel(this, "Panel1", {0, 0, KeysWidth, DisplayHeight});
    ui_.Panel2 = AddPanel(this, "Panel2", {KeysWidth, 0, DisplayWidth, DisplayHeight});
    ui_.Panel3 = AddPanel(this, "Panel3", {0, DisplayHeight, ClientWidth, BarHeight});
    BuildStateDisplay();
    BuildNewCodeView();
    BuildOptionsView();
    BuildBar();
}

// The live state of the keypad: display only.
void KeypadEditor::BuildStateDisplay()
{
    auto &u = ui_;
    u.Label1 = AddLabel(u.Panel2, "Label1", QStringLiteral("Current key:"), {16, 18, 0, 0});
    u.Label2 = AddLabel(u.Panel2, "Label2", {}, {86, 12, 28, 24});
    u.Label4 = AddLabel(u.Panel2, "Label4", QStringLiteral("Last key:"), {146, 18, 0, 0});
    u.Label3 = AddLabel(u.Panel2, "Label3", {}, {200, 12, 28, 24});
    for (QLabel *key : {u.Label2, u.Label3})
        key->setFont(WindowFont(17, true));
    u.CheckBox1 = AddCheckBox(u.Panel2, "CheckBox1", QStringLiteral("Empty code"), {16, 56, 0, 0});
    u.CheckBox2 = AddCheckBox(u.Panel2, "CheckBox2", QStringLiteral("Code 1 entered"), {16, 96, 0, 0});
    u.CheckBox3 = AddCheckBox(u.Panel2, "CheckBox3", QStringLiteral("Code 2 Entered"), {16, 136, 0, 0});
    u.CheckBox4 = AddCheckBox(u.Panel2, "CheckBox4", QStringLiteral("Wrong code entered"), {16, 176, 0, 0});
    u.Edit1 = AddEdit(u.Panel2, "Edit1", {150, 94, 104, 21});
    u.Edit2 = AddEdit(u.Panel2, "Edit2", {150, 134, 104, 21});
    u.Edit3 = AddEdit(u.Panel2, "Edit3", {150, 174, 104, 21});
    for (QLineEdit *code : {u.Edit1, u.Edit2, u.Edit3}) {
        code->setReadOnly(true);
        code->hide();
    }
    for (QWidget *shown : std::initializer_list<QWidget *>{u.Label1, u.Label2, u.Label3, u.Label4, u.CheckBox1,
                                                           u.CheckBox2, u.CheckBox3, u.CheckBox4, u.Edit1, u.Edit2,
                                                           u.Edit3})
        KeepLookWhenDisabled(shown);
    u.Panel2->setEnabled(false);
}

void KeypadEditor::BuildNewCodeView()
{
    auto &u = ui_;
    u.Panel4 = AddPanel(u.Panel2, "Panel4", {0, 0, DisplayWidth, DisplayHeight});
    u.Label5 = AddLabel(u.Panel4, "Label5", QStringLiteral("Enter new code"), {40, 44, 0, 0});
    u.Label6 = AddLabel(u.Panel4, "Label6", QStringLiteral("1"), {140, 44, 0, 0});
    for (QLabel *title : {u.Label5, u.Label6}) {
        title->setFont(WindowFont(13, true));
        title->adjustSize();
    }
    u.Edit4 = AddEdit(u.Panel4, "Edit4", {40, 72, 190, 24});
    u.Edit4->setFont(WindowFont(15));
    AcceptDigitsOnly(u.Edit4, 10);
    u.Button4 = AddButton(u.Panel4, "Button4", QStringLiteral("Set code"), {40, 126, 85, 27});
    u.Button5 = AddButton(u.Panel4, "Button5", QStringLiteral("Cancel"), {145, 126, 85, 27});
    u.Button4->hide();
    u.Panel4->hide();
}

void KeypadEditor::BuildOptionsView()
{
    auto &u = ui_;
    u.Panel5 = AddPanel(u.Panel2, "Panel5", {0, 0, DisplayWidth, DisplayHeight});
    u.RadioGroup1 = new RadioGroup(u.Panel5, "RadioGroup1", QStringLiteral("Keypad type"),
                                   {QStringLiteral("Outdoor keypad"), QStringLiteral("Indoor keypad")},
                                   {16, 10, 238, 68});
    u.LabeledEdit1 = AddLabeledEdit(u.Panel5, "LabeledEdit1", QStringLiteral("Door timeout (to guard) "),
                                    {190, 96, 50, 21});
    u.LabeledEdit2 = AddLabeledEdit(u.Panel5, "LabeledEdit2", QStringLiteral("Door timeout (to activate) "),
                                    {190, 128, 50, 21});
    for (QLineEdit *timeout : {u.LabeledEdit1, u.LabeledEdit2})
        AcceptDigitsOnly(timeout, 3);
    u.Button8 = AddButton(u.Panel5, "Button8", QStringLiteral("Save"), {40, 176, 85, 27});
    u.Button7 = AddButton(u.Panel5, "Button7", QStringLiteral("Cancel"), {145, 176, 85, 27});
    u.Panel5->hide();
}

void KeypadEditor::BuildBar()
{
    auto &u = ui_;
    u.Button1 = AddButton(u.Panel3, "Button1", QStringLiteral("Close"), {8, 8, 75, 25});
    u.Label7 = AddLabel(u.Panel3, "Label7", QStringLiteral("Autoclose"), {92, 14, 0, 0});
    u.Label8 = AddLabel(u.Panel3, "Label8", QStringLiteral("0"), {146, 13, 24, 16});
    u.Label8->setFont(WindowFont(13, true));
    SetTextColour(u.Label8, QColor::fromRgb(colour::Maroon));
    KeepLookWhenDisabled(u.Label7);
    u.Button6 = AddButton(u.Panel3, "Button6", QStringLiteral("Option"), {174, 8, 75, 25});
    u.Button2 = AddButton(u.Panel3, "Button2", QStringLiteral("Set code 1"), {256, 8, 85, 25});
    u.Button3 = AddButton(u.Panel3, "Button3", QStringLiteral("Set code 2"), {347, 8, 85, 25});
}

void KeypadEditor::BuildKeys()
{
    for (int i = 0; i < int(ui_.keys.size()); ++i) {
        const int row = i / 3;
        const int column = i % 3;
        auto *key = new QLabel(QString::fromLatin1(KeyCaptions[i]), ui_.Panel1);
        key->setObjectName(QStringLiteral("Key%1").arg(QString::fromLatin1(KeyCaptions[i])));
        key->setGeometry(KeyMargin + KeyPitch * column, KeyMargin + KeyPitch * row, KeySize, KeySize);
        key->setFrameStyle(QFrame::Panel | QFrame::Raised);
        key->setAlignment(Qt::AlignCenter);
        key->setFont(WindowFont(KeyFontPixels));
        key->setAttribute(Qt::WA_TransparentForMouseEvents);
        KeepLookWhenDisabled(key);
        SetFaceColour(key, ButtonFace());
        ui_.keys[i] = key;
    }
}

void KeypadEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    ui_.Timer1->start(TickMs);
}

void KeypadEditor::keyPressEvent(QKeyEvent *event)
{
    // Escape is the open view's "Cancel"; the live view has none.
    if (event->key() == Qt::Key_Escape) {
        for (QPushButton *cancel : {ui_.Button5, ui_.Button7}) {
            if (cancel->isVisibleTo(this) && cancel->isEnabled()) {
                cancel->click();
                event->accept();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void KeypadEditor::hideEvent(QHideEvent *event)
{
    ui_.Timer1->stop();
    QDialog::hideEvent(event);
}

void KeypadEditor::reject()
{
    if (loop_.Finished())
        QDialog::reject();
}

void KeypadEditor::Finish()
{
    ui_.Timer1->stop();
    done(QDialog::Rejected);
}

void KeypadEditor::ShowCountdown(int seconds)
{
    ui_.Label8->setText(QString::number(seconds));
}

void KeypadEditor::Refresh(const std::uint8_t *data, int count)
{
    const KeypadStateRecord record = DecodeKeypadState(data, count);
    if (record.flags != lastFlags_) {
        lastFlags_ = record.flags;
        loop_.RestartCountdown();
    }
    if (record.Code2Entered()) {
        // Someone is at the keypad with code 2: the editor stays.
        lastFlags_ = record.flags;
        loop_.RestartCountdown();
    }
    ShowFlags(record);
    ui_.Label2->setText(KeyText(record.currentKey));
    ui_.Label3->setText(KeyText(record.lastKey));
    HighlightKey(record.currentKey);
    typeIndex_ = record.keypadType == 1 || record.keypadType == 2 ? record.keypadType - 1 : -1;
    guardTimeout_ = record.guardTimeout;
    activateTimeout_ = record.activateTimeout;
}

void KeypadEditor::ShowFlags(const KeypadStateRecord &record)
{
    ui_.CheckBox1->setChecked(record.EmptyCode());
    const struct {
        bool set;
        QCheckBox *check;
        QLineEdit *code;
    } verdicts[] = {
        {record.Code1Entered(), ui_.CheckBox2, ui_.Edit1},
        {record.Code2Entered(), ui_.CheckBox3, ui_.Edit2},
        {record.WrongCode(), ui_.CheckBox4, ui_.Edit3},
    };
    for (const auto &v : verdicts) {
        v.check->setChecked(v.set);
        v.code->setVisible(v.set);
        if (v.set)
            v.code->setText(record.enteredCode);
    }
}

void KeypadEditor::HighlightKey(std::uint8_t key)
{
    const std::optional<int> pressed = KeyPanelIndex(key);
    for (int i = 0; i < int(ui_.keys.size()); ++i) {
        QLabel *panel = ui_.keys[i];
        if (pressed == i) {
            panel->setFrameShadow(QFrame::Sunken);
            SetFaceColour(panel, QColor::fromRgb(colour::Silver));
            keyHolds_[i] = KeyHoldReplies;
            continue;
        }
        // A released key stays grey for a while, so a short press is seen.
        if (keyHolds_[i] > 0)
            --keyHolds_[i];
        else
            SetFaceColour(panel, ButtonFace());
        panel->setFrameShadow(QFrame::Raised);
    }
}

void KeypadEditor::Button1Click()
{
    loop_.RequestExit();
}

void KeypadEditor::SetCodeClick(int code)
{
    ui_.Edit4->clear();
    ui_.Label6->setText(QString::number(code));
    EnterEditView(ui_.Panel4);
    ui_.Edit4->setFocus();
}

void KeypadEditor::Button6Click()
{
    ui_.Panel4->hide();
    ui_.RadioGroup1->SetItemIndex(typeIndex_);
    ui_.LabeledEdit1->setText(QString::number(guardTimeout_));
    ui_.LabeledEdit2->setText(QString::number(activateTimeout_));
    EnterEditView(ui_.Panel5);
    UpdateSaveEnabled();
}

void KeypadEditor::EnterEditView(QFrame *view)
{
    loop_.RestartCountdown();
    for (QPushButton *button : {ui_.Button1, ui_.Button2, ui_.Button3, ui_.Button6})
        button->hide();
    view->show();
    ui_.Panel1->setEnabled(false);
    ui_.Panel3->setEnabled(false);
    ui_.Panel2->setEnabled(true);
}

void KeypadEditor::Button5Click()
{
    loop_.RestartCountdown();
    ui_.Panel4->hide();
    ui_.Panel5->hide();
    ui_.Panel2->setEnabled(false);
    ui_.Panel1->setEnabled(true);
    ui_.Panel3->setEnabled(true);
    for (QPushButton *button : {ui_.Button1, ui_.Button2, ui_.Button3, ui_.Button6})
        button->show();
}

void KeypadEditor::Edit4Change()
{
    ui_.Button4->setVisible(!ui_.Edit4->text().isEmpty());
}

void KeypadEditor::UpdateSaveEnabled()
{
    // A keypad type the controller does not know is never sent.
    ui_.Button8->setEnabled(ui_.RadioGroup1->ItemIndex() >= 0);
}

void KeypadEditor::Button4Click()
{
    if (LeavingRefusesChanges())
        return;
    const QString which = ui_.Label6->text();
    const QString digits = ui_.Edit4->text();
    const bool ok = context_.prompts.Confirm(QStringLiteral("Set code ") + which + QStringLiteral(" to <") + digits
                                             + QStringLiteral("> ?"));
    if (loop_.Finished())
        return;
    if (ok) {
        std::array<std::uint8_t, CodeData> data{};
        data[0] = which == QLatin1String("1") ? 1 : 2;
        for (int i = 0; i < digits.size() && i + 1 < int(data.size()); ++i)
            data[i + 1] = static_cast<std::uint8_t>(digits[i].unicode());
        loop_.SetPending(cmd::KeypadSetCode, data);
    }
    Button5Click();
}

bool KeypadEditor::LeavingRefusesChanges()
{
    // The controller is being asked to leave its edit mode: nothing more is
    // set, and nobody is asked to confirm what would not be sent.
    if (!loop_.ExitPending())
        return false;
    Button5Click();
    return true;
}

std::optional<int> KeypadEditor::CheckedTimeout(QLineEdit *field)
{
    // The controller keeps each time-out in one byte: what does not fit is
    // refused here rather than cut to its low 8 bits.
    const QString name = EditLabelOf(field)->text().trimmed();
    const QString text = field->text();
    const QString range = QStringLiteral("Введите число секунд от 0 до %1.").arg(MaxTimeout);
    bool number = false;
    const int seconds = text.toInt(&number);
    QString problem;
    if (!number)
        problem = QStringLiteral("Поле \"%1\" не заполнено.").arg(name);
    else if (seconds > MaxTimeout)
        problem = QStringLiteral("Значение %1 в поле \"%2\" слишком велико.").arg(text, name);
    if (problem.isEmpty())
        return seconds;
    context_.prompts.ShowError(startup_message::TwoLines(problem, range));
    return std::nullopt;
}

void KeypadEditor::Button8Click()
{
    if (LeavingRefusesChanges())
        return;
    loop_.RestartCountdown();
    const int type = ui_.RadioGroup1->ItemIndex();
    if (type < 0)
        return;
    const std::optional<int> guard = CheckedTimeout(ui_.LabeledEdit1);
    if (!guard)
        return;
    const std::optional<int> activate = CheckedTimeout(ui_.LabeledEdit2);
    if (!activate)
        return;
    const QString text = QStringLiteral("Set keyboard type to <") + (type == 1 ? QStringLiteral("Indoor") : QStringLiteral("Outdoor"))
                         + QStringLiteral(">, \"go to guard\" timer to <") + ui_.LabeledEdit1->text()
                         + QStringLiteral(">, \"do activation\" timer to <") + ui_.LabeledEdit2->text()
                         + QStringLiteral("> second?");
    const bool ok = context_.prompts.Confirm(text);
    if (loop_.Finished())
        return;
    if (ok) {
        const std::array<std::uint8_t, OptionsData> data{static_cast<std::uint8_t>(type + 1),
                                                         static_cast<std::uint8_t>(*guard),
                                                         static_cast<std::uint8_t>(*activate)};
        loop_.SetPending(cmd::KeypadSetOptions, data);
    }
    Button5Click();
}

} // namespace harlix

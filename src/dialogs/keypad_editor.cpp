#include "dialogs/keypad_editor.h"

#include "core/user_prompts.h"
#include "dialogs/editor_widgets.h"
#include "dialogs/keypad_entries.h"
#include "status/colours.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace harlix {

namespace {

// Acknowledged in their own code: set code, set options, and the entry into
// the edit mode; KeypadAck is the controller's refusal.
constexpr std::uint8_t KeypadAcknowledged[] = {cmd::KeypadSetCode, cmd::KeypadSetOptions, cmd::KeypadEditorEnter};

// 20 seconds; at 0 the editor asks the controller to leave the mode. Only
// the acknowledgement of that request ends the editor in the controller's
// way; a controller that does not give it (silent, locked, confused) is
// left three seconds after the request.
constexpr EditorLoopTable KeypadLoop{
    Sender::KeypadEditor, cmd::KeypadState, cmd::KeypadEditorLeave, KeypadAcknowledged, cmd::KeypadAck,
    20, AtZero::RequestExit, 3000,
};
static_assert(SendsFromIndex(KeypadLoop, {cmd::KeypadSetCode, cmd::KeypadSetOptions}));

QString KeyText(std::uint8_t key)
{
    // Key 0 means no key and gives an empty text.
    return key ? QString(QChar(key)) : QString();
}

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

} // namespace

KeypadEditor::KeypadEditor(const DialogContext &context, QWidget *parent)
    : EditorDialog(context, KeypadLoop, "Form6", tr("Keypad edit mode"),
                   {KeypadEditorWidth, KeypadEditorHeight}, TickMs, parent),
      ui_(BuildKeypadEditorControls(*this))
{
    CountDownIn(ui_.autocloseSeconds);
    // Escape is the open view's "Cancel"; the live view has none.
    SetEscapeButtons({ui_.newCodeCancelButton, ui_.optionsCancelButton});

    connect(ui_.closeButton, &QPushButton::clicked, this, &KeypadEditor::OnCloseClicked);
    connect(ui_.setCode1Button, &QPushButton::clicked, this, [this] { OnEnterNewCodeClicked(1); });
    connect(ui_.setCode2Button, &QPushButton::clicked, this, [this] { OnEnterNewCodeClicked(2); });
    connect(ui_.newCode, &QLineEdit::textChanged, this, &KeypadEditor::OnNewCodeChanged);
    connect(ui_.setCodeButton, &QPushButton::clicked, this, &KeypadEditor::OnSetCodeClicked);
    connect(ui_.optionsButton, &QPushButton::clicked, this, &KeypadEditor::OnOptionsClicked);
    connect(ui_.saveButton, &QPushButton::clicked, this, &KeypadEditor::OnSaveClicked);
    connect(ui_.newCodeCancelButton, &QPushButton::clicked, this, &KeypadEditor::OnCancelEditClicked);
    connect(ui_.optionsCancelButton, &QPushButton::clicked, this, &KeypadEditor::OnCancelEditClicked);
    connect(ui_.keypadType->Buttons(), &QButtonGroup::idToggled, this, [this] { UpdateSaveEnabled(); });
}

void KeypadEditor::Refresh(const std::uint8_t *data, int count)
{
    const KeypadStateRecord record = DecodeKeypadState(data, count);
    // Only a change restarts the countdown; replies that repeat the same flags let it run out.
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
    ui_.currentKey->setText(KeyText(record.currentKey));
    ui_.lastKey->setText(KeyText(record.lastKey));
    HighlightKey(record.currentKey);
    // Types 1 and 2 become the radio items 0 and 1. Any other type becomes -1, which checks no
    // item and leaves Save disabled until the user picks one.
    typeIndex_ = record.keypadType == 1 || record.keypadType == 2 ? record.keypadType - 1 : -1;
    // Kept for the next opening of the options view and not written to its fields here, so a reply
    // cannot overwrite what is being typed.
    guardTimeout_ = record.guardTimeout;
    activateTimeout_ = record.activateTimeout;
}

void KeypadEditor::ShowFlags(const KeypadStateRecord &record)
{
    ui_.emptyCode->setChecked(record.EmptyCode());
    const struct {
        bool set;
        QCheckBox *check;
        QLineEdit *code;
    } verdicts[] = {
        {record.Code1Entered(), ui_.code1Entered, ui_.code1Typed},
        {record.Code2Entered(), ui_.code2Entered, ui_.code2Typed},
        {record.WrongCode(), ui_.wrongCode, ui_.wrongCodeTyped},
    };
    // The record carries one entered code for all three verdicts, so it is shown beside each
    // verdict that is set; a hidden field keeps its old text.
    for (const auto &v : verdicts) {
        v.check->setChecked(v.set);
        v.code->setVisible(v.set);
        if (v.set)
            v.code->setText(record.enteredCode);
    }
}

void KeypadEditor::HighlightKey(std::uint8_t key)
{
    // Without a value this equals no index, so every key is drawn as released.
    const std::optional<int> pressed = KeyPanelIndex(key);
    for (int i = 0; i < int(ui_.keys.size()); ++i) {
        QLabel *panel = ui_.keys[i];
        if (pressed == i) {
            panel->setFrameShadow(QFrame::Sunken);
            SetFaceColour(panel, QColor::fromRgb(colour::Silver));
            // Counted in state replies, not in time: with a hold of 2, the key stays grey for two
            // replies after its release and gets the button colour back on the third.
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

void KeypadEditor::OnCloseClicked()
{
    // Nothing closes yet: the dialog ends with the acknowledgement or three seconds after the
    // request. Further clicks do not start that time again, as a pending exit is not replaced.
    loop_.RequestExit();
}

void KeypadEditor::OnEnterNewCodeClicked(int code)
{
    // Clearing a code left from the last time also hides the set button, through textChanged.
    ui_.newCode->clear();
    ui_.newCodeNumber->setText(QString::number(code));
    EnterEditView(ui_.newCodeView);
    ui_.newCode->setFocus();
}

void KeypadEditor::OnOptionsClicked()
{
    ui_.newCodeView->hide();
    ui_.keypadType->CheckItem(typeIndex_);
    ui_.guardTimeout->setText(QString::number(guardTimeout_));
    ui_.activateTimeout->setText(QString::number(activateTimeout_));
    EnterEditView(ui_.optionsView);
    // Needed besides the idToggled connection: checking the item that is already checked toggles
    // nothing and sends no signal.
    UpdateSaveEnabled();
}

void KeypadEditor::EnterEditView(QFrame *view)
{
    loop_.RestartCountdown();
    // With these hidden and the bar disabled, only the open view's own buttons can start
    // something. The loop goes on polling behind the view.
    for (QPushButton *button : {ui_.closeButton, ui_.setCode1Button, ui_.setCode2Button, ui_.optionsButton})
        button->hide();
    view->show();
    ui_.keyPanel->setEnabled(false);
    ui_.bar->setEnabled(false);
    ui_.stateDisplay->setEnabled(true);
}

void KeypadEditor::OnCancelEditClicked()
{
    // Has to undo all that EnterEditView() changes, and hides both views because it is not told
    // which one was open.
    loop_.RestartCountdown();
    ui_.newCodeView->hide();
    ui_.optionsView->hide();
    ui_.stateDisplay->setEnabled(false);
    ui_.keyPanel->setEnabled(true);
    ui_.bar->setEnabled(true);
    for (QPushButton *button : {ui_.closeButton, ui_.setCode1Button, ui_.setCode2Button, ui_.optionsButton})
        button->show();
}

void KeypadEditor::OnNewCodeChanged()
{
    ui_.setCodeButton->setVisible(!ui_.newCode->text().isEmpty());
}

void KeypadEditor::UpdateSaveEnabled()
{
    // A keypad type the controller does not know is never sent.
    ui_.saveButton->setEnabled(ui_.keypadType->CheckedItem() >= 0);
}

void KeypadEditor::OnSetCodeClicked()
{
    if (LeavingRefusesChanges())
        return;
    const int which = ui_.newCodeNumber->text() == QLatin1String("1") ? 1 : 2;
    const QString digits = ui_.newCode->text();
    const bool ok = context_.prompts.Confirm(NewCodeQuestion(which, digits), WarningCaption());
    if (loop_.Finished())
        return;
    if (ok)
        loop_.SetPending(cmd::KeypadSetCode, EncodeNewCode(which, digits));
    OnCancelEditClicked();
}

bool KeypadEditor::LeavingRefusesChanges()
{
    // The controller is being asked to leave its edit mode: nothing more is
    // set, and nobody is asked to confirm what would not be sent.
    if (!loop_.ExitPending())
        return false;
    // The edit view is closed here too, so on true the caller has nothing left to do but return.
    OnCancelEditClicked();
    return true;
}

std::optional<int> KeypadEditor::CheckedTimeout(QLineEdit *field)
{
    const QString text = field->text();
    if (const std::optional<QString> problem = DoorTimeoutProblem(EditLabelOf(field)->text().trimmed(), text)) {
        context_.prompts.ShowError(*problem, ErrorCaption());
        return std::nullopt;
    }
    return text.toInt();
}

void KeypadEditor::OnSaveClicked()
{
    if (LeavingRefusesChanges())
        return;
    loop_.RestartCountdown();
    const int type = ui_.keypadType->CheckedItem();
    if (type < 0)
        return;
    const std::optional<int> guard = CheckedTimeout(ui_.guardTimeout);
    if (!guard)
        return;
    const std::optional<int> activate = CheckedTimeout(ui_.activateTimeout);
    if (!activate)
        return;
    const bool ok = context_.prompts.Confirm(
        OptionsQuestion(type, ui_.guardTimeout->text(), ui_.activateTimeout->text()), WarningCaption());
    if (loop_.Finished())
        return;
    if (ok)
        loop_.SetPending(cmd::KeypadSetOptions, EncodeOptions(type, *guard, *activate));
    OnCancelEditClicked();
}

} // namespace harlix

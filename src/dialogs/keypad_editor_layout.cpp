#include "dialogs/keypad_editor_layout.h"

#include "dialogs/editor_widgets.h"
#include "dialogs/keypad_editor.h"
#include "status/window_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace harlix {

namespace {

// Laid out three to a row, and matched by position to the numbers KeyPanelIndex returns: a caption
// moved here needs the same move there, or the wrong key lights up.
constexpr const char *KeyCaptions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
constexpr int KeySize = 30;
constexpr int KeyPitch = 50;
constexpr int KeyMargin = 20;
// 13 * 96 / 72 = 17.3, cut to whole pixels.
constexpr int KeyFontPixels = 17;   // 13 points at 96 dpi

constexpr int BarHeight = 41;
constexpr int KeysWidth = 170;
// 440 - 170 = 270 wide and 268 - 41 = 227 high: the three panels fill the client area without gap
// or overlap.
constexpr int DisplayWidth = KeypadEditorWidth - KeysWidth;
constexpr int DisplayHeight = KeypadEditorHeight - BarHeight;

// The live state of the keypad: display only.
void BuildStateDisplay(KeypadEditorControls &u)
{
    QLabel *currentKeyCaption = AddLabel(u.stateDisplay, "Label1", KeypadEditor::tr("Current key:"), {16, 18, 0, 0});
    u.currentKey = AddLabel(u.stateDisplay, "Label2", {}, {86, 12, 28, 24});
    QLabel *lastKeyCaption = AddLabel(u.stateDisplay, "Label4", KeypadEditor::tr("Last key:"), {146, 18, 0, 0});
    u.lastKey = AddLabel(u.stateDisplay, "Label3", {}, {200, 12, 28, 24});
    for (QLabel *key : {u.currentKey, u.lastKey})
        key->setFont(WindowFont(17, true));
    u.emptyCode = AddCheckBox(u.stateDisplay, "CheckBox1", KeypadEditor::tr("Empty code"), {16, 56, 0, 0});
    u.code1Entered = AddCheckBox(u.stateDisplay, "CheckBox2", KeypadEditor::tr("Code 1 entered"), {16, 96, 0, 0});
    u.code2Entered = AddCheckBox(u.stateDisplay, "CheckBox3", KeypadEditor::tr("Code 2 Entered"), {16, 136, 0, 0});
    u.wrongCode = AddCheckBox(u.stateDisplay, "CheckBox4", KeypadEditor::tr("Wrong code entered"), {16, 176, 0, 0});
    u.code1Typed = AddEdit(u.stateDisplay, "Edit1", {150, 94, 104, 21});
    u.code2Typed = AddEdit(u.stateDisplay, "Edit2", {150, 134, 104, 21});
    u.wrongCodeTyped = AddEdit(u.stateDisplay, "Edit3", {150, 174, 104, 21});
    for (QLineEdit *code : {u.code1Typed, u.code2Typed, u.wrongCodeTyped}) {
        code->setReadOnly(true);
        code->hide();
    }
    for (QWidget *shown : std::initializer_list<QWidget *>{
             currentKeyCaption, u.currentKey, u.lastKey, lastKeyCaption, u.emptyCode, u.code1Entered, u.code2Entered,
             u.wrongCode, u.code1Typed, u.code2Typed, u.wrongCodeTyped})
        KeepLookWhenDisabled(shown);
    u.stateDisplay->setEnabled(false);
}

void BuildNewCodeView(KeypadEditorControls &u)
{
    u.newCodeView = AddPanel(u.stateDisplay, "Panel4", {0, 0, DisplayWidth, DisplayHeight});
    QLabel *newCodeCaption = AddLabel(u.newCodeView, "Label5", KeypadEditor::tr("Enter new code"), {40, 44, 0, 0});
    u.newCodeNumber = AddLabel(u.newCodeView, "Label6", QStringLiteral("1"), {140, 44, 0, 0});
    for (QLabel *title : {newCodeCaption, u.newCodeNumber}) {
        title->setFont(WindowFont(13, true));
        title->adjustSize();
    }
    u.newCode = AddEdit(u.newCodeView, "Edit4", {40, 72, 190, 24});
    u.newCode->setFont(WindowFont(15));
    AcceptDigitsOnly(u.newCode, 10);
    u.setCodeButton = AddButton(u.newCodeView, "Button4", KeypadEditor::tr("Set code"), {40, 126, 85, 27});
    u.newCodeCancelButton = AddButton(u.newCodeView, "Button5", KeypadEditor::tr("Cancel"), {145, 126, 85, 27});
    u.setCodeButton->hide();
    u.newCodeView->hide();
}

void BuildOptionsView(KeypadEditorControls &u)
{
    u.optionsView = AddPanel(u.stateDisplay, "Panel5", {0, 0, DisplayWidth, DisplayHeight});
    u.keypadType = new RadioGroup(u.optionsView, "RadioGroup1", KeypadEditor::tr("Keypad type"),
                                  {KeypadEditor::tr("Outdoor keypad"), KeypadEditor::tr("Indoor keypad")},
                                  {16, 10, 238, 68});
    u.guardTimeout = AddLabeledEdit(u.optionsView, "LabeledEdit1", KeypadEditor::tr("Door timeout (to guard) "),
                                    {190, 96, 50, 21});
    u.activateTimeout = AddLabeledEdit(u.optionsView, "LabeledEdit2", KeypadEditor::tr("Door timeout (to activate) "),
                                       {190, 128, 50, 21});
    for (QLineEdit *timeout : {u.guardTimeout, u.activateTimeout})
        AcceptDigitsOnly(timeout, 3);
    u.saveButton = AddButton(u.optionsView, "Button8", KeypadEditor::tr("Save"), {40, 176, 85, 27});
    u.optionsCancelButton = AddButton(u.optionsView, "Button7", KeypadEditor::tr("Cancel"), {145, 176, 85, 27});
    u.optionsView->hide();
}

void BuildBar(KeypadEditorControls &u)
{
    u.closeButton = AddButton(u.bar, "Button1", KeypadEditor::tr("Close"), {8, 8, 75, 25});
    u.autocloseSeconds = AddAutocloseLabels(u.bar, {92, 14}, {146, 13, 24, 16});
    u.optionsButton = AddButton(u.bar, "Button6", KeypadEditor::tr("Option"), {174, 8, 75, 25});
    u.setCode1Button = AddButton(u.bar, "Button2", KeypadEditor::tr("Set code 1"), {256, 8, 85, 25});
    u.setCode2Button = AddButton(u.bar, "Button3", KeypadEditor::tr("Set code 2"), {347, 8, 85, 25});
}

void BuildKeys(KeypadEditorControls &u)
{
    // Taken from the active colour group, so the keys' face does not depend on the window being
    // inactive or disabled.
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
    for (int i = 0; i < int(u.keys.size()); ++i) {
        // Key "0" has i = 10, so row 3 and column 1: left 20 + 50 * 1 = 70, top 20 + 50 * 3 = 170.
        const int row = i / 3;
        const int column = i % 3;
        auto *key = new QLabel(QString::fromLatin1(KeyCaptions[i]), u.keyPanel);
        key->setObjectName(QStringLiteral("Key%1").arg(QString::fromLatin1(KeyCaptions[i])));
        key->setGeometry(KeyMargin + KeyPitch * column, KeyMargin + KeyPitch * row, KeySize, KeySize);
        key->setFrameStyle(QFrame::Panel | QFrame::Raised);
        key->setAlignment(Qt::AlignCenter);
        key->setFont(WindowFont(KeyFontPixels));
        // The keys only indicate; a click on one goes through to the panel beneath.
        key->setAttribute(Qt::WA_TransparentForMouseEvents);
        KeepLookWhenDisabled(key);
        SetFaceColour(key, face);
        u.keys[i] = key;
    }
}

} // namespace

// The struct owns nothing: its pointers are good only as long as the widgets in the window live.
KeypadEditorControls BuildKeypadEditorControls(QWidget &window)
{
    KeypadEditorControls u{};
    u.keyPanel = AddPanel(&window, "Panel1", {0, 0, KeysWidth, DisplayHeight});
    u.stateDisplay = AddPanel(&window, "Panel2", {KeysWidth, 0, DisplayWidth, DisplayHeight});
    u.bar = AddPanel(&window, "Panel3", {0, DisplayHeight, KeypadEditorWidth, BarHeight});
    // Has to come before the two edit views, since later siblings are stacked on top.
    BuildStateDisplay(u);
    BuildNewCodeView(u);
    BuildOptionsView(u);
    BuildBar(u);
    BuildKeys(u);
    return u;
}

} // namespace harlix

#pragma once
// The keypad editor's window: the on-screen keypad on the left, beside it
// the live state of the keypad with the two edit views laid over it (a new
// code; the keypad's options), and the bottom bar. Built here, hidden or
// shown by the editor.

#include <QString>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace harlix {

class RadioGroup;

struct KeypadEditorControls {
    QFrame *keyPanel;       // the on-screen keypad
    QFrame *stateDisplay;   // the live state; the edit views lie over it
    QFrame *bar;
    // The live state: display only.
    QLabel *currentKey, *lastKey;
    QCheckBox *emptyCode, *code1Entered, *code2Entered, *wrongCode;
    QLineEdit *code1Typed, *code2Typed, *wrongCodeTyped;   // the code typed, beside its verdict
    // The new code view.
    QFrame *newCodeView;
    QLabel *newCodeNumber;   // "1" or "2"
    QLineEdit *newCode;
    QPushButton *setCodeButton, *newCodeCancelButton;
    // The options view.
    QFrame *optionsView;
    RadioGroup *keypadType;
    QLineEdit *guardTimeout, *activateTimeout;
    QPushButton *saveButton, *optionsCancelButton;
    // The bottom bar.
    QPushButton *closeButton, *optionsButton, *setCode1Button, *setCode2Button;
    QLabel *autocloseSeconds;
    std::array<QLabel *, 12> keys;   // the on-screen keypad, in caption order "1".."9", "*", "0", "#"
};

// The editor's client area.
inline constexpr int KeypadEditorWidth = 440;
inline constexpr int KeypadEditorHeight = 268;

// Builds every control of the editor in `window`, each with the objectName
// the window has always had: the state shown, both edit views hidden.
KeypadEditorControls BuildKeypadEditorControls(QWidget &window);

} // namespace harlix

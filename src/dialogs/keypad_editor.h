#pragma once
// KeypadEditor, "Keypad edit mode": mirrors the controller's keypad live (keys,
// the code typed and its verdict), sets code 1 or 2, and sets the keypad
// type and the two door time-outs. Opened once the controller has entered
// its keypad edit mode; closes once it has left it.

#include "dialogs/dialog_context.h"
#include "dialogs/editor_loop.h"
#include "dialogs/keypad_state_record.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace harlix {

class RadioGroup;

struct KeypadEditorControls {
    QFrame *Panel1, *Panel2, *Panel3, *Panel4, *Panel5;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QLineEdit *LabeledEdit1, *LabeledEdit2;
    RadioGroup *RadioGroup1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8;
    std::array<QLabel *, 12> keys;   // the on-screen keypad, in caption order "1".."9", "*", "0", "#"
    QTimer *Timer1;
};

class KeypadEditor : public QDialog, private EditorHost {
    Q_OBJECT
public:
    static constexpr int TickMs = 50;
    static constexpr int KeyHoldReplies = 30;
    static constexpr int MaxTimeout = 255;

    explicit KeypadEditor(const DialogContext &context, QWidget *parent = nullptr);

    const KeypadEditorControls &ui() const { return ui_; }
    const EditorLoop &Loop() const { return loop_; }

    void Timer1Timer() { loop_.Tick(); }
    void Button1Click();               // "Close"
    void SetCodeClick(int code);       // "Set code 1", "Set code 2"
    void Edit4Change();
    void Button4Click();               // "Set code"
    void Button6Click();               // "Option"
    void Button8Click();               // "Save"
    void Button5Click();               // "Cancel" of both edit views

    // Escape and the window manager cannot end it: only the controller can.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Refresh(const std::uint8_t *data, int count) override;
    void ShowCountdown(int seconds) override;
    void Finish() override;

    void BuildControls();
    void BuildStateDisplay();
    void BuildNewCodeView();
    void BuildOptionsView();
    void BuildBar();
    void BuildKeys();
    void ShowFlags(const KeypadStateRecord &record);
    void HighlightKey(std::uint8_t key);
    void EnterEditView(QFrame *view);
    void UpdateSaveEnabled();
    bool LeavingRefusesChanges();
    std::optional<int> CheckedTimeout(QLineEdit *field);

    DialogContext context_;
    EditorLoop loop_;
    KeypadEditorControls ui_{};
    std::array<std::uint8_t, 4> lastFlags_{};
    int typeIndex_ = -1;
    std::uint8_t guardTimeout_ = 0;
    std::uint8_t activateTimeout_ = 0;
    std::array<int, 12> keyHolds_{};
};

} // namespace harlix

#pragma once
// KeypadEditor, "Keypad edit mode": mirrors the controller's keypad live (keys,
// the code typed and its verdict), sets code 1 or 2, and sets the keypad
// type and the two door time-outs. Opened once the controller has entered
// its keypad edit mode; closes once it has left it. Its window is built in
// keypad_editor_layout.*, what it sends is checked in keypad_entries.*.

#include "dialogs/editor_dialog.h"
#include "dialogs/keypad_editor_layout.h"
#include "dialogs/keypad_state_record.h"

#include <array>
#include <optional>

namespace harlix {

class KeypadEditor : public EditorDialog {
    Q_OBJECT
public:
    static constexpr int TickMs = 50;
    static constexpr int KeyHoldReplies = 30;

    explicit KeypadEditor(const DialogContext &context, QWidget *parent = nullptr);

    const KeypadEditorControls &ui() const { return ui_; }

    void OnCloseClicked();               // "Close"
    void OnEnterNewCodeClicked(int code);   // "Set code 1", "Set code 2": the new code view
    void OnNewCodeChanged();
    void OnSetCodeClicked();             // "Set code"
    void OnOptionsClicked();             // "Option": the options view
    void OnSaveClicked();                // "Save"
    void OnCancelEditClicked();          // "Cancel" of both edit views

private:
    void Refresh(const std::uint8_t *data, int count) override;

    void ShowFlags(const KeypadStateRecord &record);
    void HighlightKey(std::uint8_t key);
    void EnterEditView(QFrame *view);
    void UpdateSaveEnabled();
    bool LeavingRefusesChanges();
    std::optional<int> CheckedTimeout(QLineEdit *field);

    KeypadEditorControls ui_{};
    std::array<std::uint8_t, 4> lastFlags_{};
    int typeIndex_ = -1;
    std::uint8_t guardTimeout_ = 0;
    std::uint8_t activateTimeout_ = 0;
    std::array<int, 12> keyHolds_{};
};

} // namespace harlix

#pragma once
// CardEditor, "Proxy card editor": shows the card at each of the two readers and
// whether it is known, the number of cards each reader knows, and starts or
// stops registration and clears a reader's cards, each after a confirmation
// that closes itself. Opened once the controller has entered its card
// editor mode.

#include "dialogs/card_state_record.h"
#include "dialogs/editor_dialog.h"

#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;

namespace harlix {

struct CardAction;

// One reader's controls; its table row in card_editor.cpp names each
// control's objectName (reader 1: Panel1/Panel4, reader 2: Panel5/Panel6).
struct ReaderControls {
    QFrame *display;        // what the reader sees
    QFrame *buttons;        // what can be done with it
    QLineEdit *id;          // the card at the reader
    QLabel *side;           // the card before it, moved aside
    QLineEdit *count;       // cards the reader knows
    QLabel *touch;          // "Touch card to registration", while registering
    QPushButton *clear;
    QPushButton *start;     // start and stop registration share a place
    QPushButton *stop;
};

struct CardEditorControls {
    std::array<ReaderControls, ProxyStateRecord::Readers> readers;
    QFrame *bar;
    QPushButton *cancelButton;   // leaves the card editor mode
    QLabel *autocloseSeconds;
    QCheckBox *activity;         // blinks with every reply
};

class CardEditor : public EditorDialog {
    Q_OBJECT
public:
    static constexpr int TickMs = 500;
    static constexpr int ConfirmTimeoutMs = 4000;
    static constexpr int CardHoldRefreshes = 10;

    explicit CardEditor(const DialogContext &context, QWidget *parent = nullptr);

    const CardEditorControls &ui() const { return ui_; }

    void OnCancelClicked();   // "Cancel": leave the card editor mode

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Refresh(const std::uint8_t *data, int count) override;
    void Heartbeat() override;
    std::vector<std::uint8_t> FarewellCommands() const override;

    void BuildReader(int reader);
    void BuildBar();
    void ConfirmAndSend(const CardAction &action);
    void RefreshReader(int reader, const CardReaderRecord &record);
    void ShowRegistrationView(const ProxyStateRecord &record);

    CardEditorControls ui_{};
    std::array<int, ProxyStateRecord::Readers> holds_{};
    // What the last state record said of each reader's registration.
    std::array<bool, ProxyStateRecord::Readers> registering_{};
};

} // namespace harlix

#pragma once
// CardEditor, "Proxy card editor": shows the card at each of the two readers and
// whether it is known, the number of cards each reader knows, and starts or
// stops registration and clears a reader's cards, each after a confirmation
// that closes itself. Opened once the controller has entered its card
// editor mode.

#include "dialogs/dialog_context.h"
#include "dialogs/editor_loop.h"
#include "dialogs/card_state_record.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace harlix {

struct CardAction;

// One reader's controls (reader 1: Panel1/Panel4, reader 2: Panel5/Panel6).
struct ReaderControls {
    QFrame *display;        // Panel1 / Panel5
    QFrame *buttons;        // Panel4 / Panel6
    QLineEdit *id;          // LabeledEdit1 / LabeledEdit2
    QLabel *side;           // Label1 / Label2
    QLineEdit *count;       // LabeledEdit3 / LabeledEdit4
    QLabel *touch;          // Label5 / Label6
    QPushButton *clear;     // Button6 / Button3
    QPushButton *start;     // Button8 / Button5
    QPushButton *stop;      // Button2 / Button4
};

struct CardEditorControls {
    std::array<ReaderControls, ProxyStateRecord::Readers> readers;
    QFrame *Panel3;
    QPushButton *Button1;
    QLabel *Label7, *Label8;
    QCheckBox *CheckBox1;
    QTimer *Timer1;
};

class CardEditor : public QDialog, private EditorHost {
    Q_OBJECT
public:
    static constexpr int TickMs = 500;
    static constexpr int ConfirmTimeoutMs = 4000;
    static constexpr int CardHoldRefreshes = 10;

    explicit CardEditor(const DialogContext &context, QWidget *parent = nullptr);

    const CardEditorControls &ui() const { return ui_; }
    const EditorLoop &Loop() const { return loop_; }

    void Timer1Timer() { loop_.Tick(); }
    void Button1Click();   // "Cancel": leave the card editor mode

    // Escape and the window manager cannot end it: the loop does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Refresh(const std::uint8_t *data, int count) override;
    void ShowCountdown(int seconds) override;
    void Heartbeat() override;
    std::vector<std::uint8_t> FarewellCommands() const override;
    void Finish() override;

    void BuildReader(int reader);
    void BuildBar();
    void ConfirmAndSend(const CardAction &action);
    void RefreshReader(int reader, const CardReaderRecord &record);
    void ShowRegistrationView(const ProxyStateRecord &record);

    DialogContext context_;
    EditorLoop loop_;
    CardEditorControls ui_{};
    std::array<int, ProxyStateRecord::Readers> holds_{};
    // What the last state record said of each reader's registration.
    std::array<bool, ProxyStateRecord::Readers> registering_{};
};

} // namespace harlix

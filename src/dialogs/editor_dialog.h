#pragma once
// What the keypad and card editors share as dialogs: the fixed window
// without system buttons, the pending-command loop run by a paced timer
// while the dialog is shown, the Autoclose countdown in the bottom bar,
// Escape as the open view's "Cancel", and an end that only the loop
// decides. An editor adds its controls, its reply handling and its buttons.
// The timer is "Timer1", as in both editors' window designs.

#include "dialogs/dialog_context.h"
#include "dialogs/editor_loop.h"

#include <QDialog>

#include <initializer_list>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace harlix {

class EditorDialog : public QDialog, protected EditorHost {
    Q_OBJECT
public:
    const EditorLoop &Loop() const { return loop_; }
    // One turn of the loop, as the timer runs it.
    void OnTick() { loop_.Tick(); }

    // Escape and the window manager cannot end it: only the loop can.
    void reject() override;

protected:
    // `name` is the window's objectName; the timer ticks every `tickMs`.
    EditorDialog(const DialogContext &context, const EditorLoopTable &table, const char *name,
                 const QString &caption, QSize clientSize, int tickMs, QWidget *parent);

    // Where the Autoclose seconds are shown (AddAutocloseLabels).
    void CountDownIn(QLabel *seconds) { autocloseSeconds_ = seconds; }
    // What Escape clicks: the first of `buttons` that is shown and enabled.
    void SetEscapeButtons(std::initializer_list<QPushButton *> buttons) { escapeButtons_ = buttons; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    void ShowCountdown(int seconds) override;
    void Finish() override;

    DialogContext context_;
    EditorLoop loop_;

private:
    int tickMs_;
    QTimer *timer_;
    QLabel *autocloseSeconds_ = nullptr;
    std::vector<QPushButton *> escapeButtons_;
};

} // namespace harlix

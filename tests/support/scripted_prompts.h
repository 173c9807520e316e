#pragma once
// UserPrompts for tests: queue the answers (confirmations, timed answers,
// dialog answers) before running the code under test, then read `asked`.
// Unanswered questions get Cancel / Rejected and are counted in `unanswered`.

#include "core/user_prompts.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace harlix::test {

class ScriptedPrompts final : public UserPrompts {
public:
    enum class Kind { Error, Confirm, Timed, Dialog };

    struct Prompt {
        Kind kind;
        QString text;       // as given, line breaks untouched
        QString caption;    // for dialogs: the window title
        int timeoutMs = 0;  // timed confirmations only
        DefaultAnswer defaultAnswer = DefaultAnswer::Cancel;   // confirmations only
    };

    struct DialogAnswer {
        // Runs first: fill edits, click a button (a click that accepts or
        // rejects decides the result when `result` is empty).
        std::function<void(QDialog &)> act;
        // Ends the dialog with this result after `act`.
        std::optional<int> result;
        // Really runs the dialog's event loop (its timers fire); `act` then
        // runs once it is showing and must end it, or `result` does.
        bool exec = false;
    };

    void ShowError(const QString &text, const QString &caption = ErrorCaption()) override;
    bool Confirm(const QString &text, const QString &caption = WarningCaption(),
                 DefaultAnswer defaultAnswer = DefaultAnswer::Cancel) override;
    TimedAnswer AskTimed(const QString &text, int timeoutMs,
                         const QString &caption = WarningCaption()) override;
    int RunModal(QDialog &dialog) override;

    void AnswerConfirm(bool ok) { confirms.push_back(ok); }
    void AnswerTimed(TimedAnswer answer) { timed.push_back(answer); }
    void AnswerDialog(DialogAnswer answer) { dialogs.push_back(std::move(answer)); }
    void AnswerDialog(int result) { dialogs.push_back({{}, result, false}); }

    QStringList Texts() const;
    QStringList Texts(Kind kind) const;

    std::deque<bool> confirms;
    std::deque<TimedAnswer> timed;
    std::deque<DialogAnswer> dialogs;
    // Called after each error box is recorded (e.g. to end a loop).
    std::function<void(const QString &)> onError;
    // Called with every prompt as it is asked, before it is answered (e.g.
    // to look at the backdrop, or to change the world behind the box).
    std::function<void(const Prompt &)> onAsk;

    QList<Prompt> asked;
    int unanswered = 0;

private:
    void Record(Prompt prompt);
};

} // namespace harlix::test

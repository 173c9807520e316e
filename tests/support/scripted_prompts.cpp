/*
 * Stands in for the user: each question is first recorded in `asked`, then takes the oldest queued
 * answer of its own type. An empty queue gives the refusing answer and adds to `unanswered`, so a
 * test doesn't block on a missing one. Errors are recorded and need no answer.
 */
#include "support/scripted_prompts.h"

#include <QTimer>

namespace harlix::test {

namespace {

template <typename T>
std::optional<T> Take(std::deque<T> &queue)
{
    if (queue.empty())
        return std::nullopt;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

void ScriptedPrompts::ShowError(const QString &text, const QString &caption)
{
    asked.append({Kind::Error, text, caption});
    if (onError)
        onError(text);
}

bool ScriptedPrompts::Confirm(const QString &text, const QString &caption)
{
    asked.append({Kind::Confirm, text, caption});
    // The answer is taken after this, so the hook can still queue it.
    if (whileOpen)
        whileOpen(asked.last());
    const auto answer = Take(confirms);
    unanswered += !answer;
    return answer.value_or(false);
}

TimedAnswer ScriptedPrompts::AskTimed(const QString &text, int timeoutMs, const QString &caption)
{
    asked.append({Kind::Timed, text, caption, timeoutMs});
    if (whileOpen)
        whileOpen(asked.last());
    const auto answer = Take(timed);
    unanswered += !answer;
    return answer.value_or(TimedAnswer::Cancel);
}

int ScriptedPrompts::RunModal(QDialog &dialog)
{
    asked.append({Kind::Dialog, {}, dialog.windowTitle()});
    auto answer = Take(dialogs);
    if (!answer) {
        ++unanswered;
        return QDialog::Rejected;
    }
    auto finish = [&dialog, answer = *answer] {
        if (answer.act)
            answer.act(dialog);
        if (answer.result)
            dialog.done(*answer.result);
    };
    if (answer->exec) {
        // Queued before exec() blocks, so it runs from the dialog's own event loop. With the
        // dialog as context object, it is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, finish);
        return dialog.exec();
    }
    // A dialog that was run before may still hold its old result, which would be returned if
    // `finish` decided nothing.
    dialog.setResult(QDialog::Rejected);
    finish();
    return dialog.result();
}

QStringList ScriptedPrompts::Texts() const
{
    QStringList texts;
    for (const Prompt &prompt : asked)
        texts.append(prompt.text);
    return texts;
}

QStringList ScriptedPrompts::Texts(Kind kind) const
{
    QStringList texts;
    for (const Prompt &prompt : asked) {
        if (prompt.kind == kind)
            texts.append(prompt.text);
    }
    return texts;
}

} // namespace harlix::test

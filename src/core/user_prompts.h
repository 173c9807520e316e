#pragma once
// Everything that asks the user goes through UserPrompts: error boxes,
// confirmations, the self-closing confirmation and modal dialogs. The
// program uses WidgetPrompts; tests answer through a scripted one.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QDialog;
class QMessageBox;

namespace harlix {

// How a self-closing confirmation ended.
enum class TimedAnswer { Ok, Cancel, TimedOut };

// The button Enter presses in a confirmation.
enum class DefaultAnswer { Cancel, Ok };

// The boxes' own captions, in the window's language.
QString ErrorCaption();
QString WarningCaption();

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Modal box, error icon, a single OK button.
    virtual void ShowError(const QString &text, const QString &caption = ErrorCaption()) = 0;
    // Modal box, warning icon, OK and Cancel with Cancel the default button
    // (Enter answers Cancel) unless told otherwise. True only for OK.
    virtual bool Confirm(const QString &text, const QString &caption = WarningCaption(),
                         DefaultAnswer defaultAnswer = DefaultAnswer::Cancel) = 0;
    // As Confirm, kept above the other windows, and closing itself after
    // `timeoutMs` without an answer.
    virtual TimedAnswer AskTimed(const QString &text, int timeoutMs,
                                 const QString &caption = WarningCaption()) = 0;
    // Runs `dialog` modally (exec) and returns its result code.
    virtual int RunModal(QDialog &dialog) = 0;

    // A time-out answers "no", as Cancel does.
    bool ConfirmTimed(const QString &text, int timeoutMs, const QString &caption = WarningCaption())
    {
        return AskTimed(text, timeoutMs, caption) == TimedAnswer::Ok;
    }
};

// Two-line messages separate their lines with LF CR; message boxes would
// draw the CR as a stray glyph or a second break. Every line break
// (LF CR, CR LF, LF, CR) becomes one LF, for display only.
QString DisplayText(const QString &text);

// Real message boxes and dialogs, centred over `parent` when there is one.
class WidgetPrompts final : public UserPrompts {
public:
    explicit WidgetPrompts(QWidget *parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget *parent) { parent_ = parent; }

    void ShowError(const QString &text, const QString &caption = ErrorCaption()) override;
    bool Confirm(const QString &text, const QString &caption = WarningCaption(),
                 DefaultAnswer defaultAnswer = DefaultAnswer::Cancel) override;
    TimedAnswer AskTimed(const QString &text, int timeoutMs,
                         const QString &caption = WarningCaption()) override;
    int RunModal(QDialog &dialog) override;

    // The boxes as they are shown, built but not run.
    std::unique_ptr<QMessageBox> MakeErrorBox(const QString &text, const QString &caption) const;
    std::unique_ptr<QMessageBox> MakeConfirmBox(const QString &text, const QString &caption,
                                                DefaultAnswer defaultAnswer = DefaultAnswer::Cancel) const;

private:
    QPointer<QWidget> parent_;
};

} // namespace harlix

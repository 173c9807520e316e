/*
 * Creates buttons and labels at fixed positions and adjusts how line edits and dialogs respond to
 * typing. The placing helpers return a control that its parent owns. Enter handling is an event
 * filter on the dialog itself, which looks up the focused widget each time the key arrives.
 */
#include "core/dialog_controls.h"

#include "status/window_layout.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace harlix {

namespace {

// Lives on the dialog; Enter reaches it from the focused widget, or from
// the child that did not take it.
class FocusedButtonOnEnter final : public QObject {
public:
    explicit FocusedButtonOnEnter(QDialog &dialog) : QObject(&dialog), dialog_(dialog)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &dialog_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto *focused = qobject_cast<QPushButton *>(dialog_.focusWidget());
        if (!focused || !focused->isVisible())
            return false;   // the dialog presses its default button
        // A disabled button that has the focus swallows Enter: returning true keeps the dialog
        // from pressing its default button instead.
        if (focused->isEnabled())
            focused->click();
        return true;
    }

private:
    QDialog &dialog_;
};

} // namespace

QPushButton *PlaceButton(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QLabel *PlaceLabel(QWidget *parent, const char *name, const QString &text, const QRect &place, int pixels, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(WindowFont(pixels, bold));
    // A QSize is empty when either side is zero or less, so 120 x 0 is also sized to the text. The
    // font is set first because adjustSize measures with it.
    if (place.size().isEmpty()) {
        label->move(place.topLeft());
        label->adjustSize();
    } else {
        label->setGeometry(place);
    }
    return label;
}

void EchoAsterisks(QLineEdit &edit)
{
    edit.setEchoMode(QLineEdit::Password);
    // 42 is the character code of '*'.
    edit.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void EnterPressesFocusedButton(QDialog &dialog)
{
    // The dialog is the filter's QObject parent and deletes it, so no pointer is kept.
    new FocusedButtonOnEnter(dialog);
}

} // namespace harlix

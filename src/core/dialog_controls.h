#pragma once
// Building blocks of the program's fixed-layout dialogs: a control placed at
// its design position, with its design name as objectName.

#include <QRect>
#include <Qt>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace harlix {

// A fixed-size dialog frame with a caption and a close box only.
inline constexpr Qt::WindowFlags FixedDialogFrame = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A push button that is not made the default by taking the focus (see
// EnterPressesFocusedButton).
QPushButton *PlaceButton(QWidget *parent, const char *name, const QString &caption, const QRect &place);

// A label in Tahoma at `pixels`; an empty `place` size makes it as large as
// its text, at the place's position.
QLabel *PlaceLabel(QWidget *parent, const char *name, const QString &text, const QRect &place, int pixels,
                   bool bold = false);

// Typed characters show as '*', whatever the style's own bullet.
void EchoAsterisks(QLineEdit &edit);

// Enter presses the button that has the focus; where no button has it, the
// dialog's default button (none: nothing). Buttons placed by these helpers
// never become the default by taking the focus, so a dialog states its
// default once and keeps it.
void EnterPressesFocusedButton(QDialog &dialog);

} // namespace harlix

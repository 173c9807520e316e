#pragma once
// Building blocks of the program's fixed-layout dialogs: a control placed at
// its design position, named as in the window definition.

#include <QRect>
#include <Qt>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace harlix {

// A fixed-size dialog frame with a caption and a close box only.
inline constexpr Qt::WindowFlags FixedDialogFrame = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A push button that is not pressed by Enter unless made the default.
QPushButton *PlaceButton(QWidget *parent, const char *name, const QString &caption, const QRect &place);

// A label in Tahoma at `pixels`; an empty `place` size makes it as large as
// its text, at the place's position.
QLabel *PlaceLabel(QWidget *parent, const char *name, const QString &text, const QRect &place, int pixels,
                   bool bold = false);

} // namespace harlix

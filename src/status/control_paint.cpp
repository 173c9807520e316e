// Text and colour setters of the main window's painting.

#include "status/control_paint.h"

#include <QLabel>

namespace harlix::paint {

void SetTextColour(QWidget *widget, const QColor &colour, QPalette::ColorRole role)
{
    // Changes a copy of the current palette, so the widget's other colour roles stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void SetBackground(QLabel *label, QRgb colour)
{
    QPalette palette = label->palette();
    // QColor ignores the alpha byte of a QRgb, so 0xFF0000 gives an opaque red.
    palette.setColor(QPalette::Window, QColor(colour));
    label->setPalette(palette);
    // Without this the label would not paint its Window colour itself.
    label->setAutoFillBackground(true);
}

void SetText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void SetColouredText(QLabel *label, const QString &text, const QColor &colour)
{
    SetText(label, text);
    SetTextColour(label, colour);
}

} // namespace harlix::paint

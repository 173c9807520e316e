#pragma once
// Text and colour setters the main window's painting shares: a label's text
// (sized to it where the label has no fixed width), text and background
// colours by palette role.

#include <QColor>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

namespace harlix::paint {

void SetTextColour(QWidget *widget, const QColor &colour, QPalette::ColorRole role = QPalette::WindowText);
void SetBackground(QLabel *label, QRgb colour);
// Labels without a fixed width grow and shrink with their text.
void SetText(QLabel *label, const QString &text);
void SetColouredText(QLabel *label, const QString &text, const QColor &colour);

} // namespace harlix::paint

#include "core/dialog_controls.h"

#include "status/window_layout.h"

#include <QLabel>
#include <QPushButton>

namespace harlix {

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
    if (place.size().isEmpty()) {
        label->move(place.topLeft());
        label->adjustSize();
    } else {
        label->setGeometry(place);
    }
    return label;
}

} // namespace harlix

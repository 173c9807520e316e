/*
 * Draws a narrow vertical header whose sections are plain style-drawn backgrounds, with a small
 * triangle on the section of the current row. The row comes from the selection model at each
 * paint, so no state is kept here.
 */
#include "status/row_indicator_header.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>

namespace harlix {

RowIndicatorHeader::RowIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setFixedWidth(Width);
}

QSize RowIndicatorHeader::sizeHint() const
{
    return {Width, QHeaderView::sizeHint().height()};
}

void RowIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // Without this the style would draw the row number that initStyleOption or the model may
    // supply.
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const QItemSelectionModel *selection = selectionModel();
    // With no current row the index is invalid and its row is -1, which matches no section.
    if (!selection || selection->currentIndex().row() != logicalIndex)
        return;
    // A small solid triangle pointing at the row, as such grids mark it.
    const QPoint centre = rect.center();
    const QPolygon marker({centre + QPoint(-2, -4), centre + QPoint(2, 0), centre + QPoint(-2, 4)});
    // The painter is shared with the other sections, so its changes must not leak.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::WindowText));
    painter->drawPolygon(marker);
    painter->restore();
}

} // namespace harlix

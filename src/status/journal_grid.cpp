#include "status/journal_grid.h"

#include "status/row_indicator_header.h"

#include <QScrollBar>

namespace harlix {

JournalGrid::JournalGrid(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalHeader(new RowIndicatorHeader(this));
    verticalHeader()->setVisible(true);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Tab moves on through the window instead of from cell to cell.
    setTabKeyNavigation(false);
}

void JournalGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    AlignTopRow();
}

void JournalGrid::updateGeometries()
{
    QTableView::updateGeometries();
    AlignTopRow();
}

void JournalGrid::AlignTopRow()
{
    // At the scroll bar's end the item views align the last row with the
    // bottom, which leaves the top row half hidden; start at a whole row.
    const QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() <= 0 || bar->value() != bar->maximum())
        return;
    const int wholeRowsOffset = verticalHeader()->sectionPosition(bar->value());
    if (verticalHeader()->offset() == wholeRowsOffset)
        return;
    verticalHeader()->setOffset(wholeRowsOffset);
    viewport()->update();
}

} // namespace harlix

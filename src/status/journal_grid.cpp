#include "status/journal_grid.h"

#include "status/row_indicator_header.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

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
    FitGivingColumn();
    AlignTopRow();
}

void JournalGrid::SetGivingColumn(int column, int widest)
{
    givingColumn_ = column;
    givingWidest_ = widest;
    FitGivingColumn();
}

int JournalGrid::ColumnRoom() const
{
    // Known before the grid is first shown, unlike the viewport's own width;
    // once it is shown, the viewport has the last word.
    const int room = maximumViewportSize().width();
    return isVisible() ? std::min(room, viewport()->width()) : room;
}

void JournalGrid::FitGivingColumn()
{
    QHeaderView *header = horizontalHeader();
    if (fitting_ || givingColumn_ < 0 || givingColumn_ >= header->count())
        return;
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
        if (column != givingColumn_ && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    const int width = std::clamp(ColumnRoom() - others, header->minimumSectionSize(), givingWidest_);
    if (header->sectionSize(givingColumn_) == width)
        return;
    fitting_ = true;
    header->resizeSection(givingColumn_, width);
    fitting_ = false;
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

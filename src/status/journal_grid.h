#pragma once
// The journal grid DBGrid1: read-only rows with a row indicator column, Tab
// moving on through the window, and whole rows only: at the end of the
// journal the top row stands whole under the header (the last rows may
// leave a gap below) instead of being cut in half. Every column stays in
// view beside the scroll bar: one column gives way to the others, whatever
// width the style's scroll bar and frame and the system's faces take.

#include <QTableView>

namespace harlix {

class JournalGrid final : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeight = 18;

    explicit JournalGrid(QWidget *parent = nullptr);

    // `column` takes what the other columns leave of the grid's width, up to
    // `widest`.
    void SetGivingColumn(int column, int widest);
    // The width the columns have beside the row indicators and the scroll bar.
    int ColumnRoom() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void AlignTopRow();
    void FitGivingColumn();

    int givingColumn_ = -1;
    int givingWidest_ = 0;
    bool fitting_ = false;
};

} // namespace harlix

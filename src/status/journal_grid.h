#pragma once
// The journal grid DBGrid1: read-only rows with a row indicator column, Tab
// moving on through the window, and whole rows only: at the end of the
// journal the top row stands whole under the header (the last rows may
// leave a gap below) instead of being cut in half.

#include <QTableView>

namespace harlix {

class JournalGrid final : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeight = 18;

    explicit JournalGrid(QWidget *parent = nullptr);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void AlignTopRow();
};

} // namespace harlix

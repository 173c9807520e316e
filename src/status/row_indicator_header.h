#pragma once
// The journal grid's row indicator: a narrow column left of the rows with a
// marker on the current row, and no row numbers.

#include <QHeaderView>

namespace harlix {

class RowIndicatorHeader final : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int Width = 12;

    explicit RowIndicatorHeader(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

} // namespace harlix

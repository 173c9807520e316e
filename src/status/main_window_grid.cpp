// MainWindow's journal grid (DBGrid1): its context menu, the highlight it
// keeps without focus, the keyboard it never keeps, and its columns once the
// journal model is attached.

#include "status/main_window.h"

#include "journal/journal_model.h"
#include "status/journal_grid.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace harlix {

namespace {

// The grid never keeps the keyboard (on mouse enter and mouse move), so
// Enter still reaches the window's buttons. A child of the grid's viewport,
// it goes with the viewport and never outlives the window.
class GridFocusReturner final : public QObject {
public:
    explicit GridFocusReturner(QWidget *viewport) : QObject(viewport)
    {
        viewport->setMouseTracking(true);
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            static_cast<QWidget *>(watched)->window()->setFocus();
        return false;
    }
};

} // namespace

void MainWindow::BuildGrid()
{
    QTableView *grid = ui_.journalGrid;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &at) {
        QMenu menu(grid);
        QAction *exportCsv = menu.addAction(tr("Export to CSV…"));
        exportCsv->setObjectName(QStringLiteral("ExportCsv"));
        QAction *report = menu.addAction(tr("Service report…"));
        report->setObjectName(QStringLiteral("ServiceReport"));
        report->setShortcut(QKeySequence::Print);
        const QAction *chosen = menu.exec(grid->viewport()->mapToGlobal(at));
        if (chosen == exportCsv)
            emit ExportJournalRequested();
        else if (chosen == report)
            emit ServiceReportRequested();
    });
    // Ctrl+P wherever the window has the keyboard, as in every program that prints.
    auto *print = new QAction(this);
    print->setObjectName(QStringLiteral("ServiceReportShortcut"));
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    connect(print, &QAction::triggered, this, &MainWindow::ServiceReportRequested);
    addAction(print);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setFont(JournalModel::HeaderFont());
    // Keep the chosen row highlighted when the grid loses focus.
    QPalette gridPalette = grid->palette();
    gridPalette.setColor(QPalette::Inactive, QPalette::Highlight, gridPalette.color(QPalette::Active, QPalette::Highlight));
    gridPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         gridPalette.color(QPalette::Active, QPalette::HighlightedText));
    grid->setPalette(gridPalette);
    new GridFocusReturner(grid->viewport());
}

void MainWindow::AttachJournalModel(QAbstractItemModel *model)
{
    ui_.journalGrid->setModel(model);
    QHeaderView *header = ui_.journalGrid->horizontalHeader();
    header->setFont(JournalModel::HeaderFont());
    // No column narrower than its title in the system's face.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    for (int column = 0; column < JournalModel::ColumnCount; ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int titleWidth = QFontMetrics(JournalModel::HeaderFont()).horizontalAdvance(title) + margin;
        if (JournalModel::kColumnWidths[column] > 0)
            header->resizeSection(column, std::max(JournalModel::kColumnWidths[column], titleWidth));
    }
    // The time column has no width of its own: wide enough for the longest
    // date and time of the system's format.
    const QString longestTime = FormatEventTime(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
    const int timeWidth = ui_.journalGrid->fontMetrics().horizontalAdvance(longestTime) + 12;
    header->resizeSection(JournalModel::TimeColumn, std::max(timeWidth, header->defaultSectionSize()));
    header->setStretchLastSection(false);
    // The description gives way, so that ID1 and ID2 stay beside the scroll
    // bar whatever the style and faces take.
    if (auto *grid = qobject_cast<JournalGrid *>(ui_.journalGrid))
        grid->SetGivingColumn(JournalModel::TextColumn, JournalModel::kColumnWidths[JournalModel::TextColumn]);
}

} // namespace harlix

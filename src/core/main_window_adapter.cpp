#include "core/main_window_adapter.h"

#include "core/device_not_found_dialog.h"
#include "core/user_prompts.h"
#include "journal/journal_store.h"
#include "status/main_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace harlix {

MainWindowAdapter::MainWindowAdapter(MainWindow &mainWindow, const JournalStore &store, UserPrompts &prompts)
    : mainWindow_(mainWindow), store_(store), prompts_(prompts)
{
}

void MainWindowAdapter::ToggleActivity()
{
    QCheckBox *activity = mainWindow_.ui().activityBox;
    activity->setChecked(!activity->isChecked());
}

IdentityView *MainWindowAdapter::DeviceIdView()
{
    return &mainWindow_;
}

void MainWindowAdapter::HideForReconnect()
{
    mainWindow_.hide();
}

void MainWindowAdapter::ShowAfterReconnect()
{
    // Opacity is set first, so the window never appears with a lower value left on it.
    mainWindow_.setWindowOpacity(1.0);
    mainWindow_.show();
}

bool MainWindowAdapter::AskRescan(const QByteArray &wrongVersion, const QString &accessProblem,
                                  const QString &shownProblem)
{
    // Said once on standard error too, for whoever started harlix from a
    // terminal; Rescan after Rescan does not repeat it.
    if (!accessProblem.isEmpty() && accessProblem != problemReported_)
        std::fprintf(stderr, "harlix: %s\n", qUtf8Printable(accessProblem));
    problemReported_ = accessProblem;
    DeviceNotFoundDialog dialog;
    dialog.SetVersionText(ShownWrongVersionText(wrongVersion));
    dialog.SetProblemText(shownProblem);
    return prompts_.RunModal(dialog) == QDialog::Accepted;
}

void MainWindowAdapter::CloseMainWindow()
{
    mainWindow_.close();
}

void MainWindowAdapter::TellEngineer(const QString &message)
{
    prompts_.ShowError(message, QStringLiteral("harlix"));
}

bool MainWindowAdapter::AskEngineer(const QString &question)
{
    return prompts_.Confirm(question, QStringLiteral("harlix"));
}

void MainWindowAdapter::ShowStatus(const StatusRecord &record)
{
    // The entry count is read from the store at each call, not kept here.
    mainWindow_.ShowStatus(record, store_.Count());
}

void MainWindowAdapter::ShowClock(const ClockRecord &record)
{
    mainWindow_.ShowClock(record);
}

bool MainWindowAdapter::ClockVisible() const
{
    return mainWindow_.ClockVisible();
}

void MainWindowAdapter::ShowDeviceClock(const QDateTime &clock)
{
    mainWindow_.ShowDeviceClock(clock);
}

void MainWindowAdapter::SetJournalGridVisible(bool visible)
{
    mainWindow_.ui().journalGrid->setVisible(visible);
}

bool MainWindowAdapter::AutoReloadChecked() const
{
    return mainWindow_.ui().autoReloadBox->isChecked();
}

void MainWindowAdapter::BeginRefill()
{
    mainWindow_.ui().journalGrid->setUpdatesEnabled(false);
}

void MainWindowAdapter::EndRefill(bool refilled)
{
    QTableView *grid = mainWindow_.ui().journalGrid;
    // Painting resumes after a failed refill too; otherwise the grid would stay frozen.
    grid->setUpdatesEnabled(true);
    // A grid without a model counts as zero rows. With 5 rows, row 4 is selected and scrolled into
    // view; when nothing was refilled, selection and scroll position are not touched here.
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    if (refilled && rows > 0) {
        grid->selectRow(rows - 1);
        grid->scrollToBottom();
    }
}

void MainWindowAdapter::ShowJournalError(const QString &message)
{
    prompts_.ShowError(message);
}

void MainWindowAdapter::ShowDownloadCaptions(const DownloadCaptions &captions)
{
    mainWindow_.ui().lostCaptionHolder->setText(captions.lost);
    mainWindow_.ui().orderCaptionHolder->setText(captions.order);
}

} // namespace harlix

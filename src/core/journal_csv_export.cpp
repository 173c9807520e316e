/*
 * Asks for a target file over the dimmed main window, then has the journal's entries written there
 * in time order and shows the message if that fails.
 */
#include "core/journal_csv_export.h"

#include "core/backdrop.h"
#include "core/user_prompts.h"
#include "journal/journal_export.h"
#include "journal/journal_place.h"
#include "journal/journal_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace harlix {

void JournalCsvExport::Run()
{
    QString csvPath;
    {
        // The inner block ends the dimming as soon as the file dialog closes, before any writing
        // starts; a failure dims the window again for its own message.
        BackdropScope dimmed(backdrop);
        csvPath = QFileDialog::getSaveFileName(
            &window, QCoreApplication::translate("harlix::JournalCsvExport", "Export journal"),
            QDir(SaveFolder(QCoreApplication::applicationDirPath())).filePath(QStringLiteral("journal.csv")),
            QCoreApplication::translate("harlix::JournalCsvExport", "CSV files (*.csv);;All files (*)"));
    }
    if (!csvPath.isEmpty())
        WriteTo(csvPath);
}

bool JournalCsvExport::WriteTo(const QString &csvPath)
{
    // The kept files go along with the target, because the engineer may pick any name in the
    // dialog.
    const ExportResult result = WriteJournalCsv(store.Entries(JournalOrder::ByTime), dictionary, csvPath, keptFiles);
    if (!result.ok) {
        BackdropScope dimmed(backdrop);
        prompts.ShowError(result.message);
    }
    return result.ok;
}

} // namespace harlix

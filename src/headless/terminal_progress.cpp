/*
 * Draws the journal read's progress over itself on one terminal line, which Finish closes.
 */
#include "headless/terminal_progress.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace harlix {

namespace {
constexpr int BarWidth = 30;
}

bool StandardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(2);
#else
    return isatty(STDERR_FILENO);
#endif
}

void TerminalProgress::ShowProgress(int recordsRead, int count)
{
    if (!onTerminal_ || count <= 0)
        return;
    // Integer division rounds down: 45 of 120 records fills 11 of 30 places and shows 37%.
    const int filled = recordsRead * BarWidth / count;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(BarWidth - filled, '.');
    std::fprintf(out_, "\rReading the journal: %d of %d records [%s] %3d%%", recordsRead, count, bar.constData(),
                 recordsRead * 100 / count);
    std::fflush(out_);
    drawn_ = true;
}

void TerminalProgress::Finish()
{
    if (drawn_)
        std::fputc('\n', out_);
    // Lets the destructor call Finish again without a second line break.
    drawn_ = false;
}

} // namespace harlix

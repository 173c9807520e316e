/*
 * Drives an editor's command loop from a paced timer that runs only while the window is shown.
 * Each tick enters the loop, which calls back here to show the seconds and, once it is over, to
 * end the modal showing. Escape becomes a click on a cancel button.
 */
#include "dialogs/editor_dialog.h"

#include "dialogs/editor_widgets.h"
#include "dialogs/paced_timer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace harlix {

EditorDialog::EditorDialog(const DialogContext &context, const EditorLoopTable &table, const char *name,
                           const QString &caption, QSize clientSize, int tickMs, QWidget *parent)
    : QDialog(parent), context_(context), loop_(table, context_, *this), tickMs_(tickMs)
{
    SetUpEditorWindow(*this, name, caption, clientSize);
    timer_ = AddPacedTimer(*this, "Timer1", tickMs_, [this] { OnTick(); });
}

void EditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    timer_->start(tickMs_);
}

void EditorDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        for (QPushButton *cancel : escapeButtons_) {
            if (cancel->isVisibleTo(this) && cancel->isEnabled()) {
                cancel->click();
                event->accept();
                return;
            }
        }
    }
    // With no cancel button usable, Escape reaches QDialog, whose call of reject() has no effect
    // until the loop has finished.
    QDialog::keyPressEvent(event);
}

void EditorDialog::hideEvent(QHideEvent *event)
{
    timer_->stop();
    QDialog::hideEvent(event);
}

void EditorDialog::reject()
{
    if (loop_.Finished())
        QDialog::reject();
}

void EditorDialog::Finish()
{
    timer_->stop();
    // done() does not pass through reject(), so the guard there does not matter here.
    done(QDialog::Rejected);
}

void EditorDialog::ShowCountdown(int seconds)
{
    autocloseSeconds_->setText(QString::number(seconds));
}

} // namespace harlix

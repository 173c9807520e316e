#include "core/backdrop_window.h"

#include "core/backdrop.h"

#include <QEvent>
#include <QPainter>

namespace harlix {

BackdropWindow::BackdropWindow(QWidget *mainWindow) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Form8"));
    setFocusPolicy(Qt::NoFocus);
    // Disabled, it swallows the clicks meant for the controls beneath.
    setEnabled(false);
    setAttribute(Qt::WA_TranslucentBackground);
    if (mainWindow)
        FollowMainWindow(*mainWindow);
    hide();
}

void BackdropWindow::FollowMainWindow(QWidget &mainWindow)
{
    if (parentWidget() != &mainWindow) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        const bool wasVisible = isVisible();
        setParent(&mainWindow);
        setVisible(wasVisible);
        mainWindow.installEventFilter(this);
    }
    setGeometry(mainWindow.rect());
    raise();
}

void BackdropWindow::ShowBackdrop(QWidget &mainWindow)
{
    FollowMainWindow(mainWindow);
    show();
    mainWindow.raise();
    mainWindow.activateWindow();
}

void BackdropWindow::HideBackdrop(QWidget &mainWindow)
{
    hide();
    mainWindow.raise();
    mainWindow.activateWindow();
}

void BackdropWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, BackdropAlpha));
}

bool BackdropWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The main window's size is fixed, but a scaled screen or a new layout
    // still resizes it now and then.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace harlix

namespace harlix {

MainWindowBackdrop::MainWindowBackdrop(QWidget &mainWindow)
    : mainWindow_(mainWindow), window_(new BackdropWindow(&mainWindow))
{
}

void MainWindowBackdrop::ShowBackdrop()
{
    // A dialog opened from a dialog (the battery timer from the system
    // information) dims nothing more; only the last one out lifts the dimming.
    if (depth_++ == 0)
        window_->ShowBackdrop(mainWindow_);
}

void MainWindowBackdrop::HideBackdrop()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    window_->HideBackdrop(mainWindow_);
}

} // namespace harlix

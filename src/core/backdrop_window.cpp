#include "core/backdrop_window.h"

#include "core/backdrop.h"

#include <QEvent>
#include <QPainter>

namespace harlix {

Form8::Form8(QWidget *mainWindow) : QWidget(nullptr)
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

void Form8::FollowMainWindow(QWidget &mainWindow)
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

void Form8::ShowBackdrop(QWidget &mainWindow)
{
    FollowMainWindow(mainWindow);
    show();
    mainWindow.raise();
    mainWindow.activateWindow();
}

void Form8::HideBackdrop(QWidget &mainWindow)
{
    hide();
    mainWindow.raise();
    mainWindow.activateWindow();
}

void Form8::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, BackdropAlpha));
}

bool Form8::eventFilter(QObject *watched, QEvent *event)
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
    : mainWindow_(mainWindow), form8_(new Form8(&mainWindow))
{
}

void MainWindowBackdrop::ShowBackdrop()
{
    // A dialog opened from a dialog (the battery timer from the system
    // information) dims nothing more; only the last one out lifts the dimming.
    if (depth_++ == 0)
        form8_->ShowBackdrop(mainWindow_);
}

void MainWindowBackdrop::HideBackdrop()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    form8_->HideBackdrop(mainWindow_);
}

} // namespace harlix

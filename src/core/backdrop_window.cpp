#include "core/backdrop_window.h"

#include "core/backdrop.h"

#include <QPalette>

namespace harlix {

namespace {

constexpr Qt::WindowFlags BackdropFlags = Qt::Tool | Qt::FramelessWindowHint
    | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;

} // namespace

Form8::Form8(QWidget *mainWindow) : QWidget(mainWindow, BackdropFlags)
{
    setObjectName(QStringLiteral("Form8"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setWindowOpacity(BackdropAlpha / 255.0);

    if (mainWindow)
        setGeometry(mainWindow->frameGeometry());
}

void Form8::FollowMainWindow(QWidget &mainWindow)
{
    // Owned by the main window, the backdrop stays above it in the stacking
    // order and gets no button of its own in the window list.
    if (parentWidget() != &mainWindow)
        setParent(&mainWindow, BackdropFlags);
    setGeometry(mainWindow.frameGeometry());
}

void Form8::ShowBackdrop(QWidget &mainWindow)
{
    FollowMainWindow(mainWindow);
    mainWindow.activateWindow();
    show();
    raise();
}

void Form8::HideBackdrop(QWidget &mainWindow)
{
    hide();
    mainWindow.raise();
    mainWindow.activateWindow();
}

} // namespace harlix

namespace harlix {

MainWindowBackdrop::MainWindowBackdrop(QWidget &mainWindow)
    : mainWindow_(mainWindow), form8_(new Form8(&mainWindow))
{
}

void MainWindowBackdrop::ShowBackdrop()
{
    form8_->ShowBackdrop(mainWindow_);
}

void MainWindowBackdrop::HideBackdrop()
{
    form8_->HideBackdrop(mainWindow_);
}

} // namespace harlix

#include "core/desktop_look.h"

#include "status/screen_fit.h"
#include "status/window_layout.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace harlix {

namespace {

// The logo in the square sizes window managers and task bars ask for; the
// full-size picture would be a window property of nearly two megabytes.
QIcon ProgramIcon()
{
    const QImage logo(QStringLiteral(":/harlix/logo.png"));
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128}) {
        QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        const QImage scaled = logo.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(square));
    }
    return icon;
}

} // namespace

void ApplyDesktopLook(QApplication &app)
{
    // Message boxes and the standard dialogs take the application's font;
    // the forms are laid out in the Tahoma-compatible face, so they take it too.
    QApplication::setFont(WindowFont(DefaultFontPixels));
    QApplication::setWindowIcon(ProgramIcon());
    app.installEventFilter(new ScreenFit(&app));
}

} // namespace harlix

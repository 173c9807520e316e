#include "core/desktop_look.h"

#include "status/screen_fit.h"
#include "status/window_layout.h"

#include <QApplication>
#include <QIcon>

namespace harlix {

void ApplyDesktopLook(QApplication &app)
{
    // Message boxes and the standard dialogs take the application's font;
    // the forms are laid out in the Tahoma-compatible face, so they take it too.
    QApplication::setFont(WindowFont(DefaultFontPixels));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/harlix/logo.png")));
    app.installEventFilter(new ScreenFit(&app));
}

} // namespace harlix

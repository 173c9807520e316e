// harlix-window-shot DIR [ru]: pictures of the windows the program opens
// around the main window (the login dialog in test and in start mode, the
// password change, a confirmation, the device-not-found window with its
// reason, a fatal start-up message), saved as PNG files in DIR, in Russian
// with "ru" (the names ending in -ru). Run it under a display server, e.g.
// xvfb-run -a.

#include "access/login_dialog.h"
#include "access/password_change_dialog.h"
#include "core/desktop_look.h"
#include "core/device_not_found_dialog.h"
#include "core/language.h"
#include "core/startup_messages.h"
#include "core/user_prompts.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>

using namespace harlix;

namespace {

bool Save(QWidget &window, const QString &path)
{
    window.show();
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

// The main window's caption for a found controller, as the login dialog
// repeats it.
QString Found() { return QCoreApplication::translate("harlix::MainWindow", "%1 found!").arg(QStringLiteral("Vantrel 9")); }

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool russian = argc == 3 && QLatin1String(argv[2]) == QLatin1String("ru");
    if (argc != 2 && !russian) {
        std::fprintf(stderr, "usage: harlix-window-shot DIR [ru]\n");
        return 2;
    }
    const Translations language(russian ? Language::Russian : Language::English);
    ApplyDesktopLook(app);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString ru = russian ? QStringLiteral("-ru") : QString();
    const auto path = [&](const char *name) { return dir.filePath(QLatin1String(name) + ru + QStringLiteral(".png")); };

    test::ScriptedPrompts prompts;
    LoginDialog login(prompts, Found(), 2);
    bool ok = Save(login, path("login"));
    LoginDialog startMode(prompts, Found(), 1);
    ok &= Save(startMode, path("login-reset"));
    PasswordChangeDialog change;
    ok &= Save(change, path("password-change"));

    WidgetPrompts boxes;
    const auto confirm = boxes.MakeConfirmBox(QCoreApplication::translate("harlix::OperatorCommands", "Clear hardware log?"),
                                              WarningCaption());
    ok &= Save(*confirm, path("confirmation"));
    const auto fatal = boxes.MakeErrorBox(startup_message::DictionaryMissing(), ErrorCaption());
    ok &= Save(*fatal, path("fatal-message"));

    DeviceNotFoundDialog notFound;
    notFound.SetProblemText(QCoreApplication::translate("harlix::DeviceNotFoundDialog",
                                                        "%1: the bridge opened, but no controller answered")
                                .arg(QStringLiteral("/dev/ttyUSB0")));
    ok &= Save(notFound, path("device-not-found"));
    return ok ? 0 : 1;
}

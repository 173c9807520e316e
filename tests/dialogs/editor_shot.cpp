// harlix-editor-shot DIR [ru]: pictures of the keypad editor (normal, new
// code, options) and the card editor (a known and an unknown card; a reader
// in registration) on the in-process virtual controller, saved as PNG files
// in DIR (in Russian with "ru", the names ending in -ru). Run it under a
// display server, e.g. xvfb-run -a.

#include "core/backdrop.h"
#include "core/language.h"
#include "core/user_prompts.h"
#include "dialogs/dialog_context.h"
#include "dialogs/keypad_editor.h"
#include "dialogs/card_editor.h"
#include "journal/event_dictionary.h"
#include "link/link_state.h"
#include "link/wake_codec.h"
#include "sim/simulated_driver.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

using namespace harlix;

namespace {

struct Bench {
    Bench()
    {
        port.ReportErrors = false;
        port.GetDeviceCount();
        port.OpenDevice(0);
        port.ConfigureLine();
    }

    ManualClock clock;
    sim::SimulatedDriver driver{clock};
    sim::SimulatedController &controller = driver.AddController();
    UsbPort port{driver};
    WakeCodec codec{port};
    LinkState link;
    WidgetPrompts prompts;
    NoBackdrop backdrop;
    EventDictionary dictionary;
    DialogContext context{codec, link, prompts, backdrop, dictionary, clock, nullptr};
};

// Appended to every picture's name: "-ru" for the Russian ones.
QString suffix;

bool Save(QWidget &dialog, const QDir &dir, const char *name)
{
    QApplication::processEvents();
    const QString path = dir.filePath(QString::fromLatin1(name).replace(QLatin1String(".png"), suffix + QLatin1String(".png")));
    const bool saved = dialog.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

bool KeypadShots(const QDir &dir)
{
    Bench bench;
    sim::ControllerModel &model = bench.controller.Model();
    KeypadEditor form(bench.context);
    form.show();
    // Code 1 typed and checked: '#' still held, the digits just released
    // still grey.
    for (char key : QByteArray("1234#")) {
        model.PressKey(key);
        form.OnTick();
        if (key == '#')
            break;
        model.ReleaseKey();
        for (int i = 0; i < 4; ++i)
            form.OnTick();
    }
    bool saved = Save(form, dir, "keypad-normal.png");

    form.ui().setCode2Button->click();
    form.ui().newCode->setText(QStringLiteral("4711"));
    saved &= Save(form, dir, "keypad-new-code.png");
    form.ui().newCodeCancelButton->click();

    form.ui().optionsButton->click();
    saved &= Save(form, dir, "keypad-options.png");
    return saved;
}

bool CardShots(const QDir &dir)
{
    Bench bench;
    sim::ControllerModel &model = bench.controller.Model();
    auto &readers = bench.controller.State().cardEditor.readers;
    readers[0].cards = {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}};
    readers[1].cards = {{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
    CardEditor form(bench.context);
    form.show();

    // Reader 2 saw an unknown card that has gone (it now stands beside the
    // field); then reader 1 holds a known card and reader 2 an unknown one.
    model.PresentCard(1, {0x9A, 0x0C, 0x71, 0xE2, 0x45, 0x08});
    form.OnTick();
    model.RemoveCard(1);
    for (int i = 0; i < 10; ++i)
        form.OnTick();
    model.PresentCard(0, readers[0].cards[0]);
    model.PresentCard(1, {0x33, 0x8F, 0x10, 0xB7, 0x02, 0xC4});
    form.OnTick();
    bool saved = Save(form, dir, "cards-normal.png");

    model.RemoveCard(0);
    model.RemoveCard(1);
    readers[0].registering = true;
    model.PresentCard(0, {0x5C, 0x61, 0x0E, 0x93, 0x27, 0xD8});
    form.OnTick();
    saved &= Save(form, dir, "cards-registration.png");
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool russian = argc == 3 && QLatin1String(argv[2]) == QLatin1String("ru");
    if (argc != 2 && !russian) {
        std::fprintf(stderr, "usage: harlix-editor-shot DIR [ru]\n");
        return 2;
    }
    const Translations language(russian ? Language::Russian : Language::English);
    suffix = russian ? QStringLiteral("-ru") : QString();
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const bool saved = KeypadShots(dir) & CardShots(dir);
    return saved ? 0 : 1;
}

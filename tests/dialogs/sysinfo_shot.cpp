// harlix-sysinfo-shot DIR [ru]: pictures of the system information dialog
// (its "Global" page and the page of guard mode 4) and of the battery timer
// dialog, filled from the virtual controller's default installation, saved
// as PNG files in DIR (in Russian with "ru", the names ending in -ru). Run it
// under a display server (xvfb-run -a).

#include "core/language.h"
#include "dialog_bench.h"
#include "dialogs/battery_timer_dialog.h"
#include "dialogs/system_info_dialog.h"
#include "sim/records.h"
#include "sim/scenario.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace harlix;

namespace {

bool Save(QWidget &widget, const QString &path)
{
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

QByteArray SampleDictionary()
{
    QFile file(QStringLiteral(HARLIX_SOURCE_DIR "/assets/kvlogo.lst"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const bool russian = argc > 2 && QLatin1String(argv[2]) == QLatin1String("ru");
    const Translations language(russian ? Language::Russian : Language::English);
    const QString ru = russian ? QStringLiteral("-ru") : QString();

    test::DialogBench bench(SampleDictionary());
    sim::Scenario scenario;
    scenario.clock = QDateTime(QDate(2024, 5, 14), QTime(9, 30), Qt::UTC);
    sim::ControllerState state = sim::BuildState(scenario);
    state.batteryTimer = {true, 24, 12};
    state.systemInfo.service = QDateTime(QDate(2024, 2, 1), QTime(11, 20, 5), Qt::UTC);
    const sim::Bytes bytes = sim::SystemInfoRecord(state);

    SystemInfoDialog form(bench.Context(), DecodeSystemInfoRecord(bytes.data(), int(bytes.size())));
    form.ui().timer->stop();
    form.show();
    bool ok = Save(form, dir + QStringLiteral("/sysinfo-global") + ru + QStringLiteral(".png"));
    form.ui().pages->setCurrentIndex(1 + 4);
    ok &= Save(form, dir + QStringLiteral("/sysinfo-mode") + ru + QStringLiteral(".png"));

    BatteryTimerDialog battery(bench.Context(), {1, 24, 12}, &form);
    battery.ui().timer->stop();
    battery.show();
    ok &= Save(battery, dir + QStringLiteral("/battery-timer") + ru + QStringLiteral(".png"));
    return ok ? 0 : 1;
}

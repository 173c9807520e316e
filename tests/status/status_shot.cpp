// harlix-status-shot DIR: pictures of the main window filled from recorded
// status replies (all devices present; all absent) saved as PNG files in DIR.

#include "link/identity.h"
#include "journal/event_dictionary.h"
#include "status/clock_record.h"
#include "status/main_window.h"
#include "status/status_record.h"
#include "status_bytes.h"

#include <QApplication>
#include <QDir>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>

using namespace harlix;

namespace {

// The length goes with the pointer because a reply holds zero bytes, which would end a C string
// early.
StatusRecord Decode(const QByteArray &bytes)
{
    return DecodeStatusRecord(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
}

Identity SampleIdentity()
{
    Identity identity;
    identity.type = 4;
    identity.mode = 4;
    identity.code = "K9AB";
    identity.firmware = "008.50";
    identity.version = "V2.1 rel.07";
    identity.serial = {0x01, 0x2A, 0xFF, 0x3C};
    return identity;
}

void FillJournal(QStandardItemModel &model)
{
    model.setHorizontalHeaderLabels({"Event time", "Event description", "ID1", "ID2"});
    const char *texts[] = {" Controller started / Контроллер запущен", " Door opened: Door 1", " Guard mode changed to mode 2 (armed)",
                           " Battery low, level 11", " Clock set / Время установлено"};
    for (int i = 0; i < 5; ++i) {
        // Rows run from 09:15:00 to 09:43:08; an eighth row (minute 15 + 49 = 64) would make an
        // invalid time.
        const QDateTime time(QDate(2031, 3, 5), QTime(9, 15 + 7 * i, 2 * i));
        // appendRow hands the items over to the model, which deletes them.
        model.appendRow({new QStandardItem(time.toString("dd.MM.yyyy HH:mm:ss")), new QStandardItem(QString::fromUtf8(texts[i])),
                         new QStandardItem(QString::number(i)), new QStandardItem(QString::number(3 * i))});
    }
}

bool Save(MainWindow &form, const QString &path)
{
    // Lets the layout and repaint work queued by the last Show call finish before the picture is
    // taken.
    QApplication::processEvents();
    const bool saved = form.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    EventDictionary dictionary;
    dictionary.Load(QStringLiteral(HARLIX_SOURCE_DIR "/assets/kvlogo.lst"));
    MainWindow form(dictionary);
    QStandardItemModel journal;
    FillJournal(journal);
    form.AttachJournalModel(&journal);
    form.show();
    // ShowStatus below writes into these indicators, so they are built first.
    form.BuildIndicators();
    form.ShowAccepted(SampleIdentity());

    const QByteArray clock = QByteArray::fromHex("00000001" "7D0E0000" "3C000000" "05031F0E0709");
    // 18 is the whole record: three fields of 4 bytes and one of 6.
    const ClockRecord clockRecord = DecodeClockRecord(reinterpret_cast<const std::uint8_t *>(clock.constData()), 18);
    form.ShowClock(clockRecord);
    // The result is read without a test, so the bytes above must be ones that ReportedClock
    // accepts.
    form.ShowDeviceClock(*ReportedClock(clockRecord));

    bool ok = true;
    form.ShowStatus(Decode(test::FullRecord()), 42);
    // With &= the second picture is still taken when the first could not be saved, and the exit
    // code is 1 if either failed.
    ok &= Save(form, dir + QStringLiteral("/main-window-full.png"));

    // Record gets no further devices here, so each slot is one zero byte and the panels must come
    // back over the groups the full reply uncovered. The mode sits above bit 0, so powerMode 14 is
    // mode 7.
    test::DeviceBytes alone{.in = 0x03, .extra = 0x40, .out = 0x20, .battery = 210, .hours = 0, .minutes = 0,
                            .devices = 0x03, .powerMode = 14, .source = 0x83, .modules = {{22, 23, 0x0B, 0, 3}, {1, 30, 0x13, 91, 5}}};
    form.ShowStatus(Decode(test::Record(alone)), 0);
    ok &= Save(form, dir + QStringLiteral("/main-window-absent.png"));
    return ok ? 0 : 1;
}

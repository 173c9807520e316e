// SystemInfoDialog and BatteryTimerDialog as windows, on a virtual controller without the rest
// of the program: layout, what a record puts on the pages, the dictionary
// captions of the mode pages, the battery timer's value checks and ticks,
// their texts in English and Russian.

#include "core/language.h"
#include "dialog_bench.h"
#include "dialog_texts.h"
#include "dialogs/battery_timer_dialog.h"
#include "dialogs/system_info_dialog.h"
#include "dialogs/system_info_texts.h"
#include "link/command_codes.h"
#include "status/colours.h"
#include "sysinfo_bytes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// The entries are sparse on purpose of comparison: a row with an entry and a row without one can
// be looked at in the same column. The number after F is the decimal row or mode, so F011 is row
// 11.
const QByteArray FullDictionary = R"(
[REJ]
F002=Armed
[SDST]
F000=Module 1
F008=Module 9
[PIN]
F003=Vibration
[CHREJ]
F011=Self-test failed
[POUT]
F006=Fan
)";

// A negative count means the whole array. A smaller count stands for a reply cut short:
// Record(bytes, 57) decodes the same bytes as if only the first 57 had come.
SystemInfoRecord Record(const QByteArray &bytes, int count = -1)
{
    return DecodeSystemInfoRecord(Bytes(bytes), count < 0 ? int(bytes.size()) : count);
}

// The captions keep the order of the rows, so one comparison covers a whole column, its length
// included.
QStringList Captions(const std::vector<QCheckBox *> &boxes)
{
    QStringList captions;
    for (const QCheckBox *box : boxes)
        captions << box->text();
    return captions;
}

QList<bool> Checked(const std::vector<QCheckBox *> &boxes)
{
    QList<bool> checked;
    for (const QCheckBox *box : boxes)
        checked << box->isChecked();
    return checked;
}

// Bit 0 comes first, and bits from `count` up are dropped. Bits(5, 4) gives true, false, true,
// false; Bits(0xFE00, 9) gives nine times false, because the lowest set bit is bit 9.
QList<bool> Bits(unsigned mask, int count)
{
    QList<bool> bits;
    for (int i = 0; i < count; ++i)
        bits << bool(mask >> i & 1);
    return bits;
}

// What the controller, the dictionary and the locale write on the pages:
// the device's name, versions, dates, the rule boxes' captions.
const QRegularExpression NotOurs(QStringLiteral("^(Label(20|22|24|26|4|15)|(DestroyFromModule|SensorFirst|SensorSecond|"
                                                "SwitchRule[123]|OutTrigger)\\[\\d+\\])$"));

// Outside keypad, production 31 February, never serviced, the reply cut
// before the firmware date.
const QByteArray OddRecord = Put(Put(Put(SampleSystemInfo(), 2, "01"), 94, "1F0217000000"), 100, "00");
constexpr int OddRecordCount = 120;

// Numbering starts at 0, as the rows do: Numbered("IN", 3) is IN0, IN1, IN2.
QStringList Numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i);
    return names;
}

} // namespace

class SysInfoDialogTest : public QObject {
    Q_OBJECT
private slots:
    void form10HasItsWindowAndPages()
    {
        DialogBench bench;
        SystemInfoDialog form(bench.Context(), Record(SampleSystemInfo()));
        QCOMPARE(form.objectName(), QString("Form10"));
        QCOMPARE(form.windowTitle(), QString("SysInfo"));
        QCOMPARE(form.size(), QSize(755, 477));
        // Neither hint may be set. With no close button or system menu in the frame, the dialog is
        // left to its own Close button and the countdown.
        QVERIFY(!(form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        const SystemInfoControls &ui = form.ui();
        QCOMPARE(ui.pages->count(), 7);
        QCOMPARE(ui.pages->currentWidget(), ui.globalPage);
        QCOMPARE(ui.pages->tabText(0), QString("Global"));
        for (int m = 0; m < 6; ++m) {
            // Tab 0 is the global page, so mode m is on tab m + 1.
            QCOMPARE(ui.pages->tabText(m + 1), QString("Mode %1").arg(m));
            QVERIFY(ui.pages->isTabEnabled(m + 1));
        }
        QCOMPARE(ui.hardwareInfo->title(), QString("Hardware info"));
        QCOMPARE(ui.firmwareSetup->title(), QString("Firmware setup"));
        QCOMPARE(ui.hardwareConfig->title(), QString("Hardware config"));
        QCOMPARE(ui.closeButton->text(), QString("Close"));
        QCOMPARE(ui.setBatteryTimerButton->text(), QString("Set"));
        QCOMPARE(ui.autocloseCaption->text(), QString("Autoclose"));
        QCOMPARE(ui.autocloseSeconds->text(), QString("40"));
        QCOMPARE(ui.autocloseSeconds->palette().color(QPalette::WindowText), QColor(colour::Maroon));
        QVERIFY(ui.autocloseSeconds->font().bold());
        QCOMPARE(ui.activity->text(), QString("Activity"));
        QCOMPARE(ui.timer->interval(), 1000);
        // The timer runs from construction on, without the form having been shown.
        QVERIFY(ui.timer->isActive());
        // isVisibleTo() asks whether the label would be visible if the form were shown.
        // isVisible() would be false for everything here, because the form never is.
        QVERIFY(!ui.incompleteReply->isVisibleTo(&form));
    }

    void globalPageShowsTheRecord()
    {
        DialogBench bench;
        SystemInfoDialog form(bench.Context(), Record(SampleSystemInfo()));
        const SystemInfoControls &ui = form.ui();
        QCOMPARE(ui.batteryTimerHours->text(), QString("12"));
        QCOMPARE(ui.keypadType->text(), QString("Inside"));
        for (QLabel *doorRow : {ui.doorCloseCaption, ui.doorCloseSeconds, ui.destroyDelayCaption, ui.destroyDelaySeconds})
            QVERIFY(doorRow->isVisibleTo(&form));
        QCOMPARE(ui.doorCloseCaption->text(), QString("Time to close door, sec:"));
        QCOMPARE(ui.destroyDelayCaption->text(), QString("Delay before destroy after open door, sec:"));
        QCOMPARE(ui.doorCloseSeconds->text(), QString("30"));
        QCOMPARE(ui.destroyDelaySeconds->text(), QString("15"));
        // 4660 is 0x1234. Its two bytes differ, so a wrong byte order in the decoding would give
        // another number.
        QCOMPARE(ui.totalActivations->text(), QString("4660"));
        QCOMPARE(ui.serialNumber->text(), QString("0A 1B 2C 3D"));
        QCOMPARE(ui.device->text(), QString("Vantrel 9"));
        QCOMPARE(ui.hardwareVersion->text(), QString("HW02"));
        QCOMPARE(ui.firmwareVersion->text(), QString("008.50"));
        QCOMPARE(ui.firmwareDate->text(), QString("Mar 14 2023"));
        QCOMPARE(ui.journalCapacity->text(), QString("500"));
        // A complete record has a block for each of the six modes, so every page has its controls.
        for (int m = 0; m < 6; ++m)
            QVERIFY(form.ModePage(m).Built());
    }

    // A bad date neither stops the decoding nor raises an error box: the
    // label says it, and the rest of the record is still shown.
    void invalidProductionDateIsMarkedWithoutAnErrorBox()
    {
        DialogBench bench;
        // The bytes replaced from offset 94 read 0x1F = 31, 0x02 = 2 and 0x17 = 23, which makes 31
        // February 2023, a date that does not exist. The three zero bytes after them give
        // 00:00:00.
        SystemInfoDialog form(bench.Context(), Record(Put(SampleSystemInfo(), 94, "1F0217000000")));
        const SystemInfoControls &ui = form.ui();
        QCOMPARE(ui.productionDate->text(), QString("Invalid date 31.02.2023 00:00:00"));
        QCOMPARE(ui.productionDate->palette().color(QPalette::WindowText), QColor(colour::Red));
        // Only the label with the bad date turns red; the other date keeps its normal colour.
        QVERIFY(ui.serviceDate->palette().color(QPalette::WindowText) != QColor(colour::Red));
        // The device name and the capacity are read from bytes behind the bad date, so they show
        // that decoding went on past it.
        QCOMPARE(ui.device->text(), QString("Vantrel 9"));
        QCOMPARE(ui.journalCapacity->text(), QString("500"));
        QVERIFY(form.ModePage(5).Built());
        QVERIFY(bench.prompts.asked.isEmpty());
    }

    void shortReplyKeepsInitialTextsAndSaysHowMuchCame_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("modePages");
        QTest::newRow("nothing") << 0 << 0;
        // The mode blocks start at byte 4 and take 14 bytes each. Mode 2 ends at 4 + 3 * 14 = 46
        // and mode 3 would end at 60, so 57 bytes give three whole pages and part of a fourth,
        // which is not built.
        QTest::newRow("up to mode 2") << 57 << 3;
        // The last mode block ends at 4 + 6 * 14 = 88, so all six pages are built. The capacity
        // needs byte 131 and is the one value left out.
        QTest::newRow("all but the capacity") << 130 << 6;
    }
    void shortReplyKeepsInitialTextsAndSaysHowMuchCame()
    {
        QFETCH(int, count);
        QFETCH(int, modePages);
        DialogBench bench;
        SystemInfoDialog form(bench.Context(), Record(SampleSystemInfo(), count));
        const SystemInfoControls &ui = form.ui();
        QVERIFY(ui.incompleteReply->isVisibleTo(&form));
        QCOMPARE(ui.incompleteReply->text(), QString("Incomplete reply from the controller: %1 of 131 bytes").arg(count));
        // No row reaches 131 bytes, so the capacity keeps its initial text in all of them.
        QCOMPARE(ui.journalCapacity->text(), QString("0"));
        // A value is shown only when its last byte has arrived: 90 bytes for the activations, 107
        // for the device, 1 for the battery timer and 3 for the keypad. With 57 bytes the first
        // two keep their initial texts and the last two are filled.
        QCOMPARE(ui.totalActivations->text(), count >= 90 ? QString("4660") : QString("0"));
        QCOMPARE(ui.device->text(), count >= 107 ? QString("Vantrel 9") : QString("None"));
        QCOMPARE(ui.batteryTimerHours->text(), count >= 1 ? QString("12") : QString("Disabled"));
        QCOMPARE(ui.keypadType->text(), count >= 3 ? QString("Inside") : QString("Disabled"));
        for (int m = 0; m < 6; ++m) {
            QCOMPARE(form.ModePage(m).Built(), m < modePages);
            // A page whose block did not arrive in full leaves its tab without any child, so no
            // half-filled boxes can be seen.
            QCOMPARE(ui.modeTabs[m]->children().isEmpty(), m >= modePages);
        }
    }

    void modePageControlsStandInTheirPlaces()
    {
        DialogBench bench;
        SystemInfoDialog form(bench.Context(), Record(SampleSystemInfo()));
        const ModePageControls &page = form.ModePage(0);
        // These rectangles are in the coordinates of the tab page. The positions of the boxes
        // further down are relative to their group.
        const QList<QRect> groups{{20, 30, 130, 350}, {170, 30, 170, 350}, {360, 30, 220, 350}, {600, 30, 130, 350}};
        const QStringList titles{"Destroy from module", "Destroy sensor", "Mode switch rules", "OUT trigger"};
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(page.groups[g]->geometry(), groups[g]);
            QCOMPARE(page.groups[g]->title(), titles[g]);
            QCOMPARE(page.groups[g]->parentWidget(), form.ui().modeTabs[0]);
        }
        QCOMPARE(page.name->pos(), QPoint(1, 1));
        struct Column {
            RuleColumn column;
            int group, left, width, rows;
        };
        // Columns 95 wide carry captions, and columns 15 wide are bare boxes that share the
        // caption of the wide column in the same group.
        const Column columns[] = {
            {RuleColumn::DestroyFromModule, 0, 10, 95, 9}, {RuleColumn::SensorFirst, 1, 10, 95, 8},
            {RuleColumn::SensorSecond, 1, 135, 15, 8},     {RuleColumn::SwitchRule1, 2, 10, 95, 12},
            {RuleColumn::SwitchRule2, 2, 135, 15, 12},     {RuleColumn::SwitchRule3, 2, 180, 15, 12},
            {RuleColumn::OutTrigger, 3, 10, 95, 7},
        };
        for (const Column &c : columns) {
            const auto &boxes = page.columns[int(c.column)];
            QCOMPARE(int(boxes.size()), c.rows);
            for (int row = 0; row < c.rows; ++row) {
                QCOMPARE(boxes[row]->parentWidget(), page.groups[c.group]);
                // Rows are 25 pixels apart and start at 20, so the last of twelve switch rows
                // stands at 20 + 25 * 11 = 295, just above the targets at 316.
                QCOMPARE(boxes[row]->geometry().topLeft(), QPoint(c.left, 20 + 25 * row));
                QCOMPARE(boxes[row]->width(), c.width);
                // The equality works both ways: a narrow box must have no text, and a wide one
                // must have some.
                QCOMPARE(boxes[row]->text().isEmpty(), c.width == 15);
            }
        }
        QCOMPARE(page.Box(RuleColumn::DestroyFromModule, 0)->layoutDirection(), Qt::RightToLeft);   // caption left
        QCOMPARE(page.switchTo->text(), QString("Switch to Mode "));
        QCOMPARE(page.switchTo->pos(), QPoint(10, 316));
        for (int k = 0; k < 3; ++k) {
            // The three targets stand at 95, 140 and 185, one for each switch rule column.
            QCOMPARE(page.targets[k]->pos(), QPoint(95 + 45 * k, 316));
            QCOMPARE(page.targets[k]->parentWidget(), page.groups[2]);
        }
        QCOMPARE(page.targets[0]->text(), QString("1"));
        QCOMPARE(page.targets[1]->text(), QString("4"));
        QCOMPARE(page.targets[2]->text(), QString("0"));
    }

    void modePageBoxesShowTheBitsOfTheirBlock_data()
    {
        QTest::addColumn<QByteArray>("block");
        // A block holds a two-byte module mask, the two sensor masks, the OUT trigger mask and
        // three switch rules of a two-byte mask and a target. Two-byte masks have the low byte
        // first, so FF01 is 0x01FF, exactly the nine module bits.
        QTest::newRow("all nine modules, nothing else") << QByteArray::fromHex("FF01" "00" "00" "00" "000000" "000000" "000000");
        // 00FE is 0xFE00, bits 9 to 15, all above the nine module rows. In the same way 80 sets
        // only bit 7 of a seven-row column, and 00F0 sets bits 12 to 15 of a twelve-row one, so
        // none of these tick a box. The first sensor column is filled by FF.
        QTest::newRow("modules above nine not shown") << QByteArray::fromHex("00FE" "FF" "00" "80" "00F000" "000000" "000000");
        // 5501 is 0x0155, which ticks modules 0, 2, 4, 6 and 8. The rules are 0x0FFF with target
        // 5, 0x0801 (rows 0 and 11) with target 3, and 0x0800 (row 11) with target 2, so swapped
        // rules would be noticed.
        QTest::newRow("mixed") << QByteArray::fromHex("5501" "A5" "5A" "7F" "FF0F05" "010803" "000802");
    }
    void modePageBoxesShowTheBitsOfTheirBlock()
    {
        QFETCH(QByteArray, block);
        DialogBench bench;
        QByteArray bytes = SampleSystemInfo();
        // Mode 4's block starts at 4 + 14 * 4 = 60. The replacement has the same 14 bytes, so
        // everything behind it keeps its offset.
        bytes.replace(4 + 14 * 4, 14, block);
        SystemInfoDialog form(bench.Context(), Record(bytes));
        const ModePageControls &page = form.ModePage(4);
        // A plain char may be signed, and 0xFE would then widen to a huge unsigned value. Going
        // through uint8_t keeps it at 254.
        auto byte = [&](int i) { return unsigned(std::uint8_t(block[i])); };
        auto le = [&](int i) { return byte(i) | byte(i + 1) << 8; };
        QCOMPARE(Checked(page.columns[int(RuleColumn::DestroyFromModule)]), Bits(le(0), 9));
        QCOMPARE(Checked(page.columns[int(RuleColumn::SensorFirst)]), Bits(byte(2), 8));
        QCOMPARE(Checked(page.columns[int(RuleColumn::SensorSecond)]), Bits(byte(3), 8));
        QCOMPARE(Checked(page.columns[int(RuleColumn::OutTrigger)]), Bits(byte(4), 7));
        // The three switch columns must follow one another in RuleColumn for the + k to reach
        // them. Their masks start at bytes 5, 8 and 11 of the block, and the targets are bytes 7,
        // 10 and 13.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(Checked(page.columns[int(RuleColumn::SwitchRule1) + k]), Bits(le(5 + 3 * k), 12));
            QCOMPARE(page.targets[k]->text(), QString::number(byte(7 + 3 * k)));
        }
    }

    void modePageCaptionsComeFromTheDictionaryOrTheirDefaults()
    {
        DialogBench bench(FullDictionary);
        SystemInfoDialog form(bench.Context(), Record(SampleSystemInfo()));
        // Mode 2 is used because the dictionary's [REJ] section names only F002. Mode 3, which has
        // no entry, falls back to its number.
        const ModePageControls &page = form.ModePage(2);
        QCOMPARE(page.name->text(), QString("Mode name : Armed"));
        QCOMPARE(form.ModePage(3).name->text(), QString("Mode name : Mode 3"));
        QCOMPARE(page.Box(RuleColumn::DestroyFromModule, 0)->text(), QString("Module 1"));
        // The fallback is decided row by row: this section exists and names rows 0 and 8, yet row
        // 1 still takes its default.
        QCOMPARE(page.Box(RuleColumn::DestroyFromModule, 1)->text(), QString("DESTR1"));
        QCOMPARE(page.Box(RuleColumn::DestroyFromModule, 8)->text(), QString("Module 9"));
        QCOMPARE(page.Box(RuleColumn::SensorFirst, 3)->text(), QString("Vibration"));
        QCOMPARE(page.Box(RuleColumn::SensorFirst, 4)->text(), QString("IN4"));
        QCOMPARE(page.Box(RuleColumn::SwitchRule1, 11)->text(), QString("Self-test failed"));
        QCOMPARE(page.Box(RuleColumn::SwitchRule1, 10)->text(), QString("CHREJ10"));
        QCOMPARE(page.Box(RuleColumn::OutTrigger, 6)->text(), QString("Fan"));
        // The OUT trigger column has the same default prefix, DESTR, as the module column,
        // although its names come from a section of its own.
        QCOMPARE(page.Box(RuleColumn::OutTrigger, 0)->text(), QString("DESTR0"));
    }

    void missingSectionsGiveTheDefaultCaptions()
    {
        // The dictionary is not empty but has none of the sections the pages look in, so every
        // caption has to be a default.
        DialogBench bench("[EVNT]\nNAME=x\n");
        SystemInfoDialog form(bench.Context(), Record(SampleSystemInfo()));
        const ModePageControls &page = form.ModePage(2);
        QCOMPARE(page.name->text(), QString("Mode name : Mode 2"));
        QCOMPARE(Captions(page.columns[int(RuleColumn::DestroyFromModule)]), Numbered("DESTR", 9));
        QCOMPARE(Captions(page.columns[int(RuleColumn::SensorFirst)]), Numbered("IN", 8));
        QCOMPARE(Captions(page.columns[int(RuleColumn::SwitchRule1)]), Numbered("CHREJ", 12));
        QCOMPARE(Captions(page.columns[int(RuleColumn::OutTrigger)]), Numbered("DESTR", 7));
    }

    // Selectable pages whose contents take no input: a click on a rule box
    // changes nothing, and no rule box takes the keyboard.
    void modePagesTakeNoInput()
    {
        DialogBench bench;
        SystemInfoDialog form(bench.Context(), Record(SampleSystemInfo()));
        form.show();
        // The native window must exist and be on screen before the clicks: windowHandle() is null
        // until it has been created.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The page has to be the current one, otherwise its boxes are hidden and the click could
        // not land on them.
        form.ui().pages->setCurrentIndex(1);
        QCheckBox *box = form.ModePage(0).Box(RuleColumn::DestroyFromModule, 0);
        const bool before = box->isChecked();
        // The click goes to the window at the box's position, so Qt chooses the receiving widget
        // as it does for a real mouse. Sent straight to the box, it would pass over whatever keeps
        // input away from the page.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, box->mapTo(&form, box->rect().center()));
        QCOMPARE(box->isChecked(), before);
        for (QWidget *child : form.ui().modeTabs[0]->findChildren<QWidget *>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        // The pages themselves are still chosen by their tabs.
        QTabBar *tabs = form.ui().pages->tabBar();
        // This is the counterpart to the click above: sent the same way, it does change the page,
        // so the first click was not simply lost.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, tabs->mapTo(&form, tabs->tabRect(3).center()));
        QCOMPARE(form.ui().pages->currentIndex(), 3);
        form.done(QDialog::Accepted);
    }

    void batteryTimerDialogHasItsWindow()
    {
        DialogBench bench;
        // The members are available, maximum and current value, in the order of the controller's
        // reply. The dialog also works without a parent.
        BatteryTimerDialog dialog(bench.Context(), {1, 24, 12}, nullptr);
        QCOMPARE(dialog.objectName(), QString("AkbTimeSet"));
        QCOMPARE(dialog.windowTitle(), QString("Akb max timer set"));
        QCOMPARE(dialog.size(), QSize(300, 146));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        const BatteryTimerControls &ui = dialog.ui();
        QCOMPARE(ui.group->title(), QString("Battery activation timer"));
        QCOMPARE(ui.group->geometry(), QRect(0, 0, 300, 146));
        QCOMPARE(ui.maximumCaption->text(), QString("MAXIMUM battery timer :"));
        QCOMPARE(ui.currentCaption->text(), QString("Current  battery timer :"));
        QCOMPARE(ui.disabledHint->text(), QString("\"0\" - timer disabled"));
        QCOMPARE(ui.maximum->text(), QString("24"));
        QCOMPARE(ui.value->text(), QString("12"));
        QCOMPARE(ui.setButton->text(), QString("Set"));
        QCOMPARE(ui.cancelButton->text(), QString("Cancel"));
        QVERIFY(ui.setButton->isEnabled());
        // The activity box only blinks with the ticks; being disabled, it cannot be ticked by the
        // user.
        QVERIFY(!ui.activity->isEnabled());
        QVERIFY(ui.activity->text().isEmpty());
        QCOMPARE(ui.timer->interval(), 1000);
        QVERIFY(ui.timer->isActive());
    }

    // `typed` is what the keys send and `shown` what the field lets through. They differ where a
    // character is refused, so "1a2" becomes "12", and the Set button is judged by the text that
    // remains.
    void setIsEnabledOnlyForAValueUpToTheMaximum_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("above the maximum") << 24 << "25" << "25" << false;
        QTest::newRow("the maximum") << 24 << "24" << "24" << true;
        QTest::newRow("zero") << 24 << "0" << "0" << true;
        QTest::newRow("empty") << 24 << "" << "" << false;
        QTest::newRow("leading zeros") << 24 << "007" << "007" << true;
        QTest::newRow("letters are not typed") << 24 << "1a2" << "12" << true;
        QTest::newRow("signs are not typed") << 24 << "-5" << "5" << true;
        // The field stops at three digits, so 1234 leaves 123, which is within 255 and can be set.
        QTest::newRow("three digits at most") << 255 << "1234" << "123" << true;
        QTest::newRow("maximum 0 takes 0") << 0 << "0" << "0" << true;
        QTest::newRow("maximum 0 refuses 1") << 0 << "1" << "1" << false;
        QTest::newRow("maximum 255") << 255 << "255" << "255" << true;
        // Three digits can still exceed what a byte holds, so the limit on length does not replace
        // the comparison with the maximum.
        QTest::newRow("999 above any maximum") << 255 << "999" << "999" << false;
    }
    void setIsEnabledOnlyForAValueUpToTheMaximum()
    {
        QFETCH(int, maximum);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        DialogBench bench;
        // The maximum is a single byte, so the rows must stay within 0 to 255 or this cast would
        // wrap.
        BatteryTimerDialog dialog(bench.Context(), {1, std::uint8_t(maximum), 0}, nullptr);
        QLineEdit *edit = dialog.ui().value;
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        // Value() returns the text itself, leading zeros included, which is how "007" can reach
        // the label of the system information dialog.
        QCOMPARE(dialog.Value(), shown);
        QCOMPARE(dialog.ui().setButton->isEnabled(), enabled);
    }

    void setIsDisabledAtOpenForACurrentValueAboveTheMaximum()
    {
        DialogBench bench;
        // The current value 12 is above the maximum 10 before anything is typed, so the button's
        // state has to be worked out at construction and not only when the text changes.
        BatteryTimerDialog dialog(bench.Context(), {1, 10, 12}, nullptr);
        QVERIFY(!dialog.ui().setButton->isEnabled());
    }

    // Every tick sends the keep-alive read, waits at most 400 ms for its
    // answer whether or not one comes, and blinks.
    void batteryTimerTickSendsItsKeepAliveAndBlinks()
    {
        DialogBench bench;
        BatteryTimerDialog dialog(bench.Context(), {1, 24, 12}, nullptr);
        const bool blink = dialog.ui().activity->isChecked();
        // The tick is called directly, with no event loop running, so the dialog's own timer
        // cannot add a request or a blink.
        dialog.OnTick();
        QCOMPARE(bench.Requests(), QList<int>{cmd::BatteryTimerRead});
        // Answered at once: only the look for a frame already waiting, no
        // discarding wait before.
        QCOMPARE(bench.clock.NowMs(), wake::WaitingFrameMs);
        QCOMPARE(dialog.ui().activity->isChecked(), !blink);

        // The controller goes silent only after the first tick, so the same dialog meets an
        // answered read and then an unanswered one.
        bench.controller.InjectFault({sim::FaultKind::Silence, sim::Fault::Forever});
        dialog.OnTick();
        QCOMPARE(bench.Requests(), (QList<int>{cmd::BatteryTimerRead, cmd::BatteryTimerRead}));
        // The clock keeps its total: the first tick cost one look for a waiting frame, and the
        // second cost another look and the full 400 ms.
        QCOMPARE(bench.clock.NowMs(), 2 * wake::WaitingFrameMs + 400);
        // Two ticks flip the box twice, which brings it back to where it started; the missing
        // answer did not stop the second blink.
        QCOMPARE(dialog.ui().activity->isChecked(), blink);
    }

    // Every page in each state that shows other texts (the door rows; an
    // outside keypad, an invalid date, "No service" and the note of a short
    // reply; nothing received, the initial texts), in both languages: no
    // text cut by its control or reaching beyond its group, none lying on
    // another where the English keeps them apart, none left in English.
    void textsFitOnEveryPageInEveryState_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("russian");
        for (const bool russian : {false, true}) {
            const char *language = russian ? "Russian" : "English";
            QTest::addRow("whole record, %s", language) << SampleSystemInfo() << SystemInfoRecord::Size << russian;
            QTest::addRow("odd record, %s", language) << OddRecord << OddRecordCount << russian;
            QTest::addRow("invalid service date, %s", language)
                << Put(SampleSystemInfo(), 100, "0101FFFF0000") << SystemInfoRecord::Size << russian;
            QTest::addRow("nothing received, %s", language) << SampleSystemInfo() << 0 << russian;
        }
    }
    void textsFitOnEveryPageInEveryState()
    {
        if (!test::TextIsMeasured())
            QSKIP("no fonts to measure with on this platform");
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(bool, russian);
        DialogBench englishBench, bench;
        SystemInfoDialog english(englishBench.Context(), Record(bytes, count));
        const Translations language(LanguageOf(russian));
        SystemInfoDialog form(bench.Context(), Record(bytes, count));
        for (SystemInfoDialog *shown : {&english, &form}) {
            shown->ui().timer->stop();
            shown->show();   // the pages take their size from the page control
            QVERIFY(QTest::qWaitForWindowExposed(shown));
        }
        QStringList faults;
        for (int page = 0; page < form.ui().pages->count(); ++page) {
            english.ui().pages->setCurrentIndex(page);
            form.ui().pages->setCurrentIndex(page);
            faults += FaultsAgainstEnglish(english, form, russian, NotOurs);
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The words the record's decoding adds (keypad type, "No service", an
    // invalid date, the note) are the dialog's language, and the service
    // report's that the window writes.
    void recordsWordsAreShownInTheWindowsLanguage()
    {
        const Translations russian(Language::Russian);
        DialogBench bench;
        SystemInfoDialog form(bench.Context(), Record(OddRecord, OddRecordCount));
        const SystemInfoControls &ui = form.ui();
        const auto translated = [](const char *text) {
            return QCoreApplication::translate("harlix::SystemInfoTexts", text);
        };
        QCOMPARE(ui.keypadType->text(), translated("Outside"));
        QCOMPARE(ui.serviceDate->text(), translated("No service"));
        QCOMPARE(ui.productionDate->text(), translated("Invalid date %1").arg("31.02.2023 00:00:00"));
        QCOMPARE(ui.incompleteReply->text(), translated("Incomplete reply from the controller: %1 of %2 bytes")
                                                 .arg(OddRecordCount)
                                                 .arg(SystemInfoRecord::Size));
        QVERIFY(ui.keypadType->text() != "Outside" && ui.serviceDate->text() != "No service");

        // The service report the window writes says them as the dialog does.
        const SystemInfoTexts report = DescribeSystemInfo(Record(OddRecord, OddRecordCount));
        QCOMPARE(*report.keypadType, ui.keypadType->text());
        QCOMPARE(*report.serviceDate, ui.serviceDate->text());
    }

    void batteryTimerDialogTextsFit_data() { AddLanguageColumn(); }
    void batteryTimerDialogTextsFit()
    {
        if (!test::TextIsMeasured())
            QSKIP("no fonts to measure with on this platform");
        QFETCH(bool, russian);
        DialogBench englishBench, bench;
        BatteryTimerDialog english(englishBench.Context(), {1, 255, 255}, nullptr);
        const Translations language(LanguageOf(russian));
        BatteryTimerDialog dialog(bench.Context(), {1, 255, 255}, nullptr);
        const QStringList faults = FaultsAgainstEnglish(english, dialog, russian);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// The macro supplies main() with an application object, which the widgets need before any of them
// is created. The moc output follows because the class is declared in this .cpp.
QTEST_MAIN(SysInfoDialogTest)
#include "tst_system_info_dialog.moc"

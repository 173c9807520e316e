// MainWindow as the engineer sees it: the built window taken against its
// layout table (every control there, on screen inside its group, clear of
// its neighbours, captioned from the table, the window sized to hold them),
// the captions the controls are known by, and what a status, clock or
// identity reply does to them.

#include "core/language.h"
#include "link/identity.h"
#include "journal/event_dictionary.h"
#include "status/clock_record.h"
#include "status/button_visibility.h"
#include "status/main_window.h"
#include "status/row_indicator_header.h"
#include "status/status_record.h"
#include "status/window_layout.h"
#include "status_bytes.h"
#include "support/text_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace harlix;
using namespace harlix::test;

namespace {

// Passes the length the caller's array really has, so a test can cut a reply with left() and see
// what the decoder makes of the part that arrived.
StatusRecord Decode(const QByteArray &bytes)
{
    return DecodeStatusRecord(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
}

// Drops the alpha byte, so opaque red 0xFFFF0000 compares equal to 0xFF0000. The role picks what
// is read: ButtonText for a button, Highlight for a gauge's bar, Window for the background of a
// lamp label.
QRgb TextColour(const QWidget *w, QPalette::ColorRole role = QPalette::WindowText)
{
    return w->palette().color(role).rgb() & 0xFFFFFF;
}

// Type 4 is one the window has a name for; the identification test passes 5 to get the text for an
// unknown type.
Identity SampleIdentity(std::uint8_t type = 4)
{
    Identity identity;
    identity.type = type;
    identity.code = "K9AB";
    identity.firmware = "008.50";
    identity.version = "V2.1 rel.07";
    identity.serial = {0x01, 0x2A, 0xFF, 0x3C};
    return identity;
}

// The controls the guard mode decides on, by objectName, as the window's
// table of them names them.
QStringList ModeControls(const MainWindow &form)
{
    QStringList names;
    for (const ModeRule &rule : ModeRules())
        names << rule.control(form.ui())->objectName();
    return names;
}

// A main window with its indicators built from a small dictionary; call
// Show(bytes) to feed it a status reply as the poll cycle would.
struct Window {
    // Must stand before form, which is built from it: members are constructed in this order and
    // destroyed in reverse. The single entry names input 3, so tests can tell a dictionary name
    // from the built-in ones.
    EventDictionary dictionary = EventDictionary::FromText("[PIN]\nF003=Vibration\n");
    MainWindow form{dictionary};
    // Without this the arrays behind ind() would hold no controls to look at.
    Window() { form.BuildIndicators(); }
    const Indicators &ind() const { return form.indicators(); }
    // Searches the whole tree below the window, and a control of another class than T counts as
    // missing. A missing name is logged before null is returned; Text and Shown need a name that
    // exists.
    template <typename T = QWidget>
    T *Find(const char *name) const
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no control %s", name);
        return found;
    }
    QString Text(const char *name) const { return Find<QLabel>(name)->text(); }
    // Asks for the control's own hidden flag. isVisible would be false for every control while the
    // window itself is not shown, and many tests never show it.
    bool Shown(const char *name) const { return !Find(name)->isHidden(); }
    // The journal count is no part of the reply bytes, so it is given separately.
    void Show(const QByteArray &bytes, int journalCount = 0) { form.ShowStatus(Decode(bytes), journalCount); }
};

// Reads the kind back from the widget class. A Panel row therefore comes out as Label, and the
// caller has to map its expected kind the same way.
ControlKind KindOf(const QWidget *control)
{
    if (qobject_cast<const QGroupBox *>(control))
        return ControlKind::Group;
    if (qobject_cast<const QPushButton *>(control))
        return ControlKind::Button;
    if (qobject_cast<const QCheckBox *>(control))
        return ControlKind::Check;
    if (qobject_cast<const QTableView *>(control))
        return ControlKind::Grid;
    // Stops the whole run, in release builds too, when the layout gains a widget class that is not
    // handled here.
    QTEST_ASSERT(qobject_cast<const QLabel *>(control));
    return ControlKind::Label;   // a cover panel is a label too
}

QString Caption(const QWidget *control)
{
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    // The common base covers push buttons and check boxes alike.
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    // A grid has no caption. The null string equals an empty one in QCOMPARE, so a grid's row in
    // the table needs an empty caption.
    return QString();
}

void AddLayoutRows()
{
    QTest::addColumn<int>("row");
    const std::span<const ControlRow> rows = MainWindowLayout();
    for (int i = 0; i < int(rows.size()); ++i)
        QTest::newRow(rows[i].name) << i;
}

// The window's texts in each of its languages: the layout is the same
// for both, so a translation that does not fit is shortened.

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void windowHasItsCaptionSizeAndStartsTransparent()
    {
        Window w;
        QCOMPARE(w.form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(w.form.windowTitle(), QStringLiteral("Vantrel dev tools"));
        QCOMPARE(w.form.size(), QSize(1287, 786));
        // Equal limits are what keeps the user from resizing the window.
        QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
        // The window stays invisible until ShowAccepted raises the opacity to 1.0, which the
        // identification test checks.
        QCOMPARE(w.form.windowOpacity(), 0.0);
        QCOMPARE(w.form.font().family(), QStringLiteral("Tahoma"));
        // A font set in pixels does not grow with the screen's DPI, which matters as the controls
        // have fixed places and sizes.
        QCOMPARE(w.form.font().pixelSize(), 11);
    }

    // The layout table's rows, one test row each: the checks below take the
    // built window against the table, so a place or caption is written once.

    void everyControlOfTheLayoutStandsOnScreenInItsParent_data() { AddLayoutRows(); }
    void everyControlOfTheLayoutStandsOnScreenInItsParent()
    {
        QFETCH(int, row);
        const ControlRow &r = MainWindowLayout()[row];
        Window w;
        const QList<QWidget *> named = w.form.findChildren<QWidget *>(QLatin1String(r.name));
        QCOMPARE(named.size(), 1);
        QWidget *control = named.first();
        QCOMPARE(KindOf(control), r.kind == ControlKind::Panel ? ControlKind::Label : r.kind);
        QCOMPARE(control->parentWidget()->objectName(), QLatin1String(r.parent ? r.parent : "Form1"));
        QCOMPARE(control->pos(), QPoint(r.x, r.y));
        if (r.w > 0)
            QCOMPARE(control->size(), QSize(r.w, r.h));
        QCOMPARE(control->font().pixelSize(), r.fontPixels);
        QCOMPARE(control->font().bold(), r.bold);
        // Shown as the table says, but for the buttons a mode must allow.
        const bool waitsForMode = qobject_cast<QPushButton *>(control) && ModeControls(w.form).contains(QLatin1String(r.name));
        QCOMPARE(control->isHidden(), !r.visible || waitsForMode);
        if (r.placement == Placement::OutOfView)
            return;
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                 qPrintable(QStringLiteral("%1 reaches out of %2").arg(r.name, control->parentWidget()->objectName())));
        const QRect inWindow(control->mapTo(&w.form, QPoint(0, 0)), control->size());
        QVERIFY2(w.form.rect().contains(inWindow), r.name);
    }

    void captionsComeFromTheLayoutAndFitTheirControls_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("russian");
        const std::span<const ControlRow> rows = MainWindowLayout();
        for (const bool russian : {false, true})
            for (int i = 0; i < int(rows.size()); ++i)
                QTest::addRow("%s in %s", rows[i].name, russian ? "Russian" : "English") << i << russian;
    }
    void captionsComeFromTheLayoutAndFitTheirControls()
    {
        QFETCH(int, row);
        QFETCH(bool, russian);
        const Translations language(LanguageOf(russian));
        const ControlRow &r = MainWindowLayout()[row];
        Window w;
        QWidget *control = w.form.findChild<QWidget *>(QLatin1String(r.name));
        QVERIFY(control);
        const QString caption = Caption(control);
        QCOMPARE(caption, LayoutCaption(r));
        if (r.w == 0 || r.placement == Placement::OutOfView)
            return;   // sized to the caption, or never seen
        int room = control->width();
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = caption;
            room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
        }
        const int needed = control->fontMetrics().tightBoundingRect(caption).right() + 1;   // the ink, to its last pixel
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: %2 pixels of text in %3").arg(r.name).arg(needed).arg(room)));
    }

    void siblingControlsLieSideBySide_data() { AddLanguageColumn(); }
    void siblingControlsLieSideBySide()
    {
        // Group frames next to each other may share their frame line; no
        // other two controls of one parent lie on each other. Those out of
        // view are placed beyond their group on purpose.
        constexpr int SharedFrameLine = 2;
        QFETCH(bool, russian);
        const Translations language(LanguageOf(russian));
        Window w;
        w.form.ShowAccepted(SampleIdentity());
        w.Show(FullRecord(), 500);
        QHash<QString, QList<QWidget *>> byParent;
        for (const ControlRow &r : MainWindowLayout())
            if (r.placement == Placement::InView)
                byParent[QLatin1String(r.parent ? r.parent : "Form1")] << w.Find(r.name);
        for (const QList<QWidget *> &siblings : std::as_const(byParent)) {
            for (int i = 0; i < siblings.size(); ++i) {
                for (int j = i + 1; j < siblings.size(); ++j) {
                    const QRect overlap = siblings[i]->geometry() & siblings[j]->geometry();
                    const bool framesMeet = qobject_cast<QGroupBox *>(siblings[i]) && qobject_cast<QGroupBox *>(siblings[j])
                                            && std::min(overlap.width(), overlap.height()) <= SharedFrameLine;
                    QVERIFY2(overlap.isEmpty() || framesMeet,
                             qPrintable(siblings[i]->objectName() + QStringLiteral(" lies on ") + siblings[j]->objectName()));
                }
            }
        }
    }

    // What a full status paints (the mode, source and power texts, every
    // device group, the journal button's count) fits as the captions do,
    // and no translated text comes nearer a neighbour than the design's
    // English does (its out-port names touch their first box).
    void textsOfAFullStatusFitTheirControls_data() { AddLanguageColumn(); }
    void textsOfAFullStatusFitTheirControls()
    {
        QFETCH(bool, russian);
        const auto filled = [](Window &w) {
            w.form.ShowAccepted(SampleIdentity());
            w.Show(FullRecord(), 500);
        };
        Window english;
        filled(english);
        const QStringList designOverlaps = OverlappingTexts(english.form);
        const Translations language(LanguageOf(russian));
        Window w;
        filled(w);
        QStringList faults = ClippedTexts(w.form);
        for (const QString &overlap : OverlappingTexts(w.form))
            if (!designOverlaps.contains(overlap))
                faults << overlap;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void windowIsAsLargeAsItsControlsWithTheirMargin()
    {
        // Within the design margin of the controls on every side: a window
        // grown without its layout leaves an empty band, one shrunk cuts
        // controls off.
        constexpr int Margin = 8;
        Window w;
        QCOMPARE(w.form.size(), MainWindowClientSize);
        // Starts as a null rectangle, which a union ignores, so the first control sets the bounds.
        // Only controls standing directly on the window count; those in groups have coordinates of
        // their group.
        QRect used;
        for (const ControlRow &r : MainWindowLayout())
            if (!r.parent)
                used |= w.Find(r.name)->geometry();
        const QRect window = w.form.rect();
        // QRect's right() and bottom() name the last pixel inside, so subtracting two of them
        // gives the true gap: a window 1287 wide ends at 1286, and a control ending at 1280 leaves
        // 6.
        for (const int gap : {used.left() - window.left(), used.top() - window.top(), window.right() - used.right(),
                              window.bottom() - used.bottom()}) {
            // A negative gap means that a control reaches past the edge, so it fails as well as
            // one that is too wide.
            QVERIFY2(gap >= 0 && gap <= Margin, qPrintable(QStringLiteral("%1 pixels to the window's edge").arg(gap)));
        }
    }

    void eachControlCarriesTheCaptionTheEngineerKnowsItBy()
    {
        // What the engineer reads on each control named for its role; a
        // caption changed in the layout or a control bound to the wrong
        // objectName shows here.
        Window w;
        const MainWindowControls &ui = w.form.ui();
        // Written out here and not read from MainWindowLayout: the test against the table would
        // still pass if a caption changed in the table, since the window is built from it.
        const std::pair<const QWidget *, const char *> known[] = {
            {ui.inPortGroup, "In port"},
            {ui.attachedDevicesGroup, "Devices"},
            {ui.outPortGroup, "Out port"},
            {ui.deviceIdGroup, "Device ID"},
            {ui.statusGroup, "Status"},
            {ui.deviceGroup1, "Main Device №1"},
            {ui.deviceGroup2, "Device №2"},
            {ui.deviceGroup4, "Device №4"},
            {ui.disconnectedCover3, "Disconnected"},
            {ui.batteryTime, "Battery time"},
            {ui.foundText, "Not Found!"},
            {ui.deviceCodeCaption, "Device"},
            {ui.firmwareCaption, "Firmware"},
            {ui.versionCaption, "Version"},
            {ui.serialCaption, "S/N"},
            {ui.activityBox, "Activity"},
            {ui.workTimeCaption, "Work time"},
            {ui.modeCaption, "Mode"},
            {ui.modeTimeCaption, "Mode time"},
            {ui.sourceCaption, "Source"},
            {ui.powerCaption, "Power"},
            {ui.powerTimeCaption, "Power time"},
            {ui.fanOnButton, "FanOn"},
            {ui.fanOffButton, "FanOff"},
            {ui.cardEditorButton, "ProxyKey"},
            {ui.systemInfoButton, "SysInfo"},
            {ui.keypadButton, "Keypad"},
            {ui.switchToTestButton, "Switch to test"},
            {ui.switchToGuardDeviceButton, "Switch to guard device"},
            {ui.switchToGuardRackButton, "Switch to guard rack"},
            {ui.setClockButton, "Set RTC"},
            {ui.clearLogButton, "ClearLog"},
            {ui.newPasswordButton, "New Password"},
            {ui.destroyButton, "Destroy"},
            {ui.getLogButton, "Get log"},
            {ui.autoReloadBox, "Auto reload Log"},
            {ui.exitButton, "Exit"},
            {ui.powerOnButton, "PowerOn"},
            {ui.powerOffButton, "PowerOff"},
            {ui.readClockButton, "Button11"},
            {ui.range0To127Button, "0..127"},
            {ui.range128To255Button, "128..255"},
            {ui.setProductionButton, "SetProdact"},
            {ui.setServiceButton, "SetService"},
            {ui.activationClearButton, "ActClear"},
            {ui.crcCaptionHolder, "CRC"},
            {ui.lostCaptionHolder, "LOST"},
        };
        for (const auto &[control, caption] : known)
            QVERIFY2(Caption(control) == QString::fromUtf8(caption),
                     qPrintable(control->objectName() + QStringLiteral(" shows ") + Caption(control)));
    }

    void everyTypedControlIsTheControlOfItsName()
    {
        Window w;
#define HARLIX_CHECK_CONTROL(type, member, objectName) \
    QCOMPARE(w.form.ui().member, w.form.findChild<type *>(QStringLiteral(objectName)));
        // The list macro applies the check to each of its entries, so a control added to the list
        // is tested without a change here. The search uses the declared type, so a member bound to
        // a control of another name does not match.
        HARLIX_MAIN_WINDOW_CONTROLS(HARLIX_CHECK_CONTROL)
#undef HARLIX_CHECK_CONTROL
    }

    void controlsStartInTheirLayoutState()
    {
        Window w;
        // Two sets in this list wait for a reply: Label14 to Label17, Label28 and Label29 appear
        // with ShowAccepted, while Label5, Label7, Label9 and Label19 to Label21 appear with the
        // first complete clock record.
        for (const char *name : {"Label14", "Label15", "Label16", "Label17", "Label28", "Label29", "Label31", "Label5",
                                 "Label7", "Label9", "Label19", "Label20", "Label21", "Label26"})
            QVERIFY2(!w.Shown(name), name);
        for (const char *name : {"Label13", "Label11", "Label18", "Label1", "Label2", "Label24", "Label3", "Label22",
                                 "Label23", "Label25", "Label27", "Paneldis2", "Paneldis3", "Paneldis4", "CheckBox37",
                                 "CheckBox1", "DBGrid1"})
            QVERIFY2(w.Shown(name), name);
        QCOMPARE(w.Text("Label13"), QStringLiteral("Not Found!"));
        QCOMPARE(w.Text("Label18"), QStringLiteral("unknown"));
        QCOMPARE(w.Text("Label28"), QStringLiteral("unknown"));
        QCOMPARE(w.Text("Label30"), QStringLiteral("Battery time"));
        QCOMPARE(w.Text("Paneldis3"), QStringLiteral("Disconnected"));
        QCOMPARE(w.Find<QGroupBox>("GB_MOD")->title(), QStringLiteral("Main Device №1"));
        QCOMPARE(w.Find<QGroupBox>("GroupBox9")->title(), QString());
        QVERIFY(!w.form.ui().autoReloadBox->isChecked());
        QCOMPARE(w.form.ui().autoReloadBox->text(), QStringLiteral("Auto reload Log"));
        QCOMPARE(w.form.ui().activityBox->text(), QStringLiteral("Activity"));
        // Red is the button's starting colour, so a test that wants to prove that a status made it
        // red has to see it change as well.
        QCOMPARE(TextColour(w.form.ui().getLogButton, QPalette::ButtonText), 0xFF0000u);
        // The default button is the one that answers Enter when no other button has the focus.
        QVERIFY(w.form.ui().exitButton->isDefault());
    }

    void fontsArePixelSized_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Label1") << "Label1" << 17 << true;
        QTest::newRow("Label5") << "Label5" << 16 << false;
        QTest::newRow("Label30") << "Label30" << 13 << false;
        QTest::newRow("Paneldis2") << "Paneldis2" << 19 << true;
        QTest::newRow("Label13") << "Label13" << 11 << false;
        // This label comes from BuildIndicators and not from the layout table; its object name is
        // spelled like its place in the array, brackets included.
        QTest::newRow("DeviceValueLabels[2][0]") << "DeviceValueLabels[2][0]" << 13 << true;
    }
    void fontsArePixelSized()
    {
        QFETCH(QString, name);
        Window w;
        QWidget *control = w.form.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
        // QTEST takes the expected value straight from the named column, so only the name needs a
        // QFETCH.
        QTEST(control->font().pixelSize(), "pixels");
        QTEST(control->font().bold(), "bold");
    }

    // The window keeps the pace of its own fade only; the poll and clock
    // timers belong to the link's side.
    void onlyTheFadeTimerIsTheWindows()
    {
        Window w;
        QCOMPARE(w.form.findChild<QTimer *>("Timer2"), w.form.ui().fadeTimer);
        QCOMPARE(w.form.ui().fadeTimer->interval(), 2);
        QVERIFY(!w.form.ui().fadeTimer->isActive());
        QVERIFY(!w.form.findChild<QTimer *>("Timer1") && !w.form.findChild<QTimer *>("Timer3"));
    }

    void indicatorsAreBuiltOnceWhereTheGridsPutThem()
    {
        Window w;
        // A copy, not a reference: after the second BuildIndicators a reference would show the new
        // pointers and compare them with themselves. Equal pointers prove that the second call
        // made no new boxes.
        const Indicators first = w.ind();
        w.form.BuildIndicators();
        QCOMPARE(w.ind().InPortBoxes[2][5], first.InPortBoxes[2][5]);
        // Four devices with 11 inputs each make 44; the 28 in each of the next two groups are four
        // times 7. A second set of boxes would double these numbers.
        QCOMPARE(w.Find("GroupBox1")->findChildren<QCheckBox *>().size(), 44);
        QCOMPARE(w.Find("GroupBox2")->findChildren<QCheckBox *>().size(), 28);
        QCOMPARE(w.Find("GroupBox3")->findChildren<QCheckBox *>().size(), 28);
        for (const char *group : {"GB_MOD", "GB_MOD2", "GB_MOD3", "GB_MOD4"}) {
            // Nine modules with 8 bits each make 72 boxes, and each module has one gauge.
            QCOMPARE(w.Find(group)->findChildren<QCheckBox *>().size(), 72);
            QCOMPARE(w.Find(group)->findChildren<QProgressBar *>().size(), 9);
            // 36 is nine modules with 4 labels each, and 10 are the titles and values of the
            // device. The further groups have one more because their cover panel is a label too.
            QCOMPARE(w.Find(group)->findChildren<QLabel *>().size(), 36 + 10 + (QByteArray(group) == "GB_MOD" ? 0 : 1));
        }
        // The "Disconnected" panels lie over everything built in their groups.
        QCOMPARE(w.Find("GB_MOD3")->children().last(), w.Find("Paneldis3"));
        const QRect panel = w.Find("Paneldis3")->geometry();
        // Only direct children, since their geometry is in the same coordinates as the panel's.
        for (QWidget *child : w.Find("GB_MOD3")->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(panel.contains(child->geometry()), qPrintable(child->objectName()));

        const Indicators &ind = w.ind();
        // The first index is the device, 0 for the controller. Columns lie 25 pixels apart here: x
        // is 115 for device index 1 and 165 for index 3.
        QCOMPARE(ind.InPortBoxes[1][7]->geometry().topLeft(), QPoint(115, 191));
        QCOMPARE(ind.InPortBoxes[3][8]->geometry(), QRect(165, 230, 15, 17));
        QCOMPARE(ind.DeviceBoxes[2][6]->pos(), QPoint(140, 166));
        QCOMPARE(ind.OutPortBoxes[3][6]->pos(), QPoint(105, 166));
        // The controller's column is shown from the start, the others only once a reply has a
        // device in their slot.
        QVERIFY(!ind.InPortBoxes[0][10]->isHidden());
        QVERIFY(ind.InPortBoxes[1][0]->isHidden());
        QCOMPARE(ind.InPortLabels[9]->geometry(), QRect(10, 255, 70, 14));
        QCOMPARE(ind.OutPortLabels[6]->text(), QStringLiteral("RESERV6"));
        QCOMPARE(ind.OutPortLabels[6]->geometry(), QRect(10, 168, 55, 14));
        QCOMPARE(ind.DeviceLabels[3]->text(), QStringLiteral("RS485"));
        // Module columns start at x = 24 and are 20 wide: column 8 is at 24 + 160 = 184, and
        // columns 3 and 4 below are at 84 and 104.
        QCOMPARE(ind.ModuleBoxes[2][8][7]->geometry(), QRect(184, 226, 25, 17));
        QCOMPARE(ind.ModuleBoxes[2][8][7]->parentWidget(), w.Find("GB_MOD3"));
        QCOMPARE(ind.ModuleLabels[1][3][2]->pos(), QPoint(84, 48));
        QProgressBar *gauge = ind.ModuleGauges[3][4];
        QCOMPARE(gauge->geometry(), QRect(104, 250, 13, 70));
        QCOMPARE(gauge->orientation(), Qt::Vertical);
        QVERIFY(!gauge->isTextVisible());
        // The gauge ends at 420 although a charge can read higher; the status test expects a
        // charge of 559 to show as a full gauge.
        QCOMPARE(gauge->maximum(), 420);
        QCOMPARE(ind.DeviceValueLabels[1][4]->pos(), QPoint(170, 359));
        QCOMPARE(ind.DeviceTitleLabels[0][3]->text(), QStringLiteral("HDD"));
        QCOMPARE(ind.DeviceTitleLabels[0][2]->pos(), QPoint(15, 359));
        QVERIFY(ind.DeviceTitleLabels[2][1]->isHidden());
    }

    void inPortNamesComeFromTheDictionary()
    {
        Window w;
        QStringList names;
        for (QLabel *label : w.ind().InPortLabels)
            names << label->text();
        // Row 3 takes its name from the test dictionary. The other rows have no entry there and
        // must fall back to the built-in names, of which the last three are not numbered inputs.
        QCOMPARE(names, QStringList({"IN0", "IN1", "IN2", "Vibration", "IN4", "IN5", "IN6", "IN7", "PROX1", "PROX2",
                                     "AKB work"}));
    }

    void indicatorBoxesCannotBeOperated()
    {
        Window w;
        for (QCheckBox *box : {w.ind().InPortBoxes[0][0], w.ind().ModuleBoxes[1][3][2], w.ind().OutPortBoxes[0][5]}) {
            // childAt takes window coordinates, so the centre is mapped up from the box, which
            // sits inside a group.
            const QPoint centre = box->mapTo(&w.form, box->rect().center());
            // childAt skips widgets that let the mouse through, so a box not found at its own
            // centre gets no clicks. The focus policy below does the same for the keyboard.
            QVERIFY(!qobject_cast<QCheckBox *>(w.form.childAt(centre)));
            QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        }
        // The check box outside the display groups stays operable.
        QCheckBox *autoReload = w.form.ui().autoReloadBox;
        // Here geometry() is used as window coordinates, which holds because this box stands
        // directly on the window.
        QCOMPARE(w.form.childAt(autoReload->geometry().center()), autoReload);
    }

    void statusShowsTheControllersIndicators()
    {
        Window w;
        // Values are chosen so that set and clear bits can be told apart: in 0x81 sets bits 0 and
        // 7, devices 0x45 sets 0, 2 and 6. powerMode 0x0B is mode 5 with bit 0 set, and that bit
        // means running on battery.
        DeviceBytes main{.in = 0x81, .extra = 0xC1, .out = 0x84, .battery = 255, .hours = 3, .minutes = 25,
                         .devices = 0x45, .powerMode = 0x0B, .source = 0x83,
                         .modules = {{7, 19, 0x81, 255, 12}, {22, 24, 0x08, 10, 1}, {3, 5, 0x02, 91, 9}}};
        w.Show(Record(main), 42);
        const Indicators &ind = w.ind();
        QVERIFY(ind.InPortBoxes[0][0]->isChecked());
        QVERIFY(!ind.InPortBoxes[0][1]->isChecked());
        QVERIFY(ind.InPortBoxes[0][7]->isChecked());
        QVERIFY(ind.InPortBoxes[0][8]->isChecked());     // PROX1
        QVERIFY(!ind.InPortBoxes[0][9]->isChecked());
        QVERIFY(ind.InPortBoxes[0][10]->isChecked());    // AKB work
        QVERIFY(ind.OutPortBoxes[0][6]->isChecked());    // output 6 from ExtraBits bit 7
        // out is 0x84: bit 2 lights this box, while bit 7 is no output but the flag that colours
        // the log button.
        QVERIFY(ind.OutPortBoxes[0][2]->isChecked());
        QVERIFY(!ind.OutPortBoxes[0][1]->isChecked());
        QVERIFY(ind.DeviceBoxes[0][0]->isChecked());
        QVERIFY(ind.DeviceBoxes[0][6]->isChecked());
        QVERIFY(!ind.DeviceBoxes[0][1]->isChecked());

        QCOMPARE(w.form.ui().getLogButton->text(), QStringLiteral("Get log (42)"));
        QCOMPARE(TextColour(w.form.ui().getLogButton, QPalette::ButtonText), 0xFF0000u);
        QCOMPARE(w.Text("Label30"), QStringLiteral("Battery time:  3h 25m"));
        // Formatted through the system locale, as the decimal sign may be a comma where the test
        // runs.
        QCOMPARE(ind.DeviceValueLabels[0][4]->text(), QLocale::system().toString(15.04, 'f', 2));
        QCOMPARE(ind.DeviceValueLabels[0][2]->text(), QStringLiteral("Battery"));
        QCOMPARE(TextColour(ind.DeviceValueLabels[0][2]), 0xFF0000u);
        QCOMPARE(w.Text("Label3"), QStringLiteral("Battery"));
        QCOMPARE(TextColour(w.Find("Label3")), 0xFF0000u);
        // The trailing spaces belong to the mode text, so an expected value without them would not
        // match.
        QCOMPARE(ind.DeviceValueLabels[0][0]->text(), QStringLiteral("Door guard    "));
        QCOMPARE(w.Text("Label1"), QStringLiteral("Door guard    "));
        QCOMPARE(TextColour(w.Find("Label1")), 0xFF00FFu);
        QCOMPARE(w.Text("Label2"), QStringLiteral("Vibration"));
        QCOMPARE(ind.DeviceValueLabels[0][1]->text(), QStringLiteral("Vibration"));
        QCOMPARE(ind.DeviceValueLabels[0][3]->text(), QStringLiteral("<3>"));

        // Address 19: the last column; address 24: column 0; address 5: column 0 too.
        const auto &last = ind.ModuleLabels[0][8];
        QCOMPARE(last[0]->text(), QStringLiteral("7"));
        // The second label is the address less 19: 19 gives 0 here, and address 5 gives the -14
        // below.
        QCOMPARE(last[1]->text(), QStringLiteral("0"));
        QCOMPARE(last[2]->text(), QStringLiteral("12"));
        QCOMPARE(last[3]->text(), QStringLiteral("559"));
        QVERIFY(ind.ModuleBoxes[0][8][0]->isChecked());
        QVERIFY(ind.ModuleBoxes[0][8][7]->isChecked());
        QVERIFY(!ind.ModuleBoxes[0][8][1]->isChecked());
        // The label shows the full 559 while the gauge stops at its maximum.
        QCOMPARE(ind.ModuleGauges[0][8]->value(), 420);
        QCOMPARE(TextColour(ind.ModuleGauges[0][8], QPalette::Highlight), 0x00FF00u);
        // Column 0 was written twice; the later entry stands.
        QCOMPARE(ind.ModuleLabels[0][0][1]->text(), QStringLiteral("-14"));
        QCOMPARE(ind.ModuleLabels[0][0][3]->text(), QStringLiteral("199"));
        QCOMPARE(ind.ModuleGauges[0][0]->value(), 199);
        QCOMPARE(TextColour(ind.ModuleGauges[0][0], QPalette::Highlight), 0xFF0000u);
    }

    void journalPendingBitColoursTheLogButton()
    {
        Window w;
        w.Show(Record(DeviceBytes{.out = 0x80}), 7);
        QCOMPARE(TextColour(w.form.ui().getLogButton, QPalette::ButtonText), 0xFF0000u);
        // 0x7F sets every bit except 7, so the colour must depend on that bit alone. It comes
        // second because the button starts out red: only the way back to the window's text colour
        // shows that a status sets it.
        w.Show(Record(DeviceBytes{.out = 0x7F}), 8);
        QCOMPARE(TextColour(w.form.ui().getLogButton, QPalette::ButtonText), TextColour(&w.form));
        QCOMPARE(w.form.ui().getLogButton->text(), QStringLiteral("Get log (8)"));
    }

    void controllersSourceTitleAppearsWithALongSourceText()
    {
        Window w;
        QLabel *title = w.ind().DeviceTitleLabels[0][1];
        w.Show(Record(DeviceBytes{.source = 0}));
        QVERIFY(title->isHidden());
        w.Show(Record(DeviceBytes{.source = 1}));
        QVERIFY(!title->isHidden());
        // Source 16 gives no text in Label2, as the last check shows, and still the title has to
        // stay.
        w.Show(Record(DeviceBytes{.source = 16}));
        QVERIFY(!title->isHidden());
        QCOMPARE(w.Text("Label2"), QString());
    }

    void furtherDeviceShowsInItsOwnGroupOnly()
    {
        Window w;
        DeviceBytes main{.powerMode = 4};
        // powerMode 18 is mode 9, of which the low three bits count: 9 & 7 = 1, the start mode.
        // Bit 0 is clear, so the power shows as external.
        DeviceBytes device{.in = 0x02, .extra = 0x1C, .out = 0x01, .battery = 255, .devices = 0x02, .powerMode = 18,
                           .source = 7, .modules = {{22, 20, 0x08, 0, 4}}};
        // The middle slot is device 3, which has index 2 in the indicator arrays, as the
        // controller takes index 0.
        w.Show(Record(main, {std::nullopt, device, std::nullopt}));
        const Indicators &ind = w.ind();
        QVERIFY(ind.InPortBoxes[2][1]->isChecked());
        QVERIFY(ind.OutPortBoxes[2][0]->isChecked());
        QVERIFY(ind.DeviceBoxes[2][1]->isChecked());
        // 255 steps of 0.060079 make 15.32. The controller shows 15.04 for the same byte, so the
        // two scales must not be swapped.
        QCOMPARE(ind.DeviceValueLabels[2][4]->text(), QLocale::system().toString(15.32, 'f', 2));
        QCOMPARE(ind.DeviceValueLabels[2][0]->text(), QStringLiteral("Start        "));
        QCOMPARE(TextColour(ind.DeviceValueLabels[2][0]), 0x008080u);
        QCOMPARE(ind.DeviceValueLabels[2][1]->text(), QStringLiteral("PROX2"));
        QCOMPARE(ind.DeviceValueLabels[2][2]->text(), QStringLiteral("External"));
        QCOMPARE(TextColour(ind.DeviceValueLabels[2][2]), 0x008000u);
        // The controller's source title depends on its source number, but here it stays hidden
        // although the source is 7.
        QVERIFY(ind.DeviceTitleLabels[2][1]->isHidden());
        // A charge byte of 0 is still expected to show a short red bar of 20, not an empty gauge.
        QCOMPARE(ind.ModuleGauges[2][6]->value(), 20);
        QCOMPARE(TextColour(ind.ModuleGauges[2][6], QPalette::Highlight), 0xFF0000u);
        // The lamps are labels seen by their background, hence the Window role. extra is 0x1C
        // here, bits 2 to 4, and all three are bright; with extra 0 below they turn to the dark
        // shades.
        QCOMPARE(TextColour(w.Find("Label25"), QPalette::Window), 0xFF0000u);
        QCOMPARE(TextColour(w.Find("Label26"), QPalette::Window), 0xFFFF00u);
        QCOMPARE(TextColour(w.Find("Label27"), QPalette::Window), 0x00FF00u);
        // The Status group follows the controller alone.
        QCOMPARE(w.Text("Label1"), QStringLiteral("Test          "));

        device.extra = 0;
        // Mode 7, the activated mode. The source is still 7, yet now the title has to appear.
        device.powerMode = 14;
        w.Show(Record(main, {std::nullopt, device, std::nullopt}));
        QVERIFY(!ind.DeviceTitleLabels[2][1]->isHidden());
        QCOMPARE(TextColour(w.Find("Label25"), QPalette::Window), 0x800000u);
        QCOMPARE(TextColour(w.Find("Label26"), QPalette::Window), 0x808000u);
        QCOMPARE(TextColour(w.Find("Label27"), QPalette::Window), 0x008000u);
    }

    void panelsAndPortColumnsFollowTheSlots_data()
    {
        QTest::addColumn<QList<bool>>("present");
        QTest::newRow("none") << QList<bool>{false, false, false};
        QTest::newRow("all") << QList<bool>{true, true, true};
        QTest::newRow("only device 3") << QList<bool>{false, true, false};
        QTest::newRow("devices 2 and 4") << QList<bool>{true, false, true};
    }
    void panelsAndPortColumnsFollowTheSlots()
    {
        QFETCH(QList<bool>, present);
        Window w;
        std::array<std::optional<DeviceBytes>, 3> further;
        w.Show(Record(DeviceBytes{}, {DeviceBytes{}, DeviceBytes{}, DeviceBytes{}}));   // start from the opposite
        for (int s = 0; s < 3; ++s)
            if (present[s])
                further[s] = DeviceBytes{.modules = NineModules(1)};
        w.Show(Record(DeviceBytes{}, further));
        const char *panels[] = {"Paneldis2", "Paneldis3", "Paneldis4"};
        // Slot s belongs to the panel of device s + 2 and to column s + 1 of the indicator arrays.
        // The panel and the boxes always have to be opposite: a covered group has no boxes shown
        // in the port columns.
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(w.Shown(panels[s]), !present[s]);
            for (QCheckBox *box : w.ind().InPortBoxes[s + 1])
                QCOMPARE(box->isHidden(), !present[s]);
            for (QCheckBox *box : w.ind().DeviceBoxes[s + 1])
                QCOMPARE(box->isHidden(), !present[s]);
            for (QCheckBox *box : w.ind().OutPortBoxes[s + 1])
                QCOMPARE(box->isHidden(), !present[s]);
        }
        // The controller's own column does not depend on the slots.
        QVERIFY(!w.ind().InPortBoxes[0][3]->isHidden());
    }

    void operatorControlsFollowTheControllersMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QStringList>("visible");
        const QStringList service = {"Button6", "Button14", "Button4", "Button17", "Button10", "Button12"};
        QTest::newRow("test") << 2 << false << service;
        QTest::newRow("test with keypad") << 2 << true << service + QStringList{"Button1"};
        QTest::newRow("vtl guard") << 4 << true << QStringList{"ButSwitch", "Button13", "Button7"};
        QTest::newRow("door guard") << 5 << false << QStringList{"Button12", "Button7"};
        QTest::newRow("room protect") << 6 << false << QStringList{"Button7"};
        QTest::newRow("activated") << 7 << false << QStringList{"Label2", "Label24", "Button7"};
        QTest::newRow("unknown 3") << 3 << false << QStringList{"Button7"};
        QTest::newRow("start") << 1 << true << QStringList{};
        QTest::newRow("door prot(BD): low bits 1") << 9 << true << QStringList{};
        QTest::newRow("mode 10: low bits 2") << 10 << false << service;
        QTest::newRow("mode 0") << 0 << false << QStringList{};
    }
    void operatorControlsFollowTheControllersMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, keypad);
        QFETCH(QStringList, visible);
        Window w;
        w.Show(Record(DeviceBytes{.devices = std::uint8_t(keypad ? 0x40 : 0), .powerMode = std::uint8_t(mode << 1)}));
        // A control expected here but missing from the table would show in
        // every mode, unchecked.
        for (const QString &name : visible)
            QVERIFY2(ModeControls(w.form).contains(name), qPrintable(name + QStringLiteral(" has no row in ModeRules()")));
        for (const QString &name : ModeControls(w.form))
            QVERIFY2(w.form.findChild<QWidget *>(name)->isHidden() != visible.contains(name), qPrintable(name));
        for (const char *name : {"Button2", "Button5", "Button3", "BitBtn1", "CheckBox1"})
            QVERIFY2(w.Shown(name), name);
        for (const char *name : {"Button8", "Button9", "Button11", "Button15", "Button16", "Button18", "Button19", "Button20"})
            QVERIFY2(!w.Shown(name), name);
    }

    void modeButtonsWaitForAStatusToSayTheMode()
    {
        Window w;
        for (const QString &name : ModeControls(w.form))
            if (qobject_cast<QPushButton *>(w.form.findChild<QWidget *>(name)))
                QVERIFY2(w.form.findChild<QWidget *>(name)->isHidden(), qPrintable(name));
        for (const char *name : {"Button2", "Button5", "Button3", "BitBtn1", "CheckBox1"})
            QVERIFY2(w.Shown(name), name);
        w.Show(Record(DeviceBytes{.powerMode = std::uint8_t(4 << 1)}));
        QVERIFY(w.Shown("Button7"));
    }

    void chargesOfNeighbouringModulesStayApart()
    {
        Window w;
        // All nine columns need text, which the full reply gives them.
        w.Show(FullRecord());
        const auto &labels = w.ind().ModuleLabels[0];
        for (int c = 0; c + 1 < int(labels.size()); ++c) {
            const QLabel *left = labels[c][Indicators::Charge];
            const QLabel *right = labels[c + 1][Indicators::Charge];
            // Each stays in its own column's cell, right-aligned, whole.
            QCOMPARE(left->x(), 24 + 20 * c);
            QVERIFY(left->alignment() & Qt::AlignRight);
            // Three digits are the longest charge, as a byte of 255 reads 559. The test takes 888
            // so that the result does not rest on the values in the reply.
            QVERIFY2(QFontMetrics(left->font()).horizontalAdvance(QStringLiteral("888")) < left->width(),
                     qPrintable(left->font().family()));
            QVERIFY(left->geometry().right() < right->x());
        }
    }

    void largerThanTheScreenTheWindowStartsAtItsTopLeft()
    {
        // The offscreen screen (800 x 600) is smaller than the window.
        Window w;
        w.form.show();
        const QRect available = w.form.screen()->availableGeometry();
        if (available.width() >= MainWindow::ClientWidth)
            QSKIP("the screen is wider than the window");
        QCoreApplication::processEvents();
        // The title bar and the top-left corner in reach (centred, the
        // frame would start far off the screen's top and left).
        const QRect frame = w.form.frameGeometry();
        QCOMPARE(frame.left(), available.left());
        QVERIFY2(available.contains(frame.topLeft()), qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
    }

    void tabMovesFromTheJournalGridToTheNextControl()
    {
        Window w;
        QStandardItemModel model(5, 4);
        w.form.AttachJournalModel(&model);
        // The window starts with opacity 0, so it is made opaque before it is shown and waited
        // for.
        w.form.setWindowOpacity(1.0);
        w.form.show();
        // Focus only takes effect in the active window; before that focusWidget() may be null and
        // the key would go nowhere.
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QTableView *grid = w.form.ui().journalGrid;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Tab);
        // By default a table view uses Tab to step from cell to cell, which would keep the focus
        // here for all 20 cells.
        QVERIFY(QApplication::focusWidget() != grid);
        QVERIFY(QApplication::focusWidget() && w.form.isAncestorOf(QApplication::focusWidget()));
        // and on round the window back into the grid
        for (int i = 0; i < 60 && QApplication::focusWidget() != grid; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    void journalGridMarksTheCurrentRowInANarrowIndicatorColumn()
    {
        Window w;
        QStandardItemModel model(5, 4);
        w.form.AttachJournalModel(&model);
        QTableView *grid = w.form.ui().journalGrid;
        grid->selectRow(2);
        QHeaderView *indicator = grid->verticalHeader();
        QCOMPARE(indicator->width(), RowIndicatorHeader::Width);
        const QImage seen = indicator->grab().toImage();
        // The picture has the screen's pixels: half as many again at 150 %.
        const qreal scale = seen.devicePixelRatio();
        const auto darkPixels = [&](int row) {
            const int top = indicator->sectionViewportPosition(row);
            int dark = 0;
            for (int y = qRound((top + 2) * scale); y < qRound((top + indicator->sectionSize(row) - 2) * scale); ++y)
                for (int x = qRound(2 * scale); x < seen.width() - qRound(2 * scale); ++x)
                    dark += qGray(seen.pixel(x, y)) < 64;
            return dark;
        };
        QVERIFY(darkPixels(2) > 8);
        QCOMPARE(darkPixels(1), 0);
        QCOMPARE(darkPixels(3), 0);
    }

    void journalGridScrolledToTheEndShowsItsTopRowWhole()
    {
        Window w;
        QStandardItemModel model(100, 4);
        w.form.AttachJournalModel(&model);
        // The viewport gets its real height only with the window shown, and the scroll position
        // depends on it.
        w.form.show();
        QTableView *grid = w.form.ui().journalGrid;
        grid->selectRow(99);
        grid->scrollToBottom();
        QCoreApplication::processEvents();
        // The row under the viewport's first pixel. Its position would be negative if scrolling to
        // the end had cut off its upper part.
        const int top = grid->rowAt(0);
        QCOMPARE(grid->rowViewportPosition(top), 0);
        // and the last row is in view, whole
        QVERIFY(grid->rowViewportPosition(99) >= 0);
        QVERIFY(grid->rowViewportPosition(99) + grid->rowHeight(99) <= grid->viewport()->height());
    }

    void cutReplyLeavesUnreceivedIndicatorsAsTheyWere()
    {
        Window w;
        w.Show(FullRecord());
        const Indicators &ind = w.ind();
        // Kept as text before the second reply, since the labels themselves may be written again.
        const QString device3LastCharge = ind.ModuleLabels[2][8][3]->text();
        const QString device4Battery = ind.DeviceValueLabels[3][4]->text();
        QVERIFY(!device3LastCharge.isEmpty());

        // Other values, cut in device 3's block after its third module.
        DeviceBytes main{.battery = 100, .powerMode = 8, .modules = NineModules(3)};
        // Seed 40 makes the new charges differ from those of FullRecord, which uses seed 14 for
        // device 3: column 2 goes from 118 to 144 and the last one would go from 250 to 20.
        DeviceBytes device{.battery = 10, .powerMode = 2, .modules = NineModules(40)};
        const QByteArray changed = Record(main, {device, device, device});
        // 55 bytes are the controller's part, 56 device 2's block, then come 11 bytes of device
        // 3's head, three modules of 5 and 4 bytes of the fourth: 141 of 223 bytes, ending inside
        // a module.
        w.Show(changed.left(55 + 56 + 11 + 3 * 5 + 4));
        const QString tenSteps = QLocale::system().toString(10 * 0.060079, 'f', 2);
        QCOMPARE(w.Text("Label1"), QStringLiteral("Vtl guard     "));
        QCOMPARE(ind.DeviceValueLabels[1][4]->text(), tenSteps);
        QCOMPARE(ind.DeviceValueLabels[2][4]->text(), tenSteps);
        // Column 2 is the third module, the last one that arrived whole. Its charge byte is 60 +
        // 22 * 2 + 40 = 144, converted by the same Charge() as the window's.
        QCOMPARE(ind.ModuleLabels[2][2][3]->text(), QString::number(ModuleEntry{0, 0, 0, std::uint8_t(60 + 44 + 40), 0}.Charge()));
        QCOMPARE(ind.ModuleLabels[2][8][3]->text(), device3LastCharge);
        QCOMPARE(ind.DeviceValueLabels[3][4]->text(), device4Battery);
        // A slot that was not received is not an absent one: the panel has to stay away and the
        // boxes have to stay shown.
        QVERIFY(!w.Shown("Paneldis4"));
        QVERIFY(!ind.InPortBoxes[3][0]->isHidden());

        // Shorter than the controller's own part: only the journal caption changes.
        w.form.ShowStatus(Decode(Record(DeviceBytes{.powerMode = 14}).left(9)), 5);
        QCOMPARE(w.Text("Label1"), QStringLiteral("Vtl guard     "));
        QCOMPARE(w.form.ui().getLogButton->text(), QStringLiteral("Get log (5)"));
    }

    void identificationFillsTheDeviceIdBoxAndClearsModules()
    {
        Window w;
        // Fills every module first, so that the loops below can tell clearing from never having
        // been filled.
        w.Show(FullRecord());
        w.form.ShowAccepted(SampleIdentity());
        QCOMPARE(w.form.windowOpacity(), 1.0);
        QCOMPARE(w.Text("Label13"), QStringLiteral("Vantrel 9 found!"));
        QCOMPARE(w.Text("Label14"), QStringLiteral("K9AB"));
        QCOMPARE(w.Text("Label16"), QStringLiteral("008.50"));
        QCOMPARE(w.Text("Label28"), QStringLiteral("V2.1 rel.07"));
        // Each serial byte is written as two hex digits, with a leading zero where it is needed.
        QCOMPARE(w.Text("Label18"), QStringLiteral("01 2A FF 3C"));
        for (const char *name : {"Label14", "Label15", "Label16", "Label17", "Label29", "Label28"})
            QVERIFY2(w.Shown(name), name);
        for (int d = 0; d < DeviceGroups; ++d) {
            for (int c = 0; c < 9; ++c) {
                for (QLabel *label : w.ind().ModuleLabels[d][c])
                    QVERIFY(label->text().isEmpty());
                for (QCheckBox *box : w.ind().ModuleBoxes[d][c])
                    QVERIFY(!box->isChecked());
                // Empty means 0 here, less than the 20 that a received charge of 0 shows.
                QCOMPARE(w.ind().ModuleGauges[d][c]->value(), 0);
            }
        }

        // Going back to searching clears the code and the firmware but leaves the serial number of
        // the last device standing.
        w.form.ShowSearching();
        QCOMPARE(w.Text("Label13"), QStringLiteral("Not Found!"));
        QCOMPARE(w.Text("Label14"), QString());
        QCOMPARE(w.Text("Label16"), QString());
        QCOMPARE(w.Text("Label18"), QStringLiteral("01 2A FF 3C"));

        w.form.ShowAccepted(SampleIdentity(5));
        QCOMPARE(w.Text("Label13"), QStringLiteral("Unknown found!"));
    }

    void clockRowsAppearWithTheFirstClockRecord()
    {
        Window w;
        QVERIFY(!w.form.ClockVisible());
        const QByteArray bytes = QByteArray::fromHex("00000000" "00000001" "8D0E0000" "05031F0E0709");
        const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
        // 11 bytes end one short of the third counter, so the record is incomplete and the rows
        // must stay hidden.
        w.form.ShowClock(DecodeClockRecord(data, 11));
        QVERIFY(!w.form.ClockVisible());
        w.form.ShowClock(DecodeClockRecord(data, 18));
        QVERIFY(w.form.ClockVisible());
        for (const char *name : {"Label5", "Label7", "Label9", "Label19", "Label20", "Label21"})
            QVERIFY2(w.Shown(name), name);
        QCOMPARE(w.Text("Label5"), QStringLiteral("    0:00.00"));
        // The counters are seconds with the low byte first: 00000001 is 16777216, which is 4660
        // hours, 20 minutes and 16 seconds. 8D0E0000 below is 3725, or 1:02.05. Hours are padded
        // to five places.
        QCOMPARE(w.Text("Label7"), QStringLiteral(" 4660:20.16"));
        QCOMPARE(w.Text("Label9"), QStringLiteral("    1:02.05"));
        // A null date stands for a clock that could not be read.
        w.form.ShowDeviceClock(QDateTime());
        QCOMPARE(w.Text("Label31"), QStringLiteral("Unknown"));
        const QDateTime clock(QDate(2031, 3, 5), QTime(14, 7, 9), Qt::UTC);
        w.form.ShowDeviceClock(clock);
        // Expects whatever ClockText gives, so this checks that the label uses it and not the
        // format itself.
        QCOMPARE(w.Text("Label31"), ClockText(clock));
    }

    void enterPressesTheFocusedButtonElseExit()
    {
        Window w;
        QSignalSpy exit(w.form.ui().exitButton, &QPushButton::clicked);
        QSignalSpy fanOn(w.form.ui().fanOnButton, &QPushButton::clicked);
        // Both keys are sent to the window and not to a button, so the window has to pass them on.
        // With no button in focus that is the default one.
        QTest::keyClick(&w.form, Qt::Key_Return);
        QCOMPARE(exit.size(), 1);
        w.form.ui().fanOnButton->setFocus();
        QTest::keyClick(&w.form, Qt::Key_Enter);
        QCOMPARE(fanOn.size(), 1);
        // Still 1: the focused button has taken the key, and Exit must not be pressed along with
        // it.
        QCOMPARE(exit.size(), 1);
    }

    void journalGridIsReadOnlyWithItsColumnWidths()
    {
        Window w;
        QStandardItemModel model(3, 4);
        w.form.AttachJournalModel(&model);
        QTableView *grid = w.form.ui().journalGrid;
        QCOMPARE(w.form.findChild<QTableView *>("DBGrid1"), grid);
        QCOMPARE(grid->model(), &model);
        QVERIFY(grid->horizontalHeader()->sectionSize(1) <= 515);   // it gives way to the others
        QCOMPARE(grid->horizontalHeader()->sectionSize(2), 41);
        QCOMPARE(grid->horizontalHeader()->sectionSize(3), 38);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!grid->verticalHeader()->isHidden());
        QVERIFY(grid->showGrid());
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        QCOMPARE(grid->horizontalHeader()->font().pixelSize(), 12);
        QVERIFY(grid->horizontalHeader()->font().bold());
    }

    // With every style this system has (Windows' own among them where it
    // runs) and its faces, the four columns stand whole left of the scroll
    // bar, each wide enough for its title, the IDs for "255".
    void everyJournalColumnIsReadable_data()
    {
        QTest::addColumn<QString>("styleName");
        for (const QString &name : QStyleFactory::keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyJournalColumnIsReadable()
    {
        QFETCH(QString, styleName);
        struct StyleBack {
            QString name = QApplication::style()->name();
            ~StyleBack() { QApplication::setStyle(name); }
        } styleBack;
        QVERIFY(QApplication::setStyle(styleName));
        Window w;
        QStandardItemModel model(100, 4);
        model.setHorizontalHeaderLabels({"Event time", "Event description", "ID1", "ID2"});
        w.form.AttachJournalModel(&model);
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QTableView *grid = w.form.ui().journalGrid;
        QVERIFY(grid->verticalScrollBar()->isVisible());
        const QHeaderView *header = grid->horizontalHeader();
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < 4; ++column) {
            const QString title = model.headerData(column, Qt::Horizontal).toString();
            const int left = header->sectionViewportPosition(column), width = header->sectionSize(column);
            QVERIFY2(left >= 0 && left + width <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1 at %2..%3, the viewport %4 wide")
                                    .arg(title).arg(left).arg(left + width).arg(grid->viewport()->width())));
            QVERIFY2(header->fontMetrics().horizontalAdvance(title) + margin <= width, qPrintable(title));
        }
        for (int column : {2, 3})
            QVERIFY(grid->fontMetrics().horizontalAdvance(QStringLiteral("255")) + 4 <= header->sectionSize(column));
        QVERIFY2(header->sectionSize(1) >= 400,
                 qPrintable(QStringLiteral("the description %1 wide beside the time's %2, the viewport %3 wide")
                                .arg(header->sectionSize(1)).arg(header->sectionSize(0)).arg(grid->viewport()->width())));
    }
};

// Creates the QApplication that widgets need before the test object runs. The include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"

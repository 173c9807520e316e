// The shared window chrome: the device-not-found window DeviceNotFoundDialog and the dim
// backdrop BackdropWindow painted over the main window.

#include "core/backdrop.h"
#include "core/backdrop_window.h"
#include "core/device_not_found_dialog.h"
#include "core/language.h"
#include "support/text_fit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace harlix;

namespace {

// Builds the device-not-found dialog and the dimming backdrop as real widgets and checks them
// through object names, geometry, fonts and rendered pixels. A slot ending in _data fills a table,
// and the slot of the same name then runs once per row and fetches its columns. Tests that call
// exec() queue their input beforehand, because exec() blocks until the dialog is answered.
// Language tests construct a Translations object before the dialog they inspect and keep it alive
// to the end, and they tell the two languages apart by the script of the letters.
bool HasCyrillic(const QString &text)
{
    // One Cyrillic letter is enough, so a Russian sentence that also holds digits such as 008.40
    // still counts. Empty text gives false.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

} // namespace

// Each test builds its own widgets, so no dialog or backdrop state passes from one slot to the
// next.
class ChromeTest : public QObject {
    Q_OBJECT
private slots:
    void deviceNotFoundWindowHasItsFixedLayout()
    {
        DeviceNotFoundDialog form;
        QCOMPARE(form.windowTitle(), QString("Error"));
        QCOMPARE(form.size(), QSize(431, 140));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

        // Children are looked up by object name, so renaming one in the dialog breaks these tests.
        // A missing child comes back as null, and the check after the lookup ends the test before
        // the pointer is used.
        const auto *label1 = form.findChild<QLabel *>("Label1");
        QVERIFY(label1);
        QCOMPARE(label1->text(), QString("DEVICE NOT FOUND"));
        QCOMPARE(label1->pos(), QPoint(134, 16));
        QVERIFY(label1->font().bold());
        // pixelSize() returns -1 for a font set in points, so this also requires a size given in
        // pixels.
        QCOMPARE(label1->font().pixelSize(), 16);

        const auto *label2 = form.findChild<QLabel *>("Label2");
        QVERIFY(label2);
        // The box leaves equal margins: it starts at 8 and spans 415, which leaves 431 - 423 = 8
        // on the right.
        QCOMPARE(label2->geometry(), QRect(8, 48, 415, 18));
        QVERIFY(label2->text().isEmpty());
        QCOMPARE(label2->alignment(), Qt::AlignCenter);
        QVERIFY(label2->font().bold());
        QCOMPARE(label2->font().pixelSize(), 15);
        QCOMPARE(label2->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));

        const auto *cancel = form.findChild<QPushButton *>("Button1");
        const auto *rescan = form.findChild<QPushButton *>("Button2");
        QVERIFY(cancel && rescan);
        QCOMPARE(cancel->text(), QString("Cancel"));
        QCOMPARE(cancel->pos(), QPoint(50, 88));
        QCOMPARE(rescan->text(), QString("Rescan"));
        QCOMPARE(rescan->pos(), QPoint(306, 88));
    }

    void reasonABridgeWouldNotOpenGrowsTheWindowBelowItsOwnTexts()
    {
        DeviceNotFoundDialog form;
        // The version sentence is set as well, so the test covers both texts at once and shows
        // that the reason moves neither label above it.
        form.SetVersionText(WrongVersionText("008.40"));
        const QString reason = QStringLiteral("Permission denied on /dev/ttyUSB0: add your user to the dialout group "
                                              "(then log in again), or install the udev rule");
        form.SetProblemText(reason);
        const auto *label3 = form.findChild<QLabel *>("Label3");
        // isHidden() is asked instead of isVisible() because the dialog is never shown here, and a
        // child of an unshown window is not visible even when it would appear with it.
        QVERIFY(label3 && !label3->isHidden());
        QCOMPARE(label3->text(), reason);
        QVERIFY(label3->wordWrap());
        QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QString("DEVICE NOT FOUND"));
        QCOMPARE(form.findChild<QLabel *>("Label2")->geometry(), QRect(8, 48, 415, 18));
        const auto *cancel = form.findChild<QPushButton *>("Button1");
        QVERIFY(cancel->y() >= label3->geometry().bottom());   // the buttons stand below the reason
        // The strip from the top of the buttons to the bottom edge stays 52 pixels high. If the
        // reason pushed the buttons from 88 to 128, the window would have to grow from 140 to 180.
        QCOMPARE(form.height() - cancel->y(), 140 - 88);
        QCOMPARE(form.width(), 431);

        DeviceNotFoundDialog plain;
        // An empty reason must leave the fixed layout untouched, with the third label hidden and
        // no extra height.
        plain.SetProblemText(QString());
        QVERIFY(plain.findChild<QLabel *>("Label3")->isHidden());
        QCOMPARE(plain.size(), QSize(431, 140));
    }

    void deviceNotFoundWindowAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("Cancel") << "Button1" << int(QDialog::Rejected);
        QTest::newRow("Rescan") << "Button2" << int(QDialog::Accepted);
        // The close box and Escape press no button, yet both must count as Cancel, so that
        // Accepted comes from Rescan alone.
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    }

    void deviceNotFoundWindowAnswers()
    {
        QFETCH(QString, action);
        DeviceNotFoundDialog form;
        // exec() runs its own event loop and returns only after an answer, so the action is queued
        // first and fires once that loop is running. Placed after exec(), it would never be
        // reached.
        QTimer::singleShot(0, &form, [&] {
            if (action == "close")
                form.close();
            else if (action == "escape")
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                form.findChild<QPushButton *>(action)->click();
        });
        // QTEST compares the returned code with the "result" column of the current row.
        QTEST(form.exec(), "result");
    }

    void wrongVersionTextNamesBothVersions_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("older firmware") << QByteArray("008.40")
                                        << "Found WRONG version 008.40. Need version 008.50";
        // With no refused version the sentence is empty, not a sentence with a gap in it, so the
        // label stays blank.
        QTest::newRow("none refused") << QByteArray() << QString();
        QTest::newRow("markup from the wire")
            << QByteArray("<b>9</b>") << "Found WRONG version <b>9</b>. Need version 008.50";
    }

    void wrongVersionTextNamesBothVersions()
    {
        QFETCH(QByteArray, version);
        QFETCH(QString, text);
        QCOMPARE(WrongVersionText(version), text);

        // Shown as it came: a controller's bytes are never read as markup.
        DeviceNotFoundDialog form;
        // The sentence goes through the dialog because SetVersionText may settle on another font
        // size; the width check below therefore measures with the label's own font afterwards.
        form.SetVersionText(WrongVersionText(version));
        const auto *label2 = form.findChild<QLabel *>("Label2");
        QCOMPARE(label2->text(), text);
        QCOMPARE(label2->textFormat(), Qt::PlainText);
        // Whatever face stands in for Tahoma, the whole line fits its box.
        QVERIFY(QFontMetrics(label2->font()).horizontalAdvance(text) <= label2->width());
        // Fitting the line must not be bought by dropping the bold face.
        QVERIFY(label2->font().bold());
    }

    // The same layout in both languages, in each of the window's states: a
    // refused firmware's sentence, a reason wrapped above the buttons, the
    // title inside the window.
    void deviceNotFoundTextsFitInEachLanguage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("reason");
        const QString driverReason = QStringLiteral("Permission denied on /dev/ttyUSB0: add your user to the dialout "
                                                    "group (then log in again), or install the udev rule");
        // Two languages times three states give six rows. The language is part of each row name,
        // so a failure tells which translation is too long.
        for (const bool russian : {false, true}) {
            const char *language = russian ? "Russian" : "English";
            QTest::addRow("nothing refused, in %s", language) << russian << QByteArray() << QString();
            QTest::addRow("a refused firmware, in %s", language) << russian << QByteArray("008.40") << QString();
            QTest::addRow("a refused firmware and a reason, in %s", language)
                << russian << QByteArray("008.40") << driverReason;
        }
    }
    void deviceNotFoundTextsFitInEachLanguage()
    {
        QFETCH(bool, russian);
        QFETCH(QByteArray, version);
        QFETCH(QString, reason);
        // Constructed ahead of the dialog, so that the texts the dialog creates are already in the
        // row's language.
        const Translations language(russian ? Language::Russian : Language::English);
        DeviceNotFoundDialog form;
        form.SetVersionText(ShownWrongVersionText(version));
        form.SetProblemText(reason);
        const QStringList clipped = test::ClippedTexts(form);
        // On failure the message lists each clipped text on a line of its own.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        const auto *title = form.findChild<QLabel *>("Label1");
        // QRect::right() is the last column inside the rectangle, so a title ending at column 430
        // still fits a window 431 wide.
        QVERIFY(title->geometry().right() < form.width());
        // Comparing with the flag checks both directions: Russian rows need Cyrillic letters, and
        // English rows must have none.
        QCOMPARE(HasCyrillic(title->text()), russian);
        // The sentence gives way to a smaller face no more than the English
        // one does where Tahoma is missing.
        DeviceNotFoundDialog english;
        // WrongVersionText stays English even while Russian is active, so this second dialog
        // supplies the English font size as the measure. In the English rows, both dialogs should
        // end up with the same size.
        english.SetVersionText(WrongVersionText(version));
        QVERIFY(form.findChild<QLabel *>("Label2")->font().pixelSize()
                >= english.findChild<QLabel *>("Label2")->font().pixelSize());
        for (const char *name : {"Button1", "Button2"})
            QCOMPARE(HasCyrillic(form.findChild<QPushButton *>(name)->text()), russian);
    }

    // The runs without a window report a refused firmware with the same
    // sentence; theirs stays English whatever the window speaks.
    void refusedFirmwareIsEnglishForTheDocumentsAndTranslatedInTheWindow()
    {
        const Translations russian(Language::Russian);
        QCOMPARE(WrongVersionText("008.40"), QStringLiteral("Found WRONG version 008.40. Need version 008.50"));
        const QString shown = ShownWrongVersionText("008.40");
        // The translation must carry both the version found and the version needed, with the
        // digits unchanged.
        QVERIFY2(HasCyrillic(shown) && shown.contains("008.40") && shown.contains("008.50"), qPrintable(shown));
        QVERIFY(ShownWrongVersionText(QByteArray()).isEmpty());
        // A version from the wire is taken as it came, placeholders and all.
        QVERIFY(ShownWrongVersionText("%2").contains("%2"));
    }

    void deviceNotFoundWindowStartsOnRescan()
    {
        DeviceNotFoundDialog form;
        QTimer::singleShot(0, &form, [&] {
            // Focus is checked before the key press, so Accepted below is known to come from
            // Return on Rescan and not from some other default.
            QCOMPARE(form.focusWidget(), form.findChild<QPushButton *>("Button2"));
            QTest::keyClick(form.focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
    }

    void backdropDimsTheMainWindowFromInsideAndTakesNoInput()
    {
        QWidget mainWindow;
        QPalette white = mainWindow.palette();
        // A plain white, self-filled background makes the undimmed pixel value known, which the
        // arithmetic on the grabbed image relies on.
        white.setColor(QPalette::Window, Qt::white);
        mainWindow.setPalette(white);
        mainWindow.setAutoFillBackground(true);
        auto *button = new QPushButton(QStringLiteral("Exit"), &mainWindow);
        button->setGeometry(10, 10, 80, 25);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        mainWindow.setGeometry(40, 30, 400, 300);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        // Construction alone must not dim anything; the backdrop appears only on ShowBackdrop.
        BackdropWindow backdrop(&mainWindow);
        QVERIFY(!backdrop.isVisible());
        // The main window grows before the next dialog.
        mainWindow.resize(640, 480);
        // The window was 400 by 300 when the backdrop was built and is 640 by 480 now, so the size
        // has to be taken when showing and not just at construction.
        backdrop.ShowBackdrop(mainWindow);
        QVERIFY(backdrop.isVisible());
        // Painted inside the main window, so no compositor is needed and no
        // other window can ever lie under it.
        QVERIFY(!backdrop.isWindow());
        QCOMPARE(backdrop.parentWidget(), &mainWindow);
        QCOMPARE(backdrop.geometry(), mainWindow.rect());

        // White seen through black at 50 of 255.
        const QImage seen = mainWindow.grab().toImage();
        // This point is clear of the button and just below the last row of the former 300-pixel
        // height, so it is dimmed only if the backdrop covers the grown area.
        const QColor dimmed = seen.pixelColor(300, 300);
        QCOMPARE(dimmed.red(), 255 - 50);
        QCOMPARE(dimmed.green(), 255 - 50);

        // No clicks through it, no keys, no focus.
        QVERIFY(!backdrop.isEnabled());
        QCOMPARE(backdrop.focusPolicy(), Qt::NoFocus);
        // The click is sent to whatever child is found over the button's area. The same call after
        // hiding must reach the button, which shows that the backdrop was what stopped it.
        QTest::mouseClick(mainWindow.childAt(QPoint(20, 20)), Qt::LeftButton);
        QCOMPARE(clicks, 0);

        backdrop.HideBackdrop(mainWindow);
        QVERIFY(!backdrop.isVisible());
        QCOMPARE(mainWindow.grab().toImage().pixelColor(300, 300), QColor(Qt::white));
        QTest::mouseClick(mainWindow.childAt(QPoint(20, 20)), Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // Shows and hides are paired by nesting: after two shows, the first hide leaves the backdrop
    // up and the second removes it.
    void nestedDialogsKeepTheMainWindowDimmedUntilTheLastCloses()
    {
        QWidget mainWindow;
        mainWindow.resize(300, 200);
        mainWindow.show();
        MainWindowBackdrop backdrop(mainWindow);
        const BackdropWindow &form8 = backdrop.Window();

        backdrop.ShowBackdrop();   // the system information
        backdrop.ShowBackdrop();   // the battery timer over it
        backdrop.HideBackdrop();   // the battery timer closes
        QVERIFY(form8.isVisible());
        backdrop.HideBackdrop();   // the system information closes
        QVERIFY(!form8.isVisible());
        // A surplus hide must not be carried forward as a debt. If the depth fell to -1, the next
        // show would only bring it back to 0 and the window would stay bright.
        backdrop.HideBackdrop();   // one too many changes nothing
        backdrop.ShowBackdrop();
        QVERIFY(form8.isVisible());
    }
};

// QTEST_MAIN creates the application object that widgets need before any of them is built.
QTEST_MAIN(ChromeTest)
#include "tst_chrome.moc"

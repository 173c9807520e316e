// Every window's frame stays inside the screen's available area; one larger
// than the area starts at its top-left, so its title bar stays in reach.

#include "status/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QtTest>

using namespace harlix;

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this first, then runs the test of the same name once for each row.
    void frameIsMovedInAsLittleAsItNeeds_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        const QRect laptop(0, 0, 1366, 740);   // 1366 x 768 less a panel
        QTest::newRow("inside stays") << QRect(100, 50, 431, 140) << laptop << QPoint(100, 50);
        QTest::newRow("off the left and top") << QRect(-40, -10, 431, 140) << laptop << QPoint(0, 0);
        // The far edges end up flush: 1366 - 431 = 935 across and 740 - 140 = 600 down.
        // QRect::right() and bottom() lie one pixel short of left + width and top + height, so
        // using them unadjusted would give 934 and 599.
        QTest::newRow("off the right and bottom") << QRect(1200, 700, 431, 140) << laptop << QPoint(935, 600);
        // Each axis is fitted by itself: 39 + 1289 = 1328 fits the width, so x stays, while 815 is
        // taller than 740, so y goes to the top of the area.
        QTest::newRow("main window on a laptop") << QRect(39, -23, 1289, 815) << laptop << QPoint(39, 0);
        QTest::newRow("main window at scale 2") << QRect(-488, -286, 1289, 815) << QRect(0, 0, 800, 500)
                                                << QPoint(0, 0);
        // The area need not start at 0; the limit is its own left edge, 48.
        QTest::newRow("panel on the left") << QRect(0, 0, 300, 200) << QRect(48, 0, 1000, 700) << QPoint(48, 0);
        QTest::newRow("second screen") << QRect(1500, 100, 300, 200) << QRect(1366, 0, 1024, 768)
                                       << QPoint(1500, 100);
    }

    void frameIsMovedInAsLittleAsItNeeds()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QTEST(FittedTopLeft(frame, available), "topLeft");
    }

    void centredWindowLargerThanTheScreenStartsAtItsTopLeft()
    {
        // Plain centring would put x at (800 - 1289) / 2, about -244. The second window fits, so
        // it gets (800 - 400) / 2 = 200 and (500 - 300) / 2 = 100.
        QCOMPARE(CentredTopLeft(QRect(0, 0, 1289, 815), QRect(0, 0, 800, 500)), QPoint(0, 0));
        QCOMPARE(CentredTopLeft(QRect(0, 0, 400, 300), QRect(0, 0, 800, 500)), QPoint(200, 100));
    }

    void windowShownOffTheScreenIsBroughtOn()
    {
        ScreenFit fit;
        // A filter on the application object sees the events of both dialogs without being told of
        // them. It must be in place before the first show().
        qApp->installEventFilter(&fit);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

        QDialog dialog;
        dialog.setFixedSize(300, 200);
        dialog.move(available.left() - 500, available.bottom() + 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(available.contains(dialog.frameGeometry()));

        QDialog large;
        large.setFixedSize(available.size() + QSize(200, 100));
        large.move(available.center());
        large.show();
        QVERIFY(QTest::qWaitForWindowExposed(&large));
        QCOMPARE(large.frameGeometry().topLeft(), available.topLeft());
        qApp->removeEventFilter(&fit);
    }
};

QTEST_MAIN(ScreenFitTest)
#include "tst_screen_fit.moc"

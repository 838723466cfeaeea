// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a desktop of two screens side by side, the primary one on the left (run with the
// offscreen platform configured by TwoScreens.json): it stands centred on the desktop that spans
// both, not on the primary screen.
#include "DesktopPlacement.h"
#include "MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TwoScreensTest : public QObject {
    Q_OBJECT

private slots:
    void theDesktopSpansBothScreens()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
        QCOMPARE(QGuiApplication::primaryScreen()->virtualGeometry(), QRect(0, 0, 3200, 1200));
    }

    void windowIsCentredOnTheWholeDesktop()
    {
        QWidget window;
        PlaceAtDesktopCentre(window, TMainWindow::DesignSize, TMainWindow::CanvasSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // (3200 - 451) / 2 and (1200 - 778) / 2: astride both screens, mostly on the right one.
        QCOMPARE(window.frameGeometry(), QRect(1374, 211, 451, 778));
        QCOMPARE(window.screen()->name(), QStringLiteral("right"));
    }
};

QTEST_MAIN(TwoScreensTest)
#include "TwoScreensTest.moc"

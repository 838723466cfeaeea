// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"
#include "BoxAnswerer.h"
#include "Button.h"
#include "ControlLookup.h"
#include "DesktopPlacement.h"
#include "Edit.h"
#include "ErrorReport.h"
#include "KeyboardKey.h"
#include "MainWindow.h"
#include "WindowDesign.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <tuple>

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills the table for the slot of the same name, which then runs once per
// row and reads its columns with QFETCH.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    // The rows pin down an order of steps: the folders go first, then everything from the first
    // full stop, then the letters after the first are lowered. Cutting before removing the folders
    // would turn "/a.b/c.d/Prog" into "a" or nothing.
    void titleComesFromTheExecutableName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("installed") << "/usr/bin/tabrelles"
                                   << "tabrelles";
        QTest::newRow("first letter kept, rest lowered") << "/opt/TABRELLES"
                                                         << "Tabrelles";
        QTest::newRow("cut at the first full stop") << "/x/My.Drill.bin"
                                                    << "My";
        QTest::newRow("full stops in folders ignored") << "/a.b/c.d/Prog"
                                                       << "Prog";
        QTest::newRow("bare name") << "tabrelles"
                                   << "tabrelles";
        QTest::newRow("accented") << "/x/ÉCOLE"
                                  << "École";
        // The cut falls at position 0, so the title is empty rather than the whole name.
        QTest::newRow("nothing before the full stop") << "/x/.hidden"
                                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void titleComesFromTheExecutableName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }

    // The rule compares the last character with the full stop, U+002E. Characters with a higher
    // code get one added: "7" (U+0037), "/" (U+002F), "à" (U+00E0). The full stop itself and those
    // below it, such as "!", "," and "-", are left as they are. An empty message has no last
    // character and stays empty.
    void reportAddsAFullStopAfterCharactersPastIt_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("conversion message") << "'abc' n'est pas une valeur entière correcte"
                                            << "'abc' n'est pas une valeur entière correcte.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("digit") << "7"
                               << "7.";
        QTest::newRow("accented letter") << "déjà"
                                         << "déjà.";
        QTest::newRow("slash sorts after the full stop") << "a/"
                                                         << "a/.";
        QTest::newRow("exclamation mark") << "Oups!"
                                          << "Oups!";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("full stop") << "Fin."
                                   << "Fin.";
        QTest::newRow("hyphen sorts before the full stop") << "a-"
                                                           << "a-";
        QTest::newRow("space") << "a "
                               << "a ";
    }

    void reportAddsAFullStopAfterCharactersPastIt()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorReportText(message), shown);
    }

    // The one test that shows the real box, answered as the child would.
    void reportShowsAnErrorBoxOverTheWindowThenGivesTheFocusBack()
    {
        // The box is expected to take its title from the application name, so it is set to a known
        // value first.
        QApplication::setApplicationName(QStringLiteral("tabrelles"));
        QWidget window;
        auto* pressed = new QPushButton(QStringLiteral("Vérifier"), &window);
        window.show();
        // Keyboard focus needs an active window. Without this wait, the focus set below might not
        // be in place when the box opens, and the last check would mean nothing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        pressed->setFocus();

        // The box's properties are copied out here and compared after it has closed. A QCOMPARE
        // that failed inside the callback would leave just the callback, before the key that
        // closes the box.
        int boxes = 0;
        QString title;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QWidget* parent = nullptr;
        TBoxAnswerer answerer([&](QMessageBox& box) {
            ++boxes;
            title = box.windowTitle();
            text = box.text();
            format = box.textFormat();
            icon = box.icon();
            buttons = box.standardButtons();
            parent = box.parentWidget();
            // Answers the box from the keyboard, through its default button. ShowErrorReport does
            // not return until the box is gone.
            QTest::keyClick(&box, Qt::Key_Enter);
        });
        // Started before the report, because the next call blocks while the box is open and
        // nothing after it could answer.
        answerer.Start();
        // The message holds markup and lacks its full stop, so one string tests both plain display
        // and the added punctuation.
        ShowErrorReport(window, QStringLiteral("'<b>7</b>' n'est pas une valeur entière correcte"));
        answerer.Stop();

        QCOMPARE(boxes, 1);
        QCOMPARE(title, QStringLiteral("tabrelles"));
        // What the child typed shows as typed, never as markup.
        QCOMPARE(text, QStringLiteral("'<b>7</b>' n'est pas une valeur entière correcte."));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(parent, &window);
        // Activation comes back through the event loop after the box closes, so this waits for it.
        // The focus can be compared directly once the window is active.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), pressed);
    }

    // Four keys with three rows each: repeats marked as such, repeats that look like ordinary
    // presses, and events whose times don't differ. Neither the repeat mark nor the time can
    // therefore be the sole means of telling a held key from a fresh press.
    void aKeyHeldAsTheBoxOpensDoesNotAnswerIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("clicked");
        // Enter and Space press « Vérifier », which reports; Escape presses nothing, so the child
        // holds it while clicking.
        for (const auto& [name, key, clicked] : {std::tuple{"Return", Qt::Key_Return, false},
                                                 std::tuple{"keypad Enter", Qt::Key_Enter, false},
                                                 std::tuple{"Space", Qt::Key_Space, false},
                                                 std::tuple{"Escape", Qt::Key_Escape, true}}) {
            for (const bool marked : {true, false}) {
                // The key goes in as an int to match the type of the column, which QFETCH must
                // name exactly.
                QTest::addRow("%s, %s", name, marked ? "marked repeats" : "unmarked repeats")
                    << int(key) << marked << true << clicked;
            }
            // Then no two events differ in time, and a fresh press must still answer the box.
            QTest::addRow("%s, through a screen reader", name)
                << int(key) << true << false << clicked;
        }
    }

    void aKeyHeldAsTheBoxOpensDoesNotAnswerIt()
    {
        QFETCH(int, key);
        QFETCH(bool, marked);
        QFETCH(bool, timed);
        QFETCH(bool, clicked);
        int reports = 0;
        // Stands in for the window's reporting: it counts the reports, then opens the real box so
        // that the keys meet the real dialog.
        TWindowDriver driver([&reports](QWidget& parent, const QString& message) {
            ++reports;
            ShowErrorReport(parent, message);
        });
        QVERIFY(driver.Show());
        driver.Draw(QStringLiteral("3"));
        driver.Answer();
        // An empty answer in row 5, which « Vérifier » reports.
        Control<TEdit>(driver.Form(), RowNames[4].Answer)->clear();
        // Gives « Vérifier » the focus, so that the held key lands on it and opens the box by
        // itself in the rows without a click.
        Control<TButton>(driver.Form(), "Button2")->setFocus();

        TKeyboardKey held(Qt::Key(key), marked, timed);
        // Both start false, so the test also fails if no box opens and the callback does not run.
        bool openAfterRepeats = false;
        bool closedByFreshPress = false;
        TBoxAnswerer answerer([&](QMessageBox& box) {
            // Continues the press made before the box opened: ten repeats, then the release, now
            // reaching the box. The release counts too, because a Qt button answers to Space when
            // the key comes up, not when it goes down.
            held.Repeat(10);
            held.Release();
            openAfterRepeats = box.isVisible();
            // A fresh press makes sense only if the box is still there. Its release is sent before
            // looking, since Space may need it to click. Without this second half, a box that
            // ignored the keyboard altogether would pass.
            if (openAfterRepeats) {
                held.Press();
                held.Release();
                closedByFreshPress = !box.isVisible();
            }
            // Closed here if the keys left it open, so that the test fails rather than waits.
            box.done(QMessageBox::Ok);
        });
        answerer.Start();
        // With Return, Enter or Space the box opens and closes inside this call, so the answerer
        // must already be running. With Escape the call merely leaves the key down, and the check
        // below opens the box.
        held.Press();
        if (clicked) {
            driver.Check();
        }
        answerer.Stop();

        // More than one report would mean that a repeat or the closing key had reached « Vérifier
        // » again.
        QCOMPARE(reports, 1);
        QVERIFY(openAfterRepeats);
        QVERIFY(closedByFreshPress);
        QCOMPARE(driver.Stage(), TWindowDriver::EStage::Stopped);
    }

    // Closing the box is not the only way out: the window may go, taking its box with it.
    void reportReturnsWhenTheWindowGoesWhileItsBoxIsOpen()
    {
        // On the heap, so that the callback can delete it. The QPointer turns null when that
        // happens, which the check at the end uses.
        QPointer<QWidget> window = new QWidget;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The box is a child of the window, so deleting the window destroys the box while
        // ShowErrorReport is still running. That function must come back without touching either
        // of them.
        TBoxAnswerer answerer([&window](QMessageBox&) { delete window; });
        answerer.Start();
        ShowErrorReport(*window, QStringLiteral("'' n'est pas une valeur entière correcte"));
        answerer.Stop();
        QVERIFY(window.isNull());
        // A modal widget left behind would block input to the windows of the tests that follow.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Half the spare room on each axis, rounded down: (1280 - 451) / 2 = 414 and (1024 - 778) / 2
    // = 123. A desktop smaller than the window would give a negative position, and 0 is used
    // instead so that the top left corner stays visible. Two screens count as one wide desktop, so
    // the window then lies across the join at 1280.
    void windowIsCentredOnTheDesktop_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("one screen") << QSize(1280, 1024) << QPoint(414, 123);
        QTest::newRow("odd room truncated") << QSize(1282, 1025) << QPoint(415, 123);
        QTest::newRow("two screens side by side") << QSize(2560, 1024) << QPoint(1054, 123);
        QTest::newRow("desktop smaller than the window") << QSize(400, 600) << QPoint(0, 0);
        QTest::newRow("exactly the window") << QSize(451, 778) << QPoint(0, 0);
    }

    void windowIsCentredOnTheDesktop()
    {
        QFETCH(QSize, desktop);
        QFETCH(QPoint, topLeft);
        QCOMPARE(DesktopCentre(desktop, {451, 778}), topLeft);
    }

    // The offscreen platform frames a maximised window as before, and a full-screen one not at
    // all: the frame changes, and must still be left alone until the window is restored.
    void maximisingAndRestoringAreLeftAlone_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("full screen, without a frame") << Qt::WindowFullScreen;
    }

    void maximisingAndRestoringAreLeftAlone()
    {
        QFETCH(Qt::WindowState, state);
        QWidget window;
        // The first size is the whole window with its frame, the second the least room its content
        // needs.
        PlaceAtDesktopCentre(window, {451, 778}, {433, 737});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect placed = window.geometry();
        const QScreen* screen = window.screen();
        // A maximised window leaves panels uncovered, whereas a full-screen one covers the entire
        // screen.
        const QRect filled =
            state == Qt::WindowFullScreen ? screen->geometry() : screen->availableGeometry();

        window.setWindowState(state);
        QTRY_COMPARE(window.frameGeometry(), filled);
        // Lets any placement still queued run, then compares again. A correction that came late
        // would move the window after the first comparison had passed.
        QCoreApplication::processEvents();
        QCOMPARE(window.frameGeometry(), filled);

        // Restoring changes the frame once more. The window must return to the geometry noted
        // before, without being centred or resized afresh.
        window.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(window.geometry(), placed);
        QCoreApplication::processEvents();
        QCOMPARE(window.geometry(), placed);
    }

    // The frame comes out of the 451 x 778 design as long as 433 x 737 is left for the content;
    // otherwise the outer size grows. The window is centred on the desktop, and where it does not
    // fit the available area it is shrunk and moved inside it.
    void windowKeepsItsDesignWhereReadableElseGrowsOrShrinks_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("no window manager")
            << screen << screen << QMargins() << QRect(414, 123, 451, 778);
        QTest::newRow("thin frame, left alone")
            << screen << screen << QMargins(1, 20, 1, 5) << QRect(414, 123, 451, 778);
        QTest::newRow("no side borders")
            << screen << screen << QMargins(0, 18, 0, 3) << QRect(414, 123, 451, 778);
        // The limit itself: 451 - 18 = 433 and 778 - 41 = 737, so nothing grows.
        QTest::newRow("frame leaving exactly the content")
            << screen << screen << QMargins(9, 36, 9, 5) << QRect(414, 123, 451, 778);
        // The content needs 737 + 42 + 5 = 784 in height, and centring that gives y = (1024 - 784)
        // / 2 = 120. The width still suffices.
        QTest::newRow("thick title bar grows the height")
            << screen << screen << QMargins(5, 42, 5, 5) << QRect(414, 120, 451, 784);
        // The same on the other axis: 433 + 24 = 457, and (1280 - 457) / 2 gives x = 411.
        QTest::newRow("wide side borders grow the width")
            << screen << screen << QMargins(12, 20, 12, 5) << QRect(411, 123, 457, 778);
        // The window ends at 123 + 778 = 901, above the panel at 990, so it stays centred on the
        // full desktop rather than on the available area.
        QTest::newRow("panel not subtracted where the window fits")
            << screen << QRect(0, 0, 1280, 990) << QMargins(1, 20, 1, 5)
            << QRect(414, 123, 451, 778);
        QTest::newRow("netbook: shrunk to the screen's height")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 600) << QMargins(1, 20, 1, 5)
            << QRect(286, 0, 451, 600);
        // Grown to 784 by the frame, then cut to the 736 available. Centring on the desktop would
        // put it at y = 16, under the panel, so it moves down to 32.
        QTest::newRow("laptop with a top panel: below the panel")
            << QRect(0, 0, 1366, 768) << QRect(0, 32, 1366, 736) << QMargins(5, 42, 5, 5)
            << QRect(457, 32, 451, 736);
        QTest::newRow("scaled twice: 1920 x 1080 seen as 960 x 540")
            << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 540) << QMargins(1, 20, 1, 5)
            << QRect(254, 0, 451, 540);
        QTest::newRow("scaled by 1.5: 1920 x 1080 seen as 1280 x 720")
            << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << QMargins(5, 42, 5, 5)
            << QRect(414, 0, 451, 720);
        QTest::newRow("screen narrower and lower than the window")
            << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300) << QMargins(1, 20, 1, 5)
            << QRect(0, 0, 400, 300);
        // Centring gives x = 1054 and a right edge at 1505, past the left screen's 1280, so x
        // becomes 1280 - 451 = 829. The height is cut to 700 for the same reason.
        QTest::newRow("two screens, the left one low: inside the left one")
            << QRect(0, 0, 2560, 1024) << QRect(0, 0, 1280, 700) << QMargins(1, 20, 1, 5)
            << QRect(829, 0, 451, 700);
    }

    void windowKeepsItsDesignWhereReadableElseGrowsOrShrinks()
    {
        QFETCH(QRect, desktop);
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, placed);
        // The result is the outer rectangle, frame included, not the content's geometry.
        QCOMPARE(FramePlacement(desktop, available, frame, {451, 778}, {433, 737}), placed);
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(ShellTest)
#include "ShellTest.moc"

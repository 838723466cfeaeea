// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"
#include "BoxAnswerer.h"
#include "DesktopPlacement.h"
#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class ShellTest : public QObject {
    Q_OBJECT

private slots:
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
        QApplication::setApplicationName(QStringLiteral("tabrelles"));
        QWidget window;
        auto* pressed = new QPushButton(QStringLiteral("Vérifier"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        pressed->setFocus();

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
            QTest::keyClick(&box, Qt::Key_Enter);
        });
        answerer.Start();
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
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), pressed);
    }

    // Closing the box is not the only way out: the window may go, taking its box with it.
    void reportReturnsWhenTheWindowGoesWhileItsBoxIsOpen()
    {
        QPointer<QWidget> window = new QWidget;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        TBoxAnswerer answerer([&window](QMessageBox&) { delete window; });
        answerer.Start();
        ShowErrorReport(*window, QStringLiteral("'' n'est pas une valeur entière correcte"));
        answerer.Stop();
        QVERIFY(window.isNull());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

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
};

QTEST_MAIN(ShellTest)
#include "ShellTest.moc"

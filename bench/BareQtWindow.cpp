// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start-up: what any Qt Widgets window of the same size costs, one
// QWidget with one QLabel and nothing else.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(451, 778);
    QLabel label(QStringLiteral("Une fenêtre Qt nue"), &window);
    label.move(12, 12);
    window.show();
    return QApplication::exec();
}

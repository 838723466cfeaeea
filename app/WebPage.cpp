// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebPage.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <emscripten/val.h>

#include <string>

QString PagePath()
{
    const emscripten::val location = emscripten::val::global("location");
    return QString::fromStdString(location["pathname"].as<std::string>());
}

void InstallPageFonts()
{
    for (const QString& face : {QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
                                QStringLiteral(":/fonts/LiberationSans-Bold.ttf")}) {
        QFontDatabase::addApplicationFont(face);
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void TellPageWhenClosed(QApplication& application)
{
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, [] {
        // The page names the function; a page without it simply keeps its canvas.
        const emscripten::val ended = emscripten::val::global("tabrellesEnded");
        if (ended.typeOf().as<std::string>() == "function") {
            ended();
        }
    });
}

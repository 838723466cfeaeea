// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrenchTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallFrenchTranslation(QApplication& application)
{
    auto* translator = new QTranslator(&application);
    // Without Debian's translations Qt's texts stay in English; the program works all the same.
    if (translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

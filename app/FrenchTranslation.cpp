// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrenchTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallFrenchTranslation(QApplication& application)
{
    auto* translator = new QTranslator(&application);
    // Built in where the system has no Qt translations to share (Windows); otherwise the
    // system's. Without either Qt's texts stay in English; the program works all the same.
    const QString catalogue = QStringLiteral("qtbase_fr");
    if (translator->load(catalogue, QStringLiteral(":/i18n")) ||
        translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

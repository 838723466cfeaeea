// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillState.h"

#include <QMap>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

// The window as the tests expect to find it: the names of its controls, where they lie and the
// texts they show. The scripts' own table, tabrelles_test/window.py, is checked against this one.

// The controls of one question row, by name.
struct TRowNames {
    QString Question;
    QString Answer;
    QString Verdict;
};

// Row 1 first. Rows 11 and 12 were added after the others, hence their later numbers.
extern const std::array<TRowNames, RowCount> RowNames;

inline const QString WindowTitle = QStringLiteral("Entraînements aux Tabrelles");
inline const QString Instruction =
    QStringLiteral("Donne ici le chiffre du Livret que tu désires entraîner");
inline const QString RangeMessage = QStringLiteral("Tu dois donner un nombre entre 1 et 24");
inline const QString DrawCaption = QStringLiteral("Tirage au sort");
inline const QString CheckCaption = QStringLiteral("Vérifier");
inline const QString RestartCaption = QStringLiteral("Recommencer");
inline const QString QuitCaption = QStringLiteral("Quitter");
inline const QString RightVerdict = QStringLiteral("Réponse juste");
inline const QString WrongVerdict = QStringLiteral("Réponse fausse");

QString Prompt(std::int32_t table);
QString Question(std::int32_t multiplier, std::int32_t table);
QString Score(std::int32_t correct);
QString TimeLine(std::int64_t seconds);
QString AttemptsLine(std::int32_t attempts);
// What the window reports of a text that is no whole number; the error box adds a full stop.
QString ConversionMessage(const QString& text);

// Each control's rectangle in the client area, by name. The heading and the instruction then
// size themselves to their text.
const QMap<QString, QRect>& DesignGeometry();

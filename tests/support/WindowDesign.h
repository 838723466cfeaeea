// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillState.h"

#include <QString>

#include <array>
#include <cstdint>

// The window as the tests expect to find it: the names of its controls and the texts it shows.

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
inline const QString RightVerdict = QStringLiteral("Réponse juste");
inline const QString WrongVerdict = QStringLiteral("Réponse fausse");

QString Prompt(std::int32_t table);
QString Question(std::int32_t multiplier, std::int32_t table);
QString Score(std::int32_t correct);
QString TimeLine(std::int64_t seconds);
QString AttemptsLine(std::int32_t attempts);
// What the window reports of a text that is no whole number; the error box adds a full stop.
QString ConversionMessage(const QString& text);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindow.h"
#include "MultiplierDraw.h"
#include "ScriptedRandom.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>

// The window, driven as a child drives it, with the keys and the mouse, on a clock the test
// moves; and the stage it is at, told by which of its controls show.
class TWindowDriver {
    Q_GADGET

public:
    enum class EStage {
        Choosing,  // the table number asked
        Rejected,  // asked again, under the range message
        Answering, // the questions drawn, not checked yet
        Stopped,   // a first check stopped by an unreadable answer: verdicts above it, no score
        Checked,   // verdicts and a score, not all right yet
        Done,      // all right: the time and attempts lines, and « Recommencer »
        None,      // what no stage shows
    };
    Q_ENUM(EStage)

    // The table GoTo draws, and how long after the draw its last check comes.
    static constexpr std::int32_t StageTable = 7;
    static constexpr std::int64_t DoneAfterMicros = 42'000'000;

    // The window around a drill on this driver's clock and `random`; by default the draw asks
    // the multipliers 1 to 12 in row order.
    explicit TWindowDriver(TErrorReport errorReport,
                           std::unique_ptr<TRandom> random = std::make_unique<TScriptedRandom>());

    TMainWindow& Form() { return form_; }
    // Shows the window; false if it never became the active one.
    bool Show();

    std::int64_t Now() const { return now_; }
    void Advance(std::int64_t micros) { now_ += micros; }

    // Types `tableText` over the table number and clicks « Tirage au sort ».
    void Draw(const QString& tableText);
    // Writes the right answer into every row but `wrongRows` (counted from 0), which get one
    // more.
    void Answer(const QList<std::size_t>& wrongRows = {});
    // Clicks « Vérifier ».
    void Check();
    // Clicks « Recommencer ».
    void Restart();
    // From the window as it opens to `stage`: Rejected by 25, the later stages by drawing
    // StageTable; Checked with row 1 wrong, Done with it put right DoneAfterMicros later.
    void GoTo(EStage stage);

    EStage Stage() const;
    // The controls that show, by name, in the order the window built them.
    QStringList ShownNames() const;
    // The controls that show at `stage`, by name.
    static QStringList ShownAt(EStage stage);

private:
    // Far from zero, so that a time counted from zero rather than from the draw shows.
    std::int64_t now_ = 1'000'000'000;
    TMainWindow form_;
};

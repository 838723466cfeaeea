// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowDriver.h"

#include "Button.h"
#include "ControlLookup.h"
#include "Edit.h"
#include "WindowDesign.h"

#include <QMetaEnum>
#include <QTest>

#include <utility>

// Drives a window through its controls and tells which stage it has reached. The drill's clock
// reads now_ through this driver, so the driver must stay at the same address while the window
// lives. GoTo reaches a stage by playing the earlier ones with Draw, Answer and Check; Stage works
// the other way, comparing the visible controls with the names ShownAt gives.
TWindowDriver::TWindowDriver(TErrorReport errorReport, std::unique_ptr<TRandom> random)
    : form_(TDrill([this] { return now_; }, std::move(random)), std::move(errorReport),
            MakePlatformAnnouncer())
{}

bool TWindowDriver::Show()
{
    form_.show();
    return QTest::qWaitForWindowActive(&form_);
}

void TWindowDriver::Draw(const QString& tableText)
{
    auto* edit1 = Control<TEdit>(form_, "Edit1");
    edit1->setFocus();
    // With the old text selected, the typed text replaces it instead of adding to it.
    edit1->selectAll();
    QTest::keyClicks(edit1, tableText);
    QTest::mouseClick(Control<TButton>(form_, "Button1"), Qt::LeftButton);
}

// Rows in `wrongRows` count from 0 and get the product plus one: 3 x 7 is answered 22. The
// products come from the current drill, so Draw has to come first.
void TWindowDriver::Answer(const QList<std::size_t>& wrongRows)
{
    const TDrillState& drill = form_.DrillState();
    const auto fields = AnswerFields(form_);
    for (std::size_t row = 0; row < RowCount; ++row) {
        const std::int32_t right = drill.Multipliers[row] * drill.Table;
        fields[row]->setText(QString::number(wrongRows.contains(row) ? right + 1 : right));
    }
}

void TWindowDriver::Check()
{
    QTest::mouseClick(Control<TButton>(form_, "Button2"), Qt::LeftButton);
}

void TWindowDriver::Restart()
{
    QTest::mouseClick(Control<TButton>(form_, "Button3"), Qt::LeftButton);
}

// Plays forward only, so the window must still be at Choosing. Done passes through Checked, where
// row 0 is wrong, and therefore takes two checks.
void TWindowDriver::GoTo(EStage stage)
{
    switch (stage) {
    case EStage::Choosing:
        return;
    case EStage::Rejected:
        // 25 is just above the accepted range of 1 to 24.
        Draw(QStringLiteral("25"));
        return;
    case EStage::Answering:
        Draw(QString::number(StageTable));
        return;
    case EStage::Checked:
        GoTo(EStage::Answering);
        Answer({0});
        Check();
        return;
    case EStage::Done:
        GoTo(EStage::Checked);
        Advance(DoneAfterMicros);
        Answer();
        Check();
        return;
    case EStage::Stopped:
    case EStage::None:
        break;
    }
    qFatal("the driver takes the window to no stage %s",
           QMetaEnum::fromType<EStage>().valueToKey(static_cast<int>(stage)));
}

// Both lists are sorted because the window's order differs from ShownAt's. The match is exact: one
// control too many or too few gives None.
TWindowDriver::EStage TWindowDriver::Stage() const
{
    QStringList shown = ShownNames();
    shown.sort();
    for (const EStage stage : {EStage::Choosing, EStage::Rejected, EStage::Answering,
                               EStage::Stopped, EStage::Checked, EStage::Done}) {
        QStringList expected = ShownAt(stage);
        expected.sort();
        if (shown == expected) {
            return stage;
        }
    }
    return EStage::None;
}

QStringList TWindowDriver::ShownNames() const
{
    QStringList names;
    for (const QWidget* control : Controls(form_)) {
        // isVisibleTo disregards whether the window itself is shown, so this also works before
        // Show.
        if (control->isVisibleTo(&form_)) {
            names << control->objectName();
        }
    }
    return names;
}

// Most stages add to an earlier one. Done is spelled out because Button2 is gone by then. Label24
// appears both at Rejected and at Done.
QStringList TWindowDriver::ShownAt(EStage stage)
{
    const QStringList always{"Label1", "Label12", "BitBtn1"};
    QStringList rows;
    QStringList verdicts;
    for (const TRowNames& row : RowNames) {
        rows << row.Question << row.Answer;
        verdicts << row.Verdict;
    }
    switch (stage) {
    case EStage::Choosing:
        return always + QStringList{"Edit1", "Button1"};
    case EStage::Rejected:
        return ShownAt(EStage::Choosing) + QStringList{"Label24"};
    case EStage::Answering:
        return always + rows + QStringList{"Button2"};
    case EStage::Stopped:
        return ShownAt(EStage::Answering) + verdicts;
    case EStage::Checked:
        return ShownAt(EStage::Stopped) + QStringList{"Label23"};
    case EStage::Done:
        return always + rows + verdicts + QStringList{"Label23", "Label24", "Label25", "Button3"};
    case EStage::None:
        break;
    }
    return {};
}

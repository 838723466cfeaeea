// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology learns of the window: the names, roles and states Qt's accessible
// interfaces report, and the events that reach its bridge, recorded in place of the bridge.
#include "Announcer.h"
#include "BoxAnswerer.h"
#include "Button.h"
#include "Colours.h"
#include "ControlLookup.h"
#include "Edit.h"
#include "ErrorReport.h"
#include "ErrorReportRecorder.h"
#include "MainWindow.h"
#include "SchemeColours.h"
#include "ScriptedRandom.h"
#include "WindowDesign.h"
#include "WindowDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaEnum>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Type and object are copied out of the event while the handler runs. The object's address serves
// only for comparison and is never followed, so an entry may outlive its control.
struct TRecordedEvent {
    QAccessible::Event Type;
    const QObject* Object;
};

// Qt's update handler is a plain function with no context argument, so the record lives at
// namespace scope. It gathers events from the whole application; a test that counts the effect of
// one action clears it just before that action.
std::vector<TRecordedEvent> Recorded;

void Record(QAccessibleEvent* event)
{
    Recorded.push_back({event->type(), event->object()});
}

long Count(QAccessible::Event type, const QObject* object)
{
    return std::count_if(Recorded.begin(), Recorded.end(), [&](const TRecordedEvent& event) {
        return event.Type == type && event.Object == object;
    });
}

// Qt keeps ownership of the interface, so callers must not delete it. The result is null for an
// object without one, which Name() does not expect.
QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString Name(QObject* object)
{
    return Accessible(object)->text(QAccessible::Name);
}

// The role the platform's screen readers hear the message lines by.
const QAccessible::Role MessageLineRole = MakePlatformAnnouncer()->LineRole();

} // namespace

using EStage = TWindowDriver::EStage;

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    // With this script the draw asks 5, 8, 1, 2, 3, 4, 6, 7, 9, 10, 11 and 12 times the table.
    const std::vector<std::int32_t> script_{4, 4, 7};
    // Declared before driver_, so it is destroyed after the window whose errors it collects.
    TErrorReportRecorder reports_;
    std::unique_ptr<TWindowDriver> driver_;
    // Borrowed from driver_, which owns the window; valid only until driver_ is reset or replaced.
    TMainWindow* form_ = nullptr;

    // Replaces any window already open, so a test can call it again with another error reporter
    // than the one init() passes. A failed QVERIFY here leaves this helper only, not the function
    // that called it.
    void ShowForm(TErrorReport errorReport)
    {
        driver_ = std::make_unique<TWindowDriver>(std::move(errorReport),
                                                  std::make_unique<TScriptedRandom>(script_));
        form_ = &driver_->Form();
        QVERIFY(driver_->Show());
        // Showing the window raises events of its own, which must not count towards a test.
        Recorded.clear();
    }

private slots:
    void initTestCase()
    {
        // Offscreen, nothing listens; Qt drops events unless its platform side says otherwise.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        platform->setActive(true);
        QAccessible::installUpdateHandler(Record);
    }

    void init()
    {
        // Without this, Qt would take the name from the test's executable; errorBoxIsAnAlert
        // expects this one as the box's name.
        QApplication::setApplicationName(QStringLiteral("tabrelles"));
        reports_ = {};
        ShowForm(reports_.Reporter());
    }

    void cleanup()
    {
        form_ = nullptr;
        driver_.reset();
        // Cleared after the window is gone, because its destruction may still raise events, and a
        // later control could be given the address of a destroyed one and match its entries.
        Recorded.clear();
    }

    // Qt Test runs init() and cleanup() around each row, so every row reaches its stage from a new
    // window. Hidden controls are listed too: a name may already be set, or must still be empty,
    // before the control shows.
    void controlsAsAScreenReaderSeesThem_data()
    {
        QTest::addColumn<EStage>("stage");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("showing");

        // The stage's key and the control make up the row's name, "Choosing Edit1" for instance,
        // so each pair should be listed once.
        const auto add = [](EStage stage, const char* control, QAccessible::Role role,
                            const QString& name, bool showing) {
            QTest::addRow("%s %s", QMetaEnum::fromType<EStage>().valueToKey(int(stage)), control)
                << stage << control << role << name << showing;
        };
        add(EStage::Choosing, "Edit1", QAccessible::EditableText, Instruction, true);
        add(EStage::Choosing, "Button1", QAccessible::Button, "Tirage au sort", true);
        add(EStage::Choosing, "BitBtn1", QAccessible::Button, "Quitter", true);
        add(EStage::Choosing, "Button2", QAccessible::Button, "Vérifier", false);
        add(EStage::Choosing, "Button3", QAccessible::Button, "Recommencer", false);
        add(EStage::Choosing, "Edit2", QAccessible::EditableText, "", false);
        add(EStage::Choosing, "Label13", QAccessible::StaticText, "", false);
        add(EStage::Choosing, "Label23", MessageLineRole, "", false);
        add(EStage::Choosing, "Label24", MessageLineRole, "", false);
        add(EStage::Answering, "Edit1", QAccessible::EditableText, Instruction, false);
        add(EStage::Answering, "Button1", QAccessible::Button, "Tirage au sort", false);
        // The label shows "x" while the field beside it is named with "fois", the word to be
        // spoken.
        add(EStage::Answering, "Label2", QAccessible::StaticText, "5 x 7", true);
        add(EStage::Answering, "Edit2", QAccessible::EditableText, "5 fois 7", true);
        add(EStage::Answering, "Label13", QAccessible::StaticText, "", false);
        add(EStage::Answering, "Button2", QAccessible::Button, "Vérifier", true);
        add(EStage::Answering, "Label23", MessageLineRole, "", false);
        // This stage has one wrong answer, in the first row: Label13 tells the wrong verdict,
        // Label14 the right one, and the score is 11 of 12.
        add(EStage::Checked, "Label13", QAccessible::StaticText, WrongVerdict, true);
        add(EStage::Checked, "Label14", QAccessible::StaticText, RightVerdict, true);
        add(EStage::Checked, "Label23", MessageLineRole, Score(11), true);
        add(EStage::Checked, "Label24", MessageLineRole, "", false);
        // The time and the two attempts come from the path GoTo() takes to this stage; a drill
        // completed at its first check gives one attempt instead.
        add(EStage::Done, "Label23", MessageLineRole, Score(12), true);
        add(EStage::Done, "Label24", MessageLineRole, TimeLine(42), true);
        add(EStage::Done, "Label25", MessageLineRole, AttemptsLine(2), true);
        add(EStage::Done, "Button2", QAccessible::Button, "Vérifier", false);
        add(EStage::Done, "Button3", QAccessible::Button, "Recommencer", true);
    }

    void controlsAsAScreenReaderSeesThem()
    {
        QFETCH(EStage, stage);
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(bool, showing);

        driver_->GoTo(stage);
        // Fails here if the driver stopped at another stage, rather than later with a misleading
        // role or name.
        QCOMPARE(driver_->Stage(), stage);
        QAccessibleInterface* accessible = Accessible(Control(*form_, control));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // A screen reader neither reads nor lands on what the window hides.
        QCOMPARE(accessible->state().invisible, !showing);
    }

    void answerFieldsSpeakTheirQuestionAfterEachDraw()
    {
        const auto answerFields = AnswerFields(*form_);
        // The scripted multipliers in row order, each with the table number 7: the first row asks
        // 5 times 7, the last 12 times 7.
        const QStringList firstDraw{"5 fois 7", "8 fois 7",  "1 fois 7",  "2 fois 7",
                                    "3 fois 7", "4 fois 7",  "6 fois 7",  "7 fois 7",
                                    "9 fois 7", "10 fois 7", "11 fois 7", "12 fois 7"};
        driver_->Draw("7");
        for (std::size_t row = 0; row < RowCount; ++row) {
            QCOMPARE(Name(answerFields[row]), firstDraw[static_cast<int>(row)]);
        }

        // A round has to be completed before « Recommencer » can lead to a second draw.
        driver_->Answer();
        driver_->Check();
        driver_->Restart();
        driver_->Draw("24");
        // The second draw's order is read from the drill itself, so only the wording and the new
        // table number are fixed here.
        const TDrillState& state = form_->DrillState();
        for (std::size_t row = 0; row < RowCount; ++row) {
            QCOMPARE(Name(answerFields[row]),
                     QStringLiteral("%1 fois 24").arg(state.Multipliers[row]));
        }
    }

    void answerFieldsTellTheirVerdictUntilTheNextDraw()
    {
        const auto answerFields = AnswerFields(*form_);
        const auto verdictLabels = VerdictLabels(*form_);
        auto* edit3 = Control<TEdit>(*form_, "Edit3");
        auto* label14 = Control<QLabel>(*form_, "Label14");
        driver_->Draw("7");
        // The list gives the rows to answer wrongly, counted from 0; the others get the right
        // answer. Rows 1 and 11 are the second and the last.
        driver_->Answer({1, 11});
        driver_->Check();
        for (std::size_t row = 0; row < RowCount; ++row) {
            const bool wrong = row == 1 || row == 11;
            QCOMPARE(Accessible(answerFields[row])->text(QAccessible::Description),
                     wrong ? WrongVerdict : RightVerdict);
            QVERIFY(Count(QAccessible::NameChanged, verdictLabels[row]) > 0);
        }

        // Row 1 is now right, so Edit3 and Label14, which belong to it, must go from the wrong
        // verdict to the right one while row 11 stays wrong.
        driver_->Answer({11});
        // The first check already raised a name change on Label14, which would otherwise satisfy
        // the count below.
        Recorded.clear();
        driver_->Check();
        QCOMPARE(Accessible(edit3)->text(QAccessible::Description), RightVerdict);
        QVERIFY(Count(QAccessible::NameChanged, label14) > 0);

        driver_->Answer();
        driver_->Check();
        driver_->Restart();
        driver_->Draw("7");
        // A description left over would give the old verdict on a new question.
        for (QWidget* field : answerFields) {
            QCOMPARE(Accessible(field)->text(QAccessible::Description), "");
        }
    }

    void everyCheckAnnouncesTheScoreOnce()
    {
        auto* label23 = Control<QLabel>(*form_, "Label23");
        driver_->Draw("7");
        // The scores run 10, 10, 11 and 12: the repeated 10 shows that an unchanged line is
        // announced again. The empty list comes last because a check with no mistake completes the
        // drill. Only the first element names its type, from which the compiler deduces that of
        // the bare braces.
        for (const QList<std::size_t>& wrongRows : {QList<std::size_t>{0, 5}, {0, 5}, {0}, {}}) {
            driver_->Answer(wrongRows);
            Recorded.clear();
            driver_->Check();
            QCOMPARE(Count(QAccessible::ObjectShow, label23), 1);
        }
    }

    void aCheckStoppedBeforeAnyScoreAnnouncesNoEmptyLine()
    {
        const auto answerFields = AnswerFields(*form_);
        auto* label23 = Control<QLabel>(*form_, "Label23");
        driver_->Draw("7");
        driver_->Answer();
        // One empty answer makes the check end in an error report instead of a score.
        answerFields[4]->clear();
        Recorded.clear();
        reports_.ExpectReport();
        driver_->Check();
        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        QCOMPARE(Count(QAccessible::ObjectShow, label23), 0);

        // The same round, once repaired, must still announce its score.
        driver_->Answer();
        driver_->Check();
        QCOMPARE(Count(QAccessible::ObjectShow, label23), 1);
        QCOMPARE(Name(label23), Score(12));
    }

    void aNewDrawMovesNoCaretBeforeTheFocus()
    {
        auto* edit2 = Control<TEdit>(*form_, "Edit2");
        const auto fields = AnswerFields(*form_);
        driver_->Draw("7");
        // The first round leaves text in the fields, so that the second draw has something to
        // clear; fields already empty might raise no event at all.
        driver_->Answer();
        driver_->Check();
        driver_->Restart();
        Recorded.clear();
        driver_->Draw("7");

        // A screen reader takes a caret move for the focus, whether the field showed or not
        // when it moved, since it reads the field's state later; then it keeps quiet when the
        // focus comes.
        const auto focus = std::find_if(Recorded.begin(), Recorded.end(), [edit2](const auto& e) {
            return e.Type == QAccessible::Focus && e.Object == edit2;
        });
        // Also guards the search below, which would run over the whole record if the focus never
        // came.
        QVERIFY(focus != Recorded.end());
        // The range stops just short of the focus event, so changes to the fields after it are
        // allowed.
        const bool fieldChanged = std::any_of(Recorded.begin(), focus, [&](const auto& e) {
            return std::find(fields.begin(), fields.end(), e.Object) != fields.end() &&
                   (e.Type == QAccessible::TextCaretMoved || e.Type == QAccessible::TextRemoved ||
                    e.Type == QAccessible::TextUpdated);
        });
        QVERIFY(!fieldChanged);
    }

    void completionAnnouncesTimeAndAttemptsThenFocusesRestart()
    {
        auto* label24 = Control<QLabel>(*form_, "Label24");
        auto* label25 = Control<QLabel>(*form_, "Label25");
        auto* button3 = Control<TButton>(*form_, "Button3");
        // All answers are right at the first check, hence the single attempt expected below.
        driver_->Draw("7");
        driver_->Answer();
        Recorded.clear();
        driver_->Check();
        QCOMPARE(Count(QAccessible::ObjectShow, label24), 1);
        QCOMPARE(Count(QAccessible::ObjectShow, label25), 1);
        QCOMPARE(Name(label24), TimeLine(0));
        QCOMPARE(Name(label25), AttemptsLine(1));
        QCOMPARE(Count(QAccessible::Focus, button3), 1);
    }

    void restartTakesTheFocusStraightToTheTableNumber()
    {
        driver_->Draw("7");
        driver_->Answer();
        driver_->Check();
        Recorded.clear();
        driver_->Restart();
        // Hiding « Recommencer » with the focus on it would pass it on to « Quitter » first,
        // which a screen reader would speak.
        QCOMPARE(Count(QAccessible::Focus, Control(*form_, "BitBtn1")), 0);
        // Exactly one focus event: a second would make a screen reader repeat the field.
        QCOMPARE(Count(QAccessible::Focus, Control(*form_, "Edit1")), 1);
    }

    void everyRejectedNumberIsAnnounced()
    {
        auto* label24 = Control<QLabel>(*form_, "Label24");
        // Both lie just outside the accepted numbers, 24 being the highest. The second rejection
        // shows the same message as the first, and must be announced all the same.
        for (const char* table : {"25", "0"}) {
            Recorded.clear();
            driver_->Draw(table);
            QCOMPARE(Count(QAccessible::ObjectShow, label24), 1);
            QCOMPARE(Name(label24), RangeMessage);
        }
    }

    void textColoursStandOutFromTheCream_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("required");
        QTest::addColumn<QString>("figure");

        // Black also stands for clWindowText, the instruction's colour at 16 px regular: normal
        // text, 4.5:1. The other colours write 19 px bold, large text by WCAG's measure: 3:1.
        QTest::newRow("clBlack") << ToQColor(clBlack) << 4.5 << "20.31";
        QTest::newRow("clRed") << ToQColor(clRed) << 3.0 << "3.87";
        QTest::newRow("clGreen") << ToQColor(clGreen) << 3.0 << "4.97";
        QTest::newRow("clBlue") << ToQColor(clBlue) << 3.0 << "8.31";
    }

    void textColoursStandOutFromTheCream()
    {
        QFETCH(QColor, colour);
        QFETCH(double, required);
        QFETCH(QString, figure);

        // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance. Cream is about
        // 0.9655 and pure red 0.2126, so red gives 1.0155 / 0.2626, or 3.87.
        const double ratio = ContrastRatio(colour, ToQColor(clCream));
        // The limit is tested on the unrounded ratio; the two decimals below serve only to hold
        // the documented figure, so a changed colour fails there even if it still reads well.
        QVERIFY2(ratio >= required, qPrintable(QString::number(ratio)));
        // The figure docs/accessibility.md gives.
        QCOMPARE(QString::number(ratio, 'f', 2), figure);
    }

    void errorBoxIsAnAlert()
    {
        // The window from init() only records its errors; this one reports them in a real message
        // box.
        ShowForm(ShowErrorReport);
        driver_->Draw("7");
        // The box can be examined only while it is open, so the callback copies what it finds into
        // these locals. They are compared after Check() returns, since a failed QCOMPARE inside
        // the callback would leave it before the box is accepted.
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QStringList texts;
        long alerts = 0;
        TBoxAnswerer answerer([&](QMessageBox& box) {
            QAccessibleInterface* accessible = Accessible(&box);
            role = accessible->role();
            name = accessible->text(QAccessible::Name);
            // The message is one child among others, buttons included, so all the names are
            // gathered rather than relying on its position.
            for (int i = 0; i < accessible->childCount(); ++i) {
                texts << accessible->child(i)->text(QAccessible::Name);
            }
            alerts = Count(QAccessible::Alert, &box);
            box.accept();
        });
        // Must come before Check(), which opens the box and goes on only once it is accepted.
        answerer.Start();
        driver_->Check();
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, "tabrelles");
        // No answer was typed, so the message is the one for an empty text; the box ends it with a
        // full stop.
        QVERIFY2(texts.contains(ConversionMessage("") + '.'), qPrintable(texts.join(" | ")));
        QCOMPARE(alerts, 1);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"

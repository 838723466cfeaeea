// SPDX-License-Identifier: GPL-3.0-or-later
#include "Button.h"
#include "Colours.h"
#include "ControlLookup.h"
#include "Edit.h"
#include "ErrorReportRecorder.h"
#include "KeyboardKey.h"
#include "MainWindow.h"
#include "SchemeColours.h"
#include "WindowDesign.h"
#include "WindowDriver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>
#include <utility>

using EStage = TWindowDriver::EStage;

// Drives the whole drill window through keys, clicks, resizes and a test-controlled clock, then
// compares what it shows with the design and the expected drill stage. Qt Test runs the private
// slots in order, with init() and cleanup() around each test function and each data row, so each
// starts from a newly built window. A slot whose name ends in _data fills the table that its
// namesake fetches row by row. Tests act through driver_, look controls up by name in form_, and
// let reports_ catch the error boxes. A test that provokes such a box calls ExpectReport() before
// the action that raises it.
class WindowTest : public QObject {
    Q_OBJECT

public:
    // What the child does in a window too small for the sheet.
    enum class EAction {
        RejectedDrawClicked,
        // The focus stays in the table field, which the child has scrolled away from.
        RejectedDrawPressedByAScreenReader,
        // At « Vérifier », scrolled to.
        CheckOneWrong,
        // The sheet has already been checked with a mistake in it and is checked once more
        // unchanged, so the stage stays Checked.
        CheckAgain,
        // This check ends the drill, so the time and attempts lines and Button3 are what must come
        // into view.
        CheckAllRight,
    };
    // Registers the enum with Qt's meta-object system, so a test column can hold it and a failed
    // comparison can print its name.
    Q_ENUM(EAction)

private:
    // Declared before driver_, which is built with a reporter taken from it. Members are destroyed
    // in reverse order, so the recorder outlives the driver.
    TErrorReportRecorder reports_;
    // Multipliers 1..12 in row order, and a clock the test moves.
    std::unique_ptr<TWindowDriver> driver_;
    // Points into driver_ and owns nothing. It is valid from init() to cleanup() and null outside
    // them.
    TMainWindow* form_ = nullptr;

    // Reads the WindowText role of the label's palette, the one a plain QLabel paints its text
    // with.
    static QColor TextColour(const QLabel* label)
    {
        return label->palette().color(QPalette::WindowText);
    }

private slots:
    // Runs again for each data row, so no row sees text, focus or attempts left by the one before.
    // If Show() fails here, Qt Test skips the test function.
    void init()
    {
        QApplication::setApplicationName(QStringLiteral("tabrelles"));
        // Drops the reports of the previous test, so that a test expecting one report can compare
        // the size with exactly 1. It comes before the new driver takes its reporter.
        reports_ = {};
        driver_ = std::make_unique<TWindowDriver>(reports_.Reporter());
        form_ = &driver_->Form();
        QVERIFY(driver_->Show());
    }

    void cleanup()
    {
        // Cleared before the driver goes, because the window it points to goes with it.
        form_ = nullptr;
        driver_.reset();
    }

    // Covers the controls whose geometry is fixed: 8 single ones and 3 for each of the 12 rows, 44
    // in all. Label1 and Label12 take their size from their text and have a test of their own.
    void layoutIsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("visibleAtStart");
        QTest::addColumn<QString>("text");

        // Edit1, Button1 and BitBtn1 are the only rows marked visible at the start. The other
        // controls in this table must exist with their designed geometry while still hidden.
        QTest::newRow("Edit1") << "Edit1" << DesignGeometry()["Edit1"] << 19 << true << true << "0";
        QTest::newRow("Button1") << "Button1" << DesignGeometry()["Button1"] << 16 << true << true
                                 << DrawCaption;
        QTest::newRow("Label23") << "Label23" << DesignGeometry()["Label23"] << 19 << true << false
                                 << "";
        QTest::newRow("Button2") << "Button2" << DesignGeometry()["Button2"] << 16 << true << false
                                 << CheckCaption;
        QTest::newRow("Label24") << "Label24" << DesignGeometry()["Label24"] << 19 << true << false
                                 << "";
        QTest::newRow("Label25") << "Label25" << DesignGeometry()["Label25"] << 19 << true << false
                                 << "";
        QTest::newRow("Button3") << "Button3" << DesignGeometry()["Button3"] << 16 << true << false
                                 << RestartCaption;
        QTest::newRow("BitBtn1") << "BitBtn1" << DesignGeometry()["BitBtn1"] << 16 << true << true
                                 << QuitCaption;
        for (std::size_t row = 0; row < RowCount; ++row) {
            const TRowNames& names = RowNames[row];
            // The index starts at 0 and the printed number at 1, so "row 5 answer" in a failure is
            // RowNames[4].
            QTest::addRow("row %zu question", row + 1)
                << names.Question << DesignGeometry()[names.Question] << 19 << true << false << "";
            QTest::addRow("row %zu answer", row + 1)
                << names.Answer << DesignGeometry()[names.Answer] << 19 << true << false << "";
            QTest::addRow("row %zu verdict", row + 1)
                << names.Verdict << DesignGeometry()[names.Verdict] << 19 << true << false << "";
        }
    }

    // The lookup by name returns a plain QWidget, so the checks common to labels, fields and
    // buttons come first and those of one kind follow by cast.
    void layoutIsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, visibleAtStart);
        QFETCH(QString, text);

        QWidget* control = Control(*form_, name);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->font().family(), QStringLiteral("Arial"));
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
        QCOMPARE(control->isVisible(), visibleAtStart);
        // A label must fill its own background with cream; without autoFillBackground the
        // palette's Window colour would not be painted by the label itself.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::Window), ToQColor(clCream));
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
            // A QLineEdit stops at 32767 characters unless told otherwise, so this fails if the
            // limit was left at its default.
            QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
        } else {
            // The table names only labels, fields and buttons, so what is neither of the first two
            // is a button. A row for another kind of control needs a branch of its own, since the
            // cast would give null.
            QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
        }
    }

    // The other tests find controls by object name, so two controls sharing a name would make a
    // lookup ambiguous. The 46 are 12 rows of 3, the 8 single controls of the layout table, Label1
    // and Label12.
    void everyControlHasANameOfItsOwn()
    {
        const std::vector<QWidget*> controls = Controls(*form_);
        QCOMPARE(controls.size(), std::size_t{46});
        QStringList names;
        for (const QWidget* control : controls) {
            names << control->objectName();
        }
        // Controls without a name would count as duplicates too, since they share the empty one,
        // and the list would come out shorter than 46.
        names.removeDuplicates();
        QCOMPARE(names.size(), 46);
        // A set of pointers keeps a repeated control once. If two rows named the same question,
        // field or verdict, it would hold fewer than 3 * 12 = 36.
        std::set<QWidget*> rowControls;
        for (const TRowNames& row : RowNames) {
            rowControls.insert({Control<QLabel>(*form_, row.Question),
                                Control<TEdit>(*form_, row.Answer),
                                Control<QLabel>(*form_, row.Verdict)});
        }
        QCOMPARE(rowControls.size(), 3 * RowCount);
    }

    // For these two labels the design fixes only the top left corner; the size must equal the size
    // hint of the text and font in use.
    void headingAndInstructionSizeThemselvesToTheirText()
    {
        auto* label1 = Control<QLabel>(*form_, "Label1");
        auto* label12 = Control<QLabel>(*form_, "Label12");
        QCOMPARE(label1->text(), WindowTitle);
        QCOMPARE(label1->pos(), DesignGeometry()["Label1"].topLeft());
        QCOMPARE(label1->size(), label1->sizeHint());
        QCOMPARE(label1->font().pixelSize(), 19);
        QVERIFY(label1->font().bold());
        QCOMPARE(label12->text(), Instruction);
        QCOMPARE(label12->pos(), DesignGeometry()["Label12"].topLeft());
        QCOMPARE(label12->font().pixelSize(), 16);
        QVERIFY(!label12->font().bold());

        // An accepted draw replaces the instruction with the prompt for the table. The label must
        // then take the size of the new text without moving from its corner.
        driver_->Draw("7");
        QCOMPARE(label12->pos(), DesignGeometry()["Label12"].topLeft());
        QCOMPARE(label12->size(), label12->sizeHint());
    }

    // Looks at the window at the start, after a rejected draw, while answering and when done,
    // because controls that are hidden at one stage may share space with those shown at another.
    void visibleControlsNeverOverlap()
    {
        // Compares each pair once, by starting the inner loop just after the outer position, and
        // skips pairs with a hidden control. It returns the names of the offending pairs, so an
        // empty list means no overlap.
        auto overlaps = [this] {
            QStringList found;
            const std::vector<QWidget*> controls = Controls(*form_);
            for (auto a = controls.begin(); a != controls.end(); ++a) {
                for (auto b = std::next(a); b != controls.end(); ++b) {
                    if ((*a)->isVisible() && (*b)->isVisible() &&
                        (*a)->geometry().intersects((*b)->geometry())) {
                        found << (*a)->objectName() + "/" + (*b)->objectName();
                    }
                }
            }
            return found;
        };
        QCOMPARE(overlaps(), QStringList());
        // Zero is out of range, so this adds the range message to the controls of the first stage.
        driver_->Draw("0");
        QCOMPARE(overlaps(), QStringList());
        // 24 is accepted where 25 is rejected, so this is the top of the range and its questions
        // hold the largest table number.
        driver_->Draw("24");
        QCOMPARE(overlaps(), QStringList());
        driver_->Answer();
        driver_->Check();
        QCOMPARE(driver_->Stage(), EStage::Done);
        QCOMPARE(overlaps(), QStringList());
    }

    void windowIsCreamAndTitled()
    {
        auto* edit1 = Control<TEdit>(*form_, "Edit1");
        auto* bitBtn1 = Control<TButton>(*form_, "BitBtn1");
        QCOMPARE(form_->windowTitle(), WindowTitle);
        // The same width and height that the two-screen test expects of the window frame, 451 by
        // 778.
        QCOMPARE(form_->size(), QSize(451, 778));
        QCOMPARE(form_->palette().color(QPalette::Window), ToQColor(clCream));
        QCOMPARE(edit1->palette().color(QPalette::Text), ToQColor(clBlack));
        QVERIFY(!bitBtn1->icon().isNull());
        QCOMPARE(bitBtn1->iconSize(), QSize(18, 18));
    }

    // The zero must be selected as well as present: typing 7 then replaces it. With only a caret
    // in the field the text would become "07" or "70".
    void startsWithTheZeroSelectedInTheTableField()
    {
        auto* edit1 = Control<TEdit>(*form_, "Edit1");
        QCOMPARE(driver_->Stage(), EStage::Choosing);
        QCOMPARE(QApplication::focusWidget(), edit1);
        QCOMPARE(edit1->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(edit1->text(), QStringLiteral("7"));
    }

    // Tab from the control that has the focus at each stage, all the way round.
    void tabVisitsOnlyVisibleControlsInOrder_data()
    {
        QTest::addColumn<EStage>("stage");
        QTest::addColumn<QStringList>("cycle");
        QStringList answers;
        for (const TRowNames& row : RowNames) {
            answers << row.Answer;
        }
        // Each expected list begins with the control that holds the focus on arriving at that
        // stage, since the walk starts there and records it first.
        QTest::newRow("choosing a table")
            << EStage::Choosing << QStringList{"Edit1", "Button1", "BitBtn1"};
        QTest::newRow("answering")
            << EStage::Answering << answers + QStringList{"Button2", "BitBtn1"};
        // The answer fields stay in the cycle when the drill is done, while Button2 has left it
        // and Button3 has come in.
        QTest::newRow("done, from Recommencer")
            << EStage::Done << QStringList{"Button3", "BitBtn1"} + answers;
    }

    // Presses Tab and notes each name until the focus is back on the first control, then compares
    // the whole walk. A skipped control, a hidden one or a wrong order all show up as a different
    // list.
    void tabVisitsOnlyVisibleControlsInOrder()
    {
        QFETCH(EStage, stage);
        QFETCH(QStringList, cycle);
        driver_->GoTo(stage);
        QCOMPARE(driver_->Stage(), stage);
        const QWidget* first = QApplication::focusWidget();
        QStringList visited{first->objectName()};
        // The longest cycle has 14 stops, 12 answers and 2 buttons. The bound of 20 ends the walk
        // if the focus never returns to its start, and the list is then too long to match.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, cycle);
    }

    void tabbingIntoAFieldSelectsItsAnswerButAClickDoesNot()
    {
        auto* edit3 = Control<TEdit>(*form_, "Edit3");
        auto* edit2 = Control<TEdit>(*form_, "Edit2");
        auto* edit4 = Control<TEdit>(*form_, "Edit4");
        driver_->Draw("7");
        edit3->setText(QStringLiteral("14"));
        // The draw left the focus in Edit2, so a single Tab reaches Edit3.
        QTest::keyClick(edit2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit3);
        QCOMPARE(edit3->selectedText(), QStringLiteral("14"));
        // The typed digits must replace the selected answer. Without the selection they would be
        // added to it, as in "1421".
        QTest::keyClicks(edit3, "21");
        QCOMPARE(edit3->text(), QStringLiteral("21"));

        // Edit3 still has the focus from typing. Clicking Edit4 first takes it away, so that the
        // next click really gives Edit3 the focus by mouse.
        QTest::mouseClick(edit4, Qt::LeftButton);
        QTest::mouseClick(edit3, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), edit3);
        QVERIFY(!edit3->hasSelectedText());
    }

    // What the child types next replaces the answer, except where a click placed the caret or
    // a context menu just closed over the field.
    void aFieldSelectsItsAnswerUnlessAClickOrAMenuGaveItTheFocus_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("selected");
        QTest::newRow("click") << Qt::MouseFocusReason << false;
        QTest::newRow("Tab") << Qt::TabFocusReason << true;
        QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << true;
        QTest::newRow("window activated") << Qt::ActiveWindowFocusReason << true;
        QTest::newRow("context menu closed") << Qt::PopupFocusReason << false;
        QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true;
        QTest::newRow("menu bar") << Qt::MenuBarFocusReason << true;
        QTest::newRow("a handler") << Qt::OtherFocusReason << true;
    }

    // Sets the focus with a chosen reason instead of simulating each cause, which covers reasons
    // that are hard to provoke offscreen, such as window activation.
    void aFieldSelectsItsAnswerUnlessAClickOrAMenuGaveItTheFocus()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, selected);
        auto* edit3 = Control<TEdit>(*form_, "Edit3");
        auto* button2 = Control<TButton>(*form_, "Button2");
        driver_->Draw("7");
        edit3->setText(QStringLiteral("14"));
        // Moves the focus to a button first. Setting it on a field that already has it would send
        // no focus event, and the reason under test would never reach the field.
        button2->setFocus();
        QVERIFY(!edit3->hasSelectedText());

        edit3->setFocus(reason);
        QCOMPARE(QApplication::focusWidget(), edit3);
        QCOMPARE(edit3->selectedText(), selected ? QStringLiteral("14") : QString());
    }

    // These texts can all be read as numbers but lie outside 1 to 24, so they must give the range
    // message and not a conversion report. The hex one has all 32 bits set, which is -1 as a
    // signed 32-bit integer.
    void rejectedTableNumberIsShownInRedAndSelectedForRetyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << "0";
        QTest::newRow("twenty-five") << "25";
        QTest::newRow("minus one") << "-1";
        QTest::newRow("all ones in hex") << "$FFFFFFFF";
    }

    void rejectedTableNumberIsShownInRedAndSelectedForRetyping()
    {
        QFETCH(QString, typed);
        auto* label24 = Control<QLabel>(*form_, "Label24");
        auto* edit1 = Control<TEdit>(*form_, "Edit1");
        driver_->Draw(typed);
        QCOMPARE(driver_->Stage(), EStage::Rejected);
        QVERIFY(label24->isVisible());
        QCOMPARE(label24->text(), RangeMessage);
        QCOMPARE(TextColour(label24), ToQColor(clRed));
        QCOMPARE(QApplication::focusWidget(), edit1);
        // The whole rejected text is selected exactly as typed, so the next key replaces it.
        QCOMPARE(edit1->selectedText(), typed);

        // Draws again straight from the rejected state, with no restart between. The message must
        // go away and the drill must hold the new table.
        driver_->Draw("6");
        QCOMPARE(driver_->Stage(), EStage::Answering);
        QVERIFY(!label24->isVisible());
        QCOMPARE(form_->DrillState().Table, 6);
    }

    void acceptedDrawShowsPromptQuestionsAndFocusesTheFirstAnswer()
    {
        auto* label12 = Control<QLabel>(*form_, "Label12");
        const auto questionLabels = QuestionLabels(*form_);
        const auto answerFields = AnswerFields(*form_);
        const auto verdictLabels = VerdictLabels(*form_);
        auto* label23 = Control<QLabel>(*form_, "Label23");
        auto* edit2 = Control<TEdit>(*form_, "Edit2");
        // A leading space and a leading zero are accepted: " 06" is read as 6, and the prompt and
        // questions use that number, not the typed text.
        driver_->Draw(" 06");
        QCOMPARE(driver_->Stage(), EStage::Answering);
        QCOMPARE(label12->text(), Prompt(6));
        for (std::size_t row = 0; row < RowCount; ++row) {
            // Rows count from 0 and multipliers from 1, so row 0 asks for 1 and 6, and row 11 for
            // 12 and 6.
            QCOMPARE(questionLabels[row]->text(), Question(static_cast<std::int32_t>(row) + 1, 6));
            QVERIFY(answerFields[row]->text().isEmpty());
        }
        QVERIFY(!verdictLabels[0]->isVisible());
        QVERIFY(!label23->isVisible());
        QCOMPARE(QApplication::focusWidget(), edit2);
    }

    void checkJudgesEachRowInGreenOrRedAndScoresInBlue()
    {
        const auto verdictLabels = VerdictLabels(*form_);
        auto* label23 = Control<QLabel>(*form_, "Label23");
        auto* button2 = Control<TButton>(*form_, "Button2");
        driver_->Draw("7");
        // The list names the rows to answer wrongly, counted from 0: the third and the last. That
        // leaves 12 - 2 = 10 right, the score expected below.
        driver_->Answer({2, 11});
        driver_->Check();
        QCOMPARE(driver_->Stage(), EStage::Checked);
        for (std::size_t row = 0; row < RowCount; ++row) {
            const bool right = row != 2 && row != 11;
            QCOMPARE(verdictLabels[row]->text(), right ? RightVerdict : WrongVerdict);
            QCOMPARE(TextColour(verdictLabels[row]), right ? ToQColor(clGreen) : ToQColor(clRed));
        }
        QCOMPARE(label23->text(), Score(10));
        QCOMPARE(TextColour(label23), ToQColor(clBlue));
        QVERIFY(button2->isVisible());
    }

    // One wrong answer and then a clean sheet make two attempts, and the clock is moved between
    // the two checks.
    void allRightShowsTimeAndAttemptsAndOffersRestart()
    {
        auto* label23 = Control<QLabel>(*form_, "Label23");
        auto* label24 = Control<QLabel>(*form_, "Label24");
        auto* label25 = Control<QLabel>(*form_, "Label25");
        auto* button3 = Control<TButton>(*form_, "Button3");
        auto* edit2 = Control<TEdit>(*form_, "Edit2");
        driver_->Draw("9");
        driver_->Answer({0});
        driver_->Check();
        // The clock counts microseconds and the line shows whole seconds: 59,900,000 / 1,000,000
        // is 59.9, which must be cut to 59 and not rounded to 60.
        driver_->Advance(59'900'000);
        driver_->Answer();
        driver_->Check();

        QCOMPARE(driver_->Stage(), EStage::Done);
        QCOMPARE(label23->text(), Score(12));
        QCOMPARE(label24->text(), TimeLine(59));
        QCOMPARE(label25->text(), AttemptsLine(2));
        QCOMPARE(TextColour(label24), ToQColor(clBlue));
        QCOMPARE(TextColour(label25), ToQColor(clBlue));
        QCOMPARE(QApplication::focusWidget(), button3);
        // Finishing the drill must not lock the answers; the undo test below types into a field at
        // this stage.
        QVERIFY(edit2->isEnabled() && !edit2->isReadOnly());
    }

    // The table field must show a selected 0 again although 4 was typed there, and the second
    // drill must count its attempts from the start.
    void restartReturnsToTheTableChoiceAndANewDrawStartsClean()
    {
        auto* label12 = Control<QLabel>(*form_, "Label12");
        auto* edit1 = Control<TEdit>(*form_, "Edit1");
        auto* edit2 = Control<TEdit>(*form_, "Edit2");
        auto* label25 = Control<QLabel>(*form_, "Label25");
        driver_->Draw("4");
        driver_->Answer();
        driver_->Check();
        driver_->Restart();

        QCOMPARE(driver_->Stage(), EStage::Choosing);
        QCOMPARE(label12->text(), Instruction);
        QCOMPARE(QApplication::focusWidget(), edit1);
        QCOMPARE(edit1->selectedText(), QStringLiteral("0"));

        driver_->Draw("5");
        QCOMPARE(driver_->Stage(), EStage::Answering);
        QVERIFY(edit2->text().isEmpty());
        driver_->Answer();
        driver_->Check();
        // One check since the new draw. A counter carried over from the first drill would give 2.
        QCOMPARE(label25->text(), AttemptsLine(1));
    }

    // Emptying the fields is not enough for a new draw: a surviving undo step would let Ctrl+Z
    // bring back an answer from the drill before.
    void aNewDrawLeavesNoEarlierAnswerToUndo()
    {
        auto* edit2 = Control<TEdit>(*form_, "Edit2");
        driver_->Draw("3");
        driver_->Answer();
        driver_->Check();
        QTest::keyClicks(edit2, "9"); // still editable when done
        // Confirms that there is an undo step to lose; without it the check after the new draw
        // would pass for no reason.
        QVERIFY(edit2->isUndoAvailable());
        driver_->Restart();
        driver_->Draw("3");

        QVERIFY(!edit2->isUndoAvailable());
        QTest::keyClick(edit2, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(edit2->text().isEmpty());
    }

    // Neither text can be read as a number, so they lead to an error report and not to the range
    // message.
    void unreadableTableNumberIsReportedAndTheWindowStaysInInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abc";
        QTest::newRow("markup, which the report quotes as typed") << "<b>7</b>";
    }

    // Text that cannot be read takes another path than a number out of range: the range message is
    // hidden, the stage goes back to Choosing, the typed text stays, and the focus remains on
    // Button1 instead of returning to the field.
    void unreadableTableNumberIsReportedAndTheWindowStaysInInput()
    {
        QFETCH(QString, typed);
        auto* label24 = Control<QLabel>(*form_, "Label24");
        auto* edit1 = Control<TEdit>(*form_, "Edit1");
        auto* button1 = Control<TButton>(*form_, "Button1");
        driver_->Draw("0"); // leaves the range message shown
        reports_.ExpectReport();
        driver_->Draw(typed);

        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        QCOMPARE(reports_.Reports()[0].Parent, form_);
        QCOMPARE(reports_.Reports()[0].Message, ConversionMessage(typed));
        QCOMPARE(driver_->Stage(), EStage::Choosing);
        QVERIFY(!label24->isVisible());
        QCOMPARE(edit1->text(), typed);
        QCOMPARE(QApplication::focusWidget(), button1);
    }

    // A check reads the rows from the top and stops at the first answer it cannot read. The first
    // check leaves row 1 red, the other 11 green and a score of 11. In the second, rows 1 to 4 are
    // judged anew, row 5 is empty and stops it, and everything below keeps its old verdict.
    void unreadableAnswerKeepsTheVerdictsAboveIt()
    {
        auto* edit6 = Control<TEdit>(*form_, "Edit6");
        auto* edit9 = Control<TEdit>(*form_, "Edit9");
        auto* label13 = Control<QLabel>(*form_, "Label13");
        auto* label23 = Control<QLabel>(*form_, "Label23");
        const auto verdictLabels = VerdictLabels(*form_);
        auto* button2 = Control<TButton>(*form_, "Button2");
        auto* label25 = Control<QLabel>(*form_, "Label25");
        driver_->Draw("7");
        driver_->Answer({0});
        driver_->Check();
        driver_->Answer();
        edit6->clear(); // row 5
        // Row 8 is now wrong as well, 0 instead of 56, but lies below the row that stops the
        // check. Its verdict must stay green, which shows that it was not judged.
        edit9->setText(QStringLiteral("0"));
        // What the child sees while the box is open.
        QColor row1Colour;
        QString score;
        // The callback captures the two locals by reference and fills them during Check(), so they
        // must be declared before it and are read only after Check() has returned.
        reports_.ExpectReport([&] {
            row1Colour = TextColour(label13);
            score = label23->text();
        });
        driver_->Check();

        QCOMPARE(row1Colour, ToQColor(clGreen)); // judged again, now right
        // Still the score of the first check. Rows 1 to 4 are right by now, but a check that stops
        // early writes no new score.
        QCOMPARE(score, Score(11));
        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        QCOMPARE(reports_.Reports()[0].Message, ConversionMessage(""));
        QCOMPARE(driver_->Stage(), EStage::Checked);
        for (std::size_t row = 4; row < RowCount; ++row) {
            QCOMPARE(TextColour(verdictLabels[row]),
                     ToQColor(clGreen)); // as the first check left it
        }
        // The interrupted check counts as an attempt, so the complete one further down is the
        // third.
        QCOMPARE(form_->DrillState().Attempts, 2);
        QCOMPARE(QApplication::focusWidget(), button2);

        // With 5 x 7 = 35 and 8 x 7 = 56 the sheet is all right again, and the attempts line can
        // be read.
        edit6->setText(QStringLiteral("35"));
        edit9->setText(QStringLiteral("56"));
        driver_->Check();
        QCOMPARE(label25->text(), AttemptsLine(3));
    }

    // The same stop at row 5, but with no earlier check to fall back on: rows 1 to 4 get a
    // verdict, rows 5 to 12 stay empty, and the stage is Stopped instead of Checked.
    void unreadableAnswerAfterAFreshDrawLeavesLaterRowsEmptyAndNoScore()
    {
        auto* edit6 = Control<TEdit>(*form_, "Edit6");
        const auto verdictLabels = VerdictLabels(*form_);
        auto* label23 = Control<QLabel>(*form_, "Label23");
        driver_->Draw("7");
        driver_->Answer();
        edit6->clear();
        reports_.ExpectReport();
        driver_->Check();
        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        for (std::size_t row = 0; row < RowCount; ++row) {
            // Row indexes from 4 up must be empty and those below must not, so one comparison
            // covers both sides of the stop.
            QCOMPARE(verdictLabels[row]->text().isEmpty(), row >= 4);
            QVERIFY(verdictLabels[row]->isVisible());
        }
        // Empty, the score line stays hidden, so no screen reader announces it.
        QVERIFY(!label23->isVisible());
        QVERIFY(label23->text().isEmpty());
        QCOMPARE(driver_->Stage(), EStage::Stopped);

        edit6->setText(QStringLiteral("35"));
        driver_->Check();
        // The score line is shown once a check gets through all the rows.
        QVERIFY(label23->isVisible());
        QCOMPARE(label23->text(), Score(12));
    }

    // Return and Escape in a field must neither draw a table nor leave the stage. On a focused
    // button, the keypad's Enter and Space both press it.
    void enterPressesAFocusedButtonButNothingInAField()
    {
        auto* edit1 = Control<TEdit>(*form_, "Edit1");
        auto* button1 = Control<TButton>(*form_, "Button1");
        auto* button2 = Control<TButton>(*form_, "Button2");
        edit1->setText(QStringLiteral("3"));
        QTest::keyClick(edit1, Qt::Key_Return);
        QTest::keyClick(edit1, Qt::Key_Escape);
        QCOMPARE(driver_->Stage(), EStage::Choosing);

        button1->setFocus();
        QTest::keyClick(button1, Qt::Key_Enter);
        QCOMPARE(driver_->Stage(), EStage::Answering);
        driver_->Answer();
        button2->setFocus();
        QTest::keyClick(button2, Qt::Key_Space);
        QCOMPARE(driver_->Stage(), EStage::Done);
    }

    void aHeldKeyPressesAButtonOnce_data()
    {
        // The column holds an int, so the rows cast the Qt::Key before streaming it. Qt Test
        // checks the type of a streamed value against its column and stops on a mismatch.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("allRight");
        for (const auto& [name, key] :
             {std::pair{"Return", Qt::Key_Return}, std::pair{"keypad Enter", Qt::Key_Enter},
              std::pair{"Space", Qt::Key_Space}}) {
            // Each key gets 2 x 2 timed rows and 2 untimed ones, 18 in all. No row is both
            // unmarked and untimed.
            for (const bool marked : {true, false}) {
                const char* repeats = marked ? "marked repeats" : "unmarked repeats";
                QTest::addRow("%s, %s, all right", name, repeats)
                    << int(key) << marked << true << true;
                QTest::addRow("%s, %s, one wrong", name, repeats)
                    << int(key) << marked << true << false;
            }
            // Then no two events differ in time, and a fresh press must still press.
            QTest::addRow("%s, through a screen reader, all right", name)
                << int(key) << true << false << true;
            QTest::addRow("%s, through a screen reader, one wrong", name)
                << int(key) << true << false << false;
        }
    }

    // Holds a key on Button2 through ten repeats and expects a single check. With all answers
    // right the focus moves to Button3 during the hold, so a repeat that got through would restart
    // the drill. With one wrong it stays on Button2, and repeats would count as further attempts.
    void aHeldKeyPressesAButtonOnce()
    {
        QFETCH(int, key);
        QFETCH(bool, marked);
        QFETCH(bool, timed);
        QFETCH(bool, allRight);
        auto* button2 = Control<TButton>(*form_, "Button2");
        auto* button3 = Control<TButton>(*form_, "Button3");
        auto* label25 = Control<QLabel>(*form_, "Label25");
        driver_->Draw("8");
        driver_->Answer(allRight ? QList<std::size_t>{} : QList<std::size_t>{6});
        button2->setFocus();
        TKeyboardKey held(Qt::Key(key), marked, timed);
        held.Press();
        held.Repeat(10);
        held.Release();

        QCOMPARE(form_->DrillState().Attempts, 1);
        if (allRight) {
            // The repeats must not press "Recommencer", which the check gave the focus.
            QCOMPARE(driver_->Stage(), EStage::Done);
            QCOMPARE(QApplication::focusWidget(), button3);
            QCOMPARE(label25->text(), AttemptsLine(1));
        } else {
            QCOMPARE(driver_->Stage(), EStage::Checked);
        }

        // Pressed anew, it presses the button that has the focus.
        held.Press();
        held.Release();
        if (allRight) {
            QCOMPARE(driver_->Stage(), EStage::Choosing);
        } else {
            QCOMPARE(form_->DrillState().Attempts, 2);
        }
    }

    // In a dialog, a default or auto-default QPushButton is pressed by Enter typed in a field.
    // Both properties must be off for Enter to stay without effect there.
    void noButtonIsDefault()
    {
        auto* button1 = Control<TButton>(*form_, "Button1");
        auto* button2 = Control<TButton>(*form_, "Button2");
        auto* button3 = Control<TButton>(*form_, "Button3");
        auto* bitBtn1 = Control<TButton>(*form_, "BitBtn1");
        for (QPushButton* button : {button1, button2, button3, bitBtn1}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }

    void fixedLabelsKeepTheirSizeAndCutLongText()
    {
        auto* label24 = Control<QLabel>(*form_, "Label24");
        driver_->Draw("1");
        // In microseconds this is 9,000,000,000 seconds, a line of text far too long for the
        // label.
        driver_->Advance(9'000'000'000'000'000);
        driver_->Answer();
        driver_->Check();
        QCOMPARE(label24->text(), TimeLine(9'000'000'000));
        QCOMPARE(label24->geometry(), DesignGeometry()["Label24"]);
        // Confirms that the text really is wider than the label, so that the unchanged geometry
        // above means it was cut and not that it happened to fit.
        QVERIFY(label24->sizeHint().width() > label24->width());
    }

    // Follows the focus as Tab, Shift+Tab and a finished check move it, in a window smaller than
    // the sheet both ways.
    void aSmallWindowScrollsTheFocusIntoView()
    {
        auto* edit13 = Control<TEdit>(*form_, "Edit13");
        auto* edit2 = Control<TEdit>(*form_, "Edit2");
        auto* button2 = Control<TButton>(*form_, "Button2");
        auto* button3 = Control<TButton>(*form_, "Button3");
        form_->resize(300, 250);
        auto* area = form_->findChild<QScrollArea*>();
        // The scroll bars appear once the resize has been laid out, so this waits for them instead
        // of testing at once.
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(area->horizontalScrollBar()->isVisible());

        driver_->Draw("2");
        // The draw puts the focus on Edit2, the first of 12 answers; 11 Tabs lead to the last one,
        // Edit13.
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), edit13);
        // Translates the control's box to viewport coordinates and asks for the whole of it to be
        // inside; a partly visible control does not count.
        auto inView = [area](QWidget* w) {
            const QRect box(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            return area->viewport()->rect().contains(box);
        };
        QVERIFY(inView(edit13));

        driver_->Answer();
        edit2->setFocus(); // scrolls back up, away from the buttons
        QVERIFY(!inView(button2));
        QTest::keyClick(edit2, Qt::Key_Backtab); // wraps to "Quitter"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), button2);
        QTest::keyClick(button2, Qt::Key_Space);
        // Space on Button2 finishes the drill, and the focus passes to Button3, which was not
        // shown before and must be scrolled to as well.
        QCOMPARE(QApplication::focusWidget(), button3);
        QVERIFY(inView(button3));
    }

    // The focused answer comes into view with its question, which stands on its left.
    void aNarrowWindowShowsTheFocusedAnswerWithItsQuestion_data()
    {
        QTest::addColumn<bool>("narrowedFirst");
        QTest::addColumn<int>("row");
        QTest::newRow("drawn in a narrow window, the focus on the first answer") << true << 0;
        QTest::newRow("narrowed with the focus on the last answer") << false << 11;
    }

    // Reaches the same state in two orders, since the view must follow both when the focus arrives
    // in a narrow window and when the window shrinks around a field that already has it.
    void aNarrowWindowShowsTheFocusedAnswerWithItsQuestion()
    {
        QFETCH(bool, narrowedFirst);
        QFETCH(int, row);
        auto* area = form_->findChild<QScrollArea*>();
        // Both bars show once the area has taken the window's new size.
        const auto narrow = [this, area] {
            form_->resize(300, 250);
            return QTest::qWaitFor([area] {
                return area->horizontalScrollBar()->isVisible() &&
                       area->verticalScrollBar()->isVisible();
            });
        };
        if (narrowedFirst) {
            QVERIFY(narrow());
        }
        driver_->Draw("7");
        const TRowNames& names = RowNames[static_cast<std::size_t>(row)];
        auto* answer = Control(*form_, names.Answer);
        if (!narrowedFirst) {
            answer->setFocus();
            QVERIFY(narrow());
        }
        QCOMPARE(QApplication::focusWidget(), answer);

        const auto box = [this, area](const QString& name) {
            const QWidget* control = Control(*form_, name);
            return QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        };
        const QRect view = area->viewport()->rect();
        QVERIFY(view.contains(box(names.Answer)));
        // Up and down, the view follows the field's text cursor, which leaves the question's
        // lowest pixel row out at the bottom edge; across, the question shows whole.
        const QRect question = box(names.Question);
        QVERIFY2(question.left() >= view.left() && question.right() <= view.right(),
                 qPrintable(names.Question));
        // The view must stay at the far left. Scrolling right just to fit the answer field could
        // push its question out.
        QCOMPARE(area->horizontalScrollBar()->value(), 0);
    }

    void aMessageComesIntoViewWithTheFocusWhereBothFit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<EAction>("action");
        QTest::addColumn<QStringList>("shown");
        // Both sizes are 480 wide, which leaves 29 pixels beside the 451 of the sheet for the
        // vertical bar, so no horizontal bar is needed. Both are lower than its 778, so there is
        // something to scroll.
        const QSize both(480, 680);
        const QSize netbook(480, 400);
        QTest::newRow("rejected draw, room for the message and the field")
            << both << EAction::RejectedDrawClicked << QStringList{"Label24", "Edit1"};
        QTest::newRow("rejected draw pressed by a screen reader, the field scrolled away")
            << both << EAction::RejectedDrawPressedByAScreenReader
            << QStringList{"Label24", "Edit1"};
        QTest::newRow("rejected draw, room for the message alone")
            << netbook << EAction::RejectedDrawClicked << QStringList{"Label24"};
        QTest::newRow("check, room for the score and « Vérifier »")
            << both << EAction::CheckOneWrong << QStringList{"Label23", "Button2"};
        QTest::newRow("check, room for the score alone")
            << netbook << EAction::CheckOneWrong << QStringList{"Label23"};
        QTest::newRow("check again, the score said again")
            << netbook << EAction::CheckAgain << QStringList{"Label23"};
        QTest::newRow("all right, the score left for the time and attempts")
            << netbook << EAction::CheckAllRight << QStringList{"Label24", "Label25", "Button3"};
    }

    // Brings the window to the chosen size, performs the action and checks that the listed
    // controls are wholly in view. Controls that are not listed may be in view or not.
    void aMessageComesIntoViewWithTheFocusWhereBothFit()
    {
        QFETCH(QSize, size);
        QFETCH(EAction, action);
        QFETCH(QStringList, shown);
        form_->resize(size);
        auto* area = form_->findChild<QScrollArea*>();
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        // Moves only the view and leaves the focus where it is, so a message at the wrong place is
        // not in view by luck.
        const auto scrollToTheBottom = [area] {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        };

        switch (action) {
        case EAction::RejectedDrawClicked:
            driver_->Draw("25");
            break;
        // The accessible press action triggers Button1 without giving it the focus, which a mouse
        // click would. The digits are typed first, over the selected 0, and the field is then
        // scrolled away while it still has the focus.
        case EAction::RejectedDrawPressedByAScreenReader: {
            QTest::keyClicks(QApplication::focusWidget(), "25");
            scrollToTheBottom();
            QAccessible::queryAccessibleInterface(Control(*form_, "Button1"))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            // The press may take effect only after doAction() has returned, so the message is
            // waited for.
            QTRY_VERIFY(Control(*form_, "Label24")->isVisible());
            QCOMPARE(QApplication::focusWidget(), Control(*form_, "Edit1"));
            break;
        }
        case EAction::CheckOneWrong:
        case EAction::CheckAllRight:
            driver_->GoTo(EStage::Answering);
            // An empty list means no wrong answers, and {0} makes the first row wrong.
            driver_->Answer(action == EAction::CheckOneWrong ? QList<std::size_t>{0}
                                                             : QList<std::size_t>{});
            scrollToTheBottom();
            driver_->Check();
            break;
        case EAction::CheckAgain:
            driver_->GoTo(EStage::Checked);
            scrollToTheBottom();
            driver_->Check();
            QCOMPARE(driver_->Stage(), EStage::Checked);
            break;
        }
        // The view follows once the handler has run.
        QCoreApplication::processEvents();
        for (const QString& name : shown) {
            const QWidget* control = Control(*form_, name);
            const QRect box(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(area->viewport()->rect().contains(box), qPrintable(name));
        }
    }

    // The range message took the view from the field; what the child types brings it back.
    void typingBringsBackTheFieldTheViewLeft()
    {
        form_->resize(480, 400);
        auto* area = form_->findChild<QScrollArea*>();
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        auto* edit1 = Control<QLineEdit>(*form_, "Edit1");
        const auto inView = [area, edit1] {
            const QRect box(edit1->mapTo(area->viewport(), QPoint(0, 0)), edit1->size());
            return area->viewport()->rect().contains(box);
        };
        // At this height the message and the field do not fit together, and the message wins. The
        // field keeps the focus while out of view, as the next checks confirm.
        driver_->Draw("25");
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), edit1);
        QVERIFY(!inView());

        // The rejected 25 is selected, so the key replaces it and leaves "7". The field must be
        // back in view by the time the key has been handled, with no further event processing.
        QTest::keyClick(edit1, Qt::Key_7);
        QVERIFY(inView());
        QCOMPARE(edit1->text(), QStringLiteral("7"));
    }

    // Quits in the middle of a drill, with the questions drawn and unanswered, and nothing may
    // hold the window open.
    void quitClosesTheWindowAndEndsTheLoopWithExitCodeZero()
    {
        auto* bitBtn1 = Control<TButton>(*form_, "BitBtn1");
        driver_->Draw("7");
        // The zero timer fires only once exec() is running, so the click finds a loop to end.
        // Clicking before exec() would quit too early, and the loop would then start and wait.
        QTimer::singleShot(0, bitBtn1, [bitBtn1] { QTest::mouseClick(bitBtn1, Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form_->isVisible());
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Button.h"
#include "Colours.h"
#include "ControlLookup.h"
#include "Edit.h"
#include "ErrorReportRecorder.h"
#include "KeyboardKey.h"
#include "Unit1.h"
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
        CheckAgain,
        CheckAllRight,
    };
    Q_ENUM(EAction)

private:
    TErrorReportRecorder reports_;
    // Multipliers 1..12 in row order, and a clock the test moves.
    std::unique_ptr<TWindowDriver> driver_;
    TForm1* form_ = nullptr;

    static QColor TextColour(const QLabel* label)
    {
        return label->palette().color(QPalette::WindowText);
    }

private slots:
    void init()
    {
        QApplication::setApplicationName(QStringLiteral("tabrelles"));
        reports_ = {};
        driver_ = std::make_unique<TWindowDriver>(reports_.Reporter());
        form_ = &driver_->Form();
        QVERIFY(driver_->Show());
    }

    void cleanup()
    {
        form_ = nullptr;
        driver_.reset();
    }

    void layoutIsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("visibleAtStart");
        QTest::addColumn<QString>("text");

        QTest::newRow("Edit1") << "Edit1" << QRect(384, 40, 49, 30) << 19 << true << true << "0";
        QTest::newRow("Button1") << "Button1" << QRect(72, 72, 177, 41) << 16 << true << true
                                 << "Tirage au sort";
        QTest::newRow("Label23") << "Label23" << QRect(12, 80, 421, 27) << 19 << true << false
                                 << "";
        QTest::newRow("Button2") << "Button2" << QRect(64, 608, 177, 41) << 16 << true << false
                                 << "Vérifier";
        QTest::newRow("Label24") << "Label24" << QRect(12, 615, 421, 27) << 19 << true << false
                                 << "";
        QTest::newRow("Label25") << "Label25" << QRect(12, 656, 421, 27) << 19 << true << false
                                 << "";
        QTest::newRow("Button3") << "Button3" << QRect(64, 696, 177, 41) << 16 << true << false
                                 << "Recommencer";
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(336, 696, 97, 41) << 16 << true << true
                                 << "Quitter";
        for (std::size_t row = 0; row < RowCount; ++row) {
            const int top = 128 + 40 * static_cast<int>(row);
            const TRowNames& names = RowNames[row];
            QTest::addRow("row %zu question", row + 1)
                << names.Question << QRect(12, top, 75, 27) << 19 << true << false << "";
            QTest::addRow("row %zu answer", row + 1)
                << names.Answer << QRect(104, top - 5, 49, 30) << 19 << true << false << "";
            QTest::addRow("row %zu verdict", row + 1)
                << names.Verdict << QRect(164, top, 221, 27) << 19 << true << false << "";
        }
    }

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
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::Window), clCream);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
        } else {
            QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
        }
    }

    void rowArraysFollowTheNamedControls()
    {
        const std::vector<QWidget*> controls = Controls(*form_);
        QCOMPARE(controls.size(), std::size_t{46});
        QStringList names;
        for (const QWidget* control : controls) {
            names << control->objectName();
        }
        names.removeDuplicates();
        QCOMPARE(names.size(), 46);
        QCOMPARE(
            std::set<QWidget*>(form_->QuestionLabels.begin(), form_->QuestionLabels.end()).size(),
            RowCount);
        for (std::size_t row = 0; row < RowCount; ++row) {
            const TRowNames& names = RowNames[row];
            QCOMPARE(form_->QuestionLabels[row], Control(*form_, names.Question));
            QCOMPARE(form_->AnswerFields[row], Control(*form_, names.Answer));
            QCOMPARE(form_->VerdictLabels[row], Control(*form_, names.Verdict));
        }
    }

    void headingAndInstructionSizeThemselvesToTheirText()
    {
        QCOMPARE(form_->Label1->text(), WindowTitle);
        QCOMPARE(form_->Label1->pos(), QPoint(96, 8));
        QCOMPARE(form_->Label1->size(), form_->Label1->sizeHint());
        QCOMPARE(form_->Label1->font().pixelSize(), 19);
        QVERIFY(form_->Label1->font().bold());
        QCOMPARE(form_->Label12->text(), Instruction);
        QCOMPARE(form_->Label12->pos(), QPoint(16, 48));
        QCOMPARE(form_->Label12->font().pixelSize(), 16);
        QVERIFY(!form_->Label12->font().bold());

        driver_->Draw("7");
        QCOMPARE(form_->Label12->pos(), QPoint(16, 48));
        QCOMPARE(form_->Label12->size(), form_->Label12->sizeHint());
    }

    void visibleControlsNeverOverlap()
    {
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
        driver_->Draw("0");
        QCOMPARE(overlaps(), QStringList());
        driver_->Draw("24");
        QCOMPARE(overlaps(), QStringList());
        driver_->Answer();
        driver_->Check();
        QCOMPARE(driver_->Stage(), EStage::Done);
        QCOMPARE(overlaps(), QStringList());
    }

    void windowIsCreamAndTitled()
    {
        QCOMPARE(form_->windowTitle(), WindowTitle);
        QCOMPARE(form_->size(), QSize(451, 778));
        QCOMPARE(form_->palette().color(QPalette::Window), clCream);
        QCOMPARE(form_->Edit1->palette().color(QPalette::Text), clBlack);
        QVERIFY(!form_->BitBtn1->icon().isNull());
        QCOMPARE(form_->BitBtn1->iconSize(), QSize(18, 18));
    }

    void startsWithTheZeroSelectedInTheTableField()
    {
        QCOMPARE(driver_->Stage(), EStage::Choosing);
        QCOMPARE(QApplication::focusWidget(), form_->Edit1);
        QCOMPARE(form_->Edit1->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(form_->Edit1->text(), QStringLiteral("7"));
    }

    void tabVisitsOnlyVisibleControlsInOrder()
    {
        auto tabCycle = [] {
            QList<QWidget*> visited{QApplication::focusWidget()};
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (QApplication::focusWidget() == visited.front()) {
                    break;
                }
                visited.append(QApplication::focusWidget());
            }
            return visited;
        };
        QCOMPARE(tabCycle(), (QList<QWidget*>{form_->Edit1, form_->Button1, form_->BitBtn1}));

        driver_->Draw("7");
        QList<QWidget*> drill(form_->AnswerFields.begin(), form_->AnswerFields.end());
        drill << form_->Button2 << form_->BitBtn1;
        QCOMPARE(tabCycle(), drill);
    }

    void tabbingIntoAFieldSelectsItsAnswerButAClickDoesNot()
    {
        driver_->Draw("7");
        form_->Edit3->setText(QStringLiteral("14"));
        QTest::keyClick(form_->Edit2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form_->Edit3);
        QCOMPARE(form_->Edit3->selectedText(), QStringLiteral("14"));
        QTest::keyClicks(form_->Edit3, "21");
        QCOMPARE(form_->Edit3->text(), QStringLiteral("21"));

        QTest::mouseClick(form_->Edit4, Qt::LeftButton);
        QTest::mouseClick(form_->Edit3, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form_->Edit3);
        QVERIFY(!form_->Edit3->hasSelectedText());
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

    void aFieldSelectsItsAnswerUnlessAClickOrAMenuGaveItTheFocus()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, selected);
        driver_->Draw("7");
        form_->Edit3->setText(QStringLiteral("14"));
        form_->Button2->setFocus();
        QVERIFY(!form_->Edit3->hasSelectedText());

        form_->Edit3->setFocus(reason);
        QCOMPARE(QApplication::focusWidget(), form_->Edit3);
        QCOMPARE(form_->Edit3->selectedText(), selected ? QStringLiteral("14") : QString());
    }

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
        driver_->Draw(typed);
        QCOMPARE(driver_->Stage(), EStage::Rejected);
        QVERIFY(form_->Label24->isVisible());
        QCOMPARE(form_->Label24->text(), RangeMessage);
        QCOMPARE(TextColour(form_->Label24), clRed);
        QCOMPARE(QApplication::focusWidget(), form_->Edit1);
        QCOMPARE(form_->Edit1->selectedText(), typed);

        driver_->Draw("6");
        QCOMPARE(driver_->Stage(), EStage::Answering);
        QVERIFY(!form_->Label24->isVisible());
        QCOMPARE(form_->DrillState().Table, 6);
    }

    void acceptedDrawShowsPromptQuestionsAndFocusesTheFirstAnswer()
    {
        driver_->Draw(" 06");
        QCOMPARE(driver_->Stage(), EStage::Answering);
        QCOMPARE(form_->Label12->text(),
                 QStringLiteral("Donne les réponses aux questions sur le livret de 6"));
        for (std::size_t row = 0; row < RowCount; ++row) {
            QCOMPARE(form_->QuestionLabels[row]->text(), QString("%1 x 6").arg(row + 1));
            QVERIFY(form_->AnswerFields[row]->text().isEmpty());
        }
        QVERIFY(!form_->VerdictLabels[0]->isVisible());
        QVERIFY(!form_->Label23->isVisible());
        QCOMPARE(QApplication::focusWidget(), form_->Edit2);
    }

    void checkJudgesEachRowInGreenOrRedAndScoresInBlue()
    {
        driver_->Draw("7");
        driver_->Answer({2, 11});
        driver_->Check();
        QCOMPARE(driver_->Stage(), EStage::Checked);
        for (std::size_t row = 0; row < RowCount; ++row) {
            const bool right = row != 2 && row != 11;
            QCOMPARE(form_->VerdictLabels[row]->text(), right ? RightVerdict : WrongVerdict);
            QCOMPARE(TextColour(form_->VerdictLabels[row]), right ? clGreen : clRed);
        }
        QCOMPARE(form_->Label23->text(), QStringLiteral("Tu as donné 10 réponse justes !"));
        QCOMPARE(TextColour(form_->Label23), clBlue);
        QVERIFY(form_->Button2->isVisible());
    }

    void allRightShowsTimeAndAttemptsAndOffersRestart()
    {
        driver_->Draw("9");
        driver_->Answer({0});
        driver_->Check();
        driver_->Advance(59'900'000);
        driver_->Answer();
        driver_->Check();

        QCOMPARE(driver_->Stage(), EStage::Done);
        QCOMPARE(form_->Label23->text(), QStringLiteral("Tu as donné 12 réponse justes !"));
        QCOMPARE(form_->Label24->text(),
                 QStringLiteral("Tu as mis 59 secondes pour faire tout juste!"));
        QCOMPARE(form_->Label25->text(), QStringLiteral("Et il t'a fallu 2 essais!"));
        QCOMPARE(TextColour(form_->Label24), clBlue);
        QCOMPARE(TextColour(form_->Label25), clBlue);
        QCOMPARE(QApplication::focusWidget(), form_->Button3);
        QVERIFY(form_->Edit2->isEnabled() && !form_->Edit2->isReadOnly());
    }

    void restartReturnsToTheTableChoiceAndANewDrawStartsClean()
    {
        driver_->Draw("4");
        driver_->Answer();
        driver_->Check();
        driver_->Restart();

        QCOMPARE(driver_->Stage(), EStage::Choosing);
        QCOMPARE(form_->Label12->text(), Instruction);
        QCOMPARE(QApplication::focusWidget(), form_->Edit1);
        QCOMPARE(form_->Edit1->selectedText(), QStringLiteral("0"));

        driver_->Draw("5");
        QCOMPARE(driver_->Stage(), EStage::Answering);
        QVERIFY(form_->Edit2->text().isEmpty());
        driver_->Answer();
        driver_->Check();
        QCOMPARE(form_->Label25->text(), QStringLiteral("Et il t'a fallu 1 essais!"));
    }

    void aNewDrawLeavesNoEarlierAnswerToUndo()
    {
        driver_->Draw("3");
        driver_->Answer();
        driver_->Check();
        QTest::keyClicks(form_->Edit2, "9"); // still editable when done
        QVERIFY(form_->Edit2->isUndoAvailable());
        driver_->Restart();
        driver_->Draw("3");

        QVERIFY(!form_->Edit2->isUndoAvailable());
        QTest::keyClick(form_->Edit2, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form_->Edit2->text().isEmpty());
    }

    void unreadableTableNumberIsReportedAndTheWindowStaysInInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abc";
        QTest::newRow("markup, which the report quotes as typed") << "<b>7</b>";
    }

    void unreadableTableNumberIsReportedAndTheWindowStaysInInput()
    {
        QFETCH(QString, typed);
        driver_->Draw("0"); // leaves the range message shown
        reports_.ExpectReport();
        driver_->Draw(typed);

        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        QCOMPARE(reports_.Reports()[0].Parent, form_);
        QCOMPARE(reports_.Reports()[0].Message, ConversionMessage(typed));
        QCOMPARE(driver_->Stage(), EStage::Choosing);
        QVERIFY(!form_->Label24->isVisible());
        QCOMPARE(form_->Edit1->text(), typed);
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
    }

    void unreadableAnswerKeepsTheVerdictsAboveIt()
    {
        driver_->Draw("7");
        driver_->Answer({0});
        driver_->Check();
        driver_->Answer();
        form_->Edit6->clear(); // row 5
        form_->Edit9->setText(QStringLiteral("0"));
        // What the child sees while the box is open.
        QColor row1Colour;
        QString score;
        reports_.ExpectReport([&] {
            row1Colour = TextColour(form_->Label13);
            score = form_->Label23->text();
        });
        driver_->Check();

        QCOMPARE(row1Colour, clGreen); // judged again, now right
        QCOMPARE(score, QStringLiteral("Tu as donné 11 réponse justes !"));
        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        QCOMPARE(reports_.Reports()[0].Message, ConversionMessage(""));
        QCOMPARE(driver_->Stage(), EStage::Checked);
        for (std::size_t row = 4; row < RowCount; ++row) {
            QCOMPARE(TextColour(form_->VerdictLabels[row]), clGreen); // as the first check left it
        }
        QCOMPARE(form_->DrillState().Attempts, 2);
        QCOMPARE(QApplication::focusWidget(), form_->Button2);

        form_->Edit6->setText(QStringLiteral("35"));
        form_->Edit9->setText(QStringLiteral("56"));
        driver_->Check();
        QCOMPARE(form_->Label25->text(), QStringLiteral("Et il t'a fallu 3 essais!"));
    }

    void unreadableAnswerAfterAFreshDrawLeavesLaterRowsEmptyAndNoScore()
    {
        driver_->Draw("7");
        driver_->Answer();
        form_->Edit6->clear();
        reports_.ExpectReport();
        driver_->Check();
        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        for (std::size_t row = 0; row < RowCount; ++row) {
            QCOMPARE(form_->VerdictLabels[row]->text().isEmpty(), row >= 4);
            QVERIFY(form_->VerdictLabels[row]->isVisible());
        }
        // Empty, the score line stays hidden, so no screen reader announces it.
        QVERIFY(!form_->Label23->isVisible());
        QVERIFY(form_->Label23->text().isEmpty());
        QCOMPARE(driver_->Stage(), EStage::Stopped);

        form_->Edit6->setText(QStringLiteral("35"));
        driver_->Check();
        QVERIFY(form_->Label23->isVisible());
        QCOMPARE(form_->Label23->text(), QStringLiteral("Tu as donné 12 réponse justes !"));
    }

    void enterPressesAFocusedButtonButNothingInAField()
    {
        form_->Edit1->setText(QStringLiteral("3"));
        QTest::keyClick(form_->Edit1, Qt::Key_Return);
        QTest::keyClick(form_->Edit1, Qt::Key_Escape);
        QCOMPARE(driver_->Stage(), EStage::Choosing);

        form_->Button1->setFocus();
        QTest::keyClick(form_->Button1, Qt::Key_Enter);
        QCOMPARE(driver_->Stage(), EStage::Answering);
        driver_->Answer();
        form_->Button2->setFocus();
        QTest::keyClick(form_->Button2, Qt::Key_Space);
        QCOMPARE(driver_->Stage(), EStage::Done);
    }

    void aHeldKeyPressesAButtonOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("allRight");
        for (const auto& [name, key] :
             {std::pair{"Return", Qt::Key_Return}, std::pair{"keypad Enter", Qt::Key_Enter},
              std::pair{"Space", Qt::Key_Space}}) {
            for (const bool marked : {true, false}) {
                const char* repeats = marked ? "marked repeats" : "unmarked repeats";
                QTest::addRow("%s, %s, all right", name, repeats) << int(key) << marked << true;
                QTest::addRow("%s, %s, one wrong", name, repeats) << int(key) << marked << false;
            }
        }
    }

    void aHeldKeyPressesAButtonOnce()
    {
        QFETCH(int, key);
        QFETCH(bool, marked);
        QFETCH(bool, allRight);
        driver_->Draw("8");
        driver_->Answer(allRight ? QList<std::size_t>{} : QList<std::size_t>{6});
        form_->Button2->setFocus();
        TKeyboardKey held(Qt::Key(key), marked);
        held.Press();
        held.Repeat(10);
        held.Release();

        QCOMPARE(form_->DrillState().Attempts, 1);
        if (allRight) {
            // The repeats must not press "Recommencer", which the check gave the focus.
            QCOMPARE(driver_->Stage(), EStage::Done);
            QCOMPARE(QApplication::focusWidget(), form_->Button3);
            QCOMPARE(form_->Label25->text(), QStringLiteral("Et il t'a fallu 1 essais!"));
        } else {
            QCOMPARE(driver_->Stage(), EStage::Checked);
        }
    }

    void noButtonIsDefault()
    {
        for (QPushButton* button :
             {form_->Button1, form_->Button2, form_->Button3, form_->BitBtn1}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }

    void fixedLabelsKeepTheirSizeAndCutLongText()
    {
        driver_->Draw("1");
        driver_->Advance(9'000'000'000'000'000);
        driver_->Answer();
        driver_->Check();
        QCOMPARE(form_->Label24->text(),
                 QStringLiteral("Tu as mis 9000000000 secondes pour faire tout juste!"));
        QCOMPARE(form_->Label24->geometry(), QRect(12, 615, 421, 27));
        QVERIFY(form_->Label24->sizeHint().width() > 421);
    }

    void aSmallWindowScrollsTheFocusIntoView()
    {
        form_->resize(300, 250);
        auto* area = form_->findChild<QScrollArea*>();
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(area->horizontalScrollBar()->isVisible());

        driver_->Draw("2");
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), form_->Edit13);
        auto inView = [area](QWidget* w) {
            const QRect box(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            return area->viewport()->rect().contains(box);
        };
        QVERIFY(inView(form_->Edit13));

        driver_->Answer();
        form_->Edit2->setFocus(); // scrolls back up, away from the buttons
        QVERIFY(!inView(form_->Button2));
        QTest::keyClick(form_->Edit2, Qt::Key_Backtab); // wraps to "Quitter"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form_->Button2);
        QTest::keyClick(form_->Button2, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), form_->Button3);
        QVERIFY(inView(form_->Button3));
    }

    void aMessageComesIntoViewWithTheFocusWhereBothFit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<EAction>("action");
        QTest::addColumn<QStringList>("shown");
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

    void aMessageComesIntoViewWithTheFocusWhereBothFit()
    {
        QFETCH(QSize, size);
        QFETCH(EAction, action);
        QFETCH(QStringList, shown);
        form_->resize(size);
        auto* area = form_->findChild<QScrollArea*>();
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        const auto scrollToTheBottom = [area] {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        };

        switch (action) {
        case EAction::RejectedDrawClicked:
            driver_->Draw("25");
            break;
        case EAction::RejectedDrawPressedByAScreenReader: {
            QTest::keyClicks(QApplication::focusWidget(), "25");
            scrollToTheBottom();
            QAccessible::queryAccessibleInterface(Control(*form_, "Button1"))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(Control(*form_, "Label24")->isVisible());
            QCOMPARE(QApplication::focusWidget(), Control(*form_, "Edit1"));
            break;
        }
        case EAction::CheckOneWrong:
        case EAction::CheckAllRight:
            driver_->GoTo(EStage::Answering);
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
        driver_->Draw("25");
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), edit1);
        QVERIFY(!inView());

        QTest::keyClick(edit1, Qt::Key_7);
        QVERIFY(inView());
        QCOMPARE(edit1->text(), QStringLiteral("7"));
    }

    void quitClosesTheWindowAndEndsTheLoopWithExitCodeZero()
    {
        driver_->Draw("7");
        QTimer::singleShot(0, form_->BitBtn1,
                           [this] { QTest::mouseClick(form_->BitBtn1, Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form_->isVisible());
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"

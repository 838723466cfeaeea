// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillOperations.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>

class QLabel;
class QScrollArea;
class TButton;
class TEdit;

// Shows the message of an error that ended a handler over `parent`. The handler returns right
// after it, so whether it waits for the user to dismiss the message does not matter.
using TErrorReport = std::function<void(QWidget& parent, const QString& message)>;

// The program's one window. Which controls are visible is the only record of where the child
// is: choosing a table, answering, or done.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(TDrill drill, TErrorReport errorReport, QWidget* parent = nullptr);

    // The window as designed, frame included, and the room its controls cover: a smaller
    // client area scrolls instead of cutting them off.
    static constexpr QSize DesignSize{451, 778};
    static constexpr QSize CanvasSize{433, 737};

    // The drill's state, read-only: what the window shows comes from it, and the tests and
    // benchmarks check the window against it.
    const TDrillState& DrillState() const { return drill_.State(); }

private Q_SLOTS:
    // "Tirage au sort": starts a drill for the table number typed in Edit1.
    void Button1Click();
    // "Vérifier": judges the twelve answers.
    void Button2Click();
    void FormCreate();
    // "Recommencer": back to choosing a table.
    void Button3Click();

private:
    // One question row's controls, and their object names.
    struct TRowMembers {
        QLabel* TForm1::*Question;
        const char* QuestionName;
        TEdit* TForm1::*Answer;
        const char* AnswerName;
        QLabel* TForm1::*Verdict;
        const char* VerdictName;
    };
    // Row 1 first.
    static const std::array<TRowMembers, RowCount> Rows;

    QLabel* QuestionLabel(std::size_t row) const { return this->*Rows[row].Question; }
    TEdit* AnswerField(std::size_t row) const { return this->*Rows[row].Answer; }
    QLabel* VerdictLabel(std::size_t row) const { return this->*Rows[row].Verdict; }

    void BuildRows();
    // The table-choice stage, as the window opens and as « Recommencer » brings it back.
    void ShowTableChoice();
    void SetInstruction(const QString& text);
    void GiveFocus(QWidget* control);

    TDrill drill_;
    TErrorReport errorReport_;
    QScrollArea* scrollArea_;
    QWidget* canvas_;

    // Controls, in the order of the window's design, named as it names them.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    TEdit* Edit1;
    TButton* Button1;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TEdit* Edit6;
    TEdit* Edit7;
    TEdit* Edit8;
    TEdit* Edit9;
    TEdit* Edit10;
    TEdit* Edit11;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    TButton* Button2;
    QLabel* Label23;
    TButton* BitBtn1;
    TButton* Button3;
    QLabel* Label24;
    QLabel* Label25;
    QLabel* Label26;
    QLabel* Label27;
    TEdit* Edit12;
    QLabel* Label28;
    QLabel* Label29;
    TEdit* Edit13;
};

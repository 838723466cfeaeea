// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Unit1.h"

#include "app/ErrorReport.h"
#include "drill/TextToInteger.h"
#include "window/Accessibility.h"
#include "window/Button.h"
#include "window/Colours.h"
#include "window/DoorGlyph.xpm"
#include "window/Edit.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

const QString Instruction =
    QStringLiteral("Donne ici le chiffre du Livret que tu désires entraîner");

// Everything the controls cover, so a smaller window scrolls instead of cutting them off.
constexpr QSize CanvasSize{433, 737};
constexpr int FirstRowTop = 128;
constexpr int RowSpacing = 40;
// The answer field stands a little higher than its row's labels.
constexpr int FieldRaise = 5;

QFont ArialFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Labels are opaque, single-line and cut off at their right edge.
QLabel* MakeLabel(QWidget* canvas, const QRect& geometry, int pixelSize, bool bold = true)
{
    auto* label = new QLabel(canvas);
    label->setGeometry(geometry);
    label->setFont(ArialFont(pixelSize, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    return label;
}

TEdit* MakeEdit(QWidget* canvas, const QRect& geometry)
{
    auto* edit = new TEdit(canvas);
    edit->setGeometry(geometry);
    edit->setFont(ArialFont(19, true));
    return edit;
}

TButton* MakeButton(QWidget* canvas, const QRect& geometry, const QString& caption)
{
    auto* button = new TButton(caption, canvas);
    button->setGeometry(geometry);
    button->setFont(ArialFont(16, true));
    return button;
}

void SetFontColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

TForm1::TForm1(TDrill drill, QWidget* parent)
    : QWidget(parent)
    , Drill(std::move(drill))
{
    setWindowTitle(QStringLiteral("Entraînements aux Tabrelles"));
    resize(451, 778);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, clCream);
    setPalette(cream);

    ScrollArea = new QScrollArea(this);
    ScrollArea->setFrameShape(QFrame::NoFrame);
    ScrollArea->setFocusPolicy(Qt::NoFocus);
    ScrollArea->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollArea);
    Canvas = new QWidget;
    Canvas->setMinimumSize(CanvasSize);
    Canvas->setAutoFillBackground(true);
    ScrollArea->setWidget(Canvas);

    Label1 = MakeLabel(Canvas, {96, 8, 243, 22}, 19);
    Label1->setText(QStringLiteral("Entraînements aux Tabrelles"));
    Label1->adjustSize();
    Label12 = MakeLabel(Canvas, {16, 48, 357, 18}, 16, false);
    // Liberation Sans, standing in for Arial, sets the instruction about 4% wider than the
    // window was designed for; a quarter pixel less between letters keeps it clear of Edit1.
    QFont instructionFont = Label12->font();
    instructionFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.25);
    Label12->setFont(instructionFont);
    SetInstruction(Instruction);
    Edit1 = MakeEdit(Canvas, {384, 40, 49, 30});
    Edit1->setText(QStringLiteral("0"));
    Edit1->setAccessibleName(Instruction);
    QPalette black = Edit1->palette();
    black.setColor(QPalette::Text, clBlack);
    Edit1->setPalette(black);
    Button1 = MakeButton(Canvas, {72, 72, 177, 41}, QStringLiteral("Tirage au sort"));
    BuildRows();
    Button2 = MakeButton(Canvas, {64, 608, 177, 41}, QStringLiteral("Vérifier"));
    Label23 = MakeLabel(Canvas, {12, 80, 421, 27}, 19);
    MakeNotificationLine(Label23);
    BitBtn1 = MakeButton(Canvas, {336, 696, 97, 41}, QStringLiteral("Quitter"));
    BitBtn1->setIcon(QIcon(QPixmap(DoorGlyph_xpm)));
    BitBtn1->setIconSize({18, 18});
    Button3 = MakeButton(Canvas, {64, 696, 177, 41}, QStringLiteral("Recommencer"));
    Label24 = MakeLabel(Canvas, {12, 615, 421, 27}, 19);
    MakeNotificationLine(Label24);
    Label25 = MakeLabel(Canvas, {12, 656, 421, 27}, 19);
    MakeNotificationLine(Label25);
    for (QWidget* control :
         std::initializer_list<QWidget*>{Button2, Label23, Button3, Label24, Label25}) {
        control->hide();
    }

    std::vector<QWidget*> tabOrder{Edit1, Button1};
    tabOrder.insert(tabOrder.end(), AnswerFields.begin(), AnswerFields.end());
    tabOrder.insert(tabOrder.end(), {Button2, Button3, BitBtn1});
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    Edit1->setFocus();

    ConnectClick(Button1, &TForm1::Button1Click);
    ConnectClick(Button2, &TForm1::Button2Click);
    ConnectClick(Button3, &TForm1::Button3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    FormCreate();
}

void TForm1::BuildRows()
{
    // Rows 11 and 12 were added after the others, hence their later numbers.
    const std::array<QLabel**, RowCount> questionLabels{&Label2,  &Label3,  &Label4,  &Label5,
                                                        &Label6,  &Label7,  &Label8,  &Label9,
                                                        &Label10, &Label11, &Label26, &Label28};
    const std::array<TEdit**, RowCount> answerFields{&Edit2,  &Edit3,  &Edit4,  &Edit5,
                                                     &Edit6,  &Edit7,  &Edit8,  &Edit9,
                                                     &Edit10, &Edit11, &Edit12, &Edit13};
    const std::array<QLabel**, RowCount> verdictLabels{&Label13, &Label14, &Label15, &Label16,
                                                       &Label17, &Label18, &Label19, &Label20,
                                                       &Label21, &Label22, &Label27, &Label29};

    for (std::size_t row = 0; row < RowCount; ++row) {
        const int top = FirstRowTop + RowSpacing * static_cast<int>(row);
        QuestionLabels[row] = *questionLabels[row] = MakeLabel(Canvas, {12, top, 75, 27}, 19);
        AnswerFields[row] = *answerFields[row] = MakeEdit(Canvas, {104, top - FieldRaise, 49, 30});
        VerdictLabels[row] = *verdictLabels[row] = MakeLabel(Canvas, {164, top, 221, 27}, 19);
        QuestionLabels[row]->hide();
        AnswerFields[row]->hide();
        VerdictLabels[row]->hide();
    }
}

void TForm1::ConnectClick(QPushButton* button, void (TForm1::*handler)())
{
    // Qt must not see an exception unwind through its event dispatch. An unreadable number
    // ends the handler where it stands and goes to the error report; the event loop goes on.
    connect(button, &QPushButton::clicked, this, [this, handler] {
        try {
            (this->*handler)();
        } catch (const EConvertError& error) {
            ShowErrorReport(QString::fromStdString(error.Message()));
        }
    });
}

void TForm1::SetInstruction(const QString& text)
{
    Label12->setText(text);
    Label12->adjustSize();
}

void TForm1::GiveFocus(QWidget* control)
{
    control->setFocus();
    // Qt's scroll area follows Tab only; a handler's focus must come into view as well.
    ScrollArea->ensureWidgetVisible(control);
}

void TForm1::FormCreate()
{
    SetInstruction(Instruction);
}

void TForm1::Button1Click()
{
    Label24->hide();
    Label25->hide();
    const TStartResult result = Drill.StartDrill(Edit1->text().toStdString());
    if (!result.Accepted) {
        SetFontColor(Label24, clRed);
        Label24->setText(QString::fromStdString(result.Message));
        Label24->show();
        GiveFocus(Edit1);
        return;
    }

    SetInstruction(QString::fromStdString(result.Prompt));
    for (std::size_t row = 0; row < RowCount; ++row) {
        QuestionLabels[row]->show();
        AnswerFields[row]->show();
    }
    Edit1->hide();
    Button2->show();
    Label23->clear();
    for (std::size_t row = 0; row < RowCount; ++row) {
        QuestionLabels[row]->setText(QString::fromStdString(result.Questions[row]));
        AnswerFields[row]->setAccessibleName(SpokenQuestion(QuestionLabels[row]->text()));
    }
    // The answer fields were emptied when the rows were hidden.
    for (std::size_t row = 0; row < RowCount; ++row) {
        VerdictLabels[row]->clear();
        AnswerFields[row]->setAccessibleDescription(QString());
    }
    Button1->hide();
    GiveFocus(Edit2);
}

void TForm1::Button2Click()
{
    for (QLabel* verdict : VerdictLabels) {
        verdict->show();
    }

    TRowTexts answers;
    for (std::size_t row = 0; row < RowCount; ++row) {
        answers[row] = AnswerFields[row]->text().toStdString();
    }
    const TCheckResult result =
        Drill.CheckAnswers(answers, [this](std::size_t row, const TVerdict& verdict) {
            SetFontColor(VerdictLabels[row], verdict.IsCorrect ? clGreen : clRed);
            VerdictLabels[row]->setText(QString::fromStdString(verdict.Text));
            // A screen reader tells the verdict when the child comes back to the answer.
            AnswerFields[row]->setAccessibleDescription(VerdictLabels[row]->text());
        });
    SetFontColor(Label23, clBlue);
    Label23->setText(QString::fromStdString(result.Score));
    // Showing the score line has it spoken; once it shows, each check must have it spoken again.
    // It shows only once it has a score, which the screen cannot tell apart from showing it
    // empty, but a screen reader would announce an empty line when a check stops at an
    // unreadable answer.
    if (Label23->isVisible()) {
        AnnounceAgain(Label23);
    } else {
        Label23->show();
    }
    if (!result.Complete) {
        return;
    }

    Label24->show();
    SetFontColor(Label24, clBlue);
    Label24->setText(QString::fromStdString(result.TimeLine));
    Label25->show();
    SetFontColor(Label25, clBlue);
    Label25->setText(QString::fromStdString(result.AttemptsLine));
    Button3->show();
    Button2->hide();
    GiveFocus(Button3);
}

void TForm1::Button3Click()
{
    Label24->hide();
    Label25->hide();
    Button1->show();
    Button3->hide();
    SetInstruction(Instruction);
    Edit1->setText(QStringLiteral("0"));
    Edit1->show();
    for (std::size_t row = 0; row < RowCount; ++row) {
        QuestionLabels[row]->hide();
        AnswerFields[row]->hide();
        VerdictLabels[row]->hide();
        // Emptied now, hidden and away from the focus, which the screen cannot tell apart from
        // emptying them at the next draw. Emptying a field moves its caret, which a screen
        // reader takes for the focus arriving; at the draw it kept quiet about the first field.
        // Unlike clear(), this also drops the field's undo history, so the answers (a pasted
        // megabyte, say) neither come back with Ctrl+Z nor stay in memory.
        AnswerFields[row]->setText(QString());
    }
    Label23->hide();
    GiveFocus(Edit1);
}

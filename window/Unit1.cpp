// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Accessibility.h"
#include "Button.h"
#include "Colours.h"
#include "CrispIcon.h"
#include "DoorGlyph.xpm"
#include "Edit.h"
#include "FocusInView.h"
#include "SchemeColours.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

const QString Instruction =
    QStringLiteral("Donne ici le chiffre du Livret que tu désires entraîner");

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

// Each control takes its member's name as object name, as a generated form names them.
// Labels are opaque, single-line and cut off at their right edge.
QLabel* MakeLabel(QWidget* canvas, const char* name, const QRect& geometry, int pixelSize,
                  bool bold = true)
{
    auto* label = new QLabel(canvas);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(ArialFont(pixelSize, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    return label;
}

TEdit* MakeEdit(QWidget* canvas, const char* name, const QRect& geometry)
{
    auto* edit = new TEdit(canvas);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->setFont(ArialFont(19, true));
    return edit;
}

TButton* MakeButton(QWidget* canvas, const char* name, const QRect& geometry,
                    const QString& caption)
{
    auto* button = new TButton(caption, canvas);
    button->setObjectName(QLatin1String(name));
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

TForm1::TForm1(TDrill drill, TErrorReport errorReport, QWidget* parent)
    : QWidget(parent)
    , drill_(std::move(drill))
    , errorReport_(std::move(errorReport))
{
    setWindowTitle(QStringLiteral("Entraînements aux Tabrelles"));
    resize(DesignSize);
    // The cream stays under any colour scheme; the texts and fields take colours that read on it.
    setPalette(CreamWindowPalette(palette()));

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);
    canvas_ = new QWidget;
    canvas_->setMinimumSize(CanvasSize);
    canvas_->setAutoFillBackground(true);
    scrollArea_->setWidget(canvas_);
    KeepFocusInView(*scrollArea_);

    Label1 = MakeLabel(canvas_, "Label1", {96, 8, 243, 22}, 19);
    Label1->setText(QStringLiteral("Entraînements aux Tabrelles"));
    Label1->adjustSize();
    Label12 = MakeLabel(canvas_, "Label12", {16, 48, 357, 18}, 16, false);
    // Liberation Sans, standing in for Arial, sets the instruction about 4% wider than the
    // window was designed for; a quarter pixel less between letters keeps it clear of Edit1.
    QFont instructionFont = Label12->font();
    instructionFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.25);
    Label12->setFont(instructionFont);
    Edit1 = MakeEdit(canvas_, "Edit1", {384, 40, 49, 30});
    Edit1->setAccessibleName(Instruction);
    Edit1->setPalette(FieldPalette(Edit1->palette(), clBlack));
    Button1 = MakeButton(canvas_, "Button1", {72, 72, 177, 41}, QStringLiteral("Tirage au sort"));
    BuildRows();
    Button2 = MakeButton(canvas_, "Button2", {64, 608, 177, 41}, QStringLiteral("Vérifier"));
    Label23 = MakeLabel(canvas_, "Label23", {12, 80, 421, 27}, 19);
    MakeNotificationLine(Label23);
    BitBtn1 = MakeButton(canvas_, "BitBtn1", {336, 696, 97, 41}, QStringLiteral("Quitter"));
    BitBtn1->setIcon(CrispIcon(DoorGlyph_xpm));
    BitBtn1->setIconSize({18, 18});
    Button3 = MakeButton(canvas_, "Button3", {64, 696, 177, 41}, QStringLiteral("Recommencer"));
    Label24 = MakeLabel(canvas_, "Label24", {12, 615, 421, 27}, 19);
    MakeNotificationLine(Label24);
    Label25 = MakeLabel(canvas_, "Label25", {12, 656, 421, 27}, 19);
    MakeNotificationLine(Label25);

    std::vector<QWidget*> tabOrder{Edit1, Button1};
    for (std::size_t row = 0; row < RowCount; ++row) {
        tabOrder.push_back(AnswerField(row));
    }
    tabOrder.insert(tabOrder.end(), {Button2, Button3, BitBtn1});
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    FormCreate();
}

// Rows 11 and 12 were added after the others, hence their later numbers.
const std::array<TForm1::TRowMembers, RowCount> TForm1::Rows{{
    {&TForm1::Label2, "Label2", &TForm1::Edit2, "Edit2", &TForm1::Label13, "Label13"},
    {&TForm1::Label3, "Label3", &TForm1::Edit3, "Edit3", &TForm1::Label14, "Label14"},
    {&TForm1::Label4, "Label4", &TForm1::Edit4, "Edit4", &TForm1::Label15, "Label15"},
    {&TForm1::Label5, "Label5", &TForm1::Edit5, "Edit5", &TForm1::Label16, "Label16"},
    {&TForm1::Label6, "Label6", &TForm1::Edit6, "Edit6", &TForm1::Label17, "Label17"},
    {&TForm1::Label7, "Label7", &TForm1::Edit7, "Edit7", &TForm1::Label18, "Label18"},
    {&TForm1::Label8, "Label8", &TForm1::Edit8, "Edit8", &TForm1::Label19, "Label19"},
    {&TForm1::Label9, "Label9", &TForm1::Edit9, "Edit9", &TForm1::Label20, "Label20"},
    {&TForm1::Label10, "Label10", &TForm1::Edit10, "Edit10", &TForm1::Label21, "Label21"},
    {&TForm1::Label11, "Label11", &TForm1::Edit11, "Edit11", &TForm1::Label22, "Label22"},
    {&TForm1::Label26, "Label26", &TForm1::Edit12, "Edit12", &TForm1::Label27, "Label27"},
    {&TForm1::Label28, "Label28", &TForm1::Edit13, "Edit13", &TForm1::Label29, "Label29"},
}};

void TForm1::BuildRows()
{
    for (std::size_t row = 0; row < RowCount; ++row) {
        const TRowMembers& members = Rows[row];
        const int top = FirstRowTop + RowSpacing * static_cast<int>(row);
        this->*members.Question = MakeLabel(canvas_, members.QuestionName, {12, top, 75, 27}, 19);
        this->*members.Answer =
            MakeEdit(canvas_, members.AnswerName, {104, top - FieldRaise, 49, 30});
        this->*members.Verdict = MakeLabel(canvas_, members.VerdictName, {164, top, 221, 27}, 19);
    }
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
    scrollArea_->ensureWidgetVisible(control);
}

void TForm1::ShowTableChoice()
{
    SetInstruction(Instruction);
    Edit1->setText(QStringLiteral("0"));
    Edit1->show();
    Button1->show();
    // Before the controls that go: hidden with the focus, « Recommencer » would pass it on to
    // the next in the tab order, « Quitter », and a screen reader would say so on the way.
    GiveFocus(Edit1);
    for (std::size_t row = 0; row < RowCount; ++row) {
        QuestionLabel(row)->hide();
        AnswerField(row)->hide();
        VerdictLabel(row)->hide();
        // Emptied now, hidden and away from the focus, which the screen cannot tell apart from
        // emptying them at the next draw. Emptying a field moves its caret, which a screen
        // reader takes for the focus arriving; at the draw it kept quiet about the first field.
        // Unlike clear(), this also drops the field's undo history, so the answers (a pasted
        // megabyte, say) neither come back with Ctrl+Z nor stay in memory.
        AnswerField(row)->setText(QString());
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{Label23, Label24, Label25, Button2, Button3}) {
        control->hide();
    }
}

void TForm1::FormCreate()
{
    ShowTableChoice();
}

void TForm1::Button1Click()
{
    Label24->hide();
    Label25->hide();
    const TStartResult result = drill_.StartDrill(Edit1->text().toStdString());
    if (result.ConversionError) {
        errorReport_(*this, QString::fromStdString(*result.ConversionError));
        return;
    }
    if (!result.Accepted) {
        SetFontColor(Label24, clRed);
        Label24->setText(QString::fromStdString(result.Message));
        Label24->show();
        GiveFocus(Edit1);
        return;
    }

    SetInstruction(QString::fromStdString(result.Prompt));
    for (std::size_t row = 0; row < RowCount; ++row) {
        QuestionLabel(row)->show();
        AnswerField(row)->show();
    }
    Edit1->hide();
    Button2->show();
    Label23->clear();
    for (std::size_t row = 0; row < RowCount; ++row) {
        QuestionLabel(row)->setText(QString::fromStdString(result.Questions[row]));
        AnswerField(row)->setAccessibleName(
            SpokenQuestion(DrillState().Multipliers[row], DrillState().Table));
    }
    // The answer fields were emptied when the rows were hidden.
    for (std::size_t row = 0; row < RowCount; ++row) {
        VerdictLabel(row)->clear();
        AnswerField(row)->setAccessibleDescription(QString());
    }
    Button1->hide();
    GiveFocus(Edit2);
}

void TForm1::Button2Click()
{
    for (std::size_t row = 0; row < RowCount; ++row) {
        VerdictLabel(row)->show();
    }

    TRowTexts answers;
    for (std::size_t row = 0; row < RowCount; ++row) {
        answers[row] = AnswerField(row)->text().toStdString();
    }
    const TCheckResult result = drill_.CheckAnswers(answers);
    for (std::size_t row = 0; row < result.RowsDone; ++row) {
        const TVerdict& verdict = result.Verdicts[row];
        SetFontColor(VerdictLabel(row), verdict.IsCorrect ? clGreen : clRed);
        VerdictLabel(row)->setText(QString::fromStdString(verdict.Text));
        // A screen reader tells the verdict when the child comes back to the answer.
        AnswerField(row)->setAccessibleDescription(VerdictLabel(row)->text());
    }
    // Rows below an unreadable one keep their verdicts, and the score line its text.
    if (result.ConversionError) {
        errorReport_(*this, QString::fromStdString(*result.ConversionError));
        return;
    }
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
    ShowTableChoice();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "Accessibility.h"
#include "Button.h"
#include "CrispIcon.h"
#include "DoorGlyph.xpm"
#include "Edit.h"
#include "FocusInView.h"
#include "ProductTitle.h"
#include "SchemeColours.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// Builds the window's controls once, in the constructor, on a canvas inside a scroll area, then
// does to them what the form's handlers ask. Clicks on the drill's buttons go to form_, whose
// handlers come back through the TControls overrides. Those find each widget by its TControlId in
// controls_, which Place fills, so a control must be added before anything looks it up.
constexpr int FirstRowTop = 128;
constexpr int RowSpacing = 40;
// The answer field stands a little higher than its row's labels.
constexpr int FieldRaise = 5;

// The size is in pixels, not points, so the text keeps its proportion to the pixel geometry of the
// controls.
QFont ArialFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A string_view need not end in a null character, so its length is passed along.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// form_ receives *this before controls_ is initialised, as the members are declared in that order,
// so nothing may be looked up through it until the controls have been added.
TMainWindow::TMainWindow(TDrill drill, TErrorReport errorReport,
                         std::unique_ptr<TAnnouncer> announcer, QWidget* parent)
    : QWidget(parent)
    , form_(std::move(drill), *this)
    , errorReport_(std::move(errorReport))
    , announcer_(std::move(announcer))
{
    using enum TControlId;
    setWindowTitle(FromUtf8(ProductTitle));
    resize(DesignSize);
    // The cream stays under any colour scheme; the texts and fields take colours that read on it.
    setPalette(CreamWindowPalette(palette()));

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    // The canvas grows with the view but never shrinks below its minimum size; a smaller view
    // scrolls over it instead.
    scrollArea_->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    canvas_ = new QWidget;
    canvas_->setMinimumSize(CanvasSize);
    canvas_->setAutoFillBackground(true);
    scrollArea_->setWidget(canvas_);
    KeepFocusInView(*scrollArea_);

    AddLabel(Label1, {96, 8, 243, 22}, 19);
    SetText(Label1, ProductTitle);
    AddLabel(Label12, {16, 48, 357, 18}, 16, false);
    // Liberation Sans, standing in for Arial, sets the instruction about 4% wider than the
    // window was designed for; a quarter pixel less between letters keeps it clear of Edit1.
    QFont instructionFont = Control(Label12)->font();
    instructionFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.25);
    Control(Label12)->setFont(instructionFont);
    AddEdit(Edit1, {384, 40, 49, 30});
    SetAccessibleName(Edit1, TForm1::Instruction);
    // The text here is black under any scheme, so the field gives way instead: a dark scheme's
    // black field turns white.
    Control(Edit1)->setPalette(FieldPalette(Control(Edit1)->palette(), ToQColor(clBlack)));
    AddButton(Button1, {72, 72, 177, 41}, QStringLiteral("Tirage au sort"));
    AddRows();
    AddButton(Button2, {64, 608, 177, 41}, QStringLiteral("Vérifier"));
    // Label23 lies across Button1 (80 to 107 within 72 to 113) and Label24 across Button2. Being
    // opaque and added later, each covers its button's caption wherever both are shown.
    AddLabel(Label23, {12, 80, 421, 27}, 19);
    MakeMessageLine(static_cast<QLabel*>(Control(Label23)), *announcer_);
    AddButton(BitBtn1, {336, 696, 97, 41}, QStringLiteral("Quitter"));
    auto* quit = static_cast<TButton*>(Control(BitBtn1));
    quit->setIcon(CrispIcon(DoorGlyph_xpm));
    quit->setIconSize({18, 18});
    AddButton(Button3, {64, 696, 177, 41}, QStringLiteral("Recommencer"));
    for (const TControlId line : {Label24, Label25}) {
        AddLabel(line, {12, line == Label24 ? 615 : 656, 421, 27}, 19);
        MakeMessageLine(static_cast<QLabel*>(Control(line)), *announcer_);
    }
    // Needs every control in place, since it looks each one up.
    SetTabOrder();

    connect(static_cast<TButton*>(Control(Button1)), &QPushButton::clicked, this,
            [this] { form_.Button1Click(); });
    connect(static_cast<TButton*>(Control(Button2)), &QPushButton::clicked, this,
            [this] { form_.Button2Click(); });
    connect(static_cast<TButton*>(Control(Button3)), &QPushButton::clicked, this,
            [this] { form_.Button3Click(); });
    // Quitting closes the window directly, without passing through form_.
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    // Comes last because the form may reach any control through the overrides, and they use the
    // entries of controls_ without checking for null.
    form_.FormCreate();
}

// Each control takes its design name as object name, as a generated form names them.
void TMainWindow::Place(TControlId control, QWidget* widget, const QRect& geometry)
{
    widget->setObjectName(QLatin1String(ControlName(control)));
    widget->setGeometry(geometry);
    // Only a pointer is kept: the canvas, as parent, owns the widget and deletes it.
    controls_[static_cast<std::size_t>(control)] = widget;
}

// Labels are opaque, single-line and cut off at their right edge.
void TMainWindow::AddLabel(TControlId control, const QRect& geometry, int pixelSize, bool bold)
{
    auto* label = new QLabel(canvas_);
    Place(control, label, geometry);
    label->setFont(ArialFont(pixelSize, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
}

void TMainWindow::AddEdit(TControlId control, const QRect& geometry)
{
    auto* edit = new TEdit(canvas_);
    Place(control, edit, geometry);
    edit->setFont(ArialFont(19, true));
}

void TMainWindow::AddButton(TControlId control, const QRect& geometry, const QString& caption)
{
    auto* button = new TButton(caption, canvas_);
    Place(control, button, geometry);
    button->setFont(ArialFont(16, true));
}

void TMainWindow::AddRows()
{
    for (std::size_t row = 0; row < RowCount; ++row) {
        const TRowControls& controls = Rows[row];
        // Row 1, the second, has its labels at 128 + 40 = 168 and its field at 163; fields 30 high
        // leave 10 pixels between rows.
        const int top = FirstRowTop + RowSpacing * static_cast<int>(row);
        AddLabel(controls.Question, {12, top, 75, 27}, 19);
        AddEdit(controls.Answer, {104, top - FieldRaise, 49, 30});
        AddLabel(controls.Verdict, {164, top, 221, 27}, 19);
    }
}

// Without this, Tab would follow the order of creation and reach BitBtn1 before Button3.
void TMainWindow::SetTabOrder()
{
    using enum TControlId;
    std::vector<TControlId> order{Edit1, Button1};
    for (const TRowControls& row : Rows) {
        order.push_back(row.Answer);
    }
    order.insert(order.end(), {Button2, Button3, BitBtn1});
    // Each call puts the second control right after the first, so the pairs must be linked from
    // the front of the list to its end.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(Control(order[i - 1]), Control(order[i]));
    }
}

void TMainWindow::Show(TControlId control)
{
    Control(control)->show();
}

void TMainWindow::Hide(TControlId control)
{
    Control(control)->hide();
}

// Qt also requires the parents to be visible: until the window itself is shown, this is false even
// for a control that Show was called on. A control merely scrolled out of view still counts as
// visible.
bool TMainWindow::IsVisible(TControlId control) const
{
    return Control(control)->isVisible();
}

// For controls made by AddEdit only: the cast is unchecked.
std::string TMainWindow::Text(TControlId control) const
{
    return static_cast<const QLineEdit*>(Control(control))->text().toStdString();
}

// The widget's own class decides how the text is set; whatever is neither a field nor a label is
// taken to be a button.
void TMainWindow::SetText(TControlId control, std::string_view text)
{
    QWidget* widget = Control(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Unlike clear(), this also drops the field's undo history, so an emptied field's answer
        // (a pasted megabyte, say) neither comes back with Ctrl+Z nor stays in memory.
        edit->setText(FromUtf8(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(FromUtf8(text));
        // The heading and the instruction size themselves to their text.
        if (control == TControlId::Label1 || control == TControlId::Label12) {
            // Measures with the font the label has now, so a change of font must come before the
            // text. Other labels keep their designed size.
            label->adjustSize();
        }
    } else {
        static_cast<QAbstractButton*>(widget)->setText(FromUtf8(text));
    }
}

void TMainWindow::SetFontColor(TControlId control, TColour colour)
{
    QWidget* label = Control(control);
    QPalette palette = label->palette();
    // Sets the colour in every colour group, so it holds when the window is inactive too. Labels
    // draw with WindowText; a field's text would not change.
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(palette);
}

void TMainWindow::GiveFocus(TControlId control)
{
    Control(control)->setFocus();
    // Qt's scroll area follows Tab only; a handler's focus must come into view as well.
    scrollArea_->ensureWidgetVisible(Control(control));
}

void TMainWindow::SetAccessibleName(TControlId control, std::string_view name)
{
    Control(control)->setAccessibleName(FromUtf8(name));
}

void TMainWindow::SetAccessibleDescription(TControlId control, std::string_view description)
{
    Control(control)->setAccessibleDescription(FromUtf8(description));
}

void TMainWindow::AnnounceAgain(TControlId line)
{
    ::AnnounceAgain(static_cast<QLabel*>(Control(line)), *announcer_);
}

// errorReport_ must hold a function: calling an empty one throws std::bad_function_call.
void TMainWindow::ReportError(std::string_view message)
{
    errorReport_(*this, FromUtf8(message));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's handlers and construction, timed on the offscreen platform unless another is set.
#include "Button.h"
#include "Edit.h"
#include "ErrorReport.h"
#include "MainWindow.h"

#include <QApplication>
#include <QMessageBox>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Table = 7;

// The window's control of that name, as a generated form names them.
template <typename T> T* Control(const TMainWindow& form, const char* name)
{
    return form.findChild<T*>(QLatin1String(name));
}

// The answer fields, row 1 first: every field but the table number's, in the order built.
QList<TEdit*> AnswerFields(const TMainWindow& form)
{
    QList<TEdit*> fields = form.findChildren<TEdit*>();
    fields.removeOne(Control<TEdit>(form, "Edit1"));
    return fields;
}

// A window in its drill for table 7, shown.
std::unique_ptr<TMainWindow> DrillingForm()
{
    auto form = std::make_unique<TMainWindow>(TDrill(), ShowErrorReport, MakePlatformAnnouncer());
    form->show();
    Control<TEdit>(*form, "Edit1")->setText(QString::number(Table));
    Control<TButton>(*form, "Button1")->click();
    QApplication::processEvents();
    return form;
}

// Every field filled: right answers, or all wrong ones, so each check rewrites every verdict.
void FillAnswers(TMainWindow& form, bool right)
{
    const QList<TEdit*> fields = AnswerFields(form);
    for (std::size_t row = 0; row < RowCount; ++row) {
        const int product = form.DrillState().Multipliers[row] * Table;
        fields[static_cast<qsizetype>(row)]->setText(
            QString::number(right ? product : product + 1));
    }
}

// "Vérifier" with twelve filled rows, alternately all right and all wrong, so that every verdict,
// its colour and the score change each time, as do the completion lines when all are right. With
// the argument 1, each check is also repainted on the (offscreen) screen.
void BM_Button2Click(benchmark::State& state)
{
    const bool repaint = state.range(0) != 0;
    const auto form = DrillingForm();
    auto* button2 = Control<TButton>(*form, "Button2");
    bool right = false;
    for (auto _ : state) {
        state.PauseTiming();
        right = !right;
        FillAnswers(*form, right);
        if (repaint) {
            QApplication::processEvents();
        }
        state.ResumeTiming();
        button2->click();
        if (repaint) {
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_Button2Click)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Building the window with its 46 controls, as at start-up, without showing it.
void BM_ConstructWindow(benchmark::State& state)
{
    for (auto _ : state) {
        TMainWindow form(TDrill(), ShowErrorReport, MakePlatformAnnouncer());
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_ConstructWindow)->Unit(benchmark::kMicrosecond);

// Building it, showing it and painting its first frame.
void BM_ConstructShowAndPaint(benchmark::State& state)
{
    for (auto _ : state) {
        TMainWindow form(TDrill(), ShowErrorReport, MakePlatformAnnouncer());
        form.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ConstructShowAndPaint)->Unit(benchmark::kMicrosecond);

// The error box for an unreadable text of the given length, with or without a space after every
// sixth digit: built, shown over the window and painted, then closed.
void BM_ErrorBox(benchmark::State& state)
{
    QString typed(static_cast<qsizetype>(state.range(0)), QLatin1Char('7'));
    if (state.range(1) != 0) {
        for (qsizetype i = 6; i < typed.size(); i += 7) {
            typed[i] = QLatin1Char(' ');
        }
    }
    const QString message = "'" + typed + QStringLiteral("' n'est pas une valeur entière correcte");
    QWidget window;
    window.resize(451, 778);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const std::unique_ptr<QMessageBox> box = MakeErrorBox(&window, message);
        box->show();
        box->repaint();
    }
}
BENCHMARK(BM_ErrorBox)
    ->ArgNames({"length", "spaces"})
    ->ArgsProduct({{10, 5'000, 100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns each time a window or box is shown, and the benchmarks show
// thousands.
void DropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text != QLatin1String("This plugin does not support propagateSizeHints()")) {
        previousHandler(type, context, text);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    previousHandler = qInstallMessageHandler(DropSizeHintWarnings);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Whether every text the window draws stands out from what is drawn behind it, under light,
// dark and high-contrast colour schemes. The colours are read from the rendered pixels, not
// from the palette: the commonest pixel of a control is its background, the pixel that stands
// out most from it is the core of its text.
#include "Button.h"
#include "Colours.h"
#include "Edit.h"
#include "ErrorReportRecorder.h"
#include "SchemeColours.h"
#include "ScriptedRandom.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Adwaita dark as Qt's GTK 3 platform theme reads it (Debian 12, GTK_THEME=Adwaita:dark).
QPalette AdwaitaDark()
{
    QPalette dark(QColor(0xf0f0f0), QColor(0x323232), QColor(0x4b4b4b), QColor(0x212121),
                  QColor(0x262626), QColor(0xf0f0f0), QColor(0x4b4b4b), QColor(0x242424),
                  QColor(0x323232));
    dark.setColor(QPalette::Midlight, QColor(0x2a2a2a));
    dark.setColor(QPalette::Shadow, QColor(0x191919));
    dark.setColor(QPalette::ButtonText, QColor(0xf0f0f0));
    dark.setColor(QPalette::Highlight, QColor(0x308cc6));
    dark.setColor(QPalette::HighlightedText, QColor(0xf0f0f0));
    return dark;
}

// White text on black everywhere, as high-contrast schemes for low vision have it.
QPalette WhiteOnBlack()
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QPalette palette(white, black, white, white, QColor(0x808080), white, white, black, black);
    palette.setColor(QPalette::ButtonText, white);
    palette.setColor(QPalette::Highlight, QColor(0x1aebff));
    palette.setColor(QPalette::HighlightedText, black);
    return palette;
}

struct TMeasure {
    QColor Background;
    QColor Text;
    double Contrast;
};

TMeasure MeasureDrawn(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](auto a, auto b) { return a.second < b.second; });
    const QColor background(commonest->first);
    TMeasure measure{background, background, 1.0};
    for (const auto& [pixel, count] : counts) {
        const double contrast = ContrastRatio(QColor(pixel), background);
        if (contrast > measure.Contrast) {
            measure = {background, QColor(pixel), contrast};
        }
    }
    return measure;
}

// WCAG's large text: 14 points bold (18.67 px) or 18 points (24 px); it needs 3:1, not 4.5:1.
double RequiredContrast(const QFont& font)
{
    const bool large = font.pixelSize() >= 24 || (font.bold() && font.pixelSize() >= 19);
    return large ? 3.0 : ReadableContrast;
}

const QStringList Questions{"Label2", "Label3", "Label4",  "Label5",  "Label6",  "Label7",
                            "Label8", "Label9", "Label10", "Label11", "Label26", "Label28"};
const QStringList Answers{"Edit2", "Edit3", "Edit4",  "Edit5",  "Edit6",  "Edit7",
                          "Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"};
const QStringList Verdicts{"Label13", "Label14", "Label15", "Label16", "Label17", "Label18",
                           "Label19", "Label20", "Label21", "Label22", "Label27", "Label29"};

// What shows in each stage with text in it.
const std::map<QString, QStringList> Shown{
    {"choosing", {"Label1", "Label12", "Edit1", "Button1", "BitBtn1"}},
    {"rejected", {"Label1", "Label12", "Edit1", "Button1", "BitBtn1", "Label24"}},
    {"answering", QStringList{"Label1", "Label12", "Label23", "Button2", "BitBtn1"} + Questions +
                      Answers + Verdicts},
    {"done",
     QStringList{"Label1", "Label12", "Label23", "Label24", "Label25", "Button3", "BitBtn1"} +
         Questions + Answers + Verdicts},
};

} // namespace

class SchemeContrastTest : public QObject {
    Q_OBJECT

private:
    QPalette light_;
    TErrorReportRecorder reports_;
    std::unique_ptr<TForm1> form_;

    QPalette Scheme(const QString& name) const
    {
        if (name == "dark") {
            return AdwaitaDark();
        }
        return name == "high-contrast" ? WhiteOnBlack() : light_;
    }

    void Open(const QPalette& scheme)
    {
        QApplication::setPalette(scheme);
        form_ = std::make_unique<TForm1>(
            TDrill([] { return 0; }, std::make_unique<TScriptedRandom>()), reports_.Reporter());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Brings the window to a stage the way the child does; the answers ask 1 to 12 times 7.
    void GoTo(const QString& stage)
    {
        if (stage == "choosing") {
            return;
        }
        form_->Edit1->setText(stage == "rejected" ? "25" : "7");
        form_->Button1->click();
        if (stage == "rejected") {
            return;
        }
        for (std::size_t row = 0; row < RowCount; ++row) {
            // One wrong answer in the first check, so both verdict colours show.
            const bool wrong = stage == "answering" && row == 3;
            form_->AnswerFields[row]->setText(QString::number(7 * (row + 1) + (wrong ? 1 : 0)));
        }
        form_->Button2->click();
    }

    std::map<QString, QWidget*> Controls() const
    {
        const TForm1& f = *form_;
        std::map<QString, QWidget*> controls{{"Label1", f.Label1},   {"Label12", f.Label12},
                                             {"Edit1", f.Edit1},     {"Button1", f.Button1},
                                             {"Label23", f.Label23}, {"Button2", f.Button2},
                                             {"Label24", f.Label24}, {"Label25", f.Label25},
                                             {"Button3", f.Button3}, {"BitBtn1", f.BitBtn1}};
        for (std::size_t row = 0; row < RowCount; ++row) {
            const int i = static_cast<int>(row);
            controls[Questions[i]] = f.QuestionLabels[row];
            controls[Answers[i]] = f.AnswerFields[row];
            controls[Verdicts[i]] = f.VerdictLabels[row];
        }
        return controls;
    }

    // The pixels of a control as the window paints them, inside its frame: a button's rounded
    // corners show the cream around it. A field is read without its selection, whose colours
    // are the scheme's own pair, and without its caret, which inverts what lies under it.
    QImage Drawn(QWidget* control) const
    {
        if (auto* field = qobject_cast<TEdit*>(control)) {
            field->deselect();
            field->clearFocus();
        }
        const bool framed = qobject_cast<QLabel*>(control) == nullptr;
        const int inset = framed ? 4 : 0;
        return control->grab(control->rect().adjusted(inset, inset, -inset, -inset)).toImage();
    }

private slots:
    void initTestCase() { light_ = QApplication::palette(); }

    void cleanup()
    {
        form_.reset();
        QApplication::setPalette(light_);
    }

    void everyTextReadsOnWhatIsBehindIt_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("control");
        for (const char* scheme : {"light", "dark", "high-contrast"}) {
            for (const char* stage : {"choosing", "rejected", "answering", "done"}) {
                for (const QString& control : Shown.at(stage)) {
                    QTest::addRow("%s/%s/%s", scheme, stage, qPrintable(control))
                        << scheme << stage << control;
                }
            }
        }
    }

    void everyTextReadsOnWhatIsBehindIt()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, stage);
        QFETCH(QString, control);

        Open(Scheme(scheme));
        GoTo(stage);
        QWidget* widget = Controls().at(control);
        QVERIFY(widget->isVisible());
        const TMeasure drawn = MeasureDrawn(Drawn(widget));
        const double required = RequiredContrast(widget->font());
        QVERIFY2(drawn.Contrast >= required,
                 qPrintable(QStringLiteral("%1 on %2: %3:1, needs %4:1")
                                .arg(drawn.Text.name(), drawn.Background.name())
                                .arg(drawn.Contrast, 0, 'f', 2)
                                .arg(required)));
        qInfo("%s on %s: %.2f:1", qPrintable(drawn.Text.name()),
              qPrintable(drawn.Background.name()), drawn.Contrast);
    }

    // The table above must read every text that shows, or a scheme could hide one unseen.
    void tableListsEveryTextThatShows_data()
    {
        QTest::addColumn<QString>("stage");
        for (const auto& [stage, shown] : Shown) {
            QTest::newRow(qPrintable(stage)) << stage;
        }
    }

    void tableListsEveryTextThatShows()
    {
        QFETCH(QString, stage);
        Open(light_);
        GoTo(stage);
        QStringList visible;
        for (const auto& [name, control] : Controls()) {
            if (control->isVisible()) {
                visible << name;
            }
        }
        QStringList listed = Shown.at(stage);
        visible.sort();
        listed.sort();
        QCOMPARE(visible, listed);
    }

    // A light scheme keeps its own text colour; one that would not read on cream gets black.
    void labelsKeepTheSchemesTextWhereItReadsOnCream_data()
    {
        QTest::addColumn<QColor>("schemeText");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("Adwaita's dark grey") << QColor(0x2e3436) << QColor(0x2e3436);
        QTest::newRow("navy") << QColor(0x1a237e) << QColor(0x1a237e);
        QTest::newRow("mid grey, 3.4:1") << QColor(0x888888) << QColor(Qt::black);
        QTest::newRow("Adwaita dark's text") << QColor(0xf0f0f0) << QColor(Qt::black);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    }

    void labelsKeepTheSchemesTextWhereItReadsOnCream()
    {
        QFETCH(QColor, schemeText);
        QFETCH(QColor, drawn);
        QPalette scheme = light_;
        scheme.setColor(QPalette::WindowText, schemeText);
        Open(scheme);
        for (QLabel* label : {form_->Label1, form_->Label12}) {
            QCOMPARE(MeasureDrawn(Drawn(label)).Text, drawn);
        }
    }

    // Edit1 always writes black; a field colour black does not read on gives way to white.
    void tableNumberFieldIsBlackOnAFieldColourItReadsOn_data()
    {
        QTest::addColumn<QColor>("schemeBase");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("pale yellow") << QColor(0xffffdc) << QColor(0xffffdc);
        QTest::newRow("Adwaita dark's field") << QColor(0x242424) << QColor(Qt::white);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    }

    void tableNumberFieldIsBlackOnAFieldColourItReadsOn()
    {
        QFETCH(QColor, schemeBase);
        QFETCH(QColor, drawn);
        QPalette scheme = light_;
        scheme.setColor(QPalette::Base, schemeBase);
        Open(scheme);
        const TMeasure measure = MeasureDrawn(Drawn(form_->Edit1));
        QCOMPARE(measure.Background, drawn);
        QCOMPARE(measure.Text, clBlack);
    }
};

QTEST_MAIN(SchemeContrastTest)
#include "SchemeContrastTest.moc"

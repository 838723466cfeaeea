// SPDX-License-Identifier: GPL-3.0-or-later
// Whether every text the window draws stands out from what is drawn behind it, under light,
// dark and high-contrast colour schemes, with the window active, inactive and disabled. The
// colours are read from the rendered pixels, not from the palette: the commonest pixel of a
// control is its background, the pixel that stands out most from it is the core of its text.
#include "Button.h"
#include "Colours.h"
#include "ControlLookup.h"
#include "Edit.h"
#include "ErrorReportRecorder.h"
#include "MainWindow.h"
#include "SchemeColours.h"
#include "WindowDriver.h"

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

using EStage = TWindowDriver::EStage;

// The stages with text in them, by the names the rows carry; "answering" has both verdict
// colours.
const std::map<QString, EStage> Stages{{"choosing", EStage::Choosing},
                                       {"rejected", EStage::Rejected},
                                       {"answering", EStage::Checked},
                                       {"done", EStage::Done}};

// The colour groups a window is drawn in: focused, behind another window (the error box, say),
// and disabled.
const std::map<QString, QPalette::ColorGroup> Groups{{"active", QPalette::Active},
                                                     {"inactive", QPalette::Inactive},
                                                     {"disabled", QPalette::Disabled}};

} // namespace

class SchemeContrastTest : public QObject {
    Q_OBJECT

private:
    QPalette light_;
    TErrorReportRecorder reports_;
    std::unique_ptr<TWindowDriver> driver_;
    TMainWindow* form_ = nullptr;
    // The window that takes the focus from the form to leave it inactive.
    std::unique_ptr<QWidget> other_;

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
        driver_ = std::make_unique<TWindowDriver>(reports_.Reporter());
        form_ = &driver_->Form();
        QVERIFY(driver_->Show());
    }

    // Leaves the window to be drawn in `group`, as a child would see it: active as it opened,
    // inactive once another window has the focus, or disabled.
    void DrawIn(const QString& group)
    {
        if (Groups.at(group) == QPalette::Inactive) {
            other_ = std::make_unique<QWidget>();
            other_->show();
            other_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(other_.get()));
        } else if (Groups.at(group) == QPalette::Disabled) {
            form_->setEnabled(false);
        }
        QCOMPARE(form_->palette().currentColorGroup(), Groups.at(group));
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
        other_.reset();
        form_ = nullptr;
        driver_.reset();
        QApplication::setPalette(light_);
    }

    void everyTextReadsOnWhatIsBehindIt_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("control");
        for (const char* scheme : {"light", "dark", "high-contrast"}) {
            for (const auto& [group, drawnIn] : Groups) {
                for (const char* stage : {"choosing", "rejected", "answering", "done"}) {
                    for (const QString& control : TWindowDriver::ShownAt(Stages.at(stage))) {
                        QTest::addRow("%s/%s/%s/%s", scheme, qPrintable(group), stage,
                                      qPrintable(control))
                            << scheme << group << stage << control;
                    }
                }
            }
        }
    }

    void everyTextReadsOnWhatIsBehindIt()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, group);
        QFETCH(QString, stage);
        QFETCH(QString, control);

        Open(Scheme(scheme));
        driver_->GoTo(Stages.at(stage));
        DrawIn(group);
        QWidget* widget = Control(*form_, control);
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
        for (const auto& [stage, reached] : Stages) {
            QTest::newRow(qPrintable(stage)) << stage;
        }
    }

    void tableListsEveryTextThatShows()
    {
        QFETCH(QString, stage);
        Open(light_);
        driver_->GoTo(Stages.at(stage));
        QStringList visible = driver_->ShownNames();
        QStringList listed = TWindowDriver::ShownAt(Stages.at(stage));
        visible.sort();
        listed.sort();
        QCOMPARE(visible, listed);
    }

    // A light scheme keeps its own text colour; one that would not read on cream gets black.
    void labelsKeepTheSchemesTextWhereItReadsOnCream_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QColor>("schemeText");
        QTest::addColumn<QColor>("drawn");
        for (const auto& [group, drawnIn] : Groups) {
            const QByteArray in = group.toUtf8();
            QTest::addRow("%s/black", in.constData())
                << group << QColor(Qt::black) << QColor(Qt::black);
            QTest::addRow("%s/Adwaita's dark grey", in.constData())
                << group << QColor(0x2e3436) << QColor(0x2e3436);
            QTest::addRow("%s/navy", in.constData())
                << group << QColor(0x1a237e) << QColor(0x1a237e);
            QTest::addRow("%s/mid grey, 3.4:1", in.constData())
                << group << QColor(0x888888) << QColor(Qt::black);
            QTest::addRow("%s/Adwaita dark's text", in.constData())
                << group << QColor(0xf0f0f0) << QColor(Qt::black);
            QTest::addRow("%s/white", in.constData())
                << group << QColor(Qt::white) << QColor(Qt::black);
        }
    }

    void labelsKeepTheSchemesTextWhereItReadsOnCream()
    {
        QFETCH(QString, group);
        QFETCH(QColor, schemeText);
        QFETCH(QColor, drawn);
        QPalette scheme = light_;
        scheme.setColor(QPalette::WindowText, schemeText);
        Open(scheme);
        DrawIn(group);
        for (QLabel* label :
             {Control<QLabel>(*form_, "Label1"), Control<QLabel>(*form_, "Label12")}) {
            QCOMPARE(MeasureDrawn(Drawn(label)).Text, drawn);
        }
    }

    // The answers keep the scheme's field colour; a text that does not read on it, as greyed
    // texts do not, gives way to black or white.
    void answersKeepTheSchemesFieldColour_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QColor>("schemeText");
        QTest::addColumn<QColor>("schemeBase");
        QTest::addColumn<QColor>("drawn");
        for (const auto& [group, drawnIn] : Groups) {
            const QByteArray in = group.toUtf8();
            QTest::addRow("%s/black on white", in.constData())
                << group << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black);
            QTest::addRow("%s/Adwaita dark's pair", in.constData())
                << group << QColor(0xf0f0f0) << QColor(0x242424) << QColor(0xf0f0f0);
            QTest::addRow("%s/greyed on light grey", in.constData())
                << group << QColor(0xbebebe) << QColor(0xefefef) << QColor(Qt::black);
            QTest::addRow("%s/greyed on dark grey", in.constData())
                << group << QColor(0x555555) << QColor(0x242424) << QColor(Qt::white);
        }
    }

    void answersKeepTheSchemesFieldColour()
    {
        QFETCH(QString, group);
        QFETCH(QColor, schemeText);
        QFETCH(QColor, schemeBase);
        QFETCH(QColor, drawn);
        QPalette scheme = light_;
        scheme.setColor(QPalette::Text, schemeText);
        scheme.setColor(QPalette::Base, schemeBase);
        Open(scheme);
        driver_->GoTo(EStage::Checked);
        DrawIn(group);
        const TMeasure measure = MeasureDrawn(Drawn(Control(*form_, QStringLiteral("Edit2"))));
        QCOMPARE(measure.Background, schemeBase);
        QCOMPARE(measure.Text, drawn);
    }

    // Edit1 always writes black; a field colour black does not read on gives way to white.
    void tableNumberFieldIsBlackOnAFieldColourItReadsOn_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QColor>("schemeBase");
        QTest::addColumn<QColor>("drawn");
        for (const auto& [group, drawnIn] : Groups) {
            const QByteArray in = group.toUtf8();
            QTest::addRow("%s/white", in.constData())
                << group << QColor(Qt::white) << QColor(Qt::white);
            QTest::addRow("%s/pale yellow", in.constData())
                << group << QColor(0xffffdc) << QColor(0xffffdc);
            QTest::addRow("%s/Adwaita dark's field", in.constData())
                << group << QColor(0x242424) << QColor(Qt::white);
            QTest::addRow("%s/black", in.constData())
                << group << QColor(Qt::black) << QColor(Qt::white);
        }
    }

    void tableNumberFieldIsBlackOnAFieldColourItReadsOn()
    {
        QFETCH(QString, group);
        QFETCH(QColor, schemeBase);
        QFETCH(QColor, drawn);
        QPalette scheme = light_;
        scheme.setColor(QPalette::Base, schemeBase);
        Open(scheme);
        DrawIn(group);
        const TMeasure measure = MeasureDrawn(Drawn(Control<TEdit>(*form_, "Edit1")));
        QCOMPARE(measure.Background, drawn);
        QCOMPARE(measure.Text, ToQColor(clBlack));
    }
};

QTEST_MAIN(SchemeContrastTest)
#include "SchemeContrastTest.moc"

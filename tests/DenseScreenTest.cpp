// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen of twice the usual density (run with QT_SCALE_FACTOR=2): the quit
// button's glyph must be its drawing with each pixel doubled, not a smoothed enlargement.
#include "Button.h"
#include "ControlLookup.h"
#include "DoorGlyph.xpm"
#include "ErrorReportRecorder.h"
#include "MainWindow.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// Whether `drawing`'s opaque pixels appear, exactly, somewhere in `shown`.
bool ShowsExactly(const QImage& shown, const QImage& drawing)
{
    std::vector<QPoint> opaque;
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            if (qAlpha(drawing.pixel(x, y)) == 255) {
                opaque.emplace_back(x, y);
            }
        }
    }
    for (int top = 0; top + drawing.height() <= shown.height(); ++top) {
        for (int left = 0; left + drawing.width() <= shown.width(); ++left) {
            const bool match = std::all_of(opaque.begin(), opaque.end(), [&](const QPoint& p) {
                return shown.pixel(left + p.x(), top + p.y()) == drawing.pixel(p);
            });
            if (match) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class DenseScreenTest : public QObject {
    Q_OBJECT

private slots:
    void quitGlyphIsItsDrawingWithPixelsDoubled()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        TErrorReportRecorder reports;
        TWindowDriver driver(reports.Reporter());
        QVERIFY(driver.Show());

        const QImage shown = Control<TButton>(driver.Form(), "BitBtn1")
                                 ->grab()
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        const QImage drawing = QImage(DoorGlyph_xpm).convertToFormat(QImage::Format_ARGB32);
        const QImage doubled =
            drawing.scaled(drawing.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QVERIFY2(ShowsExactly(shown, doubled), "the glyph is not its drawing with doubled pixels");
    }
};

QTEST_MAIN(DenseScreenTest)
#include "DenseScreenTest.moc"

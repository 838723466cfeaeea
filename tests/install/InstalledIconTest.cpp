// SPDX-License-Identifier: GPL-3.0-or-later
// The icon the installed menu entry names must exist in the hicolor theme at every size we
// ship, each an exact whole-pixel enlargement of the drawing the program itself shows.
#include "AppIcon.xpm"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// Reads the entry line by line and returns what follows the first "key=" found. A file that cannot
// be opened and an absent key both give an empty string, which the test reports as a missing name.
QString DesktopEntryValue(const QString& key)
{
    QFile entry(QStringLiteral(INSTALLED_DATA_DIR "/applications/tabrelles.desktop"));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The equals sign belongs to the prefix so that "Icon" does not match a longer key that merely
    // starts the same way.
    const QString prefix = key + u'=';
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

} // namespace

class InstalledIconTest : public QObject {
    Q_OBJECT

private slots:
    void themeIconIsTheDrawingEnlarged_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {32, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void themeIconIsTheDrawingEnlarged()
    {
        QFETCH(int, size);
        const QString name = DesktopEntryValue(QStringLiteral("Icon"));
        QVERIFY2(!name.isEmpty(), "the installed desktop entry names no icon");

        // The first arg() fills both %1 markers: size 64 gives "64x64".
        const QString path = QStringLiteral(INSTALLED_DATA_DIR "/icons/hicolor/%1x%1/apps/%2.png")
                                 .arg(size)
                                 .arg(name);
        // A file that fails to load stays a null image through the conversion, so the next check
        // catches it.
        const QImage installed = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!installed.isNull(),
                 qPrintable(path + QStringLiteral(" is missing or unreadable")));
        // Must pass before the loops, which read the installed image up to size - 1 in both
        // directions.
        QCOMPARE(installed.size(), QSize(size, size));

        const QImage drawing = QImage(AppIcon_xpm).convertToFormat(QImage::Format_ARGB32);
        // For a drawing 32 pixels wide, size 128 gives factor 4, so columns 4 to 7 must all equal
        // the drawing's column 1.
        const int factor = size / drawing.width();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (installed.pixel(x, y) != drawing.pixel(x / factor, y / factor))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs from the drawing's %3,%4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(x / factor)
                                         .arg(y / factor)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(InstalledIconTest)
#include "InstalledIconTest.moc"

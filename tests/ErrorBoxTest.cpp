// SPDX-License-Identifier: GPL-3.0-or-later
// The error box for reports of every length, as shown on the offscreen platform's screen.
#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// Begins with the quote that closes the one Conversion opens. It is 39 characters long, so with
// that opening quote and the final full stop a message is the typed text plus 41.
const QString ConversionTail = QStringLiteral("' n'est pas une valeur entière correcte");

// What a child may paste: digits, with or without a space after every sixth.
QString Typed(int length, bool spaces)
{
    QString typed(length, QLatin1Char('7'));
    if (spaces) {
        // The spaces land at 6, 13, 20 and so on and replace digits, so the text keeps the length
        // asked for: 10 gives "777777 777". Without spaces the whole text is a single word that
        // offers no place to wrap.
        for (int i = 6; i < length; i += 7) {
            typed[i] = QLatin1Char(' ');
        }
    }
    return typed;
}

QString Conversion(const QString& typed)
{
    return "'" + typed + ConversionTail;
}

// Detailed text gives a QMessageBox an extra button that belongs to no standard value, so it is
// found as the push button that is not Ok. This holds while Ok is the one standard button. A null
// result means the box has no details, which aReportThatFitsShowsWhole checks for.
QPushButton* DetailsButton(QMessageBox& box)
{
    for (auto* button : box.findChildren<QPushButton*>()) {
        if (button != box.button(QMessageBox::Ok)) {
            return button;
        }
    }
    return nullptr;
}

QString Describe(const QRect& rect)
{
    return QStringLiteral("%1 x %2 at %3, %4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

} // namespace

// QTest runs the private slots as tests, repeating one for every row that its _data partner adds.
// initTestCase runs before them all and cleanupTestCase after, so the tests share a single window,
// while each box belongs to the test that made it.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private:
    // The window the box opens over, as the program's does.
    std::unique_ptr<QWidget> window_;

private slots:
    void initTestCase()
    {
        // Set before any box is made, since a test expects this name as the box's title.
        QApplication::setApplicationName(QStringLiteral("tabrelles"));
        window_ = std::make_unique<QWidget>();
        window_->resize(451, 778);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanupTestCase() { window_.reset(); }

    void boxFitsTheScreen_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("spaces");
        for (const int length : {10, 100, 5'000, 100'000, 1'000'000}) {
            QTest::addRow("%d digits", length) << length << false;
            QTest::addRow("%d digits and spaces", length) << length << true;
        }
    }

    void boxFitsTheScreen()
    {
        QFETCH(int, length);
        QFETCH(bool, spaces);
        const std::unique_ptr<QMessageBox> box =
            MakeErrorBox(window_.get(), Conversion(Typed(length, spaces)));
        // show() returns at once, where exec() would wait for a click that nobody makes.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QRect available = box->screen()->availableGeometry();
        QVERIFY2(available.contains(box->frameGeometry()),
                 qPrintable(Describe(box->frameGeometry())));

        // Opening the details, where a long report is whole, keeps it on the screen too.
        if (QPushButton* details = DetailsButton(*box)) {
            details->click();
            // The box may grow only once the event loop has handled the click, so the check is
            // retried until it passes or times out.
            QTRY_VERIFY(available.contains(box->frameGeometry()));
        }
    }

    void aReportThatFitsShowsWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abc";
        // 121 characters, the conversion message's 41 included.
        QTest::newRow("the longest shown whole") << Typed(80, false);
    }

    void aReportThatFitsShowsWhole()
    {
        QFETCH(QString, typed);
        const std::unique_ptr<QMessageBox> box = MakeErrorBox(window_.get(), Conversion(typed));
        // The box adds the full stop; the message comes without one.
        QCOMPARE(box->text(), Conversion(typed) + ".");
        QCOMPARE(box->detailedText(), QString());
        QCOMPARE(box->windowTitle(), QStringLiteral("tabrelles"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(DetailsButton(*box), nullptr);
    }

    void aLongReportShowsItsEndsAndKeepsTheWholeInItsDetails_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // One character more.
        QTest::newRow("the shortest shortened") << Typed(81, false) << "'777777"
                                                << "7777";
        // 83 characters typed. The last space falls at 76 of the 79, so the text ends in "77yz"
        // and the cut must leave both outer words recognisable.
        QTest::newRow("words, their ends kept") << "ab" + Typed(79, true) + "yz"
                                                << "'ab777777"
                                                << "7yz";
    }

    void aLongReportShowsItsEndsAndKeepsTheWholeInItsDetails()
    {
        QFETCH(QString, typed);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QString whole = Conversion(typed) + ".";
        const std::unique_ptr<QMessageBox> box = MakeErrorBox(window_.get(), Conversion(typed));
        QCOMPARE(box->detailedText(), whole);
        // A shortened report has to be shorter than the longest one shown whole, which has 121
        // characters.
        QVERIFY2(box->text().size() < 120, qPrintable(box->text()));
        QVERIFY(box->text().startsWith(start));
        QVERIFY(box->text().contains(QChar(0x2026)));
        QVERIFY(box->text().endsWith(end + ConversionTail + "."));
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    void aShortenedReportSplitsNoCharacter_data()
    {
        QTest::addColumn<QString>("character");
        QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600");
        QTest::newRow("letter and combining accent") << QStringLiteral("e\u0301");
    }

    void aShortenedReportSplitsNoCharacter()
    {
        QFETCH(QString, character);
        // Both characters take two UTF-16 units, so moving them along by one unit at a time makes
        // a cut at a fixed place fall between characters and inside one.
        for (int prefix = 0; prefix < 4; ++prefix) {
            const QString typed = QString(prefix, QLatin1Char('x')) + character.repeated(3'000);
            const QString text = MakeErrorBox(window_.get(), Conversion(typed))->text();
            const qsizetype ellipsis = text.indexOf(QChar(0x2026));
            QVERIFY(ellipsis > 0);
            // Catches half a surrogate pair. An accent parted from its letter is still valid
            // UTF-16, so the remainders below are needed for that case.
            QVERIFY2(text.isValidUtf16(), qPrintable(text));
            // Every piece either side of the cut is whole characters.
            QVERIFY((text.first(ellipsis).size() - 1 - prefix) % character.size() == 0);
            // Takes off the ellipsis, the tail and the full stop; what is left must be a multiple
            // of two units.
            QVERIFY((text.size() - ellipsis - 1 - ConversionTail.size() - 1) % character.size() ==
                    0);
        }
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"

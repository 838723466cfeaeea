// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include "KeyRepeats.h"
#include "ReportText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

constexpr auto LongestWhole = static_cast<qsizetype>(LongestWholeReport);
constexpr auto KeptStart = static_cast<qsizetype>(KeptReportStart);
constexpr auto KeptEnd = static_cast<qsizetype>(KeptReportEnd);
constexpr auto Reach = static_cast<qsizetype>(CharacterReach);

// The position nearest `cut` that does not split a character, not after it when `backwards`.
qsizetype CharacterEdge(const QString& text, qsizetype cut, bool backwards)
{
    const qsizetype from = std::max<qsizetype>(0, cut - Reach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               QStringView(text).mid(from, 2 * Reach).toString());
    finder.setPosition(cut - from);
    if (finder.isAtBoundary()) {
        return cut;
    }
    const qsizetype edge = backwards ? finder.toPreviousBoundary() : finder.toNextBoundary();
    return edge < 0 ? cut : from + edge;
}

QString Shortened(const QString& text)
{
    const qsizetype start = CharacterEdge(text, KeptStart, true);
    const qsizetype end = CharacterEdge(text, text.size() - KeptEnd, false);
    return text.first(start) + QChar(0x2026) + text.sliced(end);
}

bool Answers(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
           event.key() == Qt::Key_Space || event.key() == Qt::Key_Escape;
}

// Keeps a key that was down as the box opened from answering it with its repeats: a child
// leaning on Enter at a button opens the box with the press, and its first repeat would close
// the box before the child had read it. A fresh press answers, and so does a click. The filter
// is the application's, because a key goes to whichever of the box's controls has the focus.
class TFreshKeysOnly : public QObject {
public:
    explicit TFreshKeysOnly(QMessageBox& box)
        : QObject(&box)
        , box_(box)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~TFreshKeysOnly() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
            return false;
        }
        const auto* widget = qobject_cast<const QWidget*>(watched);
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (widget == nullptr || widget->window() != &box_ || !Answers(key)) {
            return false;
        }
        if (type == QEvent::KeyRelease) {
            heldKeys_.Released(key);
            return false;
        }
        return heldKeys_.Repeats(key);
    }

private:
    const QMessageBox& box_;
    TKeyRepeats heldKeys_;
};

} // namespace

QString ErrorReportText(const QString& message)
{
    return QString::fromStdString(ErrorReportText(message.toStdString()));
}

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QApplication::applicationName(),
                                             QString(), QMessageBox::Ok, parent);
    new TFreshKeysOnly(*box);
    // The message quotes what the child typed, which must show as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    const QString text = ErrorReportText(message);
    if (text.size() <= LongestWhole) {
        box->setText(text);
        return box;
    }
    // Laid out whole, a long report made the box taller than the screen, and slow to open.
    box->setText(Shortened(text));
    // Qt lays the details out as soon as they are set. Wrapped at word boundaries, a pasted
    // megabyte, mostly one long word, takes minutes; wrapped anywhere, well under a second.
    box->setDetailedText(QStringLiteral(" "));
    if (auto* details = box->findChild<QTextEdit*>()) {
        details->setWordWrapMode(QTextOption::WrapAnywhere);
        // The report is French, left to right; told so, Qt does not read it all to find out.
        QTextOption option = details->document()->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        details->document()->setDefaultTextOption(option);
    }
    box->setDetailedText(text);
    return box;
}

void ShowErrorReport(QWidget& parent, const QString& message)
{
    // The window takes the box with it if it goes while the box runs its own event loop; so
    // the box is left to its parent, and a box still there means its window is too.
    const QPointer<QMessageBox> box = MakeErrorBox(&parent, message).release();
    box->exec();
    if (box == nullptr) {
        return;
    }
    delete box;
    // Not every window system hands the focus back when a box closes; the window keeps its
    // focused control, so activating it brings the focus back to the button pressed.
    parent.activateWindow();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusInView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {

// Room left beside a control brought into view, in pixels.
constexpr int Margin = 8;

// Scrolls `bar` as little as it takes to show `start` to `end` in `room` pixels, or else their
// start.
void Reveal(QScrollBar& bar, int start, int end, int room)
{
    bar.setValue(std::min(start, std::max(bar.value(), end - room)));
}

// Watches the viewport for its size, the control with the focus for keys, and the message lines
// for their showing.
class TFocusInView : public QObject {
    Q_OBJECT

public:
    explicit TFocusInView(QScrollArea& area)
        : QObject(&area)
        , area_(area)
        , viewport_(area.viewport())
    {
        viewport_->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            WatchKeys(now);
            Show(now);
        });
    }

    // The keeper of the area that holds `control`, if any.
    static TFocusInView* Of(const QWidget& control)
    {
        for (QWidget* widget = control.parentWidget(); widget != nullptr;
             widget = widget->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(widget)) {
                return area->findChild<TFocusInView*>(QString(), Qt::FindDirectChildrenOnly);
            }
        }
        return nullptr;
    }

    // The handler that shows `line` may give the focus away after it: the view waits for it.
    void ShowSoon(QWidget& line)
    {
        lines_.erase(std::remove(lines_.begin(), lines_.end(), &line), lines_.end());
        lines_.emplace_back(&line);
        if (!showPending_) {
            showPending_ = true;
            QMetaObject::invokeMethod(this, &TFocusInView::ShowLines, Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The area itself is left alone until the event is one of those watched: the viewport
        // and the lines still have events as the area is being destroyed.
        switch (event->type()) {
        case QEvent::Resize:
            if (watched == viewport_) {
                Show(QApplication::focusWidget());
            }
            break;
        case QEvent::KeyPress:
            if (watched == keysFrom_ && !WhollyShown(*keysFrom_)) {
                Show(keysFrom_);
            }
            break;
        case QEvent::Show:
            // A spontaneous show is the window coming back from the taskbar, its lines unchanged.
            if (!event->spontaneous() && watched != viewport_ && watched != keysFrom_) {
                ShowSoon(*static_cast<QWidget*>(watched));
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool Holds(const QWidget* control) const
    {
        return control != nullptr && area_.widget() != nullptr &&
               area_.widget()->isAncestorOf(control);
    }

    // Where `control` lies on the area's widget, with the margin around it.
    QRect Around(const QWidget& control) const
    {
        return QRect(control.mapTo(area_.widget(), QPoint(0, 0)), control.size())
            .adjusted(-Margin, -Margin, Margin, Margin);
    }

    bool WhollyShown(const QWidget& control) const
    {
        return area_.viewport()->rect().contains(
            QRect(control.mapTo(area_.viewport(), QPoint(0, 0)), control.size()));
    }

    void WatchKeys(QWidget* control)
    {
        if (keysFrom_ != nullptr) {
            keysFrom_->removeEventFilter(this);
        }
        keysFrom_ = Holds(control) ? control : nullptr;
        if (keysFrom_ != nullptr) {
            keysFrom_->installEventFilter(this);
        }
    }

    void Show(QWidget* control)
    {
        if (Holds(control)) {
            area_.ensureWidgetVisible(control, Margin, Margin);
            // Of the places that show it, the leftmost: what a field answers stands on its left.
            const int right = control->mapTo(area_.widget(), QPoint(control->width(), 0)).x();
            area_.horizontalScrollBar()->setValue(
                std::max(0, right + Margin - area_.viewport()->width()));
        }
    }

    // The last lines shown, with the focus if it shows, as many as the view holds; at least the
    // last line, when not even it fits beside the focus.
    void ShowLines()
    {
        showPending_ = false;
        std::vector<QPointer<QWidget>> lines;
        lines.swap(lines_);
        const QSize room = area_.viewport()->size();
        QWidget* focus = QApplication::focusWidget();
        QRect shown = Holds(focus) && WhollyShown(*focus) ? Around(*focus) : QRect();
        bool anyLine = false;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (*line == nullptr || !(*line)->isVisible()) {
                continue;
            }
            const QRect with = shown.united(Around(**line));
            if (with.width() > room.width() || with.height() > room.height()) {
                if (!anyLine) {
                    shown = Around(**line);
                    anyLine = true;
                }
                break;
            }
            shown = with;
            anyLine = true;
        }
        if (anyLine) {
            Reveal(*area_.horizontalScrollBar(), shown.left(), shown.right() + 1, room.width());
            Reveal(*area_.verticalScrollBar(), shown.top(), shown.bottom() + 1, room.height());
        }
    }

    QScrollArea& area_;
    QObject* const viewport_;
    QPointer<QWidget> keysFrom_;
    // The lines shown since the view last took them, the last one last.
    std::vector<QPointer<QWidget>> lines_;
    bool showPending_ = false;
};

} // namespace

void KeepFocusInView(QScrollArea& area)
{
    new TFocusInView(area);
}

void KeepMessageInView(QWidget& line)
{
    if (TFocusInView* keeper = TFocusInView::Of(line)) {
        line.installEventFilter(keeper);
    }
}

void BringMessageIntoView(QWidget& line)
{
    if (TFocusInView* keeper = TFocusInView::Of(line)) {
        keeper->ShowSoon(line);
    }
}

#include "FocusInView.moc"

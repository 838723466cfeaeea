// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusInView.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Room left beside a control brought into view, in pixels.
constexpr int Margin = 8;

class TFocusInView : public QObject {
public:
    explicit TFocusInView(QScrollArea& area)
        : QObject(&area)
        , area_(area)
    {
        area.viewport()->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { Show(now); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            Show(QApplication::focusWidget());
        }
        return false;
    }

private:
    void Show(QWidget* control)
    {
        if (control != nullptr && area_.widget() != nullptr &&
            area_.widget()->isAncestorOf(control)) {
            area_.ensureWidgetVisible(control, Margin, Margin);
            // Of the places that show it, the leftmost: what a field answers stands on its left.
            const int right = control->mapTo(area_.widget(), QPoint(control->width(), 0)).x();
            area_.horizontalScrollBar()->setValue(
                std::max(0, right + Margin - area_.viewport()->width()));
        }
    }

    QScrollArea& area_;
};

} // namespace

void KeepFocusInView(QScrollArea& area)
{
    new TFocusInView(area);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The frame's size is known only once the window system has shown the window, so the client
// area is shrunk to fit then, once.
class TFrameFitter : public QObject {
public:
    TFrameFitter(QWidget& window, QSize outerSize)
        : QObject(&window)
        , window_(window)
        , outerSize_(outerSize)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            const QSize frame = window_.frameGeometry().size() - window_.geometry().size();
            if (!frame.isEmpty()) {
                const QPoint topLeft = window_.frameGeometry().topLeft();
                window_.resize(outerSize_ - frame);
                window_.move(topLeft);
            }
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QSize outerSize_;
};

} // namespace

QPoint DesktopCentre(QSize desktopSize, QSize outerSize)
{
    const QSize room = desktopSize - outerSize;
    return {std::max(0, room.width() / 2), std::max(0, room.height() / 2)};
}

void PlaceAtDesktopCentre(QWidget& window, QSize outerSize)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    window.resize(outerSize);
    window.move(DesktopCentre(desktop.size(), outerSize));
    window.winId();
    window.windowHandle()->installEventFilter(new TFrameFitter(window, outerSize));
}

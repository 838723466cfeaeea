// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The frame around the window's client area, as the system reports it.
QMargins SystemFrame(const QWindow& window)
{
#ifdef Q_OS_WIN
    // Qt leaves out the resize borders, which Windows 10 and 11 draw invisible, whoever draws
    // them: borders that Wine draws would make the window that much larger than designed. The
    // design's size is Windows' own window rectangle, which counts them. Only the windows
    // platform's window ids are window handles.
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT outer;
    RECT client;
    POINT clientOrigin{0, 0};
    if (QGuiApplication::platformName() == QLatin1String("windows") &&
        GetWindowRect(handle, &outer) && GetClientRect(handle, &client) &&
        ClientToScreen(handle, &clientOrigin)) {
        const QMargins native(clientOrigin.x - outer.left, clientOrigin.y - outer.top,
                              outer.right - clientOrigin.x - client.right,
                              outer.bottom - clientOrigin.y - client.bottom);
        return native / window.devicePixelRatio();
    }
#endif
    return window.frameMargins();
}

// The frame is known only once the window manager has framed the window, and some tell its
// size only after the first paint; each new frame places the window again. The child's own
// moves and resizes keep the frame as it was, so they are left alone.
class TFrameFitter : public QObject {
public:
    TFrameFitter(QWidget& window, QSize designSize, QSize contentSize)
        : QObject(&window)
        , window_(window)
        , designSize_(designSize)
        , contentSize_(contentSize)
    {}

    void Place(const QMargins& frame)
    {
        placedFor_ = frame;
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        const QPoint centre =
            QRect(DesktopCentre(desktop.size(), designSize_), designSize_).center();
        const QScreen* screen = QGuiApplication::screenAt(centre);
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        const QRect outer =
            FramePlacement(desktop, screen->availableGeometry(), frame, designSize_, contentSize_);
        // The client's rectangle, from the frame just read, which Qt hands the window manager
        // as it is. Given the frame's corner, Qt works the client's place out from what it last
        // knew of frame and place, which a window manager starting with the program (KWin) can
        // have left out of date: the window would come out a title bar too high.
        window_.setGeometry(outer.marginsRemoved(frame));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) {
            const QMargins frame = SystemFrame(*static_cast<QWindow*>(watched));
            if (window_.windowState() != Qt::WindowNoState) {
                // A maximised window's frame is not the one it will be restored to.
                leftStateFrame_ = frame;
            } else if (frame != leftStateFrame_) {
                // Restoring, Qt can learn of the state before the frame: the first events of the
                // restored window may still bring the maximised one.
                leftStateFrame_.reset();
                if (frame != placedFor_) {
                    Place(frame);
                }
            }
        }
        return false;
    }

private:
    QWidget& window_;
    QSize designSize_;
    QSize contentSize_;
    QMargins placedFor_;
    // The frame last seen maximised or full screen, until a frame of the restored window comes.
    std::optional<QMargins> leftStateFrame_;
};

} // namespace

QPoint DesktopCentre(QSize desktopSize, QSize outerSize)
{
    const QSize room = desktopSize - outerSize;
    return {std::max(0, room.width() / 2), std::max(0, room.height() / 2)};
}

QRect FramePlacement(const QRect& desktop, const QRect& available, const QMargins& frame,
                     QSize designSize, QSize contentSize)
{
    const QSize wanted = designSize.expandedTo(contentSize.grownBy(frame));
    const QSize fitted = wanted.boundedTo(available.size());
    QRect placed(DesktopCentre(desktop.size(), fitted), fitted);
    if (fitted != wanted) {
        placed.moveTo(std::clamp(placed.left(), available.left(),
                                 available.left() + available.width() - fitted.width()),
                      std::clamp(placed.top(), available.top(),
                                 available.top() + available.height() - fitted.height()));
    }
    return placed;
}

void PlaceAtDesktopCentre(QWidget& window, QSize designSize, QSize contentSize)
{
    auto* fitter = new TFrameFitter(window, designSize, contentSize);
    fitter->Place(QMargins());
    window.winId();
    window.windowHandle()->installEventFilter(fitter);
}

/*
 * Fits windows into their screen's available area, in logical pixels. availableSize() takes the
 * window's frame off that area, using for each direction the larger of the real frame and
 * FrameAllowance. resizeWithin() bounds a size by that room but never goes below the window's
 * minimum size. keepOnScreen() installs a Keeper, owned by the window, that repeats resizeWithin()
 * on every programmatic Show. fitGrown() also moves a visible window so its outer rectangle lies
 * inside the area.
 */
#include "screen_fit_widget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace ScreenFit {

namespace {

QScreen *screenOf(const QWidget *widget)
{
    // primaryScreen() can still be null, which the callers check.
    QScreen *screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The frame around the window: the real one once the window manager has
// decorated it, else the allowance (title bar on top, borders around).
QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins real(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    // A hidden or undecorated window gives a null difference, so the allowance is used: {16, 40}
    // means 8 on the left, right and bottom and 32 on top.
    if (window->isVisible() && !real.isNull())
        return real;
    const int side = FrameAllowance.width() / 2;
    return QMargins(side, FrameAllowance.height() - side, side, side);
}

class Keeper : public QObject
{
public:
    explicit Keeper(QWidget *window)
        : QObject(window)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous Show events come from the window system. Returning false lets the show
        // continue once the size is set.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            resizeWithin(window, window->size());
        }
        return false;
    }
};

} // namespace

QSize availableSize(const QWidget *widget)
{
    QScreen *screen = screenOf(widget);
    // With no screen at all nothing limits the window.
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QMargins frame = widget ? frameOf(widget) : QMargins();
    const QSize around(qMax(frame.left() + frame.right(), FrameAllowance.width()),
                       qMax(frame.top() + frame.bottom(), FrameAllowance.height()));
    // An available area of 910 x 482 with a frame of 8 + 8 by 30 + 8 leaves 894 x 442;
    // expandedTo() keeps a tiny screen from giving a negative size.
    return (screen->availableGeometry().size() - around).expandedTo(QSize(0, 0));
}

void resizeWithin(QWidget *window, QSize designSize)
{
    // The minimum wins over the screen: a 1000 x 600 design on an 894 x 360 room becomes 894 x
    // 360, then 894 x 400 for a 760 x 400 minimum.
    const QSize size =
        designSize.boundedTo(availableSize(window)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
}

void keepOnScreen(QWidget *window)
{
    window->installEventFilter(new Keeper(window));
}

void fitGrown(QWidget *window, QSize wanted)
{
    resizeWithin(window, wanted);
    if (!window->isVisible())
        return;
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    // The window's outer rectangle, frame included, pushed back inside.
    QRect outer = window->geometry().marginsAdded(frame);
    // Right and bottom are pushed first, left and top last, so a window larger than the area keeps
    // its title bar and left edge visible.
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    const QPoint inner = outer.marginsRemoved(frame).topLeft();
    // pos() is the frame's position while geometry() is the inner one, so the window moves by the
    // inner top-left's offset.
    if (inner != window->geometry().topLeft())
        window->move(window->pos() + (inner - window->geometry().topLeft()));
}

} // namespace ScreenFit

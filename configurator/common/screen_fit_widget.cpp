#include "screen_fit_widget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ScreenFit {

QSize availableSize(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (screen->availableGeometry().size() - FrameAllowance).expandedTo(QSize(0, 0));
}

void resizeWithin(QWidget *window, QSize designSize)
{
    window->resize(designSize.boundedTo(availableSize(window)).expandedTo(window->minimumSize()));
}

} // namespace ScreenFit

// The part of the bridge that works on widgets: the widget layer's own unit,
// so that the platform library stays free of Qt Widgets.

#include "platform/QtBridge.h"

#include <QWidget>
#include <QWindow>

void SetStayOnTop(QWidget* window, bool onTop) {
    if (!window) return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    QWindow* native = window->windowHandle();
    if (!native) { // not made yet: it takes the flags when it is
        window->setWindowFlags(flags);
        return;
    }
    // QWidget::setWindowFlags would hide the window and remake it; the
    // native window changes its stacking hint while it stays mapped.
    window->overrideWindowFlags(flags);
    native->setFlags(flags);
}

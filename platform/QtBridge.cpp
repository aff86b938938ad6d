#include "platform/QtBridge.h"

#include "platform/CodePage.h"

#include <QWidget>
#include <QWindow>

QString ToQString(const AnsiString& s) {
    return QString::fromStdString(AnsiToUtf8(s));
}

AnsiString FromQString(const QString& s) {
    return Utf8ToAnsi(s.toStdString());
}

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

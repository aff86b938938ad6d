#include "window/ImgButtonView.h"

#include "platform/QtBridge.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>

namespace {

bool MouseButtonOf(Qt::MouseButton qt, TMouseButton& button) {
    switch (qt) {
    case Qt::LeftButton:
        button = mbLeft;
        return true;
    case Qt::RightButton:
        button = mbRight;
        return true;
    case Qt::MiddleButton:
        button = mbMiddle;
        return true;
    default:
        return false;
    }
}

} // namespace

TImgButtonView::TImgButtonView(QWidget* parent) : QWidget(parent) {
    FButton.OnViewChange = [this](bool now) { Follow(now); };
    Follow(false);
}

TImgButtonView::~TImgButtonView() {
    FButton.OnViewChange = nullptr;
}

void TImgButtonView::Follow(bool now) {
    const TRect r = FButton.BoundsRect();
    const QRect bounds(r.Left, r.Top, r.Width(), r.Height());
    if (geometry() != bounds) setGeometry(bounds);
    if (isHidden() == FButton.Visible()) setVisible(FButton.Visible());
    if (isEnabled() != FButton.Enabled()) setEnabled(FButton.Enabled());
    // With a picture the look covers every pixel of the view: the form
    // need not paint its background under it first.
    const bool opaque = FButton.Bitmap() && FButton.Width() > 0 && FButton.Height() > 0;
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    // Through the event loop even when the look changed at once (a press):
    // a repaint inside the key handler would hold the key up.
    update();
}

void TImgButtonView::paintEvent(QPaintEvent* event) {
    const TBitmap& shown = FButton.Shown();
    if (shown.Empty()) return; // the form shows through
    QPainter painter(this);
    painter.drawImage(0, 0, ToQImage(shown));
}

void TImgButtonView::mousePressEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!MouseButtonOf(event->button(), button)) return event->ignore();
    const QPoint p = event->position().toPoint();
    FButton.MouseDown(button, ShiftStateOf(event), p.x(), p.y());
}

void TImgButtonView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    FButton.MouseMove(ShiftStateOf(event), p.x(), p.y());
}

void TImgButtonView::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!MouseButtonOf(event->button(), button)) return event->ignore();
    const QPoint p = event->position().toPoint();
    FButton.MouseUp(button, ShiftStateOf(event), p.x(), p.y());
}

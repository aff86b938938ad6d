#include "window/LCDDisplayWidget.h"

#include "calculator/LCDDisplay.h"
#include "platform/QtBridge.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

TLCDDisplayWidget::TLCDDisplayWidget(TLCDDisplay& lcd, QWidget* parent)
    : QWidget(parent), FLCD(lcd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FLCD.OnChange = [this] { LCDChanged(); };
    setGeometry(FLCD.Left(), FLCD.Top(), FLCD.Width(), FLCD.Height());
}

TLCDDisplayWidget::~TLCDDisplayWidget() {
    FLCD.OnChange = nullptr;
}

namespace {

QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

void TLCDDisplayWidget::LCDChanged() {
    const QRect bounds(FLCD.Left(), FLCD.Top(), FLCD.Width(), FLCD.Height());
    if (geometry() != bounds) setGeometry(bounds);
    if (FPainting) return;
    // Only what changed: converting and showing the whole LCD for every
    // key was most of a key's cost.
    for (const TRect& r : FLCD.TakeChangedRects())
        update(ToQRect(r));
}

void TLCDDisplayWidget::paintEvent(QPaintEvent* event) {
    FPainting = true;
    if (FLCD.NeedsFullPaint()) FLCD.Paint();
    FPainting = false;
    // What the first paint drew beyond this event is shown by the next one.
    const QRegion damaged = event->region();
    for (const TRect& r : FLCD.TakeChangedRects()) {
        const QRegion rest = QRegion(ToQRect(r)).subtracted(damaged);
        if (!rest.isEmpty()) update(rest);
    }
    // Only the damaged rectangles are converted.
    QPainter painter(this);
    for (const QRect& d : damaged) {
        const QImage part = ToQImage(FLCD.GetCanvasBitmap(),
                                     TRect(d.left(), d.top(), d.right() + 1, d.bottom() + 1));
        if (!part.isNull()) painter.drawImage(d.topLeft(), part);
    }
}

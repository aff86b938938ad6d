/*
 * Shows a TLCDDisplay's canvas in a Qt widget, which takes the LCD's OnChange to follow its bounds
 * and request repaints, then paints only the damaged part of the canvas.
 */
#include "calculator/LCDDisplayWidget.h"

#include "calculator/LCDDisplay.h"
#include "platform/QtBridge.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

TLCDDisplayWidget::TLCDDisplayWidget(TLCDDisplay& lcd, QWidget* parent)
    : QWidget(parent), FLCD(lcd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FLCD.OnChange = [this] { LCDChanged(); };
    setGeometry(FLCD.Left(), FLCD.Top(), FLCD.Width(), FLCD.Height());
}

TLCDDisplayWidget::~TLCDDisplayWidget() {
    // Cleared so a later LCD change cannot call into a destroyed widget.
    FLCD.OnChange = nullptr;
}

void TLCDDisplayWidget::LCDChanged() {
    const QRect bounds(FLCD.Left(), FLCD.Top(), FLCD.Width(), FLCD.Height());
    if (geometry() != bounds) setGeometry(bounds);
    // Paint, run inside paintEvent, reports its drawing through OnChange, and an update then would
    // queue a needless second paint.
    if (!FPainting) update();
}

void TLCDDisplayWidget::paintEvent(QPaintEvent* event) {
    FPainting = true;
    if (FLCD.NeedsFullPaint()) FLCD.Paint();
    FPainting = false;
    // Only the damaged rectangle is converted: the whole canvas each time
    // was most of the cost of a key.
    const QRect damaged = event->rect();
    const QImage part =
        ToQImage(FLCD.GetCanvasBitmap(),
                 TRect(damaged.left(), damaged.top(), damaged.right() + 1, damaged.bottom() + 1));
    if (part.isNull()) return;
    QPainter painter(this);
    painter.drawImage(damaged.topLeft(), part);
}

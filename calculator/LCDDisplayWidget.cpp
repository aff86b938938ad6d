#include "calculator/LCDDisplayWidget.h"

#include "calculator/LCDDisplay.h"
#include "platform/QtBridge.h"

#include <QPaintEvent>
#include <QPainter>

TLCDDisplayWidget::TLCDDisplayWidget(TLCDDisplay& lcd, QWidget* parent)
    : QWidget(parent), FLCD(lcd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FLCD.OnChange = [this] { LCDChanged(); };
    setGeometry(FLCD.Left(), FLCD.Top(), FLCD.Width(), FLCD.Height());
}

TLCDDisplayWidget::~TLCDDisplayWidget() {
    FLCD.OnChange = nullptr;
}

void TLCDDisplayWidget::LCDChanged() {
    const QRect bounds(FLCD.Left(), FLCD.Top(), FLCD.Width(), FLCD.Height());
    if (geometry() != bounds) setGeometry(bounds);
    if (!FPainting) update();
}

void TLCDDisplayWidget::paintEvent(QPaintEvent* event) {
    FPainting = true;
    if (FLCD.NeedsFullPaint()) FLCD.Paint();
    FPainting = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), ToQImage(FLCD.GetCanvasBitmap()), event->rect());
}

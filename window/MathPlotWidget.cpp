#include "window/MathPlotWidget.h"

#include "formula/MathPlot.h"
#include "platform/QtBridge.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>

TMathPlotWidget::TMathPlotWidget(TMathPlot& plot, QWidget* parent) : QWidget(parent), FPlot(plot) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPlot.OnRepaint = [this] { PlotChanged(); };
    setGeometry(FPlot.GetLeft(), FPlot.GetTop(), FPlot.GetWidth(), FPlot.GetHeight());
    PlotChanged();
}

TMathPlotWidget::~TMathPlotWidget() {
    FPlot.OnRepaint = nullptr;
}

// Repaints asked for during one turn of the event loop make one Paint.
void TMathPlotWidget::PlotChanged() {
    if (FPainting || FPending) return;
    FPending = true;
    QMetaObject::invokeMethod(
        this, [this] { Refresh(); }, Qt::QueuedConnection);
}

void TMathPlotWidget::Refresh() {
    FPending = false;
    const QRect bounds(FPlot.GetLeft(), FPlot.GetTop(), FPlot.GetWidth(), FPlot.GetHeight());
    if (geometry() != bounds) setGeometry(bounds);
    FPainting = true;
    FPlot.Paint();
    FPainting = false;
    // Shown only while a parent shows it: a top-level view is the caller's to show.
    if (parentWidget()) setVisible(FPlot.GetVisible());
    update();
}

void TMathPlotWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), ToQImage(FPlot.GetCanvasBitmap()), event->rect());
}

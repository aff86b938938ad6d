/*
 * Draws a progress gauge whose setters keep MinValue ≤ Progress ≤ MaxValue and call update only
 * when a stored value changes. Each paintEvent renders the whole picture through PaintTo into a
 * fresh platform bitmap and copies that bitmap onto the widget. PercentDone and BarWidth both work
 * on offsets above the minimum in 64-bit integers. PaintTo fills the bar and the rest, lays the
 * percentage over both with a different colour in each part, and draws the border last so that it
 * sits on top.
 */
#include "skineditor/xGauge.h"

#include "platform/QtBridge.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The offset of v from the minimum, as an exact 64-bit count.
std::int64_t Above(std::int32_t v, std::int32_t minimum) {
    // Widening before subtracting keeps the difference exact: v = INT32_MAX and minimum =
    // INT32_MIN give 4294967295, which would overflow a 32-bit int.
    return std::int64_t(v) - minimum;
}

} // namespace

TxGauge::TxGauge(QWidget* parent) : QWidget(parent) {
    resize(150, 20);
    // PaintTo fills every pixel of the client, so Qt is told that it need not clear the background
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TxGauge::SetMinValue(std::int32_t value) {
    if (value == FMinValue) return;
    // A minimum above the maximum is pulled down to it, and the progress is pushed up to it: with
    // a maximum of 100, SetMinValue(150) leaves both the minimum and the progress at 100.
    FMinValue = std::min(value, FMaxValue);
    FProgress = std::max(FProgress, FMinValue);
    update();
}

void TxGauge::SetMaxValue(std::int32_t value) {
    if (value == FMaxValue) return;
    FMaxValue = std::max(value, FMinValue);
    FProgress = std::min(FProgress, FMaxValue);
    update();
}

void TxGauge::SetProgress(std::int32_t value) {
    // The clamped value goes through Set, so it repaints only when the result differs: on 0..100,
    // SetProgress(250) stores 100.
    Set(FProgress, std::clamp(value, FMinValue, FMaxValue));
}

void TxGauge::SetShowText(bool show) {
    Set(FShowText, show);
}
void TxGauge::SetBorder(TGaugeBorders border) {
    Set(FBorder, border);
}
void TxGauge::SetBarForeColor(TColor color) {
    Set(FBarForeColor, color);
}
void TxGauge::SetBarBackColor(TColor color) {
    Set(FBarBackColor, color);
}
void TxGauge::SetTextForeColor(TColor color) {
    Set(FTextForeColor, color);
}
void TxGauge::SetTextBackColor(TColor color) {
    Set(FTextBackColor, color);
}

int TxGauge::PercentDone() const {
    const std::int64_t range = Above(FMaxValue, FMinValue);
    // When the minimum equals the maximum there is nothing to divide by, so the gauge counts as
    // complete.
    if (range == 0) return 100;
    // Integer division truncates: a progress of 2 on 0..3 gives 200 / 3 = 66.
    return int(Above(FProgress, FMinValue) * 100 / range);
}

int TxGauge::BarWidth(int clientWidth) const {
    const std::int64_t range = Above(FMaxValue, FMinValue);
    // An empty range fills the whole client, and a negative width gives 0. Otherwise, with 0..360,
    // a progress of 300 and a width of 150, the bar is 300 * 150 / 360 = 125 pixels.
    if (range == 0 || clientWidth <= 0) return std::max(clientWidth, 0);
    // Below 2^32 times below 2^31: within 64 bits.
    return int(Above(FProgress, FMinValue) * clientWidth / range);
}

void TxGauge::PaintTo(TBitmap& bitmap) const {
    const int w = width(), h = height();
    bitmap.SetSize(w, h);
    TCanvas& c = *bitmap.Canvas();
    // 1. to 3. The bar, and the rest beside it.
    const int barWidth = BarWidth(w);
    const TRect bar(0, 0, barWidth, h), rest(barWidth, 0, w, h);
    c.Brush.SetColor(FBarForeColor);
    c.FillRect(bar);
    c.Brush.SetColor(FBarBackColor);
    c.FillRect(rest);
    // 4. The percentage, in one colour over the bar and another over the rest.
    if (FShowText) {
        c.Font.Assign(FFont);
        const AnsiString text = IntToStr(PercentDone()) + "%";
        // The text is centred on the whole client. When it is wider than the client, x is negative
        // and TextRect clips it.
        const int x = (w - c.TextWidth(text)) / 2, y = (h - c.TextHeight(text)) / 2;
        c.Brush.SetStyle(bsClear);
        c.Font.SetColor(FTextBackColor);
        // The same text is drawn twice at the same place, each time clipped to one part. With
        // bsClear only the glyphs are painted, so the bar and rest fills stay under them.
        c.TextRect(bar, x, y, text);
        c.Font.SetColor(FTextForeColor);
        c.TextRect(rest, x, y, text);
    }
    // 5. The border.
    c.Brush.SetStyle(bsClear);
    // The brush is still clear, so Rectangle in DrawBorder draws only outlines and does not paint
    // over the gauge.
    DrawBorder(c, w, h);
}

void TxGauge::DrawBorder(TCanvas& c, int w, int h) const {
    const auto frame = [&](TColor color, int inset) {
        c.Pen.SetColor(color);
        c.Rectangle(inset, inset, w - inset, h - inset);
    };
    const auto leftAndTop = [&](TColor color, int inset) {
        c.Pen.SetColor(color);
        c.MoveTo(inset, h - 1 - inset);
        c.LineTo(inset, inset);
        c.LineTo(w - 1, inset);
    };
    switch (FBorder) {
    case gbNone:
        break;
    case gbSingle:
        frame(clWindowFrame, 0);
        break;
    case gbSunken:
    case gbDeepSunken:
        // The full frame is drawn first in one colour, then the left and top edges are drawn over
        // it in another, so the first colour stays only on the right and bottom. The deep variant
        // repeats this one pixel further in.
        frame(clBtnHighlight, 0);
        leftAndTop(clBtnShadow, 0);
        if (FBorder == gbDeepSunken) {
            frame(clBtnFace, 1);
            leftAndTop(cl3DDkShadow, 1);
        }
        break;
    case gbRaised:
        frame(clBtnShadow, 0);
        leftAndTop(clBtnHighlight, 0);
        break;
    }
}

void TxGauge::paintEvent(QPaintEvent*) {
    TBitmap picture;
    PaintTo(picture);
    // ToQImage converts the finished bitmap, and it is copied in one piece at the widget's origin.
    QPainter(this).drawImage(0, 0, ToQImage(picture));
}

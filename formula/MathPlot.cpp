#include "formula/MathPlot.h"

#include "formula/MathParser.h"
#include "platform/Dialogs.h"
#include "values/Ucomplex.h"
#include "values/Umathobj.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>

const char* const TMathPlot::ErrorCaption = "DARazu Error!";

namespace {

const char* const BadBoardText = "Invalid value for plotting board!";

// A whole number in floating point as an int; out of range and NaN are held
// at the nearest bound (NaN at 0), so no conversion overflows.
int HeldToInt(long double v) {
    if (std::isnan(v)) return 0;
    if (v <= INT_MIN) return INT_MIN;
    if (v >= INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

// Axes further away than this lie off any buffer; drawing them would only
// risk overflow in the line code.
constexpr long double AxisReach = 1 << 30;

} // namespace

TMathPlot::TMathPlot() {
    SetBounds(10, 10, 70, 70);
}

TMathPlot::~TMathPlot() = default;

// ---------------------------------------------------------------- placement

void TMathPlot::SetBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = width < 0 ? 0 : width;
    FHeight = height < 0 ? 0 : height;
    SetScale();
}

void TMathPlot::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    Repaint();
}

// --------------------------------------------------------------- properties

void TMathPlot::SetParser(TMathParser* parser) {
    if (parser == FMathParser) return;
    FMathParser = parser;
    FReported = false;
}

void TMathPlot::SetFunction(const AnsiString& text) {
    const AnsiString trimmed = Trim(text);
    if (trimmed == FFunction) return;
    FFunction = trimmed;
    FReported = false;
    FPlotted = false;
    Repaint();
}

void TMathPlot::SetRangeEnd(long double& end, long double other, long double value) {
    if (value == end) return;
    // Equal ends would divide by zero in SetScale.
    if (!std::isfinite(value) || value == other) {
        Refuse(BadBoardText);
        return;
    }
    end = value;
    FReported = false;
    SetScale();
}

void TMathPlot::SetXStart(long double value) {
    SetRangeEnd(FXStart, FXFinish, value);
}

void TMathPlot::SetXFinish(long double value) {
    SetRangeEnd(FXFinish, FXStart, value);
}

void TMathPlot::SetYStart(long double value) {
    SetRangeEnd(FYStart, FYFinish, value);
}

void TMathPlot::SetYFinish(long double value) {
    SetRangeEnd(FYFinish, FYStart, value);
}

bool TMathPlot::ZoomFits(long long zoom) const {
    const long long zw = (InnerWidth() > 0 ? InnerWidth() : 0) * zoom / 100;
    const long long zh = (InnerHeight() > 0 ? InnerHeight() : 0) * zoom / 100;
    if (zw > MaxZoomPixels || zh > MaxZoomPixels) return false;
    return zw == 0 || zh <= MaxZoomPixels / zw;
}

// After a resize the zoom buffer may grow past its bound: the zoom drops to
// the largest that fits, though never below 100.
void TMathPlot::FitZoom() {
    if (FZoomFact <= 100 || ZoomFits(FZoomFact)) return;
    int low = 100;
    int high = FZoomFact;
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        (ZoomFits(mid) ? low : high) = mid;
    }
    FZoomFact = low;
}

void TMathPlot::SetZoomFact(long double value) {
    if (!(value >= 1 && value < static_cast<long double>(INT_MAX) + 1)) return;
    const int zoom = static_cast<int>(value);
    if (zoom == FZoomFact || !ZoomFits(zoom)) return;
    FZoomFact = zoom;
    SetScale();
}

void TMathPlot::SetStep(long double value) {
    if (value == FStep || !(value >= 0.000001L) || !std::isfinite(value)) return;
    FStep = value;
    SetScale();
}

void TMathPlot::SetPen(const TPen* pen) {
    if (!pen) return;
    FPen.SetColor(pen->Color());
    FPen.SetStyle(pen->Style());
    FPen.SetWidth(pen->Width());
    FPlotted = false;
    Repaint();
}

void TMathPlot::SetBorder(int b) {
    if (b == FBorder) return;
    const long long twice = 2LL * b;
    if (b < 0 || twice >= FWidth || twice >= FHeight) {
        Refuse(BadBoardText);
        return;
    }
    FBorder = b;
    SetScale();
}

void TMathPlot::SetAxesColor(TColor color) {
    if (color == FAxesColor) return;
    FAxesColor = color;
    FPlotted = false;
    Repaint();
}

void TMathPlot::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    FPlotted = false;
    Repaint();
}

int TMathPlot::GetXOrigin() const {
    return HeldToInt(FXOrigin);
}

int TMathPlot::GetYOrigin() const {
    return HeldToInt(FYOrigin);
}

// ------------------------------------------------------------------ messages

// Repaints run Plot again and again while it fails: one box until the
// formula, the parser or a range changes.
void TMathPlot::Report(const AnsiString& text) {
    if (FReported) return;
    FReported = true;
    Refuse(text);
}

void TMathPlot::Refuse(const AnsiString& text) {
    if (OnError)
        OnError(text);
    else
        MessageBox(text, ErrorCaption, MB_OK | MB_ICONERROR);
}

// Only an owner with its own report hears of it; the box stays silent
// about samples.
void TMathPlot::SampleFailed(const AnsiString& text) {
    if (OnError) Report(text.empty() ? AnsiString("Math parser execution error!") : text);
}

void TMathPlot::ResetErrors() {
    FReported = false;
    FPlotted = false;
    Repaint();
}

// ----------------------------------------------------------------- geometry

void TMathPlot::SetScale() {
    FitZoom();
    // 1. Buffers.
    const int zw = static_cast<int>((InnerWidth() > 0 ? InnerWidth() : 0) * 1LL * FZoomFact / 100);
    const int zh =
        static_cast<int>((InnerHeight() > 0 ? InnerHeight() : 0) * 1LL * FZoomFact / 100);
    FZoomBuffer.SetSize(zw, zh);
    FViewBuffer.SetSize(FWidth, FHeight);
    FCanvasBitmap.SetSize(FWidth, FHeight);
    // 2. Pixels per unit.
    FXScale = zw / (FXFinish - FXStart);
    FYScale = zh / (FYFinish - FYStart);
    // 3. Origins.
    FXOrigin = std::trunc((0 - FXStart) * FXScale);
    FYOrigin = std::trunc((FYFinish - 0) * FYScale);
    // 4. The window stays within the buffer; a buffer smaller than the
    // window (zoom below 100) stands at the window's far edges.
    const int limitX = zw + 2 * FBorder - FWidth;
    const int limitY = zh + 2 * FBorder - FHeight;
    if (FScrollX > limitX) FScrollX = limitX;
    if (FScrollY > limitY) FScrollY = limitY;
    if (limitX >= 0 && FScrollX < 0) FScrollX = 0;
    if (limitY >= 0 && FScrollY < 0) FScrollY = 0;
    // 5.
    FPlotted = false;
    Repaint();
}

void TMathPlot::DrawAxes(TCanvas* canvas) {
    if (!canvas) return;
    canvas->Pen.SetStyle(psSolid);
    canvas->Pen.SetWidth(1);
    canvas->Pen.SetMode(pmCopy);
    canvas->Pen.SetColor(FAxesColor);
    const int zw = FZoomBuffer.Width();
    const int zh = FZoomBuffer.Height();
    if (std::fabs(FYOrigin) <= AxisReach) {
        canvas->MoveTo(0, GetYOrigin());
        canvas->LineTo(zw, GetYOrigin());
    }
    if (std::fabs(FXOrigin) <= AxisReach) {
        canvas->MoveTo(GetXOrigin(), 0);
        canvas->LineTo(GetXOrigin(), zh);
    }
}

// --------------------------------------------------------------------- plot

void TMathPlot::Plot() {
    // 1. Paper and axes.
    TCanvas* canvas = FZoomBuffer.Canvas();
    canvas->Brush.SetStyle(bsSolid);
    canvas->Brush.SetColor(FColor);
    canvas->FillRect(TRect(0, 0, FZoomBuffer.Width(), FZoomBuffer.Height()));
    DrawAxes(canvas);
    // 2. and 3. The formula, compiled anew.
    if (!PreparePlot()) return;
    // 4. and 5. The curve.
    DrawCurve();
    // 6.
    FPlotted = true;
    Repaint();
}

bool TMathPlot::PreparePlot() {
    if (!FMathParser) {
        Report("Not assigned math parser!");
        return false;
    }
    if (FFunction.empty()) {
        Report("Not assigned function!");
        return false;
    }
    // The parser may be shared: setting the empty text first forces a new
    // compilation of this formula. X is the plot's variable: a parser that
    // lost it gets it back.
    bool compiled = false;
    try {
        if (!FMathParser->ObjectExists("X")) FMathParser->AddObject("x", moSingle);
        FMathParser->SetFormula("");
        FMathParser->SetFormula(FFunction);
        FMathParser->Compile();
        compiled = FMathParser->GetError() == 0 && FMathParser->GetCompiled();
    } catch (...) {
        compiled = false;
    }
    if (!compiled) Report("Math parser compile error!");
    return compiled;
}

// Sample k is at XStart + k * Step, not a running sum, so that rounding
// neither loses nor doubles the sample at XFinish. A pixel is checked
// against the buffer in floating point before it becomes an int.
void TMathPlot::DrawCurve() {
    TCanvas* canvas = FZoomBuffer.Canvas();
    canvas->Pen.SetStyle(FPen.Style());
    canvas->Pen.SetColor(FPen.Color());
    canvas->Pen.SetWidth(FPen.Width());
    canvas->Pen.SetMode(pmCopy);
    const long double span = FXFinish - FXStart;
    if (!(span > 0)) return;
    long double step = FStep;
    long double steps = span / step;
    if (!(steps <= MaxSamples)) {
        step = span / MaxSamples;
        steps = MaxSamples;
    }
    const long long last = static_cast<long long>(std::floor(steps + 1e-9L));
    const long double zw = FZoomBuffer.Width();
    const long double zh = FZoomBuffer.Height();
    bool down = false;
    for (long long k = 0; k <= last; ++k) {
        long double x = FXStart + k * step;
        if (k == last && (x > FXFinish || FXFinish - x <= step * 1e-9L)) x = FXFinish;
        long double y = 0;
        bool inside = Sample(x, y);
        const long double column = std::trunc(x * FXScale) + FXOrigin;
        const long double row = FYOrigin - std::trunc(y * FYScale);
        inside = inside && column >= 0 && column <= zw && row >= 0 && row <= zh;
        if (!inside) {
            down = false;
        } else if (!down) {
            canvas->MoveTo(static_cast<int>(column), static_cast<int>(row));
            down = true;
        } else {
            canvas->LineTo(static_cast<int>(column), static_cast<int>(row));
        }
    }
}

// The formula's value at x, when it is a finite real number.
bool TMathPlot::Sample(long double x, long double& y) {
    if (!(std::fabs(x) <= DBL_MAX)) return false;
    try {
        const TQComplex arg(static_cast<double>(x), 0);
        if (!FMathParser->SetObject("X", arg)) {
            // X of another type is the user's and stays: no sample. A
            // deleted X comes back as a number.
            if (FMathParser->ObjectExists("X")) return false;
            FMathParser->AddObject("x", moSingle);
            if (!FMathParser->SetObject("X", arg)) return false;
        }
        FMathParser->Execute();
        if (FMathParser->GetError() != 0) {
            SampleFailed(FMathParser->GetErrorMsg());
            return false;
        }
        const auto* single = dynamic_cast<const TMathSingle*>(FMathParser->GetResultObject());
        if (!single || single->FType != moSingle) return false;
        const TQComplex value = single->GetValue();
        if (value.GetIm() != 0 || !std::isfinite(value.GetRe())) return false;
        y = value.GetRe();
        return true;
    } catch (const std::exception& e) {
        SampleFailed(e.what());
        return false;
    } catch (...) {
        SampleFailed(AnsiString());
        return false;
    }
}

// -------------------------------------------------------------------- paint

void TMathPlot::ShowWindow(TCanvas* canvas) {
    if (InnerWidth() <= 0 || InnerHeight() <= 0) return;
    canvas->CopyMode = cmSrcCopy;
    canvas->CopyRect(TRect(FBorder, FBorder, FWidth - FBorder, FHeight - FBorder),
                     FZoomBuffer.Canvas(),
                     TRect(FScrollX, FScrollY, FScrollX + InnerWidth(), FScrollY + InnerHeight()));
}

namespace {

void FillPaper(TCanvas* canvas, TColor color, int width, int height) {
    canvas->Brush.SetStyle(bsSolid);
    canvas->Brush.SetColor(color);
    canvas->FillRect(TRect(0, 0, width, height));
}

} // namespace

void TMathPlot::Paint() {
    if (!FVisible) return;
    FillPaper(GetCanvas(), FColor, FWidth, FHeight);
    FillPaper(GetBufferCanvas(), FColor, FWidth, FHeight);
    if (!FPlotted) Plot();
    ShowWindow(GetCanvas());
    ShowWindow(GetBufferCanvas());
}

void TMathPlot::DrawToBuffer() {
    FillPaper(GetBufferCanvas(), FColor, FWidth, FHeight);
    if (!FPlotted) Plot();
    ShowWindow(GetBufferCanvas());
}

void TMathPlot::Repaint() {
    if (OnRepaint) OnRepaint();
}

// ------------------------------------------------------------ zoom, scroll

void TMathPlot::ZoomIn() {
    SetZoomFact(FZoomFact + 10.0L);
}

void TMathPlot::ZoomOut() {
    if (FZoomFact > 100) SetZoomFact(FZoomFact - 10.0L);
}

void TMathPlot::ScrollTo(int& scroll, long long target, int limit) {
    if (target < 0) target = 0;
    if (target > limit) target = limit;
    scroll = static_cast<int>(target);
    Repaint();
}

void TMathPlot::MoveLeft(int step) {
    if (FScrollX <= 0) return;
    ScrollTo(FScrollX, FScrollX - 1LL * (step ? step : FMoveStep),
             FZoomBuffer.Width() + 2 * FBorder - FWidth);
}

void TMathPlot::MoveRight(int step) {
    const int limit = FZoomBuffer.Width() + 2 * FBorder - FWidth;
    if (FScrollX >= limit) return;
    ScrollTo(FScrollX, FScrollX + 1LL * (step ? step : FMoveStep), limit);
}

void TMathPlot::MoveUp(int step) {
    if (FScrollY <= 0) return;
    ScrollTo(FScrollY, FScrollY - 1LL * (step ? step : FMoveStep),
             FZoomBuffer.Height() + 2 * FBorder - FHeight);
}

void TMathPlot::MoveDown(int step) {
    const int limit = FZoomBuffer.Height() + 2 * FBorder - FHeight;
    if (FScrollY >= limit) return;
    ScrollTo(FScrollY, FScrollY + 1LL * (step ? step : FMoveStep), limit);
}

#pragma once
// TMathPlot, the graph control: it draws y = f(X) of a formula over a range.
//
// It samples the formula through a borrowed TMathParser, draws the curve
// into a zoom buffer that may be larger than the control, and shows a
// window of that buffer inside a border; the window scrolls and the buffer
// zooms. The control draws itself and needs no window: Paint renders onto
// the control's own canvas and into the view buffer, DrawToBuffer into the
// view buffer only (the calculator copies it out through GetBufferCanvas).
// A window that shows the control sets OnRepaint and shows the canvas after
// Paint (window/MathPlotWidget.h).
//
// Geometry, with W, H the control's size, B the border and ZW, ZH the zoom
// buffer's size ((W - 2B) and (H - 2B) times the zoom factor): XStart maps
// to column 0 and XFinish to column ZW, YFinish to row 0 and YStart to row
// ZH; conversions to pixels truncate toward zero.
//
// Errors go to message boxes through the platform's message service: a
// refused border or range at each refusal; a missing parser or function or a
// formula that does not compile once until the formula, the parser or a
// range changes (or ResetErrors), however often the control is painted
// meanwhile. A sample that fails, raises or is not a finite real number
// leaves a gap in the curve. An owner that shows errors its own way sets
// OnError, which then takes every message in place of the box, and also the
// first failing sample's error (once, like the others): a box for that
// would open again at every repaint.

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <functional>

class TMathParser;

// Stored only: the drawing is always two-dimensional.
enum TMathPlotDimension { mPlot2D, mPlot3D };

class TMathPlot {
public:
    // Caption of the plot's error boxes.
    static const char* const ErrorCaption;
    // Most samples one plot takes: a finer step over the range is widened.
    static constexpr long long MaxSamples = 20000;
    // Most pixels of the zoom buffer; zooming stops there.
    static constexpr long long MaxZoomPixels = 1LL << 24;

    // Defaults of every property; bounds (10, 10, 70, 70).
    TMathPlot();
    ~TMathPlot();
    TMathPlot(const TMathPlot&) = delete;
    TMathPlot& operator=(const TMathPlot&) = delete;

    // Called whenever the control asks to be painted again (a window that
    // shows it schedules a Paint); unset, nothing happens.
    std::function<void()> OnRepaint;
    // Set, it takes the error texts in place of the message boxes.
    std::function<void(const AnsiString& text)> OnError;

    // ---- Placement
    int GetLeft() const { return FLeft; }
    int GetTop() const { return FTop; }
    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    // Negative sizes count as 0; then SetScale.
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
    void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
    void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
    void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
    // Stored only: the control is placed by its bounds.
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign align) { FAlign = align; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool visible);

    // ---- Properties
    TMathParser* GetMathParser() const { return FMathParser; }
    // Borrowed; nothing is redrawn.
    void SetParser(TMathParser* parser);
    const AnsiString& GetFunction() const { return FFunction; }
    // A different trimmed text replaces the formula; Plotted false; repaint.
    void SetFunction(const AnsiString& text);
    bool GetPlotted() const { return FPlotted; }
    long double GetXStart() const { return FXStart; }
    long double GetXFinish() const { return FXFinish; }
    long double GetYStart() const { return FYStart; }
    long double GetYFinish() const { return FYFinish; }
    // A different value is stored, then SetScale. A value that is not finite
    // or equals the other end of its range is refused with a message.
    void SetXStart(long double value);
    void SetXFinish(long double value);
    void SetYStart(long double value);
    void SetYFinish(long double value);
    int GetZoomFact() const { return FZoomFact; }
    // In percent, truncated; then SetScale. Values below 1, and zooms whose
    // buffer would pass MaxZoomPixels, are ignored.
    void SetZoomFact(long double value);
    long double GetStep() const { return FStep; }
    // Ignored when equal, below 0.000001 or not finite; else SetScale.
    void SetStep(long double value);
    TMathPlotDimension GetDimension() const { return FDimension; }
    void SetDimension(TMathPlotDimension dimension) { FDimension = dimension; }
    // The curve's pen; changes made to it show at the next plot.
    TPen* GetPen() { return &FPen; }
    const TPen* GetPen() const { return &FPen; }
    // Copies colour, style and width; Plotted false; repaint.
    void SetPen(const TPen* pen);
    int GetBorder() const { return FBorder; }
    // Taken when b >= 0, 2b < Width and 2b < Height, then SetScale; else a
    // message and the border stays.
    void SetBorder(int b);
    int GetMoveStep() const { return FMoveStep; }
    void SetMoveStep(int step) { FMoveStep = step; }
    TColor GetAxesColor() const { return FAxesColor; }
    // Both colours are drawn into the zoom buffer: a change plots anew.
    void SetAxesColor(TColor color);
    // Paper of the graph.
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);

    // ---- Geometry (after SetScale)
    long double GetXScale() const { return FXScale; }
    long double GetYScale() const { return FYScale; }
    // Column of X = 0 and row of y = 0 in the zoom buffer, held within the
    // range of int.
    int GetXOrigin() const;
    int GetYOrigin() const;
    int GetScrollX() const { return FScrollX; }
    int GetScrollY() const { return FScrollY; }
    const TBitmap& GetZoomBuffer() const { return FZoomBuffer; }
    const TBitmap& GetViewBuffer() const { return FViewBuffer; }

    // ---- Drawing
    // Buffers, scales and origins from the size, border, zoom and ranges;
    // scroll offsets clamped; Plotted false; repaint.
    void SetScale();
    // The two axes in AxesColor, solid, width 1; nothing for null.
    void DrawAxes(TCanvas* canvas);
    // Paper and axes into the zoom buffer, then the curve. Raises nothing.
    void Plot();
    // The control's canvas and the view buffer: paper, then the shown
    // window of the zoom buffer inside the border (plotting first when
    // needed). Nothing while not visible.
    void Paint();
    // Paint into the view buffer only.
    void DrawToBuffer();
    TCanvas* GetBufferCanvas() { return FViewBuffer.Canvas(); }
    // What Paint draws on; a window shows it.
    TCanvas* GetCanvas() { return FCanvasBitmap.Canvas(); }
    const TBitmap& GetCanvasBitmap() const { return FCanvasBitmap; }
    // Asks for a paint (OnRepaint).
    void Repaint();
    // Plotted false, and the errors of the formula are reported again at
    // the next plot (a new attempt at the same formula).
    void ResetErrors();

    // ---- Zoom and scroll
    // ZoomFact + 10; ZoomFact - 10 while above 100; then SetScale.
    void ZoomIn();
    void ZoomOut();
    // Scroll the window over the zoom buffer, within it; 0 means MoveStep.
    void MoveLeft(int step = 0);
    void MoveRight(int step = 0);
    void MoveUp(int step = 0);
    void MoveDown(int step = 0);

private:
    int InnerWidth() const { return FWidth - 2 * FBorder; }
    int InnerHeight() const { return FHeight - 2 * FBorder; }
    bool ZoomFits(long long zoom) const;
    void FitZoom();
    void SetRangeEnd(long double& end, long double other, long double value);
    void Report(const AnsiString& text);
    void Refuse(const AnsiString& text);
    bool PreparePlot();
    void DrawCurve();
    bool Sample(long double x, long double& y);
    void SampleFailed(const AnsiString& text);
    void ShowWindow(TCanvas* canvas);
    void ScrollTo(int& scroll, long long target, int limit);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    TColor FColor = clWindow;

    AnsiString FFunction;
    TBitmap FZoomBuffer;
    TBitmap FViewBuffer;
    TBitmap FCanvasBitmap;
    TMathParser* FMathParser = nullptr;
    bool FPlotted = false;
    long double FXStart = -1;
    long double FXFinish = 1;
    long double FYStart = -1;
    long double FYFinish = 1;
    int FZoomFact = 100;
    int FMoveStep = 5;
    long double FXScale = 0;
    long double FYScale = 0;
    // Whole numbers, kept in floating point: a narrow range far from 0 puts
    // the origin beyond int while the curve itself is on the buffer.
    long double FXOrigin = 0;
    long double FYOrigin = 0;
    int FScrollX = 0;
    int FScrollY = 0;
    int FBorder = 3;
    TColor FAxesColor = clBlack;
    long double FStep = 0.01L;
    TMathPlotDimension FDimension = mPlot2D;
    TPen FPen;
    // An error was shown since the formula, parser or range last changed.
    bool FReported = false;
};

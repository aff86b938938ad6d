#include "calculator/Ucalcplot.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Uglyphs.h"
#include "formula/MathParser.h"
#include "formula/MathPlot.h"
#include "skin/Uactions.h"
#include "values/Umathtypes.h"

#include <exception>

namespace {

constexpr long double kPi = 3.141592653589793L;

} // namespace

TCalcPlot::TCalcPlot(TCalcWindow* owner)
    : TCalcObject(owner), FParser(std::make_unique<TMathParser>()),
      FPlot(std::make_unique<TMathPlot>()) {
    // 1. The plot samples through its own parser (angles in radians).
    FPlot->SetParser(FParser.get());
    // The message goes to the LCD once the graph is there.
    FPlot->OnError = [this](const AnsiString& text) {
        if (FPendingError.empty()) FPendingError = text;
    };
    if (FLCD) {
        // 2. Geometry: the text area between the status and soft-key rows.
        const TRect r = PlotRect();
        FPlot->SetBounds(1, 1, r.Width(), r.Height());
        FPlot->SetBorder(1);
        // 3. Colours of the LCD.
        FPlot->SetColor(FLCD->Color());
        FPlot->GetPen()->SetColor(FLCD->FontColor());
        FPlot->GetPen()->SetWidth(2);
        FPlot->SetAxesColor(FLCD->FontColor());
    }
    // 4. Ranges.
    FPlot->SetXStart(-kPi);
    FPlot->SetXFinish(kPi);
    FPlot->SetYStart(-1.2L);
    FPlot->SetYFinish(1.2L);
    // 5.
    FPlot->SetFunction(FFunction);
    FName = "CalcPlot";
}

TCalcPlot::~TCalcPlot() = default;

// Where the graph lies on the LCD: one pixel in from the left edge and
// below the status row, to the right edge and above the soft keys, so the
// plot's picture is copied pixel for pixel.
TRect TCalcPlot::PlotRect() const {
    const int top = FLCD->UpRowSize() + 1;
    return TRect(1, top, FLCD->Width(),
                 top + FLCD->Height() - FLCD->UpRowSize() - FLCD->DownRowSize() - 2);
}

void TCalcPlot::Activate() {
    if (!FLCD) return;
    // 1. The picture below first, with its own soft keys; a picture already
    //    held (the plot activated again before it closed) stays.
    SaveArea(TRect(0, 0, FLCD->Width(), FLCD->Height()));
    // 2. Soft keys.
    SetSoftKey(1, "EDIT", acEdit);
    ClearSoftKey(2);
    SetSoftKey(3, "ZOOM+", acNone);
    SetSoftKey(4, "ZOOM-", acNone);
    ClearSoftKey(5);
    SetSoftKey(6, "CANCL", acCancel);
    // 3. The formula, tried anew: its errors are reported again. One that
    //    does not compile is reported in the parser's own words; the plot
    //    then draws the axes only.
    FPlot->SetFunction(RewriteGlyphs(FFunction));
    FPlot->ResetErrors();
    FPendingError = CompileError();
    // 4.
    Redraw();
}

AnsiString TCalcPlot::CompileError() {
    try {
        if (!FParser->ObjectExists("X")) FParser->AddObject("x", moSingle);
        FParser->SetFormula("");
        FParser->SetFormula(FPlot->GetFunction());
        FParser->Compile();
        if (FParser->GetError() == 0 && FParser->GetCompiled()) return AnsiString();
        if (!FParser->GetErrorMsg().empty()) return FParser->GetErrorMsg();
    } catch (const std::exception& e) {
        if (*e.what()) return e.what();
    }
    return "Math parser compile error!";
}

void TCalcPlot::Redraw() {
    if (!FLCD || FClosed || FLCD->LCDMode() != lcdNormal) return;
    FPlot->DrawToBuffer();
    const TRect dest = PlotRect();
    TCanvas* canvas = FLCD->GetCanvas();
    const TCopyMode mode = canvas->CopyMode;
    canvas->CopyMode = cmSrcCopy;
    canvas->CopyRect(dest, FPlot->GetBufferCanvas(),
                     TRect(0, 0, FPlot->GetWidth(), FPlot->GetHeight()));
    canvas->CopyMode = mode;
    FLCD->CopyRect(dest, canvas, dest);
    FLCD->Invalidate();
    if (FPendingError.empty()) return;
    const AnsiString text = FPendingError;
    FPendingError.clear();
    ShowError(text);
}

void TCalcPlot::Close() {
    if (FLCD) RestoreArea(TRect(0, 0, FLCD->Width(), FLCD->Height()));
    TCalcObject::Close();
}

void TCalcPlot::InsertChar(int) {}

void TCalcPlot::KeyPress(std::uint8_t& code) {
    if (code == acNone) return;
    switch (TranslateSoftKey(code)) {
    case acCancel:
        FCloseResult = 0;
        break;
    case acEdit:
        FCloseResult = 2;
        break;
    default:
        // ZOOM+, ZOOM- and the rest go back as they came: the window beeps.
        return;
    }
    // Closed, the graph is not drawn again over the picture put back.
    Close();
    code = acNone;
}

void TCalcPlot::MenuCommand(int) {}

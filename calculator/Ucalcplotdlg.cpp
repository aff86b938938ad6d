#include "calculator/Ucalcplotdlg.h"

#include "calculator/LCDDisplay.h"
#include "skin/Uactions.h"

namespace {

constexpr std::uint8_t kPlot = 151;
// The letter of soft key 3, left as it came when nobody used the key.
constexpr std::uint8_t kThirdSoftKey = 84;

} // namespace

TCalcPlotDlg::TCalcPlotDlg(TCalcWindow* owner) : TCalcDialog("PLOTTING", owner) {
    Add<TCalcLabel>(2, 14, this, "Function:");
    FField = Add<TCalcEdit>(110, 10, this, AnsiString());
    FName = "CalcPlotDlg";
}

void TCalcPlotDlg::Activate() {
    FField->SetText(FFunction);
    TCalcDialog::Activate();
    SetSoftKey(3, "PLOT", kPlot);
}

void TCalcPlotDlg::Redraw() {
    if (FLCD) FLCD->ClearRect(CoveredRect());
    TCalcDialog::Redraw();
}

void TCalcPlotDlg::Close() {
    if (FCloseResult == 2) FFunction = FField->Text();
    TCalcDialog::Close();
}

void TCalcPlotDlg::KeyPress(std::uint8_t& code) {
    TCalcDialog::KeyPress(code);
    if (code != kThirdSoftKey || FClosed) return;
    FCloseResult = 2;
    Close();
    code = acNone;
}

/*
 * Builds the PLOTTING dialog's label and field and ties the formula to that field. Activate copies
 * the formula in, and a close with result 2 copies the field's text out.
 */
#include "calculator/Ucalcplotdlg.h"

#include "calculator/LCDDisplay.h"
#include "skin/Uactions.h"

TCalcPlotDlg::TCalcPlotDlg(TCalcWindow* owner) : TCalcDialog("PLOTTING", owner) {
    Add<TCalcLabel>(2, 14, this, "Function:");
    FField = Add<TCalcEdit>(110, 10, this, AnsiString());
    FName = "CalcPlotDlg";
}

void TCalcPlotDlg::Activate() {
    FField->SetText(FFunction);
    TCalcDialog::Activate();
    SetSoftKey(3, "PLOT", acPlot);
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
    // The base dialog acts first, so the field and the dialog's own keys take precedence. Only an
    // acF3 that is still untouched while the dialog is open means PLOT.
    TCalcDialog::KeyPress(code);
    // The letter of soft key 3 is left as it came when nobody used the key.
    if (code != acF3 || FClosed) return;
    // This must be set before Close, which reads it to keep the field's text.
    FCloseResult = 2;
    Close();
    code = acNone;
}

#pragma once
// The "PLOTTING" dialog the plot key opens: one text field with the formula
// in X to plot. PLOT (soft key 3) closes it with result 2 and keeps the
// field's text as the formula, which the main window hands to the plot
// screen; OK and CANCL close it without plotting and keep the formula last
// plotted. While the field is being edited, PLOT does nothing.

#include "calculator/Ucalcdialog.h"
#include "calculator/Ucalclinks.h"

#include <cstdint>

class TCalcPlotDlg : public TCalcDialog, public TPlotFunctionLink {
public:
    // Name "CalcPlotDlg"; the formula "COS(X)".
    explicit TCalcPlotDlg(TCalcWindow* owner);

    // The field shows the formula; the dialog's keys, and PLOT on key 3.
    void Activate() override;
    // The covered area cleared, then the dialog.
    void Redraw() override;
    // With result 2 the field's text becomes the formula.
    void Close() override;
    // The soft key PLOT, when neither the field nor the dialog took it,
    // closes with result 2.
    void KeyPress(std::uint8_t& code) override;

    TPlotFunctionLink* GetPlotFunctionLink() override { return this; }
    // The formula as typed, with the LCD's glyphs.
    AnsiString GetPlotFunction() const override { return FFunction; }
    void SetPlotFunction(const AnsiString& function) override { FFunction = function; }

    TCalcEdit* FunctionField() const { return FField; }

private:
    TCalcEdit* FField;
    AnsiString FFunction = "COS(X)";
};

#pragma once
// The plot screen: the graph of a formula in X over the LCD's text area,
// drawn by its own formula component and plot control. X runs from -pi to
// pi and y from -1.2 to 1.2, in radians whatever the angle setting. EDIT
// closes it with result 2 (the main window reopens the plot dialog), CANCL
// with 0 (back to the screen the dialog was opened from); ZOOM+ and ZOOM-
// carry no action.
//
// The LCD picture is kept when the plot is activated and put back when it
// closes. A formula that does not compile or fails while it is sampled is
// reported in the LCD's message window (the owner's ShowMsg) over the axes,
// once each time the formula is plotted.

#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcobj.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <memory>

class TMathParser;
class TMathPlot;

class TCalcPlot : public TCalcObject, public TPlotFunctionLink {
public:
    // Name "CalcPlot"; the formula "SIN(X)"; the plot fills the text area.
    explicit TCalcPlot(TCalcWindow* owner);
    ~TCalcPlot() override;

    // The LCD picture kept (before the soft keys change), the soft keys
    // EDIT, ZOOM+, ZOOM- and CANCL, then the graph of the formula.
    void Activate() override;
    // The graph onto the LCD, then an error of its plot in the message
    // window. Nothing once closed or while a message window or menu shows.
    void Redraw() override;
    // The kept LCD picture back; closed.
    void Close() override;
    void InsertChar(int ch) override;
    void KeyPress(std::uint8_t& code) override;
    void MenuCommand(int result) override;

    TPlotFunctionLink* GetPlotFunctionLink() override { return this; }
    AnsiString GetPlotFunction() const override { return FFunction; }
    // Plotted at the next Activate; the LCD's glyphs (root, square, pi)
    // are read as the formula component's names.
    void SetPlotFunction(const AnsiString& function) override { FFunction = function; }

    TMathPlot& Plot() const { return *FPlot; }
    TMathParser& Parser() const { return *FParser; }

private:
    TRect PlotRect() const;
    // Compiles the plot's formula; the parser's message when that fails,
    // else empty.
    AnsiString CompileError();

    std::unique_ptr<TMathParser> FParser;
    std::unique_ptr<TMathPlot> FPlot;
    AnsiString FFunction = "SIN(X)";
    // An error the plot reported while drawing, shown once the graph is on
    // the LCD (the message window must lie over it, not under it).
    AnsiString FPendingError;
};

// The plot in the real main window: the default skin under the offscreen
// platform, the plot key and the dialog's keys through the dispatcher, the
// LCD photographed (build/test/artifacts/plot-lcd.png).

#include "window/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcplotdlg.h"
#include "calculator/Ustart.h"
#include "formula/MathPlot.h"
#include "platform/Dialogs.h"
#include "platform/PngFile.h"
#include "skin/Uactions.h"
#include "tests/TestSupport.h"
#include "tests/window/WindowRig.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlotWindow, PlotsSinXTimesXTypedInTheDialog) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    const auto started = StartCalc(CopyDefaultSkin("plot-window"), machine);
    TCalc& calc = *started;
    ASSERT_TRUE(calc.Started());
    TActionDispatcher& d = calc.Dispatcher();
    // The plot key; EDIT; the old formula deleted; SIN(X)*X; Enter; PLOT.
    d.ExecAction(acPlot);
    ASSERT_EQ(d.CurrentScreen(), d.Screen(scPlotDlg));
    d.ExecAction(acF1);
    for (int i = 0; i < 6; ++i)
        d.ExecAction(acBackSpace);
    for (int code : {acSin, acX, acRight, acMul, acX, acEnter, acF3})
        d.ExecAction(static_cast<std::uint8_t>(code));
    ASSERT_EQ(d.CurrentScreen(), d.Screen(scPlot));
    EXPECT_EQ(d.Screen(scPlotDlg)->GetPlotFunctionLink()->GetPlotFunction(), "SIN(X)*X");
    const TLCDDisplay& lcd = *calc.GetDisplay();
    EXPECT_EQ(lcd.LCDMode(), lcdNormal);
    EXPECT_EQ(lcd.GetFuncKey(1), "EDIT");
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep), 0);
    // No box of the plot (the desktop's hot key may be refused offscreen).
    for (const TMessageRecorder::TEntry& e : recorder.Entries)
        EXPECT_NE(e.Caption, TMathPlot::ErrorCaption) << e.Text;

    // Ink of the curve and the axes over the text area.
    const TBitmap& shown = lcd.GetCanvasBitmap();
    int ink = 0;
    for (int y = lcd.UpRowSize() + 2; y < lcd.Height() - lcd.DownRowSize() - 1; ++y)
        for (int x = 2; x < lcd.Width() - 1; ++x)
            ink += shown.Pixels(x, y) == ColorToRGB(lcd.FontColor());
    EXPECT_GT(ink, lcd.Width());
    SaveBitmapToPng(shown, ArtifactPath("plot-lcd.png"));

    // CANCL: the algebraic screen again.
    d.ExecAction(acF6);
    EXPECT_EQ(d.CurrentScreen(), d.Screen(scAlg));
}

// The dialog's formula line dropped typed brackets: /(x-x) appended to
// COS(X) gave COS(X)/X-X, plotted without a word.
TEST(PlotWindow, TheFormulaLineTakesWhatTheInputLineTakes) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    const auto started = StartCalc(CopyDefaultSkin("plot-window-brackets"), machine);
    TCalc& calc = *started;
    ASSERT_TRUE(calc.Started());
    TActionDispatcher& d = calc.Dispatcher();
    // The plot key (G on the default skin); EDIT (F1); / ( x - x ) as the
    // keyboard gives them; Enter.
    TypeKey(calc, Qt::Key_G);
    ASSERT_EQ(d.CurrentScreen(), d.Screen(scPlotDlg));
    TypeKey(calc, Qt::Key_F1);
    TypeKey(calc, Qt::Key_Slash, Qt::NoModifier, "/");
    TypeKey(calc, Qt::Key_ParenLeft, Qt::ShiftModifier, "(");
    TypeKey(calc, Qt::Key_X);
    TypeKey(calc, Qt::Key_Minus, Qt::NoModifier, "-");
    TypeKey(calc, Qt::Key_X);
    TypeKey(calc, Qt::Key_ParenRight, Qt::ShiftModifier, ")");
    const TLCDDisplay& lcd = *calc.GetDisplay();
    EXPECT_EQ(lcd.InputBuffer(), "COS(X)/(X-X)");
    TypeKey(calc, Qt::Key_Return);
    const auto* dialog = static_cast<TCalcPlotDlg*>(d.Screen(scPlotDlg));
    EXPECT_EQ(dialog->FunctionField()->Text(), "COS(X)/(X-X)");
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep), 0);
    // PLOT (F3) takes the formula as it reads.
    TypeKey(calc, Qt::Key_F3);
    EXPECT_EQ(d.CurrentScreen(), d.Screen(scPlot));
    EXPECT_EQ(d.Screen(scPlotDlg)->GetPlotFunctionLink()->GetPlotFunction(), "COS(X)/(X-X)");
}

/*
 * Tests the plot feature at three levels: the formula dialog alone, the plot screen alone, and the
 * whole path through an action dispatcher that moves between the algebraic screen, the dialog and
 * the plot. The first two fixtures drive a fake calculator window whose Screen pointer must point
 * at the object under test before keys are sent. The road fixture registers real screens with the
 * host's dispatcher and feeds it action codes. Pixel checks map a point of y = f(x) to an LCD
 * column and row with TPlotGeometry, then look for the LCD's font colour around it. Canvas
 * snapshots taken before a plot prove the covered picture comes back, and counted messages show a
 * bad formula is reported once per plot.
 */
#include "calculator/Ucalcplot.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Ucalcplotdlg.h"
#include "calculator/Udispatch.h"
#include "calculator/Umodedlg.h"
#include "formula/MathPlot.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "tests/calculator/FakeCalcWindow.h"
#include "tests/calculator/FakeDispatchHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The plot's x range runs from -kPi to kPi, as FillsTheTextAreaInTheLcdColours checks against
// GetXStart.
constexpr double kPi = 3.141592653589793;

// A copy of what the LCD shows now.
std::unique_ptr<TBitmap> Snapshot(const TBitmap& shown) {
    // Tests compare the canvas after the plot closes against this picture taken before it opened,
    // so the picture needs its own bitmap.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(shown);
    return copy;
}

// Where y = f(x) lies on the LCD: the plot fills the text area one pixel in
// from the left and below the status row, inside a border of one pixel;
// x from -pi to pi, y from -1.2 to 1.2.
struct TPlotGeometry {
    // Width and Height drop the one-pixel border on each side from the plot's own size, which the
    // screen test checks is lcd.Width() - 1 by the text area's height. For a plot 239 pixels wide,
    // Width is 237.
    explicit TPlotGeometry(const TLCDDisplay& lcd)
        : Left(2), Top(lcd.UpRowSize() + 2), Width(lcd.Width() - 1 - 2),
          Height(lcd.Height() - lcd.UpRowSize() - lcd.DownRowSize() - 2 - 2) {}
    int Column(double x) const {
        // Maps -pi to Left and pi to Left + Width. With Width 237, x = 0 gives Left + trunc(118.5)
        // = Left + 118. Inside the range x + kPi is never negative, so trunc acts as floor.
        return Left + static_cast<int>(std::trunc((x + kPi) * Width / (2 * kPi)));
    }
    // Screen rows grow downward, so y = 1.2 lands on Top, y = -1.2 on Top + Height, and y = 0 half
    // way between.
    int Row(double y) const { return Top + static_cast<int>(std::trunc((1.2 - y) * Height / 2.4)); }
    int Left, Top, Width, Height;
};

// Ink of the LCD within two rows of row at column.
bool InkNear(const TLCDDisplay& lcd, int column, int row) {
    // The font colour is passed through ColorToRGB before it is compared with raw canvas pixel
    // values.
    const TColor ink = ColorToRGB(lcd.FontColor());
    // The five-row window lets a point still find ink despite truncation in Row and the plot pen's
    // width of 2.
    for (int y = row - 2; y <= row + 2; ++y)
        if (lcd.GetCanvasBitmap().Pixels(column, y) == ink) return true;
    return false;
}

// Rows run from fromRow up to toRow, each widened by two, so callers pass the higher y first. If
// fromRow > toRow, the result is false.
bool InkIn(const TLCDDisplay& lcd, int column, int fromRow, int toRow) {
    for (int y = fromRow; y <= toRow; ++y)
        if (InkNear(lcd, column, y)) return true;
    return false;
}

// ---------------------------------------------------------- the dialog

class PlotDialogTest : public ::testing::Test {
protected:
    // Window.Screen must point at the dialog so that Window.Send delivers keys to it.
    PlotDialogTest() : Dialog(std::make_unique<TCalcPlotDlg>(&Window)) {
        Window.Screen = Dialog.get();
    }
    // The field is empty until this runs and holds the stored formula afterwards, as the first
    // dialog test checks.
    void Show() {
        Dialog->Open();
        Dialog->Activate();
    }
    // Each key consumed.
    void Send(std::initializer_list<int> keys) {
        // acNone back from the window means the dialog consumed the key. The key code is printed
        // when it didn't.
        for (int k : keys)
            EXPECT_EQ(Window.Send(static_cast<std::uint8_t>(k)), acNone) << k;
    }
    // EDIT, the field's text deleted, SIN(X) typed.
    void TypeSinX() {
        // F1 is the EDIT soft key. Backspaces follow, one per character of the field's text,
        // before SIN and X are typed.
        Send({acF1});
        for (size_t i = 0; i < Dialog->FunctionField()->Text().size(); ++i)
            Send({acBackSpace});
        Send({acSin, acX});
    }

    // Members are built in declaration order, so the recorder exists before the window and dialog
    // and is destroyed after them.
    TScopedMessageRecorder Recorder;
    TFakeCalcWindow Window;
    // Declared after Window because its constructor takes &Window. Reverse destruction order also
    // destroys the dialog before the window.
    std::unique_ptr<TCalcPlotDlg> Dialog;
};

TEST_F(PlotDialogTest, ShowsTheFormulaWithPlotOnTheThirdSoftKey) {
    EXPECT_EQ(Dialog->GetName(), "CalcPlotDlg");
    EXPECT_EQ(Dialog->GetPlotFunctionLink(), static_cast<TPlotFunctionLink*>(Dialog.get()));
    EXPECT_EQ(Dialog->GetPlotFunction(), "COS(X)");
    ASSERT_EQ(Dialog->ControlCount(), 2);
    // Control 0 is not focusable, so after Show the focus sits on control 1, the formula field.
    EXPECT_FALSE(Dialog->Control(0)->Focusable());
    EXPECT_EQ(Dialog->FunctionField()->Text(), "");
    Show();
    EXPECT_EQ(Dialog->FunctionField()->Text(), "COS(X)");
    EXPECT_EQ(Dialog->Focus(), 1);
    // Soft keys are numbered 1 to 6, and the fourth has no label and no code.
    const char* labels[] = {"EDIT", "SELCT", "PLOT", "", "CANCL", "OK"};
    const int codes[] = {acEdit, acSelect, acPlot, acNone, acCancel, acOK};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(Window.LCD.GetFuncKey(i), labels[i - 1]) << i;
        EXPECT_EQ(Dialog->GetSoftKeyCode(i), codes[i - 1]) << i;
    }
    // The field at (110, 10) of the covered area.
    EXPECT_EQ(Dialog->FunctionField()->X(), 110);
    // The field sits 10 pixels below the status row plus one pixel.
    EXPECT_EQ(Dialog->FunctionField()->Y(), Window.LCD.UpRowSize() + 1 + 10);
}

TEST_F(PlotDialogTest, PlotOnlyWhenTheFieldIsNotBeingEdited) {
    Show();
    TypeSinX();
    EXPECT_EQ(Window.LCD.InputBuffer(), "SIN(X)");
    // While editing, PLOT is the field's and does nothing.
    Send({acF3});
    EXPECT_FALSE(Dialog->IsDone());
    EXPECT_TRUE(Dialog->FunctionField()->Editing());
    // Accepted with Enter, PLOT plots the new formula.
    Send({acEnter});
    EXPECT_EQ(Window.Send(acF3), acNone);
    EXPECT_TRUE(Dialog->IsDone());
    // Close result 2 marks PLOT, where OK gives 1 and CANCL gives 0 in the next test.
    EXPECT_EQ(Dialog->GetCloseResult(), 2);
    EXPECT_EQ(Dialog->GetPlotFunction(), "SIN(X)");
    EXPECT_EQ(Recorder.Count(TMessageRecorder::rkBeep), 0);
}

TEST_F(PlotDialogTest, OkAndCancelKeepTheFormulaLastPlotted) {
    // The same dialog is reused for both closers. The CANCL at the end of each pass closes it so
    // the next Show starts fresh.
    for (int closer : {acOK, acCancel}) {
        Show();
        TypeSinX();
        Send({acEnter, closer});
        EXPECT_TRUE(Dialog->IsDone()) << closer;
        EXPECT_EQ(Dialog->GetCloseResult(), closer == acOK ? 1 : 0);
        // Only PLOT stores the edited formula, so SIN(X) accepted in the field is dropped by both
        // OK and CANCL.
        EXPECT_EQ(Dialog->GetPlotFunction(), "COS(X)") << closer;
        Show();
        EXPECT_EQ(Dialog->FunctionField()->Text(), "COS(X)") << closer;
        Send({acCancel});
    }
}

TEST_F(PlotDialogTest, ThePlotKeyItselfGoesToTheWindow) {
    Show();
    // The window gets acPlot back, which means the dialog left the key unconsumed.
    EXPECT_EQ(Window.Send(acPlot), acPlot);
    EXPECT_FALSE(Dialog->IsDone());
}

// ------------------------------------------------------ the plot alone

class PlotScreenTest : public ::testing::Test {
protected:
    PlotScreenTest() : Plot(std::make_unique<TCalcPlot>(&Window)) { Window.Screen = Plot.get(); }
    // The formula is set before Open and Activate, so the first drawing uses it.
    void Show(const AnsiString& function) {
        Plot->SetPlotFunction(function);
        Plot->Open();
        Plot->Activate();
    }

    TScopedMessageRecorder Recorder;
    TFakeCalcWindow Window;
    std::unique_ptr<TCalcPlot> Plot;
};

TEST_F(PlotScreenTest, FillsTheTextAreaInTheLcdColours) {
    EXPECT_EQ(Plot->GetName(), "CalcPlot");
    // Before any Show, the plot screen's formula is SIN(X), where the dialog's is COS(X).
    EXPECT_EQ(Plot->GetPlotFunction(), "SIN(X)");
    const TLCDDisplay& lcd = Window.LCD;
    const TMathPlot& plot = Plot->Plot();
    EXPECT_EQ(plot.GetWidth(), lcd.Width() - 1);
    EXPECT_EQ(plot.GetHeight(), lcd.Height() - lcd.UpRowSize() - lcd.DownRowSize() - 2);
    EXPECT_EQ(plot.GetBorder(), 1);
    EXPECT_EQ(plot.GetColor(), lcd.Color());
    EXPECT_EQ(plot.GetAxesColor(), lcd.FontColor());
    EXPECT_EQ(plot.GetPen()->Color(), lcd.FontColor());
    EXPECT_EQ(plot.GetPen()->Width(), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(plot.GetXStart()), -kPi);
    EXPECT_DOUBLE_EQ(static_cast<double>(plot.GetYFinish()), 1.2);
}

TEST_F(PlotScreenTest, SoftKeysAndTheirResults) {
    Show("COS(X)");
    const char* labels[] = {"EDIT", "", "ZOOM+", "ZOOM-", "", "CANCL"};
    const int codes[] = {acEdit, acNone, acNone, acNone, acNone, acCancel};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(Window.LCD.GetFuncKey(i), labels[i - 1]) << i;
        EXPECT_EQ(Plot->GetSoftKeyCode(i), codes[i - 1]) << i;
    }
    // The ZOOM keys carry nothing: their letters go back to the window.
    for (int k : {acF3, acF4, acF2, acF5, acPlot, ac5})
        EXPECT_EQ(Window.Send(static_cast<std::uint8_t>(k)), k);
    EXPECT_FALSE(Plot->IsDone());
    const struct {
        int Key;
        int Result;
    } closers[] = {{acF1, 2}, {acEdit, 2}, {acF6, 0}, {acCancel, 0}};
    for (const auto& c : closers) {
        Show("COS(X)");
        EXPECT_EQ(Window.Send(static_cast<std::uint8_t>(c.Key)), acNone) << c.Key;
        EXPECT_TRUE(Plot->IsDone()) << c.Key;
        EXPECT_EQ(Plot->GetCloseResult(), c.Result) << c.Key;
    }
}

TEST_F(PlotScreenTest, FirstDrawingIsCosineOverMinusPiToPi) {
    Show("COS(X)");
    const TLCDDisplay& lcd = Window.LCD;
    const TPlotGeometry g(lcd);
    // The sample points avoid x = 0, where the curve meets the vertical axis.
    for (double x : {-3.0, -2.0, -1.0, 0.5, 1.5, 2.5}) {
        EXPECT_TRUE(InkNear(lcd, g.Column(x), g.Row(std::cos(x)))) << x;
        // Far from the curve (and from the axes), paper.
        const double away = std::cos(x) > 0 ? -0.9 : 0.9;
        EXPECT_FALSE(InkNear(lcd, g.Column(x), g.Row(away))) << x;
    }
    // The axes: y = 0 across, x = 0 down.
    EXPECT_TRUE(InkNear(lcd, g.Column(-2.8), g.Row(0)));
    EXPECT_TRUE(InkNear(lcd, g.Column(0), g.Row(-1.0)));
    EXPECT_TRUE(Window.Messages.empty());
    EXPECT_EQ(Recorder.Count(TMessageRecorder::rkMessageBox), 0);
}

TEST_F(PlotScreenTest, GlyphsOfTheLcdPlotAsTheirNames) {
    const struct {
        const char* Function;
        double X, Y;
    } cases[] = {
        {"\x83X", 1.0, 1.0},         // root
        {"\x83(X+1)/2", 2.0, 0.866}, // root of a group
        {"X\xB2", 0.8, 0.64},        // square
        {"X/\x87", 2.0, 2.0 / kPi},  // pi
    };
    const TPlotGeometry g(Window.LCD);
    // Cancel between cases closes the plot so each Show opens it again with the next formula.
    for (const auto& c : cases) {
        Show(c.Function);
        EXPECT_TRUE(Window.Messages.empty()) << c.Function;
        EXPECT_TRUE(InkNear(Window.LCD, g.Column(c.X), g.Row(c.Y))) << c.Function;
        EXPECT_EQ(Window.Send(acCancel), acNone);
    }
}

TEST_F(PlotScreenTest, BadFormulaIsReportedOnTheLcdOnceEachPlot) {
    Show("COS(X");
    // The error goes to the window's message line, with the LCD in message mode and no message
    // box.
    ASSERT_EQ(Window.Messages.size(), 1u);
    EXPECT_FALSE(Window.Messages[0].empty());
    EXPECT_EQ(Window.LCD.LCDMode(), lcdMessage);
    EXPECT_EQ(Recorder.Count(TMessageRecorder::rkMessageBox), 0);
    // Closing the message shows the axes only; redraws ask nothing again.
    Window.Send(acOK);
    Plot->Redraw();
    Plot->Redraw();
    EXPECT_EQ(Window.Messages.size(), 1u);
    const TPlotGeometry g(Window.LCD);
    EXPECT_TRUE(InkNear(Window.LCD, g.Column(-2.8), g.Row(0)));
    // With no curve drawn, the x = -2 column holds no ink from y = 1.1 down to 0.2.
    EXPECT_FALSE(InkIn(Window.LCD, g.Column(-2.0), g.Row(1.1), g.Row(0.2)));
    // The same formula plotted again: the message again.
    Window.Send(acCancel);
    Show("COS(X");
    EXPECT_EQ(Window.Messages.size(), 2u);
    EXPECT_EQ(Window.Messages[1], Window.Messages[0]);
    EXPECT_EQ(Recorder.Count(TMessageRecorder::rkMessageBox), 0);
}

TEST_F(PlotScreenTest, FailureWhileSamplingIsReportedOnce) {
    // X - X is zero at every sample, so the formula parses but evaluating it fails.
    Show("LN(X-X)");
    ASSERT_EQ(Window.Messages.size(), 1u);
    EXPECT_EQ(Window.LCD.LCDMode(), lcdMessage);
    Window.Send(acOK);
    Plot->Redraw();
    EXPECT_EQ(Window.Messages.size(), 1u);
    EXPECT_EQ(Recorder.Count(TMessageRecorder::rkMessageBox), 0);
}

TEST_F(PlotScreenTest, CloseBringsThePictureBackAndDrawsNothingMore) {
    // A text line and a soft-key label give the snapshot content that the plot covers.
    Window.LCD.SetLine(1, "BELOW THE PLOT", taLeftJustify, 0);
    Window.LCD.SetFuncKey(2, "KEEP");
    const auto before = Snapshot(Window.LCD.GetCanvasBitmap());
    Show("COS(X)");
    EXPECT_FALSE(SamePixels(Window.LCD.GetCanvasBitmap(), *before));
    EXPECT_EQ(Window.Send(acCancel), acNone);
    EXPECT_TRUE(SamePixels(Window.LCD.GetCanvasBitmap(), *before));
    // The buffer bitmap is restored as well as the canvas, so a later repaint from it keeps the
    // old picture.
    EXPECT_TRUE(SamePixels(Window.LCD.GetBufferBitmap(), *before));
    Plot->Redraw();
    // After closing, Redraw leaves the canvas untouched.
    EXPECT_TRUE(SamePixels(Window.LCD.GetCanvasBitmap(), *before));
}

// ------------------------------------------- the road through the window

// A host whose ShowMsg is counted on its way to the dispatcher.
class TCountingHost : public TFakeDispatchHost {
public:
    void ShowMsg(const AnsiString& text) override {
        Messages.push_back(text);
        // Forwarding after recording keeps the dispatcher's own handling of the message.
        TFakeDispatchHost::ShowMsg(text);
    }
    std::vector<AnsiString> Messages;
};

class PlotRoadTest : public ::testing::Test {
protected:
    PlotRoadTest() {
        // Each screen is built on the host and given to the dispatcher under its code. The
        // algebraic screen comes first, and the fixture starts on it.
        D().AddScreen(scAlg, std::make_unique<TCalcAlg>(&Host));
        D().AddScreen(scPlotDlg, std::make_unique<TCalcPlotDlg>(&Host));
        D().AddScreen(scPlot, std::make_unique<TCalcPlot>(&Host));
        D().SelectFirstScreen();
        D().CurrentScreen()->Activate();
        // Something on the algebraic screen: 1+2 Enter, and 3 typed.
        Send({ac1, acAdd, ac2, acEnter, ac3});
    }
    // Host.Dispatcher is dereferenced without a check, so the host must have one.
    TActionDispatcher& D() { return *Host.Dispatcher; }
    void Send(std::initializer_list<int> codes) {
        for (int c : codes)
            D().ExecAction(static_cast<std::uint8_t>(c));
    }
    TCalcObject* Current() const { return Host.Dispatcher->CurrentScreen(); }
    int Beeps() const { return Recorder.Count(TMessageRecorder::rkBeep); }
    // Setting the formula through this link changes what the next PLOT from the dialog draws.
    TPlotFunctionLink* DialogLink() const {
        return Host.Dispatcher->Screen(scPlotDlg)->GetPlotFunctionLink();
    }

    TScopedMessageRecorder Recorder;
    TCountingHost Host;
};

TEST_F(PlotRoadTest, PlotEditPlotCancelComesBackToTheSamePicture) {
    const auto before = Snapshot(Host.LCD.GetCanvasBitmap());
    const AnsiString input = Host.LCD.InputBuffer();
    ASSERT_EQ(input, "3");
    Send({acPlot});
    ASSERT_EQ(Current(), D().Screen(scPlotDlg));
    // F3 is PLOT in the dialog and closes it with result 2, which the dispatcher turns into the
    // plot screen.
    Send({acF3});
    ASSERT_EQ(Current(), D().Screen(scPlot));
    const TPlotGeometry g(Host.LCD);
    EXPECT_TRUE(InkNear(Host.LCD, g.Column(-2.0), g.Row(std::cos(-2.0))));
    EXPECT_EQ(D().Screen(scPlot)->GetPlotFunctionLink()->GetPlotFunction(), "COS(X)");
    // EDIT: the dialog with the plotted formula.
    Send({acF1});
    ASSERT_EQ(Current(), D().Screen(scPlotDlg));
    EXPECT_EQ(static_cast<TCalcPlotDlg*>(Current())->FunctionField()->Text(), "COS(X)");
    Send({acF3});
    ASSERT_EQ(Current(), D().Screen(scPlot));
    // F6 is CANCL on the plot, and it returns to the screen the road started from.
    Send({acF6});
    ASSERT_EQ(Current(), D().Screen(scAlg));
    EXPECT_EQ(Host.LCD.InputBuffer(), input);
    EXPECT_TRUE(SamePixels(Host.LCD.GetCanvasBitmap(), *before));
    EXPECT_TRUE(SamePixels(Host.LCD.GetBufferBitmap(), *before));
    EXPECT_EQ(Beeps(), 0);
    EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(PlotRoadTest, TheInputLineIsBackAfterEveryDialogRoad) {
    // The line is kept aside once, while the dialogs' text field edits in
    // the same line; each road ends on the algebraic screen with the line,
    // its cursor and the picture as they were.
    D().AddScreen(scModeDlg, std::make_unique<TCalcModeDlg>(&Host));
    // The status row shows what OK in the mode dialog applies again.
    D().ApplyStartValues();
    Send({ac4, acLeft}); // "34", the cursor on the 4
    const AnsiString input = Host.LCD.InputBuffer();
    const int at = Host.LCD.BufferPos();
    ASSERT_EQ(input, "34");
    ASSERT_EQ(at, 2);
    const struct {
        const char* Road;
        std::vector<int> Keys;
    } roads[] = {
        {"mode dialog, CANCL", {acMode, acF5}},
        {"mode dialog, OK", {acMode, acF6}},
        {"plot dialog, CANCL", {acPlot, acF5}},
        {"plot dialog, OK", {acPlot, acF6}},
        {"plot dialog, field edited, CANCL", {acPlot, acF1, ac5, acEnter, acF5}},
        {"plot dialog, field accepted, OK", {acPlot, acF1, ac5, acF6, acF6}},
        {"PLOT, CANCL in the plot", {acPlot, acF3, acF6}},
        {"PLOT, EDIT, CANCL in the dialog", {acPlot, acF3, acF1, acF5}},
        {"PLOT, EDIT, field edited, PLOT, CANCL",
         {acPlot, acF3, acF1, acF1, ac7, acEnter, acF3, acF6}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Road);
        const auto before = Snapshot(Host.LCD.GetCanvasBitmap());
        for (int key : road.Keys) {
            // Only a road's first key may be sent from the algebraic screen. A road that returns
            // there early fails here.
            ASSERT_EQ(Current() == D().Screen(scAlg), key == road.Keys.front());
            Send({key});
        }
        ASSERT_EQ(Current(), D().Screen(scAlg));
        EXPECT_EQ(Host.LCD.InputBuffer(), input);
        EXPECT_EQ(Host.LCD.BufferPos(), at);
        EXPECT_TRUE(SamePixels(Host.LCD.GetCanvasBitmap(), *before));
    }
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PlotRoadTest, ZoomKeysBeepAndLeaveTheGraph) {
    Send({acPlot, acF3});
    ASSERT_EQ(Current(), D().Screen(scPlot));
    const auto graph = Snapshot(Host.LCD.GetCanvasBitmap());
    for (int key : {acF3, acF4}) {
        // Clear resets the count so each ZOOM key is checked for exactly one beep.
        Recorder.Clear();
        Send({key});
        EXPECT_EQ(Beeps(), 1) << key;
        EXPECT_EQ(Current(), D().Screen(scPlot));
        EXPECT_TRUE(SamePixels(Host.LCD.GetCanvasBitmap(), *graph)) << key;
    }
}

TEST_F(PlotRoadTest, BadFormulaGivesOneMessageEachTimeItIsPlotted) {
    // The formula is stored through the dialog's link before PLOT, so the dialog passes it on
    // unchanged.
    DialogLink()->SetPlotFunction("COS(");
    Send({acPlot, acF3});
    ASSERT_EQ(Current(), D().Screen(scPlot));
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.LCD.LCDMode(), lcdMessage);
    // OK closes it; activating the window redraws without a new message.
    Send({acOK});
    EXPECT_EQ(Host.LCD.LCDMode(), lcdNormal);
    // Activated makes the dispatcher redraw the current plot, which must not report the error
    // again.
    D().Activated();
    EXPECT_EQ(Host.Messages.size(), 1u);
    // EDIT, PLOT: the same message once more.
    Send({acF1, acF3});
    ASSERT_EQ(Host.Messages.size(), 2u);
    EXPECT_EQ(Host.Messages[1], Host.Messages[0]);
    // OK closes the second message, and F6 leaves the plot for the algebraic screen.
    Send({acOK, acF6});
    EXPECT_EQ(Current(), D().Screen(scAlg));
    EXPECT_EQ(Recorder.Count(TMessageRecorder::rkMessageBox), 0);
}

TEST_F(PlotRoadTest, GlyphFormulaTypedInTheDialogPlots) {
    // EDIT, the field emptied, the root key and X, Enter, PLOT.
    Send({acPlot, acF1});
    // Six backspaces clear the six characters of COS(X).
    for (int i = 0; i < 6; ++i)
        Send({acBackSpace});
    Send({acSqrt, acX, acEnter, acF3});
    ASSERT_EQ(Current(), D().Screen(scPlot));
    EXPECT_EQ(DialogLink()->GetPlotFunction(), "\x83X");
    EXPECT_TRUE(Host.Messages.empty());
    const TPlotGeometry g(Host.LCD);
    // Both (1, 1) and (0.25, 0.5) satisfy y times y equals x, so ink at each shows the typed
    // formula was plotted.
    EXPECT_TRUE(InkNear(Host.LCD, g.Column(1.0), g.Row(1.0)));
    EXPECT_TRUE(InkNear(Host.LCD, g.Column(0.25), g.Row(0.5)));
}

} // namespace

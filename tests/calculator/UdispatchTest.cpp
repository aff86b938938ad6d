// The action dispatcher driven with code sequences: the fake main window
// with a headless LCD, screens that record what reaches them and offer the
// typed links their slots call for.

#include "calculator/Udispatch.h"

#include "calculator/ImgButton.h"
#include "calculator/LCDDisplay.h"
#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcobj.h"
#include "platform/Dialogs.h"
#include "platform/VirtualKeys.h"
#include "skin/Uactions.h"
#include "tests/calculator/FakeDispatchHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using TKind = TMessageRecorder::TKind;
using TVariables = std::vector<std::pair<AnsiString, AnsiString>>;

// A screen that records what reaches it: it consumes the codes in Consumes
// and closes itself with CloseResult on CloseCode. It offers each typed link
// whose flag is set, and records what comes through it.
class TFakeScreen : public TCalcObject,
                    public TComputeLink,
                    public TVariablesLink,
                    public TNameInsertLink,
                    public TGraphicsLink,
                    public TSettingsLink,
                    public TPlotFunctionLink {
public:
    TFakeScreen(TCalcWindow* owner, const AnsiString& name) : TCalcObject(owner) { SetName(name); }
    void Open() override {
        TCalcObject::Open();
        Calls.push_back("Open");
    }
    void Redraw() override { ++Redraws; }
    void Activate() override {
        Calls.push_back("Activate");
        // The algebraic and RPN screens start with an empty input line.
        if (EmptiesInput) GetLCD()->SetInputBuffer("");
        SetSoftKey(1, Label, acAdd);
        Redraw();
    }
    void InsertChar(int ch) override { Typed.push_back(ch); }
    void KeyPress(std::uint8_t& code) override {
        Keys.push_back(code);
        const std::uint8_t c = TranslateSoftKey(code);
        if (c == Raises) throw Exception("Overflow");
        if (c == CloseCode) {
            FCloseResult = CloseResult;
            Close();
            code = acNone;
        } else if (Consumes.count(c)) {
            ConsumeKey(code);
        }
    }

    // ----------------------------------------------------------- links
    TComputeLink* GetComputeLink() override { return HasCompute ? this : nullptr; }
    TVariablesLink* GetVariablesLink() override { return HasVariables ? this : nullptr; }
    TNameInsertLink* GetNameInsertLink() override { return HasNameInsert ? this : nullptr; }
    TGraphicsLink* GetGraphicsLink() override { return HasGraphics ? this : nullptr; }
    TSettingsLink* GetSettingsLink() override { return HasSettings ? this : nullptr; }
    TPlotFunctionLink* GetPlotFunctionLink() override { return HasPlotFunction ? this : nullptr; }

    void SetAngleMeasure(TAngleMeasure angle) override { Angles.push_back(angle); }
    void SetPrecision(int precision) override { Precisions.push_back(precision); }
    TVariables GetVariables() const override { return Variables; }
    void InsertName(const AnsiString& name) override {
        GetLCD()->InsertToBuffer(name);
        Redraw();
    }
    bool GetGraphics() const override { return Graphics; }
    void SetGraphics(bool on) override { Graphics = on; }
    void SetSettings(const TCalcSettings& settings) override { Given = settings; }
    TCalcSettings GetSettings() const override { return Chosen; }
    AnsiString GetPlotFunction() const override { return Function; }
    void SetPlotFunction(const AnsiString& function) override { Function = function; }

    AnsiString Label = "one";
    std::set<int> Consumes;
    int CloseCode = -1;
    int CloseResult = 0;
    int Raises = -1; // a code whose action throws
    bool EmptiesInput = false;
    std::vector<int> Keys;
    std::vector<int> Typed;
    std::vector<AnsiString> Calls;
    int Redraws = 0;

    bool HasCompute = false, HasVariables = false, HasNameInsert = false, HasGraphics = false,
         HasSettings = false, HasPlotFunction = false;
    std::vector<int> Angles;
    std::vector<int> Precisions;
    TVariables Variables;
    bool Graphics = false;
    TCalcSettings Given;
    TCalcSettings Chosen;
    AnsiString Function;
};

class DispatchTest : public ::testing::Test {
protected:
    TActionDispatcher& D() { return *host.Dispatcher; }
    TFakeScreen* Add(TScreenSlot slot, const AnsiString& name) {
        auto screen = std::make_unique<TFakeScreen>(&host, name);
        TFakeScreen* raw = screen.get();
        D().AddScreen(slot, std::move(screen));
        return raw;
    }
    // The three mode screens, the algebraic one current; the algebraic
    // screen's links, and the RPN screen's angle and precision.
    void AddModeScreens() {
        alg = Add(scAlg, "CalcAlg");
        alg->HasCompute = alg->HasVariables = alg->HasNameInsert = alg->HasGraphics = true;
        rpn = Add(scRPN, "CalcRPN");
        rpn->HasCompute = true;
        standard = Add(scStd, "CalcObject");
        D().SelectFirstScreen();
    }
    void Send(std::initializer_list<int> codes) {
        for (int c : codes)
            D().ExecAction(static_cast<std::uint8_t>(c));
    }
    int Beeps() const { return recorder.Count(TMessageRecorder::rkBeep); }
    // Runs the event loop until the pressed look's timer has released the
    // button (never longer than two seconds).
    void WaitForRelease() {
        QElapsedTimer clock;
        clock.start();
        while (D().PressedButton() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(D().PressedButton(), nullptr);
    }
    // The status row's text from column (from 1).
    AnsiString Row(int column, int length) const {
        return Copy(host.LCD.GetUpRow(), column, length);
    }

    TScopedMessageRecorder recorder;
    TFakeDispatchHost host;
    TFakeScreen* alg = nullptr;
    TFakeScreen* rpn = nullptr;
    TFakeScreen* standard = nullptr;
};

// A skin button with its key, three actions and its ALPHA character.
std::unique_ptr<TImgButton> Button(int key, int a1, int a2 = acNone, int a3 = acNone, int ch = 0) {
    auto b = std::make_unique<TImgButton>();
    b->SetKeyAssigned(key);
    b->SetAction_1(a1);
    b->SetAction_2(a2);
    b->SetAction_3(a3);
    b->SetChar(ch);
    return b;
}

} // namespace

// ------------------------------------------------------------- no screen

TEST_F(DispatchTest, WithoutAScreenTheWindowHandlesOrBeeps) {
    struct Case {
        int Code;
        int Beeps;
    };
    // Unhandled codes beep; the ones the window ignores are silent.
    const Case cases[] = {
        {ac0, 1},        {ac7, 1},      {acDot, 1},    {acAdd, 1},    {acSin, 1}, {acF1, 1},
        {acOK, 1},       {acDrop, 1},   {acEnter, 0},  {acCancel, 0}, {acCmd, 0}, {acNoAction, 0},
        {acIntegral, 0}, {acShift1, 0}, {acShift2, 0}, {acNone, 0},   {acDeg, 0}, {acRad, 0},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        D().ExecAction(static_cast<std::uint8_t>(c.Code));
        EXPECT_EQ(Beeps(), c.Beeps) << c.Code;
        if (c.Beeps) {
            EXPECT_EQ(recorder.Last(TMessageRecorder::rkBeep)->Flags, 1500u);
            EXPECT_EQ(recorder.Last(TMessageRecorder::rkBeep)->Duration, 30u);
        }
    }
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
    EXPECT_EQ(host.Closed, 0);
    // The dialogs and the plot do not exist yet: their keys beep.
    recorder.Clear();
    Send({acMode, acPlot});
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(D().CurrentScreen(), nullptr);
}

TEST_F(DispatchTest, CloseAndMinimise) {
    Send({acMinimize});
    EXPECT_EQ(host.Minimized, 1);
    Send({acClose});
    EXPECT_EQ(host.Closed, 1);
    EXPECT_EQ(Beeps(), 0);
}

// -------------------------------------------------------- message windows

TEST_F(DispatchTest, MessageWindowTakesOnlyItsClosingCodes) {
    D().SetSoftKey(2, "keep", acSub);
    host.ShowMsg("Division by zero");
    ASSERT_EQ(host.LCD.LCDMode(), lcdMessage);
    EXPECT_EQ(host.LCD.GetFuncKey(6), "OK");
    EXPECT_EQ(host.LCD.GetFuncKey(2), "");
    EXPECT_EQ(D().GetSoftKeyCode(6), acOK);

    // Everything else beeps, soft key 2 (its code put aside) included.
    Send({acAdd, acEnter, acF2, acUp, acNone});
    EXPECT_EQ(Beeps(), 5);
    EXPECT_EQ(host.LCD.LCDMode(), lcdMessage);
    // Minimising works all the same.
    Send({acMinimize});
    EXPECT_EQ(host.Minimized, 1);

    // F6 ("W", 87) is the message's OK: closed, the keys back.
    Send({acF6});
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
    EXPECT_EQ(host.LCD.GetFuncKey(2), "KEEP");
    EXPECT_EQ(D().GetSoftKeyCode(2), acSub);
    EXPECT_EQ(D().GetSoftKeyCode(6), acNone);
    EXPECT_FALSE(D().SoftKeysSaved());

    host.ShowMsg("again");
    Send({acCancel});
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
}

TEST_F(DispatchTest, MessageWindowOfAScreenUsesTheScreensSoftKeys) {
    AddModeScreens();
    D().SetMode(mdAlgebraic);
    ASSERT_EQ(D().CurrentScreen(), alg);
    EXPECT_EQ(alg->GetSoftKeyCode(1), acAdd);
    host.ShowMsg("Syntax error");
    EXPECT_EQ(alg->GetSoftKeyCode(6), acOK);
    EXPECT_EQ(alg->GetSoftKeyCode(1), acNone);
    // Keys never reach the screen while the message is open.
    Send({acAdd, acF1});
    EXPECT_TRUE(alg->Keys.empty());
    Send({acOK});
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
    EXPECT_EQ(alg->GetSoftKeyCode(1), acAdd);
    EXPECT_EQ(alg->GetSoftKeyCode(6), acNone);
}

// ShowMsg over an open message window or menu would put the window's own
// keys aside a second time and lose the screen's soft keys for good.
TEST_F(DispatchTest, ShowMsgDoesNothingOverAMessageOrMenu) {
    D().SetSoftKey(1, "add", acAdd);
    host.ShowMsg("first");
    host.ShowMsg("second");
    Send({acCancel});
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
    EXPECT_EQ(D().GetSoftKeyCode(1), acAdd);
    EXPECT_EQ(host.LCD.GetFuncKey(1), "ADD");

    Send({acDegRad}); // the angle menu
    ASSERT_EQ(host.LCD.LCDMode(), lcdMenu);
    host.ShowMsg("during the menu");
    EXPECT_EQ(host.LCD.LCDMode(), lcdMenu);
    Send({acCancel});
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
    EXPECT_EQ(D().GetSoftKeyCode(1), acAdd);
    EXPECT_EQ(D().GetSoftKeyCode(6), acNone);
}

// ------------------------------------------------------------------ menus

TEST_F(DispatchTest, AngleMenuChoosesAndCancels) {
    D().SetAngle(amDegree);
    D().SetSoftKey(3, "mine", acSin);
    Send({acDegRad});
    ASSERT_EQ(host.LCD.LCDMode(), lcdMenu);
    ASSERT_NE(host.LCD.GetMenu(), nullptr);
    EXPECT_EQ(host.LCD.GetMenu()->Title(), "**ANGLE MEASURE**");
    EXPECT_EQ(host.LCD.GetFuncKey(5), "CANCEL");
    EXPECT_EQ(host.LCD.GetFuncKey(6), "OK");
    EXPECT_EQ(host.LCD.GetFuncKey(3), "");
    // Other codes are ignored silently.
    Send({acAdd, ac0, acClose, acCat});
    EXPECT_EQ(Beeps(), 0);
    EXPECT_EQ(host.Closed, 0);
    // Cancel changes nothing.
    Send({acCancel});
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
    EXPECT_EQ(D().Angle(), amDegree);
    EXPECT_EQ(host.LCD.GetFuncKey(3), "MINE");

    // "Radians" with the cursor and Enter.
    Send({acDegRad, acDown});
    EXPECT_EQ(host.LCD.MenuResult(), 2);
    Send({acUp, acDown, acEnter});
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
    EXPECT_EQ(D().Angle(), amRadian);
    EXPECT_EQ(Row(16, 3), "Rad");
    EXPECT_EQ(D().MenuResult(), 65000);
    EXPECT_EQ(D().GetSoftKeyCode(3), acSin);
    // "Degrees" with the soft key OK (F6).
    Send({acDegRad, acF6});
    EXPECT_EQ(D().Angle(), amDegree);
    EXPECT_EQ(Row(16, 3), "Deg");
}

TEST_F(DispatchTest, CatalogueDispatchesTheChosenFunction) {
    AddModeScreens();
    Send({acCat});
    ASSERT_NE(host.LCD.GetMenu(), nullptr);
    EXPECT_EQ(host.LCD.GetMenu()->Title(), "**SELECT FUNCTION (TOTAL=69)**");
    EXPECT_EQ(host.LCD.GetMenu()->Items().Count(), 69);
    EXPECT_EQ(host.LCD.GetMenu()->Items()[68], "XROOT(;)");
    for (int i = 0; i < 68; ++i)
        Send({acDown});
    Send({acEnter});
    // Item 69 is XROOT, code 34: to the screen as if its key was pressed
    // (after the catalogue key itself, which the screen left).
    EXPECT_EQ(alg->Keys, (std::vector<int>{acCat, acXRoot}));
    EXPECT_EQ(D().MenuBase(), mbCatalogue);
}

TEST_F(DispatchTest, BaseFunctionsMenuDispatchesWithoutChangingTheBase) {
    AddModeScreens();
    D().SetBase(nbDEC);
    const int expected[] = {acHash, acToBin, acToDec, acToHex, acToOct};
    for (int item = 0; item < 5; ++item) {
        Send({acBase});
        ASSERT_EQ(host.LCD.GetMenu()->Title(), "**BASE FUNCTIONS MENU**");
        for (int i = 0; i < item; ++i)
            Send({acDown});
        Send({acOK});
        ASSERT_EQ(alg->Keys.size(), static_cast<size_t>(2 * item + 2));
        EXPECT_EQ(alg->Keys.back(), expected[item]) << item;
    }
    EXPECT_EQ(D().Base(), nbDEC);
    EXPECT_EQ(Row(1, 10), "Base=[DEC]");
}

TEST_F(DispatchTest, VariablesMenuInsertsANameOnlyInTheAlgebraicScreen) {
    AddModeScreens();
    alg->Variables = {{"x", "2"}, {"abc", "(1,2)"}};
    Send({acVar});
    ASSERT_NE(host.LCD.GetMenu(), nullptr);
    EXPECT_EQ(host.LCD.GetMenu()->Title(), "**VARIABLES MENU**");
    ASSERT_EQ(host.LCD.GetMenu()->Items().Count(), 2);
    EXPECT_EQ(host.LCD.GetMenu()->Items()[0], "X=2");
    EXPECT_EQ(host.LCD.GetMenu()->Items()[1], "ABC=(1,2)");
    const int redraws = alg->Redraws;
    Send({acDown, acEnter});
    EXPECT_EQ(host.LCD.InputBuffer(), "ABC");
    // Drawn anew where the menu was, then with the name.
    EXPECT_EQ(alg->Redraws, redraws + 2);

    // From another screen the choice does nothing.
    D().SetMode(mdRPN);
    Send({acVar, acEnter});
    EXPECT_EQ(host.LCD.InputBuffer(), "ABC");

    // An empty list opens a menu without items; choosing inserts nothing.
    D().SetMode(mdAlgebraic);
    alg->Variables.clear();
    Send({acVar});
    ASSERT_EQ(host.LCD.LCDMode(), lcdMenu);
    EXPECT_EQ(host.LCD.GetMenu()->Items().Count(), 0);
    Send({acEnter});
    EXPECT_EQ(host.LCD.InputBuffer(), "ABC");
    EXPECT_EQ(host.LCD.LCDMode(), lcdNormal);
}

// ------------------------------------------------------------ the screens

TEST_F(DispatchTest, ScreenConsumesOrPassesOn) {
    AddModeScreens();
    D().SetMode(mdAlgebraic);
    alg->Consumes = {acAdd, acSub};
    Send({acAdd, acSub});
    EXPECT_EQ(Beeps(), 0);
    // Not consumed: the window's own handling.
    Send({acSin});
    EXPECT_EQ(Beeps(), 1);
    Send({acDegRad});
    EXPECT_EQ(host.LCD.LCDMode(), lcdMenu);
    Send({acCancel});
    // A soft key acts with its code (soft key 1 of the screen is 13).
    Send({acF1});
    EXPECT_EQ(alg->Keys.back(), acF1);
    EXPECT_EQ(Beeps(), 1);
    // 30 not consumed ends the program with no screen current.
    Send({acClose});
    EXPECT_EQ(host.Closed, 1);
    EXPECT_EQ(D().CurrentScreen(), nullptr);
}

TEST_F(DispatchTest, ModesMakeTheirScreensCurrent) {
    AddModeScreens();
    D().SetMode(mdRPN);
    EXPECT_EQ(D().CurrentScreen(), rpn);
    EXPECT_EQ(Row(12, 3), "RPN");
    D().SetMode(mdStandard);
    EXPECT_EQ(D().CurrentScreen(), standard);
    EXPECT_EQ(Row(12, 3), "Std");
    EXPECT_EQ(standard->Calls.back(), "Activate");
    D().SetMode(mdClear);
    EXPECT_EQ(D().CurrentScreen(), standard);
    EXPECT_EQ(Row(12, 3), "Clr");
    D().SetMode(mdAlgebraic);
    EXPECT_EQ(D().CurrentScreen(), alg);
    EXPECT_EQ(Row(12, 3), "Alg");
    D().SetMode(7);
    EXPECT_EQ(D().Mode(), mdAlgebraic);

    D().SetPrecision(3);
    for (int bad : {10, -1})
        D().SetPrecision(bad);
    EXPECT_EQ(D().Precision(), 3);
}

TEST_F(DispatchTest, MissingModeScreensAreNotChosen) {
    standard = Add(scStd, "CalcObject");
    D().SelectFirstScreen();
    EXPECT_EQ(D().CurrentScreen(), standard);
    // The skin starts in the algebraic mode, which does not exist yet.
    D().FStartMode = mdAlgebraic;
    D().FStartBase = nbHEX;
    D().FStartAngle = amDegree;
    D().FStartPrecision = 7;
    D().ApplyStartValues();
    EXPECT_EQ(D().CurrentScreen(), standard);
    EXPECT_EQ(D().Mode(), mdStandard);
    EXPECT_EQ(Row(12, 3), "Std");
    EXPECT_EQ(Row(1, 10), "Base=[HEX]");
    EXPECT_EQ(Row(16, 3), "Deg");
    EXPECT_EQ(D().Precision(), 7);
    D().SetMode(mdRPN);
    EXPECT_EQ(D().CurrentScreen(), standard);
    EXPECT_EQ(D().Mode(), mdStandard);
}

TEST_F(DispatchTest, AngleKeysSetTheAngle) {
    AddModeScreens();

    Send({acRad});
    EXPECT_EQ(D().Angle(), amRadian);
    EXPECT_EQ(Row(16, 3), "Rad");
    Send({acDeg});
    EXPECT_EQ(D().Angle(), amDegree);
    EXPECT_EQ(Row(16, 3), "Deg");
    EXPECT_EQ(Beeps(), 0);
    // Both computing screens take it, the standard screen has no link.
    EXPECT_EQ(alg->Angles, (std::vector<int>{ac1, ac0}));
    EXPECT_EQ(rpn->Angles, (std::vector<int>{ac1, ac0}));
}

TEST_F(DispatchTest, ModeDialogOpensWithTheSettingsAndAppliesThem) {
    AddModeScreens();
    TFakeScreen* dlg = Add(scModeDlg, "ModeDlg");
    dlg->HasSettings = true;
    dlg->CloseCode = acOK;
    dlg->CloseResult = 1;
    D().SetMode(mdAlgebraic);
    D().SetPrecision(4);
    const TCalcSettings& shown = dlg->Given;
    dlg->Chosen.Mode = mdStandard;
    dlg->Chosen.Base = nbOCT;
    dlg->Chosen.Angle = amDegree;
    dlg->Chosen.Precision = 9;
    dlg->Chosen.StayOnTop = true;
    Send({acMode});
    EXPECT_EQ(D().CurrentScreen(), dlg);
    EXPECT_EQ(D().PrevScreen(), alg);
    EXPECT_EQ(dlg->Calls, (std::vector<AnsiString>{"Open", "Activate"}));
    EXPECT_EQ(shown.Mode, mdAlgebraic);
    EXPECT_EQ(shown.Precision, 4);

    Send({acOK});
    EXPECT_EQ(D().CurrentScreen(), standard);
    EXPECT_EQ(Row(12, 3), "Std");
    EXPECT_EQ(Row(1, 10), "Base=[OCT]");
    EXPECT_EQ(Row(16, 3), "Deg");
    EXPECT_EQ(D().Precision(), 9);
    EXPECT_TRUE(host.OnTop);

    // Cancelled: back where it was opened, nothing applied.
    dlg->CloseCode = acCancel;
    dlg->CloseResult = 0;
    dlg->Chosen.Precision = 2;
    Send({acMode, acCancel});
    EXPECT_EQ(D().CurrentScreen(), standard);
    EXPECT_EQ(D().Precision(), 9);
    EXPECT_EQ(standard->Calls.back(), "Activate");
}

// A dialog that became its own previous screen could never be left.
TEST_F(DispatchTest, NoDialogOrPlotBecomesItsOwnPreviousScreen) {
    AddModeScreens();
    TFakeScreen* mode = Add(scModeDlg, "ModeDlg");
    TFakeScreen* plotDlg = Add(scPlotDlg, "CalcPlotDlg");
    TFakeScreen* plot = Add(scPlot, "CalcPlot");
    D().SetMode(mdAlgebraic);
    struct Case {
        TFakeScreen* Current;
        int Code;
    };
    const Case cases[] = {
        {mode, acMode},    {mode, acPlot}, {plotDlg, acMode},
        {plotDlg, acPlot}, {plot, acMode}, {plot, acPlot},
    };
    for (const Case& c : cases) {
        D().SetMode(mdAlgebraic);
        if (c.Current == mode) Send({acMode});
        if (c.Current != mode) Send({acPlot});
        if (c.Current == plot) {
            plotDlg->CloseCode = acPlot;
            plotDlg->CloseResult = 2;
            Send({acPlot});
        }
        ASSERT_EQ(D().CurrentScreen(), c.Current) << c.Current->GetName();
        ASSERT_EQ(D().PrevScreen(), alg);
        recorder.Clear();
        Send({c.Code});
        EXPECT_EQ(Beeps(), 1) << c.Current->GetName() << " " << c.Code;
        EXPECT_EQ(D().CurrentScreen(), c.Current);
        EXPECT_EQ(D().PrevScreen(), alg);
        plotDlg->CloseCode = -1;
        // Leave it (the previous screen comes back).
        c.Current->CloseCode = acCancel;
        c.Current->CloseResult = 0;
        Send({acCancel});
        c.Current->CloseCode = -1;
        EXPECT_EQ(D().CurrentScreen(), alg) << c.Current->GetName();
    }
}

TEST_F(DispatchTest, PlotRoadReturnsToWhereThePlotDialogWasCalled) {
    AddModeScreens();
    TFakeScreen* dlg = Add(scPlotDlg, "CalcPlotDlg");
    TFakeScreen* plot = Add(scPlot, "CalcPlot");
    dlg->HasPlotFunction = plot->HasPlotFunction = true;
    dlg->Function = "COS(X)";
    D().SetMode(mdRPN);
    Send({acPlot});
    EXPECT_EQ(D().CurrentScreen(), dlg);
    EXPECT_EQ(D().PrevScreen(), rpn);
    // PLOT (2): the plot takes the function and opens.
    dlg->CloseCode = acPlot;
    dlg->CloseResult = 2;
    Send({acPlot});
    EXPECT_EQ(D().CurrentScreen(), plot);
    EXPECT_EQ(plot->Function, "COS(X)");
    EXPECT_EQ(plot->Calls, (std::vector<AnsiString>{"Open", "Activate"}));
    // EDIT (2): back to the dialog.
    plot->CloseCode = acEdit;
    plot->CloseResult = 2;
    Send({acEdit});
    EXPECT_EQ(D().CurrentScreen(), dlg);
    EXPECT_EQ(dlg->Calls.back(), "Activate");
    // PLOT again, then leave the plot: the screen before the dialog.
    Send({acPlot});
    EXPECT_EQ(D().CurrentScreen(), plot);
    plot->CloseCode = acCancel;
    plot->CloseResult = 0;
    Send({acCancel});
    EXPECT_EQ(D().CurrentScreen(), rpn);
    // The dialog cancelled: the previous screen.
    dlg->CloseCode = acCancel;
    dlg->CloseResult = 0;
    Send({acPlot, acCancel});
    EXPECT_EQ(D().CurrentScreen(), rpn);
}

TEST_F(DispatchTest, ActivationRedrawsButNotOverAMessageOrMenu) {
    AddModeScreens();
    D().SetMode(mdAlgebraic);
    int redraws = alg->Redraws;
    D().Activated();
    EXPECT_EQ(alg->Redraws, ++redraws);
    host.ShowMsg("Error");
    D().Activated();
    EXPECT_EQ(alg->Redraws, redraws);
    EXPECT_EQ(host.LCD.LCDMode(), lcdMessage);
    // Closing the message draws the screen anew; opening the menu does not.
    Send({acCancel, acDegRad});
    EXPECT_EQ(alg->Redraws, ++redraws);
    D().Activated();
    EXPECT_EQ(alg->Redraws, redraws);
    EXPECT_EQ(host.LCD.LCDMode(), lcdMenu);
}

// --------------------------------------------------- keys and shift states

TEST_F(DispatchTest, KeyMapping) {
    struct Case {
        int Key, Mapped;
    };
    const Case cases[] = {
        {VK_NUMPAD0, '0'},
        {VK_NUMPAD0 + 7, '7'},
        {VK_NUMPAD0 + 9, '9'},
        {VK_OEM_COMMA, VK_DECIMAL},
        {VK_OEM_PERIOD, VK_DECIMAL},
        {VK_OEM_2, VK_DIVIDE},
        {VK_OEM_MINUS, VK_SUBTRACT},
        {'7', '7'},
        {VK_DECIMAL, VK_DECIMAL},
        {VK_ADD, VK_ADD},
        {VK_OEM_PLUS, VK_OEM_PLUS},
        {VK_SHIFT, VK_SHIFT},
        {'A', 'A'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TActionDispatcher::MapKey(c.Key), c.Mapped) << c.Key;
}

TEST_F(DispatchTest, KeysFindTheirButtonsThroughTheMapping) {
    AddModeScreens();
    std::vector<std::unique_ptr<TImgButton>> owned;
    owned.push_back(Button('7', ac7));
    owned.push_back(Button(VK_DECIMAL, acDot));
    owned.push_back(Button(VK_DIVIDE, acDiv));
    owned.push_back(Button(VK_SUBTRACT, acSub));
    owned.push_back(Button('7', acSqrBracket)); // a second button on the same key never takes it
    std::vector<TImgButton*> buttons;
    for (auto& b : owned)
        buttons.push_back(b.get());
    D().SetButtons(&buttons);
    alg->Consumes = {ac7, acDot, acDiv, acSub};
    const int keys[] = {VK_NUMPAD0 + 7, '7', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_MINUS};
    for (int key : keys)
        D().FormKeyDown(key);
    EXPECT_EQ(alg->Keys, (std::vector<int>{ac7, ac7, acDot, acDot, acDiv, acSub}));
    // No key waits: the last key's button shows pressed until its timer
    // releases it, the ones before were released by the next key.
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkSleep), 0);
    EXPECT_EQ(D().PressedButton(), buttons[3]);
    EXPECT_TRUE(buttons[3]->Pressed());
    WaitForRelease();
    for (TImgButton* b : buttons)
        EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(Row(44, 4), "    ");
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(DispatchTest, UnboundKeyEndsAShiftState) {
    AddModeScreens();
    std::vector<TImgButton*> buttons;
    D().SetButtons(&buttons);
    D().SetShiftState(shFirst);
    D().FormKeyDown(VK_MENU);
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkSleep), 0);
    EXPECT_EQ(D().PressedButton(), nullptr);
    EXPECT_EQ(D().Shift(), shNone);
    EXPECT_EQ(Beeps(), 0);
    // In a message window it beeps.
    host.ShowMsg("Error");
    D().FormKeyDown(VK_MENU);
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(DispatchTest, ShiftStatesOnTheKeyPath) {
    AddModeScreens();
    auto shift1 = Button(VK_CONTROL, acShift1, acShift1);
    auto shift2 = Button(VK_MENU, acShift2);
    auto alpha = Button(VK_SHIFT, acAlpha);
    auto sin = Button('S', acSin, acASin, acSinH, 'S');
    auto enter = Button(VK_RETURN, acEnter);
    std::vector<TImgButton*> buttons{shift1.get(), shift2.get(), alpha.get(), sin.get(),
                                     enter.get()};
    D().SetButtons(&buttons);
    alg->Consumes = {acSin, acASin, acSinH};

    D().FormKeyDown(VK_CONTROL);
    EXPECT_EQ(D().Shift(), shFirst);
    EXPECT_EQ(Row(21, 5), "\x0E\x0F   ");
    // 89 in state 1 (the button's second action) keeps state 1.
    D().FormKeyDown(VK_CONTROL);
    EXPECT_EQ(D().Shift(), shFirst);
    D().FormKeyDown('S');
    EXPECT_EQ(D().Shift(), shNone);
    EXPECT_EQ(Row(21, 5), "     ");
    D().FormKeyDown(VK_MENU);
    EXPECT_EQ(Row(21, 5), "\x0C\x0D   ");
    D().FormKeyDown('S');
    D().FormKeyDown('S');
    EXPECT_EQ(alg->Keys, (std::vector<int>{acASin, acSinH, acSin}));

    // ALPHA types the character and ends there; a button without one ends
    // the state with nothing typed.
    D().FormKeyDown(VK_SHIFT);
    EXPECT_EQ(Row(21, 5), "ALPHA");
    D().FormKeyDown('S');
    EXPECT_EQ(alg->Typed, (std::vector<int>{'S'}));
    EXPECT_EQ(D().Shift(), shNone);
    D().FormKeyDown(VK_SHIFT);
    D().FormKeyDown(VK_RETURN);
    EXPECT_EQ(D().Shift(), shNone);
    EXPECT_EQ(alg->Typed.size(), 1u);
    // The screen never sees a shift code.
    for (int k : alg->Keys)
        EXPECT_FALSE(IsShiftCode(static_cast<std::uint8_t>(k))) << k;
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(DispatchTest, ShiftStatesOnTheClickPath) {
    AddModeScreens();
    auto shift1 = Button(VK_CONTROL, acShift1, acShift1, acAlpha);
    auto sin = Button('S', acSin, acASin, acSinH, 'S');
    auto enter = Button(VK_RETURN, acEnter);
    D().ButtonClick(shift1.get());
    EXPECT_EQ(D().Shift(), shFirst);
    // A shift code in a shift state sets that state and is never dispatched.
    D().ButtonClick(shift1.get());
    EXPECT_EQ(D().Shift(), shFirst);
    D().ButtonClick(sin.get());
    EXPECT_EQ(D().Shift(), shNone);
    D().SetShiftState(shSecond);
    D().ButtonClick(shift1.get());
    EXPECT_EQ(D().Shift(), shAlpha);
    // ALPHA: a click on a button without a character leaves the state on.
    D().ButtonClick(enter.get());
    EXPECT_EQ(D().Shift(), shAlpha);
    D().ButtonClick(sin.get());
    EXPECT_EQ(D().Shift(), shNone);
    EXPECT_EQ(alg->Typed, (std::vector<int>{'S'}));
    EXPECT_EQ(alg->Keys, (std::vector<int>{acASin}));
    // Clicks do not wait.
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkSleep), 0);
}

TEST_F(DispatchTest, InsertChar) {
    // No screen: refused.
    D().SetShiftState(shAlpha);
    D().InsertChar('a');
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(D().Shift(), shNone);
    // 0 does nothing at all.
    D().SetShiftState(shAlpha);
    D().InsertChar(0);
    EXPECT_EQ(D().Shift(), shAlpha);
    EXPECT_EQ(Beeps(), 1);

    AddModeScreens();
    D().InsertChar('b');
    EXPECT_EQ(alg->Typed, (std::vector<int>{'b'}));
    // A message window or menu takes no typing.
    host.ShowMsg("Error");
    D().InsertChar('c');
    Send({acCancel, acDegRad});
    D().InsertChar('d');
    EXPECT_EQ(alg->Typed, (std::vector<int>{'b'}));
}

// ------------------------------------------------------------- soft keys

TEST_F(DispatchTest, OwnSoftKeysWhileNoScreenIsCurrent) {
    D().SetSoftKey(2, "sin", acSin);
    D().SetSoftKey(7, "X", ac1);
    D().SetSoftKey(0, "X", ac1);
    EXPECT_EQ(D().GetSoftKeyCode(2), acSin);
    EXPECT_EQ(host.LCD.GetFuncKey(2), "SIN");
    EXPECT_EQ(D().SoftKeyCode(acF2), acSin);
    EXPECT_EQ(D().SoftKeyCode(acAlpha), acNone);
    EXPECT_EQ(D().GetSoftKeyCode(7), acNone);
    D().RestoreSoftKeys(); // without a save: nothing
    EXPECT_EQ(D().GetSoftKeyCode(2), acSin);
    D().SaveSoftKeys();
    EXPECT_EQ(D().GetSoftKeyCode(2), acNone);
    EXPECT_EQ(host.LCD.GetFuncKey(2), "");
    D().RestoreSoftKeys();
    EXPECT_EQ(D().GetSoftKeyCode(2), acSin);
    EXPECT_EQ(host.LCD.GetFuncKey(2), "SIN");
    D().ClearSoftKey(2);
    EXPECT_TRUE(D().GetSoftKey(2).IsEmpty());
    EXPECT_EQ(host.LCD.GetFuncKey(2), "");
}

TEST_F(DispatchTest, StatusRowColumns) {
    D().SetBase(nbHEX);
    D().SetMode(mdClear);
    D().SetAngle(amRadian);
    D().ShowBusy(true);
    // 240 pixels of a 5-pixel font: 48 columns, BUSY from column 44.
    EXPECT_EQ(Row(1, 10), "Base=[HEX]");
    EXPECT_EQ(Row(12, 3), "Clr");
    EXPECT_EQ(Row(16, 3), "Rad");
    EXPECT_EQ(Row(44, 4), "BUSY");
    D().ShowBusy(false);
    EXPECT_EQ(Row(44, 4), "    ");
    D().SetBase(4);
    D().SetAngle(amGrad);
    EXPECT_EQ(D().Base(), nbHEX);
    EXPECT_EQ(D().Angle(), amRadian);
}

// ------------------------------------------------ the pressed look, BUSY

namespace {

// The exception box as the program shows it, noting what the window looks
// like at that moment.
class TExceptionBoxWitness : public TScopedMessageRecorder {
public:
    explicit TExceptionBoxWitness(const TLCDDisplay& lcd) : FLCD(lcd) {}
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        BusyAtBox = Copy(FLCD.GetUpRow(), 44, 4);
        PressedAtBox = Pressed && Pressed->Pressed();
        return TScopedMessageRecorder::MessageBox(text, caption, flags);
    }

    const TImgButton* Pressed = nullptr;
    AnsiString BusyAtBox;
    bool PressedAtBox = true;

private:
    const TLCDDisplay& FLCD;
};

// What the program does with an exception that leaves a handler (its
// HandleException, in the widget layer): the box, and on with the next.
bool ShownInTheBox(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        MessageBox(e.what(), "", MB_OK | MB_ICONERROR);
    }
    return false;
}

} // namespace

// A raising action (90 Tan in degrees, an overflowing square) left its
// button pressed and BUSY on until the next key.
TEST_F(DispatchTest, RaisingActionReleasesTheButtonAndHidesBusyBeforeTheBox) {
    AddModeScreens();
    alg->Raises = acTan;
    auto tan = Button('T', acTan);
    std::vector<TImgButton*> buttons{tan.get()};
    D().SetButtons(&buttons);
    TExceptionBoxWitness box(host.LCD);
    box.Pressed = tan.get();
    EXPECT_FALSE(ShownInTheBox([&] { D().FormKeyDown('T'); }));
    ASSERT_EQ(box.Messages(), (std::vector<AnsiString>{"Overflow"}));
    EXPECT_EQ(box.BusyAtBox, "    ");
    EXPECT_FALSE(box.PressedAtBox);
    EXPECT_EQ(D().PressedButton(), nullptr);

    // A click: BUSY gone as well.
    box.BusyAtBox.clear();
    EXPECT_FALSE(ShownInTheBox([&] { D().ButtonClick(tan.get()); }));
    EXPECT_EQ(box.BusyAtBox, "    ");
    EXPECT_EQ(Row(44, 4), "    ");
    // The next key works as ever.
    alg->Raises = -1;
    alg->Consumes = {acTan};
    D().FormKeyDown('T');
    EXPECT_EQ(alg->Keys, (std::vector<int>{acTan, acTan, acTan}));
}

// The pressed look once blocked the program for 50 ms per key.
TEST_F(DispatchTest, TwoKeysWithinThePressedTimeBothReachTheScreenInOrder) {
    AddModeScreens();
    auto one = Button('1', ac1);
    auto two = Button('2', ac2);
    std::vector<TImgButton*> buttons{one.get(), two.get()};
    D().SetButtons(&buttons);
    alg->Consumes = {ac1, ac2};
    // The second key comes before the first one's timer could end.
    D().FormKeyDown('1');
    EXPECT_TRUE(one->Pressed());
    EXPECT_EQ(alg->Keys, (std::vector<int>{ac1}));
    D().FormKeyDown('2');
    EXPECT_EQ(alg->Keys, (std::vector<int>{ac1, ac2}));
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkSleep), 0);
    // It released the first button and shows its own.
    EXPECT_FALSE(one->Pressed());
    EXPECT_TRUE(two->Pressed());
    EXPECT_EQ(Row(44, 4), "    ");
    WaitForRelease();
    EXPECT_FALSE(two->Pressed());
}

// -------------------------------------------------------- typed links

TEST_F(DispatchTest, AngleAndPrecisionGoToTheComputingScreens) {
    AddModeScreens();
    D().SetPrecision(3);
    D().SetAngle(amDegree);
    D().SetPrecision(12); // out of range: nobody hears of it
    EXPECT_EQ(alg->Precisions, (std::vector<int>{ac3}));
    EXPECT_EQ(rpn->Precisions, (std::vector<int>{ac3}));
    EXPECT_EQ(alg->Angles, (std::vector<int>{amDegree}));
    EXPECT_EQ(rpn->Angles, (std::vector<int>{amDegree}));
    // A screen without the link in a computing slot is passed over.
    alg->HasCompute = false;
    D().SetAngle(amRadian);
    EXPECT_EQ(alg->Angles.size(), 1u);
    EXPECT_EQ(rpn->Angles.back(), amRadian);
}

TEST_F(DispatchTest, VariableNamesGoToTheCurrentScreensInputLine) {
    AddModeScreens();
    alg->Variables = {{"y", "7"}};
    rpn->HasNameInsert = true;
    D().SetMode(mdRPN);
    Send({acVar});
    ASSERT_EQ(host.LCD.GetMenu()->Items()[0], "Y=7");
    const int redraws = rpn->Redraws;
    Send({acEnter});
    EXPECT_EQ(host.LCD.InputBuffer(), "Y");
    EXPECT_EQ(rpn->Redraws, redraws + 2);
    // Without the algebraic screen's link the menu is empty.
    alg->HasVariables = false;
    Send({acVar});
    EXPECT_EQ(host.LCD.GetMenu()->Items().Count(), 0);
    Send({acCancel});
}

TEST_F(DispatchTest, ModeDialogCarriesTheGraphicsFlagBothWays) {
    AddModeScreens();
    TFakeScreen* dlg = Add(scModeDlg, "any name");
    dlg->HasSettings = true;
    dlg->CloseCode = acOK;
    dlg->CloseResult = 1;
    alg->Graphics = true;
    D().SetMode(mdAlgebraic);
    D().SetAngle(amDegree);
    host.OnTop = true;
    Send({acMode});
    // Told apart by its slot, whatever its name.
    ASSERT_EQ(D().CurrentScreen(), dlg);
    EXPECT_TRUE(dlg->Given.Graphics);
    EXPECT_TRUE(dlg->Given.StayOnTop);
    EXPECT_EQ(dlg->Given.Angle, amDegree);
    dlg->Chosen = dlg->Given;
    dlg->Chosen.Graphics = false;
    Send({acOK});
    EXPECT_FALSE(alg->Graphics);
    EXPECT_EQ(D().CurrentScreen(), alg);
    EXPECT_EQ(D().Angle(), amDegree);
}

// Names once decided what a closing screen was: a plot dialog named as the
// mode dialog would have been taken for it.
TEST_F(DispatchTest, ScreensAreToldApartByTheirSlots) {
    AddModeScreens();
    TFakeScreen* dlg = Add(scPlotDlg, "ModeDlg");
    TFakeScreen* plot = Add(scPlot, "CalcObject");
    D().SetMode(mdAlgebraic);
    Send({acPlot});
    ASSERT_EQ(D().CurrentScreen(), dlg);
    dlg->CloseCode = acPlot;
    dlg->CloseResult = 2;
    Send({acPlot});
    EXPECT_EQ(D().CurrentScreen(), plot);
    plot->CloseCode = acCancel;
    Send({acCancel});
    EXPECT_EQ(D().CurrentScreen(), alg);
}

// ----------------------------------------------- the input line, dialogs

TEST_F(DispatchTest, InputLineComesBackAfterADialogOrThePlot) {
    AddModeScreens();
    alg->EmptiesInput = true;
    TFakeScreen* mode = Add(scModeDlg, "ModeDlg");
    mode->HasSettings = true;
    TFakeScreen* plotDlg = Add(scPlotDlg, "CalcPlotDlg");
    TFakeScreen* plot = Add(scPlot, "CalcPlot");
    D().SetMode(mdAlgebraic);
    const auto type = [this] {
        host.LCD.SetInputBuffer("SIN(1+2)");
        host.LCD.SetBufferPos(5);
    };

    // The mode dialog cancelled: the line and its cursor are back.
    type();
    mode->CloseCode = acCancel;
    Send({acMode});
    EXPECT_EQ(host.LCD.InputBuffer(), ""); // the dialog's fields use the line
    const int redraws = alg->Redraws;
    Send({acCancel});
    EXPECT_EQ(D().CurrentScreen(), alg);
    EXPECT_EQ(host.LCD.InputBuffer(), "SIN(1+2)");
    EXPECT_EQ(host.LCD.BufferPos(), 5);
    EXPECT_GT(alg->Redraws, redraws);

    // OK without a change of mode keeps it too; a new mode does not.
    mode->CloseCode = acOK;
    mode->CloseResult = 1;
    Send({acMode});
    mode->Chosen = mode->Given;
    Send({acOK});
    EXPECT_EQ(host.LCD.InputBuffer(), "SIN(1+2)");
    Send({acMode});
    mode->Chosen = mode->Given;
    mode->Chosen.Mode = mdRPN;
    Send({acOK});
    EXPECT_EQ(D().CurrentScreen(), rpn);
    EXPECT_EQ(host.LCD.InputBuffer(), "");

    // The plot road: back only when control returns to the screen.
    D().SetMode(mdAlgebraic);
    type();
    plotDlg->CloseCode = acPlot;
    plotDlg->CloseResult = 2;
    plot->CloseCode = acEdit;
    plot->CloseResult = 2;
    Send({acPlot, acPlot, acEdit}); // the dialog, PLOT, EDIT
    EXPECT_EQ(D().CurrentScreen(), plotDlg);
    EXPECT_EQ(host.LCD.InputBuffer(), "");
    plotDlg->CloseCode = acCancel;
    plotDlg->CloseResult = 0;
    Send({acCancel});
    EXPECT_EQ(D().CurrentScreen(), alg);
    EXPECT_EQ(host.LCD.InputBuffer(), "SIN(1+2)");
    plotDlg->CloseCode = acPlot;
    plotDlg->CloseResult = 2;
    plot->CloseCode = acCancel;
    plot->CloseResult = 0;
    Send({acPlot, acPlot, acCancel}); // the dialog, PLOT, CANCL in the plot
    EXPECT_EQ(D().CurrentScreen(), alg);
    EXPECT_EQ(host.LCD.InputBuffer(), "SIN(1+2)");
}

/*
 * Tests of the plot control. A fixture gives each test a parser holding a PROBE function whose
 * body the test chooses and which records every X it is called with, and a plot wired to that
 * parser with white paper, blue axes and a 1-pixel red pen. Each test sets a formula and a range,
 * calls Plot, Paint or DrawToBuffer, and compares the pixels of one colour in the zoom buffer with
 * pixels worked out by hand from the scale and the origin. Messages are caught by a recorder or by
 * the OnError hook, so tests can count how often each error is reported. One table of
 * failing-sample kinds drives both a drawing test and a reporting test.
 */
#include "formula/MathPlot.h"

#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "platform/Dialogs.h"
#include "platform/FloatGuard.h"
#include "platform/PngFile.h"
#include "tests/TestSupport.h"
#include "values/Ucomplex.h"
#include "values/Umathobj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using TPixel = std::pair<int, int>;
using TPixels = std::set<TPixel>;

// Three distinct colours let Pixels split the buffer into background, curve and axes; if two were
// equal, their pixel sets would merge and the comparisons would fail.
constexpr TColor Paper = clWhite;
constexpr TColor Ink = clRed;
constexpr TColor AxesInk = clBlue;

// PROBE(X): a function of the test's choosing, so that the plot's handling
// of every kind of sample is tested whatever the built-in functions do.
using TProbeBody = std::function<std::unique_ptr<TMathObject>(long double x)>;

// The table row under which the probe is inserted; formulas write it as PROBE(X), and this matches
// because the parser compares names without case by default.
const TMathFuncRow ProbeRow = {"Probe", 0, 1, false, nullptr};

// A parser function that records the real part of its argument and returns whatever the test's
// body makes of it, so a test can feed the plot any kind of sample.
class TProbeFunc : public TMathFunc {
public:
    TProbeFunc(TMathParser* owner, TProbeBody body, std::vector<long double>* calls)
        : TMathFunc(owner, ProbeRow), FBody(std::move(body)), FCalls(calls) {}

    // An argument that is not a single gives no result and is not recorded. The X is pushed before
    // the body runs, so a body that throws still leaves its sample in calls; this is why the gap
    // tests see 201 calls even when every left sample raises.
    std::unique_ptr<TMathObject> Calc(const TMathObjectList& args) override {
        const auto* x = dynamic_cast<const TMathSingle*>(args.Get(0));
        if (!x) return nullptr;
        if (FCalls) FCalls->push_back(x->GetValue().GetRe());
        return FBody(x->GetValue().GetRe());
    }

private:
    TProbeBody FBody;
    // Not owned: it points at the fixture's calls vector. A nullptr turns recording off.
    std::vector<long double>* FCalls;
};

// Wraps y as a real single with a zero imaginary part; y is narrowed to double first, so a sample
// carries only double precision.
std::unique_ptr<TMathObject> Number(long double y) {
    return std::make_unique<TMathSingle>(TQComplex::Exact(double(y), 0));
}

// A 70 x 70 control (the default bounds) with a 1-pixel red pen on white
// paper, blue axes and its own parser holding PROBE.
struct TPlotFixture {
    // The default body returns X itself, so the plotted curve is y = X. The probe is moved into
    // the parser's function table at position 1, and the parser owns it from then on; the pen
    // colour and width are set after SetParser, on the plot's own pen.
    explicit TPlotFixture(TProbeBody body = [](long double x) { return Number(x); }) {
        parser.InsertFunc(std::make_unique<TProbeFunc>(&parser, std::move(body), &calls), 1);
        plot.SetParser(&parser);
        plot.SetColor(Paper);
        plot.SetAxesColor(AxesInk);
        plot.GetPen()->SetColor(Ink);
        plot.GetPen()->SetWidth(1);
    }

    // The pixels of colour c in the zoom buffer.
    TPixels Pixels(TColor c) const {
        // Only the zoom buffer is scanned, not the view, so every expected pixel is in buffer
        // coordinates without the border offset.
        TPixels found;
        const TBitmap& b = plot.GetZoomBuffer();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.Pixels(x, y) == c) found.insert({x, y});
        return found;
    }

    // Declared first, so the recorder is in place before the parser and the plot are built and
    // outlives both; messages raised while they are made or destroyed are still caught.
    TScopedMessageRecorder messages;
    TMathParser parser;
    TMathPlot plot;
    std::vector<long double> calls;
};

// The pixels (32 + k, 32 - k) of the line y = X on the default control.
TPixels Diagonal(int from, int to) {
    // On the default range -1..1 both scales are 32 and the origin is (32, 32), and rows grow
    // downward, so X = k/32 lands at column 32 + k and row 32 - k; for example k = 31 gives (63,
    // 1).
    TPixels d;
    for (int k = from; k <= to; ++k)
        d.insert({32 + k, 32 - k});
    return d;
}

// A horizontal run on row y, with both from and to included.
TPixels Row(int y, int from, int to) {
    TPixels r;
    for (int x = from; x <= to; ++x)
        r.insert({x, y});
    return r;
}

// The union of two sets; a is taken by value, so the caller's set is left unchanged.
TPixels Join(TPixels a, const TPixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// ------------------------------------------------------------ geometry

TEST(MathPlotGeometry, DefaultControlIs64PixelsAcrossWithAxesAt32) {
    // A plot built alone, with no fixture, so the defaults are checked before any setter runs.
    TScopedMessageRecorder messages;
    TMathPlot plot;
    EXPECT_EQ(plot.GetLeft(), 10);
    EXPECT_EQ(plot.GetTop(), 10);
    EXPECT_EQ(plot.GetWidth(), 70);
    EXPECT_EQ(plot.GetHeight(), 70);
    EXPECT_EQ(plot.GetBorder(), 3);
    EXPECT_EQ(plot.GetZoomFact(), 100);
    EXPECT_EQ(plot.GetMoveStep(), 5);
    EXPECT_EQ(plot.GetStep(), 0.01L);
    EXPECT_EQ(plot.GetDimension(), mPlot2D);
    EXPECT_EQ(plot.GetAxesColor(), clBlack);
    EXPECT_FALSE(plot.GetPlotted());
    EXPECT_EQ(plot.GetMathParser(), nullptr);
    EXPECT_EQ(plot.GetFunction(), "");

    // The zoom buffer is 70 - 2 * 3 = 64 pixels square, while the view buffer covers the whole
    // control. The scale is 64 pixels over a range of width 2, giving 32, and the origin is (0 -
    // (-1)) * 32 = 32.
    EXPECT_EQ(plot.GetZoomBuffer().Width(), 64);
    EXPECT_EQ(plot.GetZoomBuffer().Height(), 64);
    EXPECT_EQ(plot.GetViewBuffer().Width(), 70);
    EXPECT_EQ(plot.GetViewBuffer().Height(), 70);
    EXPECT_EQ(plot.GetXScale(), 32);
    EXPECT_EQ(plot.GetYScale(), 32);
    EXPECT_EQ(plot.GetXOrigin(), 32);
    EXPECT_EQ(plot.GetYOrigin(), 32);
    EXPECT_TRUE(messages.Entries.empty());
}

TEST(MathPlotGeometry, AxesAreOnePixelLinesThroughTheOrigin) {
    // A probe value of 10 lies far above YFinish 1, so nothing is inked and only the axes remain:
    // row 32 and column 32, with their crossing pixel in both sets.
    TPlotFixture f([](long double) { return Number(10); }); // off the range
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    EXPECT_EQ(f.Pixels(AxesInk), Join(Row(32, 0, 63), [] {
                  TPixels column;
                  for (int y = 0; y < 64; ++y)
                      column.insert({32, y});
                  return column;
              }()));
}

// XStart is set before XFinish, and 0 < 1 keeps the range valid in between. The scale becomes 64 /
// 10 = 6.4 and the origin (0 - 0) * 6.4 = 0. The curve y = 0 covers the axis crossing at (0, 32),
// so the expected axis column leaves that pixel out.
TEST(MathPlotGeometry, RangeFromZeroPutsTheVerticalAxisOnColumnZero) {
    TPlotFixture f([](long double) { return Number(0); });
    f.plot.SetXStart(0);
    f.plot.SetXFinish(10);
    EXPECT_EQ(f.plot.GetXScale(), 6.4L);
    EXPECT_EQ(f.plot.GetXOrigin(), 0);
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    ASSERT_FALSE(f.calls.empty());
    EXPECT_EQ(f.calls.front(), 0);
    EXPECT_EQ(f.calls.back(), 10);
    // y = 0 spans the whole width, over the horizontal axis.
    EXPECT_EQ(f.Pixels(Ink), Row(32, 0, 63));
    TPixels axis;
    for (int y = 0; y < 64; ++y)
        if (y != 32) axis.insert({0, y});
    EXPECT_EQ(f.Pixels(AxesInk), axis);
}

// Paint copies the zoom buffer into the canvas and the view at the border offset 3, and the
// 3-pixel frame shows the control's yellow colour. Buffer pixel (40, 24) is k = 8 on the diagonal
// y = X.
TEST(MathPlotGeometry, PaintShowsTheZoomBufferInsideTheBorder) {
    TPlotFixture f;
    f.plot.SetColor(clYellow);
    f.plot.SetFunction("PROBE(X)");
    f.plot.Paint();
    const TBitmap& canvas = f.plot.GetCanvasBitmap();
    const TBitmap& zoom = f.plot.GetZoomBuffer();
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) {
            const bool inside = x >= 3 && x < 67 && y >= 3 && y < 67;
            const TColor expected = inside ? zoom.Pixels(x - 3, y - 3) : TColor(clYellow);
            ASSERT_EQ(canvas.Pixels(x, y), expected) << x << "," << y;
            ASSERT_EQ(f.plot.GetViewBuffer().Pixels(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(canvas.Pixels(3 + 40, 3 + 24), Ink);
}

// ----------------------------------------------------------------- curve

TEST(MathPlotCurve, LineYEqualsXSetsTheDiagonalPixels) {
    // Set by name alone: "X" is compiled by the parser, with no probe involved.
    TPlotFixture f;
    f.plot.SetFunction("X");
    f.plot.Plot();
    EXPECT_TRUE(f.plot.GetPlotted());
    // (0, 64) and (64, 0) lie just outside the 64 x 64 buffer.
    EXPECT_EQ(f.Pixels(Ink), Diagonal(-31, 31));
    EXPECT_TRUE(f.messages.Entries.empty());
}

// A range of width 2 at step 0.01 gives 200 intervals, and both ends are sampled, so there are 201
// calls.
TEST(MathPlotCurve, SamplesRunFromXStartToXFinishEachOnce) {
    TPlotFixture f;
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    ASSERT_EQ(f.calls.size(), 201u);
    EXPECT_EQ(f.calls.front(), -1);
    EXPECT_EQ(f.calls.back(), 1);
    // Each sample is XStart + k * Step, not a running sum.
    EXPECT_EQ(f.calls[100], 0);
    EXPECT_NEAR(double(f.calls[150]), 0.5, 1e-15);
}

// The cut points ±0.505 fall between samples, so the last left sample is -0.51, at column 15 on
// row 32 - 0.5 * 32 = 16, and the first right one is 0.51, at column 48 on row 48.
TEST(MathPlotCurve, PenLiftsOffTheRangeAndResumesWithAMove) {
    // y = 0.5 left of -0.505, off the range in the middle, -0.5 right of 0.505.
    TPlotFixture f([](long double x) {
        return Number(x < -0.505L ? 0.5L : x > 0.505L ? -0.5L : 10);
    });
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    // Rows 16 and 48; no line joins (15, 16) to (48, 48).
    EXPECT_EQ(f.Pixels(Ink), Join(Row(16, 0, 15), Row(48, 48, 63)));
}

// Only the pixel and its right and upper neighbours are required, and k stays within -30..30 so
// those neighbours remain inside the buffer.
TEST(MathPlotCurve, WidePenDrawsTheSameCurveThicker) {
    TPlotFixture f;
    f.plot.GetPen()->SetWidth(3);
    f.plot.SetFunction("X");
    f.plot.Plot();
    const TPixels ink = f.Pixels(Ink);
    for (const TPixel& p : Diagonal(-30, 30)) {
        EXPECT_TRUE(ink.count(p));
        EXPECT_TRUE(ink.count({p.first + 1, p.second}));
        EXPECT_TRUE(ink.count({p.first, p.second - 1}));
    }
}

// Failing samples lift the pen; the plot goes on and counts as done.
struct TGapCase {
    const char* Name;
    TProbeBody Body;
};

// Holds nothing itself; each instance receives one TGapCase as its parameter.
class MathPlotGaps : public ::testing::TestWithParam<TGapCase> {};

// The body fails only for x < 0, so the samples 0..1 draw the right half of the diagonal, k =
// 0..31. All 201 calls happen because a failing sample does not stop the loop, and with no hook
// set, no message is shown for any kind.
TEST_P(MathPlotGaps, FailingSamplesLeftOfZeroLeaveAGap) {
    const TProbeBody fail = GetParam().Body;
    TPlotFixture f([fail](long double x) { return x < 0 ? fail(x) : Number(x); });
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    EXPECT_TRUE(f.plot.GetPlotted());
    EXPECT_EQ(f.calls.size(), 201u) << "every sample was taken";
    EXPECT_EQ(f.Pixels(Ink), Diagonal(0, 31));
    EXPECT_TRUE(f.messages.Entries.empty());
}

// The kinds of sample that fail: no object, a thrown Exception, a thrown EInvalidOp, a text, a
// truth value, a complex with a non-zero imaginary part, an infinity, a NaN, and a real far
// outside the range. The last lambda names each instance after its Name.
INSTANTIATE_TEST_SUITE_P(
    EachKind, MathPlotGaps,
    ::testing::Values(
        TGapCase{"NoResult", [](long double) { return std::unique_ptr<TMathObject>(); }},
        TGapCase{"Raises",
                 [](long double) -> std::unique_ptr<TMathObject> {
                     throw Exception("Division by zero");
                 }},
        TGapCase{"MathError",
                 [](long double) -> std::unique_ptr<TMathObject> { throw EInvalidOp(); }},
        TGapCase{"Text", [](long double) { return std::make_unique<TMathString>("0"); }},
        TGapCase{"TruthValue",
                 [](long double) {
                     auto b = std::make_unique<TMathBool>(false);
                     return std::unique_ptr<TMathObject>(std::move(b));
                 }},
        TGapCase{
            "Complex",
            [](long double x) { return std::make_unique<TMathSingle>(TQComplex(double(x), 1)); }},
        TGapCase{"Infinite",
                 [](long double) { return Number(std::numeric_limits<double>::infinity()); }},
        TGapCase{"NotANumber",
                 [](long double) { return Number(std::numeric_limits<double>::quiet_NaN()); }},
        TGapCase{"Huge", [](long double) { return Number(1e300); }}),
    [](const ::testing::TestParamInfo<TGapCase>& info) { return info.param.Name; });

// The line falls from (0, 0) at X = -1 to (63, 63) at k = 31; X = 1 would map to (64, 64), just
// outside the buffer, so the expected set stops at k = 31 while k = -32 stays.
TEST(MathPlotCurve, BuiltInFormulasPlotWithTheirGaps) {
    TPlotFixture f;
    f.plot.SetFunction("-X");
    f.plot.Plot();
    TPixels falling;
    for (int k = -32; k <= 31; ++k)
        falling.insert({32 + k, 32 + k});
    EXPECT_EQ(f.Pixels(Ink), falling);

    // The factorial has no value below 0: only the right half is drawn.
    f.plot.SetXStart(-2);
    // Each end is set while the other still leaves a valid range, and this range stays in place
    // for the three formulas that follow: 16 pixels a unit on both axes, the vertical axis on
    // column 32, and y = 0 on row 48.
    f.plot.SetXFinish(2);
    f.plot.SetYStart(-1);
    f.plot.SetYFinish(3);
    f.plot.SetFunction("X!");
    f.plot.Plot();
    EXPECT_TRUE(f.plot.GetPlotted());
    const TPixels ink = f.Pixels(Ink);
    ASSERT_FALSE(ink.empty());
    for (const TPixel& p : ink)
        EXPECT_GE(p.first, f.plot.GetXOrigin()) << p.first << "," << p.second;
    // 16 pixels a unit, y = 0 on row 48: 0! = 1! = 1 on row 32.
    for (const TPixel& p : Row(32, 32, 62))
        EXPECT_TRUE(ink.count(p)) << p.first;

    // No real root below 0.
    f.plot.SetFunction("Sqrt(X)");
    // At X = 1 the column is 32 + 16 = 48, and Sqrt(1) = 1 lands on row 48 - 16 = 32.
    f.plot.Plot();
    EXPECT_TRUE(f.plot.GetPlotted());
    ASSERT_FALSE(f.Pixels(Ink).empty());
    for (const TPixel& p : f.Pixels(Ink))
        EXPECT_GE(p.first, f.plot.GetXOrigin()) << p.first << "," << p.second;
    EXPECT_TRUE(f.Pixels(Ink).count({48, 32})) << "Sqrt(1)";

    // Division by zero at 0 leaves a gap between the two branches.
    f.plot.SetFunction("1/X");
    // X = -2 is column 0, and 1 / -2 = -0.5 is row (3 + 0.5) * 16 = 56; X = 1 gives (48, 32).
    f.plot.Plot();
    EXPECT_TRUE(f.plot.GetPlotted());
    EXPECT_TRUE(f.Pixels(Ink).count({0, 56})) << "1/-2";
    EXPECT_TRUE(f.Pixels(Ink).count({48, 32})) << "1/1";
    EXPECT_TRUE(f.messages.Entries.empty());
}

TEST(MathPlotCurve, ARangeFarFromZeroPlotsWithTheOriginOutOfReach) {
    // The origin lies some 6e13 columns to the left: computed as an int it
    // would overflow; the curve itself is on the buffer.
    TPlotFixture f([](long double) { return Number(0); });
    // XFinish is moved first because XStart = 1e12 with the finish still at 1 would be refused.
    // The origin, -1e12 * 64 columns, lies beyond int and reads as int's minimum. Since the curve
    // y = 0 covers all of row 32, no axis pixel is left to see.
    f.plot.SetXFinish(1e12L + 1);
    f.plot.SetXStart(1e12L);
    EXPECT_EQ(f.plot.GetXOrigin(), std::numeric_limits<int>::min());
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    EXPECT_EQ(f.Pixels(Ink), Row(32, 0, 63));
    EXPECT_TRUE(f.Pixels(AxesInk).empty());
}

// At step 1e-6, the range of 2e6 would need 2e12 intervals. The step property keeps what was set,
// while the plot samples MaxSamples + 1 times and still ends exactly on XFinish.
TEST(MathPlotCurve, AVeryFineStepIsWidenedToTheSampleLimit) {
    TPlotFixture f([](long double) { return Number(0); });
    f.plot.SetXStart(-1e6L);
    f.plot.SetXFinish(1e6L);
    f.plot.SetStep(0.000001L);
    EXPECT_EQ(f.plot.GetStep(), 0.000001L);
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    EXPECT_EQ(f.calls.size(), size_t(TMathPlot::MaxSamples + 1));
    EXPECT_EQ(f.calls.back(), 1e6L);
}

// With x deleted from the parser, the full diagonal shows that the plot supplies x again before it
// samples.
TEST(MathPlotCurve, XThatTheFormulaDeletedComesBack) {
    TPlotFixture f;
    ASSERT_TRUE(f.parser.DeleteObject("x"));
    f.plot.SetFunction("PROBE(X)");
    f.plot.Plot();
    EXPECT_EQ(f.Pixels(Ink), Diagonal(-31, 31));
}

// -------------------------------------------------------------- messages

TEST(MathPlotMessages, EachPlotErrorIsShownOncePerChange) {
    TPlotFixture f;
    // With no parser, three paints show the error only once.
    f.plot.SetParser(nullptr);
    f.plot.SetFunction("X");
    for (int i = 0; i < 3; ++i)
        f.plot.Paint();
    ASSERT_EQ(f.messages.Messages(), std::vector<AnsiString>{"Not assigned math parser!"});
    const TMessageRecorder::TEntry* box = f.messages.Last(TMessageRecorder::rkMessageBox);
    EXPECT_EQ(box->Caption, "DARazu Error!");
    EXPECT_EQ(box->Flags & MB_ICONERROR, unsigned(MB_ICONERROR));
    EXPECT_FALSE(f.plot.GetPlotted());

    f.messages.Clear();
    f.plot.SetParser(&f.parser);
    // A formula of blanks counts as no function at all.
    f.plot.SetFunction("  ");
    for (int i = 0; i < 3; ++i)
        f.plot.DrawToBuffer();
    EXPECT_EQ(f.messages.Messages(), std::vector<AnsiString>{"Not assigned function!"});

    f.messages.Clear();
    // The compile error is shown once, and the buffer still gets paper and axes.
    f.plot.SetFunction("(X");
    for (int i = 0; i < 3; ++i)
        f.plot.Paint();
    EXPECT_EQ(f.messages.Messages(), std::vector<AnsiString>{"Math parser compile error!"});
    EXPECT_FALSE(f.plot.GetPlotted());
    // The buffer shows paper and axes only.
    EXPECT_TRUE(f.Pixels(Ink).empty());
    EXPECT_FALSE(f.Pixels(AxesInk).empty());

    // A new range reports again; the same formula set again does not.
    f.messages.Clear();
    // Setting the same text again raises no new report; a changed range reports once more, and
    // only on its first paint.
    f.plot.SetFunction("(X");
    f.plot.Paint();
    EXPECT_TRUE(f.messages.Entries.empty());
    f.plot.SetYFinish(2);
    f.plot.Paint();
    f.plot.Paint();
    EXPECT_EQ(f.messages.Messages(), std::vector<AnsiString>{"Math parser compile error!"});

    // A good formula plots without a word.
    f.messages.Clear();
    f.plot.SetFunction("X");
    f.plot.Paint();
    EXPECT_TRUE(f.plot.GetPlotted());
    EXPECT_TRUE(f.messages.Entries.empty());
}

TEST(MathPlotMessages, AnOwnersHookTakesTheMessagesInPlaceOfTheBox) {
    TPlotFixture f;
    std::vector<AnsiString> heard;
    // The hook takes every message in place of the box, so the recorder stays empty.
    f.plot.OnError = [&heard](const AnsiString& text) { heard.push_back(text); };
    f.plot.SetFunction("(X");
    f.plot.Paint();
    f.plot.Paint();
    EXPECT_EQ(heard, std::vector<AnsiString>{"Math parser compile error!"});
    // Tried anew, the same formula is reported again.
    f.plot.ResetErrors();
    EXPECT_FALSE(f.plot.GetPlotted());
    f.plot.DrawToBuffer();
    EXPECT_EQ(heard.size(), 2u);
    // Refusals too.
    f.plot.SetBorder(35);
    EXPECT_EQ(heard.back(), "Invalid value for plotting board!");
    EXPECT_EQ(f.plot.GetBorder(), 3);
    EXPECT_TRUE(f.messages.Entries.empty());
}

// With a hook, the first failing sample of a plot is reported: an error of
// the formula (no result, a raise), never a value that merely does not
// plot.
TEST_P(MathPlotGaps, AnOwnersHookHearsOfTheFirstFailingSampleOnly) {
    // Two rounds of plotting show that a second plot of the same formula adds no second report.
    // Only NoResult, Raises and MathError count as failures; the other kinds just leave a gap.
    const TProbeBody fail = GetParam().Body;
    TPlotFixture f([fail](long double x) { return x < 0 ? fail(x) : Number(x); });
    std::vector<AnsiString> heard;
    f.plot.OnError = [&heard](const AnsiString& text) { heard.push_back(text); };
    f.plot.SetFunction("PROBE(X)");
    for (int i = 0; i < 2; ++i) {
        f.plot.Plot();
        f.plot.Paint();
        EXPECT_TRUE(f.plot.GetPlotted());
        EXPECT_EQ(f.Pixels(Ink), Diagonal(0, 31));
        const std::string name = GetParam().Name;
        const bool failure = name == "NoResult" || name == "Raises" || name == "MathError";
        ASSERT_EQ(heard.size(), failure ? 1u : 0u) << i;
        if (failure) {
            EXPECT_FALSE(heard[0].empty());
        }
        if (name == "Raises") {
            EXPECT_NE(heard[0].find("Division by zero"), std::string::npos);
        }
    }
    EXPECT_TRUE(f.messages.Entries.empty());
}

TEST(MathPlotMessages, ABadBorderKeepsTheOldOne) {
    TPlotFixture f;
    // 35 and 40 leave no buffer on a 70-pixel control, and -1 is negative; each is refused with
    // the box and its caption, and the buffer stays 64 wide.
    for (int bad : {35, 40, -1}) {
        f.messages.Clear();
        f.plot.SetBorder(bad);
        EXPECT_EQ(f.plot.GetBorder(), 3) << bad;
        ASSERT_EQ(f.messages.Messages(),
                  std::vector<AnsiString>{"Invalid value for plotting board!"})
            << bad;
        EXPECT_EQ(f.messages.Last(TMessageRecorder::rkMessageBox)->Caption, "DARazu Error!");
    }
    EXPECT_EQ(f.plot.GetZoomBuffer().Width(), 64);

    f.messages.Clear();
    // 34 leaves 70 - 68 = 2 pixels, and 0 gives the buffer the whole 70.
    f.plot.SetBorder(34);
    EXPECT_EQ(f.plot.GetBorder(), 34);
    EXPECT_EQ(f.plot.GetZoomBuffer().Width(), 2);
    f.plot.SetBorder(0);
    EXPECT_EQ(f.plot.GetZoomBuffer().Width(), 70);
    EXPECT_TRUE(f.messages.Entries.empty());

    // Only the height forbids this one.
    f.plot.SetBounds(0, 0, 100, 20);
    f.plot.SetBorder(10);
    EXPECT_EQ(f.plot.GetBorder(), 0);
    EXPECT_EQ(f.messages.Messages().size(), 1u);
}

TEST(MathPlotMessages, ARangeWithEqualOrEndlessEndsIsRefused) {
    TPlotFixture f;
    struct {
        // A pointer to a setter, so one loop can run every refused value through its own end.
        void (TMathPlot::*Set)(long double);
        long double Value;
    } refused[] = {
        {&TMathPlot::SetXStart, 1},
        {&TMathPlot::SetXFinish, -1},
        {&TMathPlot::SetYStart, 1},
        {&TMathPlot::SetYFinish, -1},
        {&TMathPlot::SetXStart, std::numeric_limits<long double>::quiet_NaN()},
        {&TMathPlot::SetYFinish, std::numeric_limits<long double>::infinity()},
    };
    // The first four values make an end equal to the other end (1 or -1); the last two are not
    // finite. Each is refused, and all four ends and the scale keep their defaults.
    for (const auto& r : refused) {
        f.messages.Clear();
        (f.plot.*r.Set)(r.Value);
        EXPECT_EQ(f.messages.Messages(),
                  std::vector<AnsiString>{"Invalid value for plotting board!"});
    }
    EXPECT_EQ(f.plot.GetXStart(), -1);
    EXPECT_EQ(f.plot.GetXFinish(), 1);
    EXPECT_EQ(f.plot.GetYStart(), -1);
    EXPECT_EQ(f.plot.GetYFinish(), 1);
    EXPECT_EQ(f.plot.GetXScale(), 32);
}

// -------------------------------------------------------- zoom and scroll

TEST(MathPlotZoom, ZoomStepsAndStepBound) {
    TPlotFixture f;
    // ZoomOut at 100 stays at 100, and each ZoomIn adds 10. At 120 the buffer is 64 * 1.2 = 76.8,
    // truncated to 76, so the scale is 76 / 2 = 38 and the origin is 38.
    f.plot.ZoomOut();
    EXPECT_EQ(f.plot.GetZoomFact(), 100);
    f.plot.ZoomIn();
    f.plot.ZoomIn();
    EXPECT_EQ(f.plot.GetZoomFact(), 120);
    EXPECT_EQ(f.plot.GetZoomBuffer().Width(), 76); // 64 * 1.2, truncated
    EXPECT_EQ(f.plot.GetXScale(), 38);
    EXPECT_EQ(f.plot.GetXOrigin(), 38);
    f.plot.ZoomOut();
    EXPECT_EQ(f.plot.GetZoomFact(), 110);

    // A fractional zoom is truncated, and 0.5 is refused, keeping 150.
    f.plot.SetZoomFact(150.9L);
    EXPECT_EQ(f.plot.GetZoomFact(), 150);
    f.plot.SetZoomFact(0.5L);
    EXPECT_EQ(f.plot.GetZoomFact(), 150);

    // 1e-7 is refused and the step stays 0.01, while 1e-6 was accepted in the sample-limit case,
    // so the lower bound lies between the two.
    f.plot.SetStep(0.0000001L);
    EXPECT_EQ(f.plot.GetStep(), 0.01L);
    f.plot.SetStep(0.5L);
    EXPECT_EQ(f.plot.GetStep(), 0.5L);
}

TEST(MathPlotZoom, ScrollStaysWithinTheZoomBuffer) {
    TPlotFixture f;
    // The scroll limit is the buffer size minus the window size: 0 at 64, and 76 - 64 = 12 after
    // two zoom steps. Moves clamp to 0..limit, and a move without an argument uses MoveStep 5:
    // down 8, then up 5, gives 3.
    f.plot.MoveRight(); // the buffer fits the window: nowhere to go
    EXPECT_EQ(f.plot.GetScrollX(), 0);
    f.plot.ZoomIn();
    f.plot.ZoomIn(); // 76 x 76: the window may move 12 pixels
    f.plot.MoveRight(3);
    EXPECT_EQ(f.plot.GetScrollX(), 3);
    f.plot.MoveLeft(5);
    EXPECT_EQ(f.plot.GetScrollX(), 0);
    f.plot.MoveRight(100);
    EXPECT_EQ(f.plot.GetScrollX(), 12);
    f.plot.MoveDown();
    EXPECT_EQ(f.plot.GetScrollY(), 5);
    f.plot.MoveDown(-100); // a negative step cannot leave the buffer either
    EXPECT_EQ(f.plot.GetScrollY(), 0);
    f.plot.MoveDown(8);
    f.plot.MoveUp();
    EXPECT_EQ(f.plot.GetScrollY(), 3);

    // The window shows the buffer from the scroll offset.
    f.plot.SetFunction("X");
    // The canvas shows the buffer from the scroll offset (12, 3), plus the border of 3.
    f.plot.Paint();
    for (int y = 3; y < 67; ++y)
        for (int x = 3; x < 67; ++x)
            ASSERT_EQ(f.plot.GetCanvasBitmap().Pixels(x, y),
                      f.plot.GetZoomBuffer().Pixels(x - 3 + 12, y - 3 + 3));

    // Zooming out clamps the offsets to the smaller buffer.
    f.plot.ZoomOut();
    // At 110 the buffer is 70, so the limit is 6 and X is clamped from 12 to 6 while Y stays 3; at
    // 100 both become 0.
    EXPECT_EQ(f.plot.GetScrollX(), 6);
    EXPECT_EQ(f.plot.GetScrollY(), 3);
    f.plot.ZoomOut();
    EXPECT_EQ(f.plot.GetScrollX(), 0);
    EXPECT_EQ(f.plot.GetScrollY(), 0);
}

TEST(MathPlotZoom, AZoomBelowHundredShowsTheBufferAtTheFarEdges) {
    TPlotFixture f;
    // At 50 the 32-pixel buffer is narrower than the window, the offset is 32 - 64 = -32, and
    // moving leaves it there.
    f.plot.SetZoomFact(50); // 32 x 32 in a 64 x 64 window
    EXPECT_EQ(f.plot.GetScrollX(), -32);
    f.plot.MoveLeft();
    f.plot.MoveRight();
    EXPECT_EQ(f.plot.GetScrollX(), -32);
    f.plot.SetZoomFact(200);
    EXPECT_EQ(f.plot.GetScrollX(), 0) << "back on the buffer";
}

TEST(MathPlotZoom, ZoomStopsBeforeTheBufferGrowsTooLarge) {
    TPlotFixture f;
    // Inside the 3-pixel border the area is 1000 x 1000; 500% would make 5000 x 5000, over
    // MaxZoomPixels, so the zoom stays 100, while 200% (2000 x 2000) fits.
    f.plot.SetBounds(0, 0, 1006, 1006); // 1000 x 1000 inside
    f.plot.SetZoomFact(500);
    EXPECT_EQ(f.plot.GetZoomFact(), 100) << "5000 x 5000 would pass the bound";
    f.plot.SetZoomFact(200);
    EXPECT_EQ(f.plot.GetZoomFact(), 200);
    // Grown, the control keeps the largest zoom that fits: 4095 x 4095.
    f.plot.SetBounds(0, 0, 2106, 2106);
    EXPECT_EQ(f.plot.GetZoomFact(), 195);
    EXPECT_EQ(f.plot.GetZoomBuffer().Width(), 4095);
    EXPECT_LE(1LL * f.plot.GetZoomBuffer().Width() * f.plot.GetZoomBuffer().Height(),
              TMathPlot::MaxZoomPixels);
    f.plot.ZoomIn();
    EXPECT_EQ(f.plot.GetZoomFact(), 195);
}

// ------------------------------------------------------- state and repaint

TEST(MathPlotState, ChangesAskForARepaintAndAPlotAnew) {
    TPlotFixture f;
    int repaints = 0;
    // Counts the plot's requests to repaint.
    f.plot.OnRepaint = [&] { ++repaints; };
    f.plot.SetFunction("X");
    f.plot.DrawToBuffer();
    EXPECT_TRUE(f.plot.GetPlotted());
    EXPECT_GE(repaints, 2); // the new formula, the finished plot

    // Every change here clears Plotted and asks for at least one repaint; even SetPen with the
    // plot's own pen counts as a change.
    const std::vector<std::function<void()>> changes = {
        [&] { f.plot.SetFunction("PROBE(X)"); },
        [&] { f.plot.SetXStart(-2); },
        [&] { f.plot.SetYStart(-2); },
        [&] { f.plot.SetStep(0.02L); },
        [&] { f.plot.ZoomIn(); },
        [&] { f.plot.SetBorder(2); },
        [&] { f.plot.SetBounds(0, 0, 80, 80); },
        [&] { f.plot.SetPen(f.plot.GetPen()); },
        [&] { f.plot.SetColor(clAqua); },
        [&] { f.plot.SetAxesColor(clGreen); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        f.plot.DrawToBuffer();
        ASSERT_TRUE(f.plot.GetPlotted()) << i;
        repaints = 0;
        changes[i]();
        EXPECT_FALSE(f.plot.GetPlotted()) << i;
        EXPECT_GE(repaints, 1) << i;
    }
    // Scrolling only shows another part of the same plot.
    f.plot.DrawToBuffer();
    // MoveRight with the default step still passes Plotted, since the buffer is not redrawn.
    f.plot.MoveRight();
    EXPECT_TRUE(f.plot.GetPlotted());
    // The parser is taken without a redraw.
    f.plot.SetParser(nullptr);
    EXPECT_TRUE(f.plot.GetPlotted());
}

TEST(MathPlotState, AnInvisibleControlPaintsNothingButDrawsToItsBuffer) {
    TPlotFixture f;
    f.plot.SetFunction("X");
    // Paint does nothing while the control is hidden, but DrawToBuffer still plots; the buffer
    // canvas is control-sized, so buffer pixel (40, 24) is at (43, 27).
    f.plot.SetVisible(false);
    f.plot.Paint();
    EXPECT_FALSE(f.plot.GetPlotted());
    f.plot.DrawToBuffer();
    EXPECT_TRUE(f.plot.GetPlotted());
    EXPECT_EQ(f.plot.GetBufferCanvas()->Pixels(3 + 40, 3 + 24), Ink);
}

TEST(MathPlotState, SetPenCopiesColourStyleAndWidth) {
    TPlotFixture f;
    TPen pen;
    pen.SetColor(clGreen);
    pen.SetStyle(psDot);
    pen.SetWidth(4);
    pen.SetMode(pmXor);
    // Colour, style and width are copied, but the mode stays pmCopy.
    f.plot.SetPen(&pen);
    EXPECT_EQ(f.plot.GetPen()->Color(), clGreen);
    EXPECT_EQ(f.plot.GetPen()->Style(), psDot);
    EXPECT_EQ(f.plot.GetPen()->Width(), 4);
    EXPECT_EQ(f.plot.GetPen()->Mode(), pmCopy);
}

// ----------------------------------------------------------------- picture

TEST(MathPlotPicture, SineOverMinusPiToPiAsPng) {
    TPlotFixture f;
    // A 322 x 202 control with a border of 1 gives a 320 x 200 buffer.
    f.plot.SetBounds(0, 0, 322, 202);
    f.plot.SetBorder(1);
    f.plot.SetXStart(-3.141592653589793L);
    f.plot.SetXFinish(3.141592653589793L);
    f.plot.SetYStart(-1.2L);
    f.plot.SetYFinish(1.2L);
    f.plot.GetPen()->SetWidth(2);
    f.plot.SetFunction("Sin(x)");
    f.plot.DrawToBuffer();
    ASSERT_TRUE(f.plot.GetPlotted());
    const TBitmap& view = f.plot.GetViewBuffer();
    // Zero crossings at -pi, 0 and pi; the top at pi/2, the bottom at -pi/2.
    const int x0 = 1 + f.plot.GetXOrigin();
    const int y0 = 1 + f.plot.GetYOrigin();
    EXPECT_EQ(view.Pixels(x0, y0), Ink);
    const int top = 1 + int(f.plot.GetYOrigin() - std::trunc(f.plot.GetYScale()));
    const int quarter = int(std::trunc(1.5707963267948966L * f.plot.GetXScale()));
    EXPECT_EQ(view.Pixels(x0 + quarter, top), Ink);
    EXPECT_EQ(view.Pixels(x0 - quarter, y0 + (y0 - top)), Ink);
    // The picture is saved as an artifact for viewing; nothing reads it back.
    SaveBitmapToPng(view, ArtifactPath("math_plot_sine.png"));
}

} // namespace

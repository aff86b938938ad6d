// Simpson integration: values, refusals and their messages, the log, the
// result format and the integral picture.

#include "platform/Locale.h"
#include "tests/TestSupport.h"
#include "tests/formula/FormulaCaseSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

constexpr TAngleMeasure D = amDegree;
constexpr TAngleMeasure R = amRadian;

TEST(SimpsonIntegration, ValuesAndRefusals) {
    TMathParser parser;
    // The variable a holds 3, so the row IntS(a*x, x, 0, 1) expects 3 times the integral of x over
    // [0,1], which is 0.5, giving 1.5.
    parser.AddObject("a", moSingle);
    parser.SetObject("a", TQComplex(3, 0));
    // Worked values: x^2 over [0,3] is 27/3 = 9; sin over [0,pi] is 2; in amDegree the integrand
    // takes t in degrees, so the integral over [0,180] is 360/pi, about 114.591559.
    ExpectOutcomes(parser, {
                               {"IntS(x^2, x, 0, 3, 0.5)", R, "9"},
                               {"IntS(sin(t), t, 0, pi)", R, "2"},
                               {"IntS(sin(t), t, 0, 180)", D, "114.591559"},
                               // The panel count is rounded, then the step fitted to the range.
                               {"IntS(x, x, 0, 1, 0.3)", R, "0.5"},
                               {"IntS(x, x, 0, 1, 10)", R, "0.5"},
                               // The owner's variables reach the integrand.
                               {"IntS(a*x, x, 0, 1)", R, "1.5"},
                               // Arguments holding commas of their own.
                               {"IntS(Max(x, 0.5), x, 0, 1, 0.25)", R, "0.625"},
                               {"IntS({1;1i}, x, 0, 2)", R, "2"},
                               {"IntS('x', 'x', 0, 2)", R, "2"},
                               {"IntS(\"s\", x, 0, 1)", R, "0"},
                               // A variable name that is no identifier sets no variable:
                               // the integrand keeps x (0). Its variable was found null.
                               {"IntS(x+1, '1', 0, 1)", R, "1"},
                               {"IntS(x, x, 1, 1)", R, "#1 IntS:IntS(): X2 is less than X1!"},
                               {"IntS(x, x, 2, 1)", R, "#1 IntS:IntS(): X2 is less than X1!"},
                               {"IntS(x, x, 0)", R, "#1 IntS:IntS(): Invalid argument count!"},
                               {"IntS('(x', x, 0, 1)", R,
                                "#1 IntS:IntS(): Error in expression under integral!"},
                               {"IntS(x+, x, 0, 1)", R, "#1 IntS:IntS(): Execution error!"},
                               {"IntS(1/(x-1), x, 0, 2)", R, "#1 IntS:IntS(): Execution error!"},
                               {"IntS(x, x, [1], 2)", R, "#1 IntS:ERROR!"},
                               // Steps and bounds are checked before the loop.
                               {"IntS(x, x, 0, 1, 0)", R, "#1 IntS:IntS(): Invalid step!"},
                               {"IntS(x, x, 0, 1, -0.1)", R, "#1 IntS:IntS(): Invalid step!"},
                               {"IntS(x, x, 0, 1, 1e-9)", R, "#1 IntS:IntS(): Too many steps!"},
                               // At most 100,000 panels (this integrand fails at once).
                               {"IntS(x+, x, 0, 200000, 1)", R, "#1 IntS:IntS(): Execution error!"},
                               {"IntS(x, x, 0, 200002, 1)", R, "#1 IntS:IntS(): Too many steps!"},
                               // 5,000,000 panels were allowed and froze the window for 28 s.
                               {"IntS('x', 'x', 0, 1, 1e-7)", R, "#1 IntS:IntS(): Too many steps!"},
                               {"IntS(x, x, 0, 1, 0.000004)", R, "#1 IntS:IntS(): Too many steps!"},
                               {"IntS(x, x, -1e308, 1e308)", R, "#1 IntS:IntS(): Invalid bounds!"},
                           });
}

TEST(SimpsonIntegration, SquareOnTheUnitIntervalIsAThird) {
    TMathParser parser;
    TStringList log;
    parser.SetLog(&log);
    parser.SetFormula("IntS(x^2, x, 0, 1)");
    parser.Execute();
    // The default step makes 2500 panels (Simpson is exact for x^2 at any step).
    EXPECT_GE(log.IndexOf("Steps from 0 to 2500"), 0);
    // The result is read through a cast to TMathSingle, so the error check comes first and stops
    // the test before a failed run's result is used.
    ASSERT_EQ(parser.GetError(), 0) << parser.GetErrorMsg();
    const auto* result = static_cast<const TMathSingle*>(parser.GetResultObject());
    ASSERT_NE(result, nullptr);
    // The tolerance only leaves room for rounding summed over the 2500 panels.
    EXPECT_NEAR(double(result->GetValue().GetRe()), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(parser.GetResultFormat(), mfReal);
}

// A scalar integrand runs as a flat program and the point two panels share
// is computed once; Re() keeps the integrand on the tree, sampled at every
// point: both give the same bits.
TEST(SimpsonIntegration, TheProgramIntegratesAsTheTreeDoes) {
    // The ranges cover the default step, an explicit step of 0.01, a step of 0.3 that gets rounded
    // to a whole panel count, and a range only 0.0001 wide.
    const char* const bounds[] = {"0, Pi", "-1, 2.5, 0.01", "0, 1, 0.3", "1, 1.0001"};
    const std::pair<const char*, const char*> integrands[] = {
        {"Sin(x)", "Sin(Re(x))"},
        {"x^3-2*x", "Re(x)^3-2*x"},
        {"Exp(-x)*Cos(3*x)", "Exp(-Re(x))*Cos(3*x)"},
        {"1/(x+4)", "1/(Re(x)+4)"},
    };
    // Every integrand pair runs over every range, so 16 comparisons in all.
    for (const auto& [onProgram, onTree] : integrands) {
        for (const char* range : bounds) {
            const AnsiString program = AnsiString("IntS(") + onProgram + ", x, " + range + ")";
            const AnsiString tree = AnsiString("IntS(") + onTree + ", x, " + range + ")";
            // Each formula gets a fresh parser, so neither run sees variables or state left by the
            // other.
            TMathParser a;
            TMathParser b;
            a.SetFormula(program);
            b.SetFormula(tree);
            a.Execute();
            b.Execute();
            ASSERT_EQ(a.GetError(), 0) << program << ": " << a.GetErrorMsg();
            ASSERT_EQ(b.GetError(), 0) << tree << ": " << b.GetErrorMsg();
            const auto* va = static_cast<const TMathSingle*>(a.GetResultObject());
            const auto* vb = static_cast<const TMathSingle*>(b.GetResultObject());
            // Exact equality on the doubles, not a tolerance: the program path and the tree path
            // must agree bit for bit.
            EXPECT_EQ(double(va->GetValue().GetRe()), double(vb->GetValue().GetRe()))
                << program << " against " << tree;
        }
    }
}

TEST(SimpsonIntegration, ResultFormatIsRealAfterAnyCall) {
    TMathParser parser;
    // Hexadecimal is set again before each call, and two of these formulas are refused (bounds in
    // the wrong order, too few arguments), so the reset to mfReal is checked on the failure paths
    // too.
    for (const char* formula : {"IntS(x, x, 0, 1)", "IntS(x, x, 2, 1)", "IntS(x, x, 0)"}) {
        parser.SetResultFormat(mfHexadecimal);
        Outcome(parser, formula);
        EXPECT_EQ(parser.GetResultFormat(), mfReal) << formula;
    }
}

TEST(SimpsonIntegration, ARaisingIntegrandLeavesExecute) {
    TMathParser parser;
    // Here the integrand raises instead of reporting an execution error the way 1/(x-1) does in
    // the table above.
    parser.SetFormula("IntS(x^-1, x, 0, 1)");
    EXPECT_THROW(parser.Execute(), Exception);
    // The exception leaves Execute, yet the format was already put back to mfReal.
    EXPECT_EQ(parser.GetResultFormat(), mfReal);
}

TEST(SimpsonIntegration, LogsItsTrace) {
    // With a comma separator the trace shows which lines use the user's separator (the sample
    // list, the Finish Res(Before) step) and which always print a point.
    SetUserDecimalSeparator(",");
    TMathParser parser;
    TStringList log;
    parser.SetLog(&log);
    parser.SetTestMode(true);
    EXPECT_EQ(Outcome(parser, "IntS(x, x, 0, 1, 0.5)"), "0.5");
    // Only the lines from the starting marker through the finishing marker are kept, so log lines
    // written outside the integration do not matter.
    std::vector<AnsiString> lines;
    bool inside = false;
    for (int i = 0; i < log.Count(); ++i) {
        if (log.Get(i) == "----------------Starting integration----------------") inside = true;
        if (inside) lines.push_back(log.Get(i));
        if (log.Get(i) == "----------------Finishing integration----------------") break;
    }
    // Traced numbers: the step 0.5 splits [0,1] into points 0, 0.5 and 1, which is one Simpson
    // panel (steps 0 to 1). Their values 0, 0.5 and 1 weigh to 0+4*0.5+1 = 3, and 3*0.5/3 gives
    // 0.5.
    EXPECT_EQ(lines, (std::vector<AnsiString>{
                         "----------------Starting integration----------------",
                         "Integrate function = ( x )dx",
                         "x=[ 0; 1 ]",
                         "Integral h = [0.5]",
                         "Steps from 0 to 1",
                         "For j=0:f( x[0]=0 )=0;f( x[1]=0,5 )=0,5;f( x[2]=1 )=1;",
                         "Res(Before)=0+(0+4*0.5+1;)",
                         "Res(After)=3",
                         "Finish Res(Before)=( 3 * 0,5 ) / 3 )",
                         "Finish Res(After)=0.5",
                         "----------------Finishing integration----------------",
                     }));
    // The point separator is put back so the rest of this test, and later tests, read numbers with
    // a point.
    SetUserDecimalSeparator(".");
    log.Clear();
    Outcome(parser, "IntS(x, x, 2, 1)");
    bool logged = false;
    for (int i = 0; i < log.Count(); ++i)
        logged = logged || log.Get(i) == "IntS(): X2 is less than X1!";
    EXPECT_TRUE(logged);
    ASSERT_NE(TopFunc(parser), nullptr);
    // A refused call still keeps a calc text, and it shows the bounds in the order they were
    // given.
    EXPECT_EQ(TopFunc(parser)->GetCalcText(), "IntS( x)dx [2->1]");
}

TEST(SimpsonIntegration, PictureStacksLimitsBesideTheSign) {
    TMathParser parser;
    const int size = 14;
    parser.SetFormula("IntS(x^2, x, 0, 1)");
    parser.Compile();
    // Argument node 0 of the main node is the IntS call. Its picture is compared against the
    // pieces built by hand below.
    const auto picture = parser.GetMainNode()->GetArgNode(0)->GetImage(size);
    ASSERT_NE(picture, nullptr);
    picture->Bitmap()->SaveToFile(ArtifactPath("ints.png"));
    // The integrand and the variable are drawn at the full size, the two limits two points
    // smaller.
    TMathExpression f("x^2"), v("x");
    TMathSingle x1(TQComplex(0, 0)), x2(TQComplex(1, 0));
    const auto pf = f.GetImage(&parser, size);
    const auto pv = v.GetImage(&parser, size);
    const auto p1 = x1.GetImage(&parser, size - 2);
    const auto p2 = x2.GetImage(&parser, size - 2);
    // The limits stack above and below the integrand, so the three heights add up to the total.
    const int height = pf->GetHeight() + p1->GetHeight() + p2->GetHeight();
    TBitmap probe(1, 1);
    TCanvas* canvas = probe.Canvas();
    canvas->Font.SetName("Symbol");
    // The sign's font height is half the total height plus 2, and s is the width of its character
    // in the Symbol face.
    canvas->Font.SetHeight(height / 2 + 2);
    const int s = canvas->TextWidth("\xF3");
    canvas->Font.SetName("Arial");
    canvas->Font.SetStyle(TFontStyles{fsBold});
    canvas->Font.SetSize(size);
    const int d = canvas->TextWidth("d");
    // Width worked left to right: the sign, half of the wider limit, the integrand, a 3-pixel gap,
    // a bold "d", 1 pixel, the variable, 1 pixel.
    const int width = s + std::max(p1->GetWidth(), p2->GetWidth()) / 2 + pf->GetWidth() + 3 + d +
                      1 + pv->GetWidth() + 1;
    EXPECT_EQ(picture->GetHeight(), height);
    EXPECT_EQ(picture->GetWidth(), width);
    // The upper limit (x2) sits on top, so the reference line lies below it by that limit's height
    // plus the integrand's own Y.
    EXPECT_EQ(picture->Y(), p2->GetHeight() + pf->Y());
    EXPECT_EQ(picture->X(), width / 2);
    // The sign's column is inked at the top and at the bottom.
    auto inked = [&](int top, int bottom, int left, int right) {
        // Any pixel that differs from the parser's background counts as ink.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (picture->Canvas()->Pixels(x, y) != parser.GetBackColor()) return true;
        return false;
    };
    // The top third and bottom third of the sign's column are probed, so a sign squeezed into the
    // middle would fail.
    EXPECT_TRUE(inked(0, height / 3, 0, s));
    EXPECT_TRUE(inked(2 * height / 3, height, 0, s));

    parser.SetFormula("IntS(x, x, 0)");
    parser.Compile();
    // With three arguments the call is refused and drawn as the text placeholder, so its width
    // matches the text piece "IntS(?)".
    const auto refused = parser.GetMainNode()->GetArgNode(0)->GetImage(size);
    const auto text =
        MakeTextImage("IntS(?)", size, parser.GetFonts().Color(), parser.GetBackColor());
    EXPECT_EQ(refused->GetWidth(), text->GetWidth());
}

} // namespace

// The aggregates: Abs, Max, Min, Avg, Sum and Prod in their list, vector and
// series forms; calc texts; the Abs and summation pictures.

#include "tests/TestSupport.h"
#include "tests/formula/FormulaCaseSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr TAngleMeasure D = amDegree;
constexpr TAngleMeasure R = amRadian;

// Max and Min once took pairs in mixed orders (reals as reals, others by
// modulus), so their answer depended on the order of the arguments.
TEST(AggregateFunctions, MaxAndMinIgnoreTheOrderOfArguments) {
    struct TRow {
        std::vector<std::string> args;
        const char* max;
        const char* min;
    };
    // In the second and third rows a complex argument makes all arguments order by modulus: |-4| =
    // 4 > |3i| = 3 > 2, so Max is -4 and Min is 2. In the first row, all reals, they order as
    // reals.
    const std::vector<TRow> rows = {
        {{"-4", "2", "3"}, "3", "-4"},
        {{"-4", "2", "{0;3i}"}, "-4", "2"},
        {{"-4", "2", "{0;3i}", "2"}, "-4", "2"},
    };
    TMathParser parser;
    for (const TRow& row : rows) {
        std::vector<std::string> args = row.args;
        // std::next_permutation only visits orderings that are lexicographically greater than the
        // current one, so sorting first makes the do-while cover every ordering once. That is 6
        // orderings for three distinct arguments and 12 for four with a repeated "2", since the
        // duplicate counts once.
        std::sort(args.begin(), args.end());
        do {
            std::string list;
            for (const std::string& a : args)
                list += (list.empty() ? "" : ", ") + a;
            const std::string max = "Max(" + list + ")", min = "Min(" + list + ")";
            // One parser is reused for every ordering, so nothing an earlier formula left behind
            // may change a later answer. All cases run in radians.
            ExpectOutcomes(parser, {{max.c_str(), R, row.max}, {min.c_str(), R, row.min}});
        } while (std::next_permutation(args.begin(), args.end()));
    }
}

TEST(AggregateFunctions, ValuesAndRefusals) {
    TMathParser parser;
    // The scalar a = 2 is what the term 'a*n' reads over 1..3: 2 + 4 + 6 = 12.
    parser.AddObject("a", moSingle);
    parser.SetObject("a", TQComplex(2, 0));
    // In the series rows the bounds act as whole numbers. -2.9..2.9 gives 4+1+0+1+4 = 10. A lower
    // bound above the upper gives the empty sum 0 or the empty product 1. Sin(90) is 0.893997 in
    // radians, while in degrees Sin(90k) sums to 1 + 0. The term limit is 300,000: 1..300001 and
    // -150000..150000 both count 300,001 terms and are refused by name. Bounds near 1e12 or ±3e9
    // fail with the plain error instead.
    ExpectOutcomes(parser, {
                               {"Abs(-3)", R, "3"},
                               {"Abs({3;4i})", R, "5"},
                               {"Abs([3, 4])", R, "5"},
                               {"|-2|", R, "2"},
                               {"Abs([[1,2],[3,4]])", R, "#1 Abs:ERROR!"},
                               {"Abs(1, 2)", R, "#1 Abs:ERROR!"},
                               // Real values order as reals; complex ones by modulus.
                               {"Max(-5, 3)", R, "3"},
                               {"Min(-5, 3)", R, "-5"},
                               {"Max(2, -7, 1)", R, "2"},
                               {"Max({0;1i}, -2)", R, "-2"},
                               {"Min({0;1i}, 1)", R, "{0;1i}"},
                               {"Max(1, [1, 2])", R, "#1 Max:ERROR!"},
                               {"Min()", R, "#1 Min:ERROR!"},
                               {"Avg(1, 2)", R, "1.5"},
                               {"Avg({1;1i}, {3;1i})", R, "{2;1i}"},
                               {"Avg(1, \"a\")", R, "#1 Avg:ERROR!"},
                               // Vector and list forms.
                               {"Sum([1, 2, 3])", R, "6"},
                               {"Prod([2, 3])", R, "6"},
                               {"Prod(2, 3, 4)", R, "24"},
                               {"Sum(1, 2, 3, 4)", R, "10"},
                               {"Sum(1, [1, 2])", R, "#1 Sum:ERROR!"},
                               {"Sum(\"a\", \"b\")", R, "#1 Sum:ERROR!"},
                               {"Prod(\"a\")", R, "#1 Prod:ERROR!"},
                               // Series.
                               {"Sum('n', 1, 4, 'n^2')", R, "30"},
                               {"Prod('k', 1, 5, 'k')", R, "120"},
                               {"Sum('n', 2.9, -2.9, 'n')", R, "0"},
                               {"Sum('n', -2.9, 2.9, 'n^2')", R, "10"},
                               {"Sum('n', 5, 1, 'n')", R, "0"},
                               // An index that is no identifier sets no variable: each
                               // term reads x (0). Its variable was found null.
                               {"Sum('1', 1, 3, 'x+1')", R, "3"},
                               {"Prod('n', 5, 1, 'n')", R, "1"},
                               {"Sum('n', 1, 3, 'n+')", R, "#1 Sum:ERROR!"},
                               {"Sum('n', 1, 3, '\"s\"')", R, "0"},
                               // The owner's variables and angle measure reach the series.
                               {"Sum('n', 1, 3, 'a*n')", R, "12"},
                               {"Sum('k', 1, 2, 'Sin(90*k)')", D, "1"},
                               {"Sum('k', 1, 1, 'Sin(90)')", R, "0.893997"},
                               // Bounds and counts are checked before the loop.
                               // 300,000 terms are allowed (the term fails at once).
                               {"Prod('n', 1, 300000, 'n+')", R, "#1 Prod:ERROR!"},
                               {"Sum('n', 1, 300001, '1')", R, "#1 Sum: too many terms!"},
                               {"Sum('n', -150000, 150000, '1')", R, "#1 Sum: too many terms!"},
                               // 10,000,000 terms were allowed and froze the window for 20 s.
                               {"Sum('n', 1, 10000000, 'n')", R, "#1 Sum: too many terms!"},
                               {"Prod('n', 1, 10000000, 'n')", R, "#1 Prod: too many terms!"},
                               {"Sum('n', 1, 1e12, 'n')", R, "#1 Sum:ERROR!"},
                               {"Prod('n', -3e9, 3e9, 'n')", R, "#1 Prod:ERROR!"},
                           });
}

// An object n already declared as a vector is still stepped as a scalar inside the series, giving
// 1 + 2 + 3 = 6.
TEST(AggregateFunctions, SeriesIndexOfAnotherTypeIsAScalarInTheSeries) {
    TMathParser parser;
    parser.AddObject("n", moVector);
    EXPECT_EQ(Outcome(parser, "Sum('n', 1, 3, 'n')"), "6");
}

// Calc texts show Abs as bars around its argument, a series as its term with the index range, and
// the vector and list forms after "Sum of".
TEST(AggregateFunctions, CalcTexts) {
    TMathParser parser;
    ExpectCalcTexts(parser, {
                                {"Abs(-3)", R, "| -3 |"},
                                {"Abs([3, 4])", R, "| [3,4] |"},
                                {"Sum('n', 1, 4, 'n^2')", R, "Sum of 'n^2', n=1 ... 4"},
                                {"Sum([1, 2])", R, "Sum of [1,2]"},
                                {"Sum(1, 2.5)", R, "Sum of 1, 2.5"},
                            });
}

// A term that raises leaves the function and the formula; the private
// parser goes with it (the sanitizer build reports any leak).
TEST(AggregateFunctions, RaisingSeriesStepLeavesExecute) {
    TMathParser parser;
    // At n = 0 the term n^-1 raises instead of setting an error text, and the exception leaves
    // Execute.
    parser.SetFormula("Sum('n', -1, 1, 'n^-1')");
    EXPECT_THROW(parser.Execute(), Exception);
    // Each step's matrix has equal rows, so its inverse raises in the same way.
    parser.SetFormula("Prod('n', 1, 3, '[[n,n],[n,n]]^-1')");
    EXPECT_THROW(parser.Execute(), Exception);
    // The owner stays usable.
    EXPECT_EQ(Outcome(parser, "Sum(1, 2)"), "3");
}

// ---- Pictures

std::unique_ptr<TQBitmap> FormulaArgPicture(TMathParser& parser, const AnsiString& formula,
                                            int size) {
    // The formula is compiled but not executed, so the picture comes from the parsed tree alone.
    parser.SetFormula(formula);
    parser.Compile();
    // Argument 0 of the main node is the aggregate call itself, whose GetImage is under test. The
    // caller owns the returned bitmap.
    return parser.GetMainNode()->GetArgNode(0)->GetImage(size);
}

TEST(AggregatePictures, AbsFramesItsArgumentWithBars) {
    TMathParser parser;
    const int size = 12;
    const auto abs = FormulaArgPicture(parser, "Abs(25)", size);
    ASSERT_NE(abs, nullptr);
    // The bare value, drawn at the same size, is the reference the bars are measured against.
    TMathSingle value(TQComplex(25, 0));
    const auto inner = value.GetImage(&parser, size);
    // The bars and their margins add 6 pixels of width and 4 of height, shifting the baseline down
    // 2. X lies at the middle of the full width.
    EXPECT_EQ(abs->GetWidth(), inner->GetWidth() + 6);
    EXPECT_EQ(abs->GetHeight(), inner->GetHeight() + 4);
    EXPECT_EQ(abs->Y(), inner->Y() + 2);
    EXPECT_EQ(abs->X(), abs->GetWidth() / 2);
    const TColor ink = parser.GetFonts().Color();
    TCanvas* canvas = abs->Canvas();
    // Column 1 holds the left bar from the top row, while column 0 stays background. The far
    // corner checks the right bar near the bottom.
    EXPECT_EQ(canvas->Pixels(1, 0), ink);
    EXPECT_EQ(canvas->Pixels(abs->GetWidth() - 2, abs->GetHeight() - 3), ink);
    EXPECT_EQ(canvas->Pixels(0, 0), parser.GetBackColor());
    abs->Bitmap()->SaveToFile(ArtifactPath("abs.png"));

    // With two arguments Abs is refused, and its picture falls back to the text "abs(?)" at the
    // same size and colours.
    const auto two = FormulaArgPicture(parser, "Abs(1, 2)", size);
    const auto text = MakeTextImage("abs(?)", size, ink, parser.GetBackColor());
    EXPECT_EQ(two->GetWidth(), text->GetWidth());
    EXPECT_EQ(two->GetHeight(), text->GetHeight());
}

TEST(AggregatePictures, SumOfASeriesStacksLimitsAroundTheSign) {
    TMathParser parser;
    const int size = 14;
    const auto sum = FormulaArgPicture(parser, "Sum('n', 1, 4, 'n^2')", size);
    ASSERT_NE(sum, nullptr);
    sum->Bitmap()->SaveToFile(ArtifactPath("sum.png"));
    // The pieces the layout is made of, measured on their own.
    TMathExpression index("n"), formula("n^2");
    TMathSingle lower(TQComplex(1, 0)), upper(TQComplex(4, 0));
    const auto pi = index.GetImage(&parser, size - 2);
    const auto pl = lower.GetImage(&parser, size - 2);
    const auto pu = upper.GetImage(&parser, size - 2);
    const auto pf = formula.GetImage(&parser, size);
    // The 1x1 bitmap exists only for its canvas, to measure text in the Symbol font.
    TBitmap probe(1, 1);
    TCanvas* canvas = probe.Canvas();
    canvas->Font.SetName("Symbol");
    canvas->Font.SetSize(size - 2);
    // The "=" width is taken at size - 2, before the font height is changed for the sign.
    const int eq = canvas->TextWidth("=");
    // The sign's width is measured with the font height set to the term's height plus 2.
    canvas->Font.SetHeight(pf->GetHeight() + 2);
    const int sign = canvas->TextWidth("\xE5");
    // The lower limit row reads index, "=", a 1-pixel gap, then the lower bound.
    const int limit = pi->GetWidth() + eq + 1 + pl->GetWidth();
    const int limitHeight = std::max(pi->GetHeight(), pl->GetHeight());
    // The left column is as wide as the widest of the sign, the lower limit row and the upper
    // bound. The term follows it after a 1-pixel gap.
    const int column = std::max({sign, limit, pu->GetWidth()});
    EXPECT_EQ(sum->GetWidth(), column + pf->GetWidth() + 1);
    EXPECT_EQ(sum->GetHeight(), pu->GetHeight() + pf->GetHeight() + limitHeight);
    // The baseline is the term's own baseline pushed down by the upper limit's band.
    EXPECT_EQ(sum->Y(), pu->GetHeight() + pf->Y());
    // Something is drawn in each band: upper limit, sign, lower limit.
    auto inked = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (sum->Canvas()->Pixels(x, y) != parser.GetBackColor()) return true;
        return false;
    };
    // The three bands in the left column, top to bottom, are the upper limit, the sign beside the
    // term, and the lower limit row. The last check finds the term to the right of the column.
    EXPECT_TRUE(inked(0, pu->GetHeight(), 0, column));
    EXPECT_TRUE(inked(pu->GetHeight(), pu->GetHeight() + pf->GetHeight(), 0, column));
    EXPECT_TRUE(inked(sum->GetHeight() - limitHeight, sum->GetHeight(), 0, column));
    EXPECT_TRUE(inked(0, sum->GetHeight(), column, sum->GetWidth()));

    // The list form has no stacked layout and falls back to the text "Sum(?)".
    const auto list = FormulaArgPicture(parser, "Sum(1, 2)", size);
    const auto text =
        MakeTextImage("Sum(?)", size, parser.GetFonts().Color(), parser.GetBackColor());
    EXPECT_EQ(list->GetWidth(), text->GetWidth());
    EXPECT_EQ(list->GetHeight(), text->GetHeight());
}

} // namespace

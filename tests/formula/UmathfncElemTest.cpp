// The elementary functions: values in each angle measure, failures and
// their messages, calc texts.

#include "tests/formula/FormulaCaseSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr TAngleMeasure D = amDegree;
constexpr TAngleMeasure R = amRadian;
constexpr TAngleMeasure G = amGrad;

// A parser with a vector variable v = [1,2].
struct TElemParser {
    TElemParser() {
        parser.AddObject("v", moVector);
        TQVector v;
        v.SetSize(2);
        v.Set(0, TQComplex(1, 0));
        v.Set(1, TQComplex(2, 0));
        TMathVector value(v);
        parser.SetObject("v", &value);
    }
    TMathParser parser;
};

TEST(ElementaryFunctions, ValuesAnglesAndFailures) {
    TElemParser p;
    ExpectOutcomes(
        p.parser,
        {
            // Circular functions take degrees in amDegree, radians otherwise.
            {"Sin(90)", D, "1"},
            {"Sin(90)", R, "0.893997"},
            {"Sin(90)", G, "0.893997"},
            {"Sin(Pi*0.5)", R, "1"},
            {"Sin(Pi/6)", R, "0.5"},
            {"Cos(180)", D, "-1"},
            {"Cos(0)", R, "1"},
            {"Tan(45)", D, "1"},
            {"CTan(45)", D, "1"},
            {"Sec(60)", D, "2"},
            // Off the real axis the imaginary part counts, of either sign.
            {"Sin(1-2*I)", R, "{3.165779;-1.959601i}"},
            {"Sin(-2*I)", R, "{0;-3.62686i}"},
            {"Sin(1+2*I)", R, "{3.165779;1.959601i}"},
            {"Cos(1-2*I)", R, "{2.032723;3.051898i}"},
            {"Cos(-2*I)", R, "3.762196"},
            {"CSec(30)", D, "2"},
            // Their inverses give degrees in amDegree.
            {"ASin(1)", D, "90"},
            {"ASin(1)", R, "1.570796"},
            {"ACos(0)", D, "90"},
            {"ATan(1)", D, "45"},
            {"ACTan(1)", D, "45"},
            {"ACTan(1)", R, "0.785398"},
            // Hyperbolic functions and their inverses: plain numbers in every measure.
            {"SinH(1)", D, "1.175201"},
            {"SinH(1)", R, "1.175201"},
            {"CosH(1)", D, "1.543081"},
            {"TanH(1)", D, "0.761594"},
            {"CTanH(1)", D, "1.313035"},
            {"SecH(1)", D, "0.648054"},
            {"CSecH(1)", D, "0.850918"},
            {"ArgSH(1)", D, "0.881374"},
            {"ArgCH(2)", D, "1.316958"},
            {"ArgTH(0.5)", D, "0.549306"},
            {"ArgCTH(2)", D, "0.549306"},
            // Roots, logarithms, powers.
            {"Sqrt(4)", D, "2"},
            {"Sqrt(-4)", R, "{0;2i}"},
            {"Ln(-1)", D, "{0;3.141593i}"},
            {"Ln(EVar)", R, "1"},
            {"Log(100)", R, "2"},
            {"Exp(1)", D, "2.718282"},
            {"ALog(2)", R, "100"},
            {"XRoot(27,3)", R, "3"},
            {"XRoot(-8,3)", R, "{1;1.732051i}"},
            // Failures of the value classes become the function's message.
            {"Ln(0)", R, "#1 Ln:Not allowed argument value!"},
            {"Log(0)", R, "#1 Log:Not allowed argument value!"},
            {"Tan(90)", D, "#1 Tan:Invalid tangent argument: 1.5707963267949 rad"},
            {"Tan(90)", R, "-1.9952"},
            {"CTan(0)", R, "#1 CTan:Invalid floating point operation"},
            {"Exp(1000)", R, "#1 Exp:Floating point overflow"},
            {"ArgTH(1)", R, "#1 ArgTH:Evaluating Can't Complete Because Dividing By Zero"},
            {"Sec(90)", D,
             "#1 Sec:Evaluating Can't Complete Because Descriminant of {0;0i} Equal Zero!"},
            {"XRoot(0,-1)", R,
             "#1 XRoot:Evaluating Can't Complete Because Descriminant of {0;0i} Equal Zero!"},
            // Wrong arguments: no message of their own, also right after a
            // failure that wrote one.
            {"Ln(\"a\")", R, "#1 Ln:ERROR!"},
            {"XRoot(8,0)", R, "#1 XRoot:ERROR!"},
            {"Sin(v)", R, "#1 Sin:ERROR!"},
            {"Sin([1,2])", R, "#1 Sin:ERROR!"},
            {"Sin(\"abc\")", R, "#1 Sin:ERROR!"},
            {"Sqrt('x')", R, "#1 Sqrt:ERROR!"},
            {"Cos(1<2)", R, "#1 Cos:ERROR!"},
            // A failure below makes the formula fail with its text.
            {"Sin(Ln(0))*2", R, "#1 Ln:Not allowed argument value!"},
        });
}

TEST(ElementaryFunctions, EIsExpOfOneToFullPrecision) {
    TMathParser parser;
    parser.SetFormula("EVar");
    parser.Execute();
    ASSERT_NE(parser.GetResultObject(), nullptr);
    EXPECT_EQ(parser.GetResultObject()->GetString(), "2.71828182845905");
    EXPECT_EQ(Outcome(parser, "EVar==Exp(1)"), "True");
    EXPECT_EQ(Outcome(parser, "e==Exp(1)"), "True");
    EXPECT_EQ(Outcome(parser, "Ln(e)==1"), "True");
}

// The calc text shows the argument as the operation received it: in radians
// for a circular function, unconverted for an inverse.
TEST(ElementaryFunctions, CalcTexts) {
    TMathParser parser;
    ExpectCalcTexts(parser, {
                                {"Sin(90)", D, "SIN( 1.5707963267949 )"},
                                {"Sin(90)", R, "SIN( 90 )"},
                                {"ASin(1)", D, "ASIN( 1 )"},
                                {"SinH(2)", D, "SINH( 2 )"},
                                {"ArgCTH(2)", D, "ARGCOTANH( 2 )"},
                                {"Ln(2)", R, "LN( 2 )"},
                                {"ALog(2)", R, "10^( 2 )"},
                                {"XRoot(27,3)", R, "XROOT( 27, 3 )"},
                                {"CTan(1)", R, "COTAN( 1 )"},
                                {"CSec(1)", R, "COSEC( 1 )"},
                                {"Sqrt({0;1i})", R, "SQRT( {0;1i} )"},
                            });
}

// The log line of a calculation: calc text, " = ", the result in full.
TEST(ElementaryFunctions, LogLineShowsTheCalcTextAndTheFullResult) {
    TMathParser parser;
    TStringList log;
    parser.SetLog(&log);
    Outcome(parser, "Ln(2)");
    EXPECT_NE(std::find(log.begin(), log.end(), "LN( 2 ) = 0.693147180559945"), log.end());
}

} // namespace

// Comparisons and conversions.

#include "tests/formula/FormulaCaseSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// D and R are short names for the angle measure passed with each case; a formula run under both
// shows that its result does not depend on the measure.
constexpr TAngleMeasure D = amDegree;
constexpr TAngleMeasure R = amRadian;

// Sets the size first and then places each item in list order as a real complex value with a zero
// imaginary part; an empty list gives a vector of size 0.
TQVector VectorOf(std::initializer_list<double> items) {
    TQVector v;
    v.SetSize(static_cast<int>(items.size()));
    int i = 0;
    for (double x : items)
        v.Set(i++, TQComplex(x, 0));
    return v;
}

// Vectors a = [3,4], b = [4,3], c = [5], d = [3]; matrices m = k = [[1,2]];
// results ok, fine (OK) and bad (Error!); inf and nan hold an infinity and
// NaN, big 2^32 + 1.
struct TCompareParser {
    // a2 holds the same elements as a, and k the same cells as m, so equality is tested between
    // two distinct variables and not only a variable with itself.
    TCompareParser() {
        Set("a", TMathVector(VectorOf({3, 4})));
        Set("a2", TMathVector(VectorOf({3, 4})));
        Set("b", TMathVector(VectorOf({4, 3})));
        Set("c", TMathVector(VectorOf({5})));
        Set("d", TMathVector(VectorOf({3})));
        Set("m", TMathMatrix(TQMatrix(VectorOf({1, 2}))));
        Set("k", TMathMatrix(TQMatrix(VectorOf({1, 2}))));
        Set("ok", TMathResult(true));
        Set("fine", TMathResult(true));
        Set("bad", TMathResult(false));
        // These three are set from a complex value directly rather than through Set; infinity and
        // NaN go through TQComplex::Exact so that the special values reach the conversion
        // functions as they are.
        parser.AddObject("inf", moSingle);
        parser.SetObject("inf", TQComplex::Exact(HUGE_VAL, 0));
        parser.AddObject("nan", moSingle);
        parser.SetObject("nan", TQComplex::Exact(std::nan(""), 0));
        // 4294967297 is 2^32 + 1; its low 32 bits are 1, which is why Hex(big) gives #1h.
        parser.AddObject("big", moSingle);
        parser.SetObject("big", TQComplex(4294967297.0, 0));
    }
    // Registers the name with the value's own type before storing the value; the results of
    // AddObject and SetObject are not checked here, so a failed setup only shows in the outcomes.
    void Set(const char* name, const TMathObject& value) {
        parser.AddObject(name, value.FType);
        parser.SetObject(name, &value);
    }
    TMathParser parser;
};

// Worked numbers for the ordering cases: {3;4i} has squared modulus 9 + 16 = 25, equal to 5
// squared, so >= and <= are True and < is False. Vector a = [3,4] has norm 5, the same as c = [5],
// so a<=c and a>=c both hold while a==c is False because the sizes differ. [1,2] has norm about
// 2.236, below 3, so [1,2]<[3] is True.
TEST(Comparisons, ByTypeAndValue) {
    TCompareParser p;
    ExpectOutcomes(p.parser,
                   {
                       // Scalars: equality exact on both parts.
                       {"2==2", R, "True"},
                       {"{1;1i}=={1;1i}", R, "True"},
                       {"2=={2;1i}", R, "False"},
                       {"3==-3", R, "False"},
                       {"2<>2", R, "False"},
                       {"2<>3", R, "True"},
                       // Real values order as reals, others by squared moduli.
                       {"-3<2", R, "True"},
                       {"-3>2", R, "False"},
                       {"3<=-3", R, "False"},
                       {"3>=-3", R, "True"},
                       {"2<=2", R, "True"},
                       {"{0;2i}>1", R, "True"},
                       {"{0;1i}<2", R, "True"},
                       {"{3;4i}>=5", R, "True"},
                       {"{3;4i}<=5", R, "True"},
                       {"{3;4i}<5", R, "False"},
                       // Vectors: equal by size and elements, ordered by norms.
                       {"a==b", R, "False"},
                       {"a==a2", R, "True"},
                       {"a==c", R, "False"},
                       {"a<>b", R, "True"},
                       {"a<>a2", R, "False"},
                       {"a<=c", R, "True"},
                       {"a>=c", R, "True"},
                       {"d<c", R, "True"},
                       {"[3,4]==[4,3]", R, "False"},
                       {"[3,4]==[3,4]", R, "True"},
                       {"[3,4]==[5]", R, "False"},
                       {"[1,2]<[3]", R, "True"},
                       {"a>d", R, "True"},
                       // Matrices: equal cell by cell, never ordered.
                       {"m==k", R, "True"},
                       {"m<>k", R, "False"},
                       {"m<=k", R, "False"},
                       {"[[1,2]]==[[1,2]]", R, "True"},
                       {"[[1,2]]<>[[1,2]]", R, "False"},
                       {"[[1,2]]==[[1,3]]", R, "False"},
                       // Texts, truth values, results and formulas by value, never ordered.
                       {"\"abc\"==\"abc\"", R, "True"},
                       {"\"abc\"==\"abd\"", R, "False"},
                       {"\"abc\"<>\"abc\"", R, "False"},
                       {"\"abc\"<>\"abd\"", R, "True"},
                       {"\"abc\"<\"abd\"", R, "False"},
                       {"(1<2)==(2<3)", R, "True"},
                       {"(1<2)<>(3<2)", R, "True"},
                       {"ok==fine", R, "True"},
                       {"ok==bad", R, "False"},
                       {"'x+1'=='x+1'", R, "True"},
                       {"'x+1'=='x+2'", R, "False"},
                       {"'x+1'>='x+1'", R, "False"},
                       // Different types: unequal and unordered.
                       {"1==\"1\"", R, "False"},
                       {"1<>\"1\"", R, "True"},
                       {"1==c", R, "False"},
                       {"1==[1]", R, "False"},
                       {"1<>[1]", R, "True"},
                       {"5<>c", R, "True"},
                       {"5>=c", R, "False"},
                   });
}

// Hex(-1) shows the 32-bit two's complement form, Hex(3.9) truncates to 3, and Hex(255)+1 giving
// 256 shows that a base form still computes as a number. Deg2Rad({180;90i}) converts each part on
// its own: 90 degrees is 1.570796.
TEST(Conversions, LengthBasesAndAngles) {
    TCompareParser p;
    ExpectOutcomes(p.parser,
                   {
                       {"Length(\"abcde\")", R, "5"},
                       {"Length(\"\")", R, "0"},
                       {"Length(5)", R, "#1 Length:ERROR!"},
                       {"Hex(255)", R, "#FFh"},
                       {"Hex(255)+1", R, "256"},
                       {"Dec(Hex(255))", R, "255"},
                       {"Oct(8)", R, "#10o"},
                       {"Bin(5)", R, "#101b"},
                       {"Hex(-1)", R, "#FFFFFFFFh"},
                       {"Hex(3.9)", R, "#3h"},
                       // Beyond the 32-bit range: the low 32 bits.
                       {"Hex(big)", R, "#1h"},
                       {"Bin(inf)", R, "#1 Bin:ERROR!"},
                       {"Hex(inf)", R, "#1 Hex:ERROR!"},
                       {"Oct(inf)", R, "#1 Oct:ERROR!"},
                       {"Hex(nan)", R, "#1 Hex:ERROR!"},
                       {"Hex(a)", R, "#1 Hex:ERROR!"},
                       {"Hex([1,2])", R, "#1 Hex:ERROR!"},
                       {"Dec(\"1\")", R, "#1 Dec:ERROR!"},
                       // Angle conversions ignore the angle measure and convert both parts.
                       {"Deg2Rad(180)", D, "3.141593"},
                       {"Deg2Rad(180)", R, "3.141593"},
                       {"Rad2Deg(Pi)", D, "180"},
                       {"Rad2Deg(Pi)", R, "180"},
                       {"Deg2Rad({180;90i})", R, "{3.141593;1.570796i}"},
                       {"Rad2Deg(a)", R, "#1 Rad2Deg:ERROR!"},
                   });
}

// The conversions keep the value and the name, only the format changes.
TEST(Conversions, BaseFormsAreCopiesWithTheirName) {
    // 255.5 has a fractional part, so the exact check on GetValue shows the stored value is not
    // truncated, even though the hexadecimal text shows only #FFh, that is 255.
    TMathParser parser;
    parser.SetObject("x", TQComplex(255.5, 0));
    parser.SetFormula("Hex(x)");
    parser.Execute();
    const TMathObject* result = parser.GetResultObject();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetFormat(), mfHexadecimal);
    EXPECT_EQ(static_cast<const TMathSingle*>(result)->GetValue(), TQComplex(255.5, 0));
    EXPECT_EQ(result->GetString(), "#FFh");
}

// An empty expected text means the formula is expected to leave the calc text empty, as for the
// comparison here; Rad2Deg under D writes the same form as Deg2Rad under R.
TEST(Comparisons, CalcTexts) {
    TMathParser parser;
    ExpectCalcTexts(parser, {
                                {"1<2", R, ""},
                                {"Deg2Rad(180)", R, "DEG2RAD( 180 )"},
                                {"Rad2Deg({1;1i})", D, "RAD2DEG( {1;1i} )"},
                            });
}

} // namespace

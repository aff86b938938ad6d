// The complex-part functions: values, the matrix inverse and its failures,
// calc texts.

#include "tests/formula/FormulaCaseSupport.h"

#include <gtest/gtest.h>

namespace {

// D and R are short names for the angle measure passed with each case.
constexpr TAngleMeasure D = amDegree;
constexpr TAngleMeasure R = amRadian;

// Fills the cells through one running index in list order, so for a 2 x 2 matrix {1,2,3,4} gives
// rows [1,2] and [3,4], as the Inv(m) result shows.
TQMatrix MatrixOf(int rows, int cols, std::initializer_list<double> cells) {
    TQMatrix m(rows, cols);
    int i = 0;
    for (double c : cells)
        m.SetCell(i++, TQComplex(c, 0));
    return m;
}

// Variables m (invertible), s (singular), w (2 x 3), n (empty), v = [1,2].
struct TComplexParser {
    // m has determinant 1*4 - 2*3 = -2, so its inverse is [[4,-2],[-3,1]] / -2 =
    // [[-2,1],[1.5,-0.5]]; s has determinant 1*4 - 2*2 = 0, which Inv reports instead of
    // inverting.
    TComplexParser() {
        Matrix("m", MatrixOf(2, 2, {1, 2, 3, 4}));
        Matrix("s", MatrixOf(2, 2, {1, 2, 2, 4}));
        Matrix("w", MatrixOf(2, 3, {1, 2, 3, 4, 5, 6}));
        Matrix("n", TQMatrix());
        // v is a vector of size 2 with its elements as the TMathVector constructor leaves them;
        // the cases only use it to show that vectors are refused.
        parser.AddObject("v", moVector);
        TMathVector v(2);
        parser.SetObject("v", &v);
    }
    void Matrix(const char* name, const TQMatrix& m) {
        parser.AddObject(name, moMatrix);
        TMathMatrix value(m);
        parser.SetObject(name, &value);
    }
    TMathParser parser;
};

// Worked values: Inv({0;2i}) is 1/(2i) = -0.5i, and Norm({3;4i}) is the squared modulus 9 + 16 =
// 25. Polar({2;5i},0) and Complex({1;2i},3) take only the real part of their complex first
// argument. The cases run in order on one parser, so Inv(v) comes right after failures that wrote
// their own messages.
TEST(ComplexPartFunctions, ValuesAndFailures) {
    TComplexParser p;
    ExpectOutcomes(
        p.parser,
        {
            {"Inv(4)", R, "0.25"},
            {"Inv({0;2i})", R, "{0;-0.5i}"},
            {"Inv(m)", R, "[[-2,1],[1.5,-0.5]]"},
            {"Inv([[1,2],[3,4]])", R, "[[-2,1],[1.5,-0.5]]"},
            {"Inv([[1,2],[2,4]])", R, "#1 Inv:Determinant is equal zero!"},
            {"Inv([1,2])", R, "#1 Inv:ERROR!"},
            // The reciprocal of 0 is reported, not raised.
            {"Inv(0)", R,
             "#1 Inv:Evaluating Can't Complete Because Descriminant of {0;0i} Equal Zero!"},
            {"Inv(s)", R, "#1 Inv:Determinant is equal zero!"},
            {"Inv(w)", R, "#1 Inv:Not square matrix!"},
            {"Inv(n)", R, "#1 Inv:Empty matrix!"},
            // A later failure without a message of its own reports none.
            {"Inv(v)", R, "#1 Inv:ERROR!"},
            {"Inv(\"a\")", R, "#1 Inv:ERROR!"},
            {"Conj({1;2i})", R, "{1;-2i}"},
            {"Conj(3)", R, "3"},
            {"Norm({3;4i})", R, "25"},
            {"Norm(-2)", R, "4"},
            // Radians whatever the angle measure.
            {"Arg({0;1i})", D, "1.570796"},
            {"Arg(-1)", D, "3.141593"},
            {"Arg(0)", R, "0"},
            {"Polar(2,0)", R, "2"},
            {"Polar({2;5i},0)", R, "2"},
            {"Polar(2,Pi*0.5)", D, "{0;2i}"},
            {"Polar(1,Pi)", R, "-1"},
            {"Complex(1,2)", R, "{1;2i}"},
            {"{3;4i}", R, "{3;4i}"},
            {"Complex(5)", R, "5"},
            {"Complex({1;2i},3)", R, "{1;3i}"},
            {"Complex(\"a\")", R, "#1 Complex:ERROR!"},
            {"Re({1;2i})", R, "1"},
            {"Im({1;2i})", R, "2"},
            {"Im(7)", R, "0"},
            {"Re(v)", R, "#1 Re:ERROR!"},
            {"Arg(v)", R, "#1 Arg:ERROR!"},
        });
}

// The parts pass the zero rule: no residue of the cosine and sine is left.
TEST(ComplexPartFunctions, PolarResultsAreExact) {
    // In doubles, cos(pi) is -1 but sin(pi) is about 1.2e-16, so only a result built with
    // TQComplex::Exact from the cleaned parts compares equal here.
    TMathParser parser;
    for (const char* formula : {"Polar(1,Pi)", "Polar(2,Pi*0.5)"}) {
        parser.SetFormula(formula);
        parser.Execute();
        ASSERT_NE(parser.GetResultObject(), nullptr) << formula;
        const TQComplex z = static_cast<const TMathSingle*>(parser.GetResultObject())->GetValue();
        // Picks the expected value by the formula text: 2i for the quarter turn, -1 for the half
        // turn.
        const bool half = AnsiString(formula) == "Polar(2,Pi*0.5)";
        EXPECT_EQ(z, half ? TQComplex::Exact(0, 2) : TQComplex::Exact(-1, 0)) << formula;
    }
}

// Inv writes "1/( ... )" for a scalar but INV for a matrix, and Complex(1,2) is expected to leave
// the calc text empty.
TEST(ComplexPartFunctions, CalcTexts) {
    TComplexParser p;
    ExpectCalcTexts(p.parser, {
                                  {"Inv(4)", R, "1/( 4 )"},
                                  {"Inv(m)", R, "INV( [[1,2],[3,4]] )"},
                                  {"Conj({1;2i})", R, "CONJ( {1;2i} )"},
                                  {"Arg(1)", R, "ARG( 1 )"},
                                  {"Norm(1)", R, "NORM( 1 )"},
                                  {"Polar(2,{1;3i})", R, "POLAR( 2, {1;3i} )"},
                                  {"Re(1)", R, "RE( 1 )"},
                                  {"Im(1)", R, "IM( 1 )"},
                                  {"Complex(1,2)", R, ""},
                              });
}

} // namespace

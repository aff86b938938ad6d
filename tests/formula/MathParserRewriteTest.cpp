/*
 * Tests the text rewriting that turns formula notation into plain calls before compiling. Run
 * applies each pass alone to tables of inputs and expected outputs. The whole pipeline,
 * PreparseFormula, is run on the text wrapped in R_s_l_t(...). The AND/OR pass depends on the
 * known names, so Names builds the function table plus chosen variables. Further tests cover the
 * helpers under the passes, their trace lines, input they cannot pair, and texts built to make the
 * rewritten text grow.
 */
#include "FormulaTestSupport.h"
#include "formula/MathParser_rewrite.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace MathRewrite;

namespace {

// The names the formula component passes to the AND/OR rule: its function
// table and its variables (only "x" after construction).
const std::vector<AnsiString> kFunctionNames = {
    "R_s_l_t",  "DefVar",  "DelVar",  "Hex",  "Oct",   "Bin",   "Dec",   "Complex", "__Vect",
    "__Matrix", "Length",  "Len",     "Re",   "Im",    "Pi",    "IntS",  "XRoot",   "Abs",
    "Max",      "Min",     "Avg",     "Sum",  "Prod",  "ArgSH", "ArgCH", "ArgCTH",  "ArgTH",
    "ASin",     "ACos",    "ACTan",   "ATan", "SinH",  "CosH",  "CTanH", "TanH",    "CSecH",
    "SecH",     "Sin",     "Cos",     "CTan", "Tan",   "CSec",  "Sec",   "Arg",     "Norm",
    "Conj",     "Inv",     "Polar",   "Exp",  "ALog",  "Ln",    "Log",   "Sqrt",    "IVar",
    "EVar",     "Deg2Rad", "Rad2Deg", "Det",  "Trans", "Dot",   "Cross", "INT",     "MOD",
    "DIV",      "|",       "&",       "\xB1", "!",     "^",     "%",     "*",       "/",
    "-",        "+",       ":=",      "<=",   ">=",    "<>",    "<",     ">",       "==",
    "="};

// Takes the variables by value and appends them after the component's function names.
std::vector<AnsiString> Names(std::vector<AnsiString> variables) {
    std::vector<AnsiString> names = kFunctionNames;
    names.insert(names.end(), variables.begin(), variables.end());
    return names;
}

// One value per pass, plus All for the whole pipeline; a failure message prints the value as a
// number.
enum TPass { Commas, Spaces, Cplx, Matrix, Vector, Bars, Logic, E, I, Ints, All };

AnsiString Run(TPass pass, const AnsiString& text, const std::vector<AnsiString>& names) {
    switch (pass) {
    case Commas:
        return PreparseCommas(text);
    case Spaces:
        return RemoveSpaces(text);
    case Cplx:
        return PreparseComplex(text);
    case Matrix:
        return PreparseMatrix(text);
    case Vector:
        return PreparseVector(text);
    case Bars:
        return PreparseAbs(text);
    case Logic:
        return PreparseLogic(text, names);
    case E:
        return PreparseE(text);
    case I:
        return PreparseI(text);
    case Ints:
        return PreparseIntS(text);
    case All:
        // The whole pipeline gets the formula inside the wrapper R_s_l_t, so every expected output
        // for All includes that wrapper.
        return PreparseFormula("R_s_l_t(" + text + ")", names);
    }
    // Reached only for a value outside the enum.
    return "";
}

struct TRewriteCase {
    TPass pass;
    AnsiString input;
    AnsiString output;
};

// Checks every case even after one fails; each message gives the pass number and the input.
void ExpectRewrites(const std::vector<TRewriteCase>& cases, const std::vector<AnsiString>& names) {
    for (const TRewriteCase& c : cases)
        EXPECT_EQ(Run(c.pass, c.input, names), c.output)
            << "pass " << c.pass << " on [" << c.input << "]";
}

} // namespace

// A bar opens Abs only where no operand stands before it, and closes where one does: in |x+|y||
// the second bar follows + and opens again, giving Abs(x+Abs(y)), while in a|b the bar follows a
// and stays the operator.
TEST(FormulaRewrite, EachPassRewritesItsNotation) {
    // Matrix literals pad short rows with 0 up to the longest row and then append the row and
    // column counts. [[1],[2,3],[]] has 3 rows with at most 2 cells, so it becomes 1,0,2,3,0,0
    // followed by 3,2. An empty cell also becomes 0, so [[,1]] gives 0,1 and then 1,2.
    ExpectRewrites(
        {
            {Commas, "x;y;z", "x,y,z"},
            {Spaces, "1 + 2", "1+2"},
            {Spaces, "\"a b\" 'c d' e", "\"a b\"'c d'e"},
            // a single quote inside a string opens nothing
            {Spaces, "\"it's a\" b", "\"it's a\"b"},
            {Spaces, "1\t+\r\n2\x7F", "1+2"},
            {Spaces, "'a\tb'", "'a\tb'"},
            {Cplx, "{1,2}", "Complex(1,2)"},
            {Cplx, "{1,2i}", "Complex(1,2)"},
            {Cplx, "{3,4I}", "Complex(3,4)"},
            {Cplx, "{1,2.5E-3i}", "Complex(1,2.5E-3)"},
            // an "i" that ends a name is no imaginary mark
            {Cplx, "{0,Pi}", "Complex(0,Pi)"},
            {Cplx, "{1,x2i}", "Complex(1,x2i)"},
            {Matrix, "[[1,2],[3,4]]", "__Matrix(1,2,3,4,2,2)"},
            {Matrix, "[[1,2][3,4]]", "__Matrix(1,2,3,4,2,2)"},
            {Matrix, "[[1,2];[3,4]]", "__Matrix(1,2,3,4,2,2)"},
            {Matrix, "[[1,2],[3]]", "__Matrix(1,2,3,0,2,2)"},
            {Matrix, "[[1,],[2,3]]", "__Matrix(1,0,2,3,2,2)"},
            {Matrix, "[[,1]]", "__Matrix(0,1,1,2)"},
            {Matrix, "[[1],[2,3],[]]", "__Matrix(1,0,2,3,0,0,3,2)"},
            {Matrix, "[[]]", "__Matrix(0,0)"},
            {Matrix, "[[Max(1,2),3],[4,5]]", "__Matrix(Max(1,2),3,4,5,2,2)"},
            {Matrix, "[[\"a,b\",\"]]\"]]", "__Matrix(\"a,b\",\"]]\",1,2)"},
            {Matrix, "[[1,2]]+[[3]]", "__Matrix(1,2,1,2)+__Matrix(3,1,1)"},
            {Vector, "[1,2,3]", "__Vect(1,2,3)"},
            {Vector, "[1,[2,3]]", "__Vect(1,__Vect(2,3))"},
            {Vector, "[[1,2]*2]", "__Vect(__Vect(1,2)*2)"},
            {Vector, "[]", "__Vect()"},
            {Vector, "[\"]\",1]", "__Vect(\"]\",1)"},
            {Bars, "|-3|", "Abs(-3)"},
            {Bars, "||x||", "Abs(Abs(x))"},
            {Bars, "|x+|y||", "Abs(x+Abs(y))"},
            {Bars, "2*|x|-|y|", "2*Abs(x)-Abs(y)"},
            {Bars, "R_s_l_t(|x|)", "R_s_l_t(Abs(x))"},
            {Bars, "|(1|2)|", "Abs((1|2))"},
            {Bars, "|'a|b'|", "Abs('a|b')"},
            // where an operand stands before it, a bar is the operator "|"
            {Bars, "a|b", "a|b"},
            {Bars, "a|b|c", "a|b|c"},
            {Bars, "1|2|4", "1|2|4"},
            // "!" ends its operand, so the bar after it closes
            {Bars, "|5-3!|", "Abs(5-3!)"},
            {Logic, "2AND3", "2&3"},
            {Logic, "2and3", "2&3"},
            {Logic, "xORy", "x|y"},
            {Logic, "aANDb", "a&b"},
            {Logic, "xOR(y)", "x|(y)"},
            {Logic, "(a)AND(b)", "(a)&(b)"},
            {Logic, "xAND-1", "x&-1"},
            {Logic, "\"s\"ORx", "\"s\"|x"},
            {Logic, "#FFHOR#0FH", "#FFH|#0FH"},
            // function names and names of existing variables keep their letters
            {Logic, "NORM(x)", "NORM(x)"},
            {Logic, "2*Norm(x)", "2*Norm(x)"},
            {Logic, "Norm(x)ORy", "Norm(x)|y"},
            {Logic, "xORNORM(y)", "x|NORM(y)"},
            // "or" with no operand after it is part of a name
            {Logic, "color:=1", "color:=1"},
            {Logic, "5*floor", "5*floor"},
            {Logic, "ORx", "ORx"},
            {Logic, "(ORx)", "(ORx)"},
            {E, "e", "EVar"},
            {E, "2*e", "2*EVar"},
            {E, "E+1", "EVar+1"},
            {E, "x=e", "x=EVar"},
            {E, "(e<1)", "(EVar<1)"},
            {E, "exp(1)", "exp(1)"},
            {E, "2e", "2e"},
            {E, "1e-5", "1e-5"},
            {I, "x:=i", "x:=IVar"},
            {I, "2*I", "2*IVar"},
            {I, "Pi", "Pi"},
            {I, "i2", "i2"},
            {Ints, "IntS(x^2,x,0,1)", "IntS('x^2','x',0,1)"},
            {Ints, "ints(x,x,0,1)", "ints('x','x',0,1)"},
            {Ints, "IntS(x^2,'x',0,1)", "IntS('x^2','x',0,1)"},
            {Ints, "2IntS(x,x,0,1)", "2IntS('x','x',0,1)"},
            {Ints, "IntS(Max(x,1),x,0,1)", "IntS('Max(x,1)','x',0,1)"},
            {Ints, "IntS(x,x,0,IntS(t,t,0,1))", "IntS('x','x',0,IntS('t','t',0,1))"},
            {Ints, "IntS(x)", "IntS('x')"},
            // an already quoted expression stops the rewriting
            {Ints, "IntS('x^2',x,0,1)", "IntS('x^2','x',0,1)"},
            {Ints, "IntS(Max(x,[1,2]),x,0,1)", "IntS('Max(x,[1,2])','x',0,1)"},
            {Ints, "IntS()", "IntS()"},
            {Ints, "Points(1)", "Points(1)"},
            {Ints, "IntSx", "IntSx"},
        },
        Names({"x"}));
}

TEST(FormulaRewrite, EveryPassLeavesQuotedPartsAlone) {
    // Text inside either kind of quote keeps its contents in every pass. In the pipeline case,
    // only the part outside the string loses its space and has "and" turned into &.
    ExpectRewrites(
        {
            {Commas, "\"a;b\";'c;d'", "\"a;b\",'c;d'"},
            {Cplx, "\"{x}\"+'{1,2i}'", "\"{x}\"+'{1,2i}'"},
            {Matrix, "'[[1]]'", "'[[1]]'"},
            {Vector, "\"[1]\"", "\"[1]\""},
            {Bars, "\"|x|\"", "\"|x|\""},
            {Logic, "\"a and b\"+'xORy'", "\"a and b\"+'xORy'"},
            {E, "\"e\"+'e'", "\"e\"+'e'"},
            {I, "(\"i\")", "(\"i\")"},
            {Ints, "\"IntS(x,x,0,1)\"", "\"IntS(x,x,0,1)\""},
            {All, "\"a b;{x}\" and 1", "R_s_l_t(\"a b;{x}\"&1)"},
            // the other quote inside a quoted part does not end it
            {All, "'a\"b'; \"c'd\"", "R_s_l_t('a\"b',\"c'd\")"},
        },
        Names({"x"}));
}

// Shows the order of the passes. In IntS(e^x, x, 0, 1) the e becomes EVar before IntS quotes its
// first argument, so the quoted text is 'EVar^x'. The E in 1E-5 follows a digit and is kept.
TEST(FormulaRewrite, TheCompilerOrderGivesPlainCalls) {
    ExpectRewrites(
        {
            {All, "x; y", "R_s_l_t(x,y)"},
            {All, "{1;2i}", "R_s_l_t(Complex(1,2))"},
            {All, "{0;Pi}", "R_s_l_t(Complex(0,Pi))"},
            {All, "[[1;2];[3;4]]", "R_s_l_t(__Matrix(1,2,3,4,2,2))"},
            {All, "[1; [2; 3]]", "R_s_l_t(__Vect(1,__Vect(2,3)))"},
            {All, "|x| + |-3|", "R_s_l_t(Abs(x)+Abs(-3))"},
            {All, "2 AND 3", "R_s_l_t(2&3)"},
            {All, "a OR b", "R_s_l_t(a|b)"},
            {All, "NORM(3) OR 1", "R_s_l_t(NORM(3)|1)"},
            {All, "e", "R_s_l_t(EVar)"},
            {All, "x:=i", "R_s_l_t(x:=IVar)"},
            {All, "IntS(e^x, x, 0, 1)", "R_s_l_t(IntS('EVar^x','x',0,1))"},
            {All, "1E-5 + 2.5E+3", "R_s_l_t(1E-5+2.5E+3)"},
        },
        Names({"x"}));
}

TEST(FormulaRewrite, LogicKeepsTheNamesOfExistingVariables) {
    // With ANDY among the variables, xANDy stays a product with that name instead of an AND.
    // color, also a variable, still lets the OR after it be rewritten.
    ExpectRewrites(
        {
            {Logic, "2*color", "2*color"},
            {Logic, "colorORx", "color|x"},
            {Logic, "xANDy", "xANDy"}, // x times the variable ANDY
            {Logic, "ORANGE+1", "ORANGE+1"},
        },
        Names({"x", "color", "ANDY", "orange"}));
    // without the variable ANDY the same text is an AND
    ExpectRewrites({{Logic, "xANDy", "x&y"}}, Names({"x"}));
}

TEST(FormulaRewrite, EveryPassEndsOnUnmatchedInput) {
    // What a pass cannot pair stays as it is, for the compiler to report.
    ExpectRewrites(
        {
            {Cplx, "1}}", "1))"},
            {Matrix, "[[1,2", "[[1,2"},
            {Matrix, "]][[1", "]][[1"},
            {Matrix, "[[1,\"]]\"", "[[1,\"]]\""},
            {Vector, "[1,2", "[1,2"},
            {Vector, "]x[", "]x["},
            {Vector, "[[1,2]", "[__Vect(1,2)"},
            {Vector, "[[[[", "[[[["},
            {Vector, "[\"]\"", "[\"]\""},
            {Bars, "a||b", "a||b"},
            {Bars, "|x+|", "|x+|"},
            {Bars, "(|a)|b|", "(|a)|b|"},
            {Bars, "||||", "||||"},
            {Ints, "IntS(x,x,0,1", "IntS(x,x,0,1"},
            {Ints, "IntS(x,x,0,\")\"", "IntS(x,x,0,\")\""},
            {Ints, "IntS(IntS(", "IntS(IntS("},
            {Ints, "IntS", "IntS"},
            {Logic, "AND", "AND"},
            {Logic, "xOR", "xOR"},
            {Logic, "ANDOR", "ANDOR"},
            {All, "(", "R_s_l_t(()"},
            {All, "'", "R_s_l_t(')"},
            {All, "\"", "R_s_l_t(\")"},
        },
        Names({"x"}));
}

TEST(FormulaRewrite, MakeMatrixArgListCountsRowsAndColumns) {
    // Receives the text between the outer [[ and ]], split into rows at "],[". "1,2],[3" has rows
    // of 2 and 1 cells, which are padded to 1,2,3,0 with the counts 2,2.
    EXPECT_EQ(MakeMatrixArgList(""), "__Matrix(0,0)");
    EXPECT_EQ(MakeMatrixArgList("1,2],[3"), "__Matrix(1,2,3,0,2,2)");
    EXPECT_EQ(MakeMatrixArgList("5"), "__Matrix(5,1,1)");
    // A comma inside an unclosed parenthesis splits nothing, so f(1,2 stays a single cell of a 1
    // by 1 matrix.
    EXPECT_EQ(MakeMatrixArgList("f(1,2"), "__Matrix(f(1,2,1,1)");
}

TEST(FormulaRewrite, PrepIntSimpQuotesTheFirstTwoArguments) {
    // Quotes the first two arguments of an IntS call whatever the letter case of its name, and an
    // empty first argument becomes ''. Other calls, and IntS( with nothing after it, come back
    // unchanged.
    EXPECT_EQ(PrepIntSimp("IntS(x^2,x,0,1)"), "IntS('x^2','x',0,1)");
    EXPECT_EQ(PrepIntSimp("INTS(,x,0,1)"), "INTS('','x',0,1)");
    // Both arguments are quoted even though the call never closes.
    EXPECT_EQ(PrepIntSimp("IntS(x,x"), "IntS('x','x'");
    EXPECT_EQ(PrepIntSimp("Sum(x,x,0,1)"), "Sum(x,x,0,1)");
    EXPECT_EQ(PrepIntSimp("IntS("), "IntS(");
}

TEST(FormulaRewrite, PosInStringUsesOneQuoteScanner) {
    // Positions are 1-based. The " at 2 opens, so b, ' and c are inside; the " at 6 closes and is
    // outside. The ' at 8 opens, the " at 10 is inside it, and the ' at 12 closes.
    const AnsiString text = "a\"b'c\"d'e\"f'g";
    // a " b ' c " d ' e " f ' g : the opening quote counts as inside
    const std::vector<bool> inside = {false, true, true, true, true,  false, false,
                                      true,  true, true, true, false, false};
    ASSERT_EQ(text.size(), inside.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(PosInString(text, static_cast<int>(i) + 1), inside[i]) << i + 1;
    // StringMask gives all the answers at once, indexed from 0, and must agree with PosInString at
    // every position.
    EXPECT_EQ(StringMask(text), inside);
    // Position 0 is outside. Past the end, an unclosed quote still counts as inside, and an empty
    // text has nothing inside.
    EXPECT_FALSE(PosInString(text, 0));
    EXPECT_TRUE(PosInString("'abc", 99));
    EXPECT_FALSE(PosInString("", 1));
}

TEST(FormulaRewrite, IsArgumentLooksAtBothNeighbours) {
    // The third argument is the 1-based position of the name. A digit or letter touching it, as in
    // 2e, (ex) and (Pi2), makes it part of something longer. Operators, brackets and the ends of
    // the text count as boundaries, and positions outside the text give false.
    EXPECT_TRUE(IsArgument("e", "e", 1));
    EXPECT_TRUE(IsArgument("2*e", "e", 3));
    EXPECT_TRUE(IsArgument("(e)", "e", 2));
    EXPECT_TRUE(IsArgument("x=e)", "e", 3));
    EXPECT_TRUE(IsArgument("x:=i)", "i", 4));
    EXPECT_TRUE(IsArgument("(e<1)", "e", 2));
    EXPECT_TRUE(IsArgument("(e>=1)", "e", 2));
    EXPECT_TRUE(IsArgument("(Pi%2)", "Pi", 2));
    EXPECT_FALSE(IsArgument("2e", "e", 2));
    EXPECT_FALSE(IsArgument("(ex)", "e", 2));
    EXPECT_FALSE(IsArgument("(Pi2)", "Pi", 2));
    EXPECT_FALSE(IsArgument("e", "e", 0));
    EXPECT_FALSE(IsArgument("e", "e", 2));
}

TEST(FormulaRewrite, PassesWriteTheirTraceLines) {
    std::vector<AnsiString> lines;
    const TRewriteLog log = [&lines](const AnsiString& line) { lines.push_back(line); };
    // Each pass writes its lines through the sink in pipeline order. The spaces pass writes a
    // single line with no space after the colon, and the complex pass writes only its After line.
    // The bar pass adds a position line between its own two lines.
    EXPECT_EQ(PreparseFormula("R_s_l_t(|x|)", Names({"x"}), log), "R_s_l_t(Abs(x))");
    const std::vector<AnsiString> expected = {
        "Remove spaces:R_s_l_t(|x|)",
        "After complex preparsing: R_s_l_t(|x|)",
        "Before matrices preparsing: R_s_l_t(|x|)",
        "After matrices preparsing: R_s_l_t(|x|)",
        "Before vectors preparsing: R_s_l_t(|x|)",
        "After vectors preparsing: R_s_l_t(|x|)",
        "Lpos=9;RPos=2",
        "After ABS preparsing: R_s_l_t(Abs(x))",
        "Before logic preparsing: R_s_l_t(Abs(x))",
        "After logic preparsing: R_s_l_t(Abs(x))",
        "Before EEX preparsing: R_s_l_t(Abs(x))",
        "After EEX preparsing: R_s_l_t(Abs(x))",
        "Before I preparsing: R_s_l_t(Abs(x))",
        "After I preparsing: R_s_l_t(Abs(x))",
        "Before IntS() preparsing: R_s_l_t(Abs(x))",
        "After IntS() preparsing: R_s_l_t(Abs(x))",
    };
    EXPECT_EQ(lines, expected);

    lines.clear();
    // PreparseIntS also logs each call it converts, before and after the change, and then the rest
    // of the text after that call.
    EXPECT_EQ(PreparseIntS("1+IntS(x,x,0,1)*2", log), "1+IntS('x','x',0,1)*2");
    const std::vector<AnsiString> ints = {
        "Before IntS() preparsing: 1+IntS(x,x,0,1)*2",
        "IntS() before convertion: IntS(x,x,0,1)",
        "IntS() after convertion: IntS('x','x',0,1)",
        "Rest of expression before convertion: *2",
        "After IntS() preparsing: 1+IntS('x','x',0,1)*2",
    };
    EXPECT_EQ(lines, ints);

    // no sink, no trace, same result
    EXPECT_EQ(PreparseFormula("R_s_l_t(|x|)", Names({"x"})), "R_s_l_t(Abs(x))");
}

TEST(FormulaRewrite, LongUnmatchedTextsEndQuickly) {
    // Texts of a thousand characters or so that the passes cannot pair: each
    // pass still ends, with the brackets and bars left as they stood.
    const std::vector<AnsiString> texts = {
        AnsiString(1000, '['),
        AnsiString(500, '[') + AnsiString(500, ']'),
        AnsiString(1000, '|'),
        AnsiString(1000, '{'),
        [] {
            AnsiString s;
            for (int k = 0; k < 200; ++k)
                s += "IntS(";
            return s;
        }(),
        [] {
            AnsiString s;
            for (int k = 0; k < 200; ++k)
                s += "[1,|x";
            return s;
        }(),
        [] {
            AnsiString s;
            for (int k = 0; k < 300; ++k)
                s += "aOR";
            return s;
        }(),
    };
    // Each text goes through the whole pipeline; the only check is a non-empty result, so the test
    // mainly shows that the run ends.
    for (const AnsiString& text : texts) {
        const AnsiString rewritten = PreparseFormula("R_s_l_t(" + text + ")", Names({"x"}));
        EXPECT_FALSE(rewritten.empty());
    }
    // Run alone, these two passes must return the unpairable text unchanged, character for
    // character.
    EXPECT_EQ(PreparseVector(AnsiString(1000, '[')), AnsiString(1000, '['));
    EXPECT_EQ(PreparseAbs(AnsiString(1000, '|')), AnsiString(1000, '|'));
}

namespace {

// A literal of 40 rows, one of them 40 cells long: padded in full it would
// have 1600 cells, more than __Matrix takes.
AnsiString WideSparseMatrix() {
    // A first row of 40 cells, then 39 rows of one cell each: 40 rows in all, so full padding
    // would need 40 by 40 cells.
    AnsiString s = "[[1";
    for (int k = 1; k < 40; ++k)
        s += ",1";
    for (int k = 1; k < 40; ++k)
        s += "],[1";
    return s + "]]";
}

} // namespace

TEST(FormulaRewrite, FuzzTextsRewriteInLinearSpace) {
    const struct {
        const char* Fixture;
        int Copies;
    } cases[] = {
        // Nested matrix literals padded one another's padding: 2.7 MB of text
        // from these 488 bytes, seconds of work.
        {"formula/rewrite-slow-1", 1},
        // 3.9 MB from 395 bytes; two copies froze the algebraic screen for
        // minutes while memory grew past 10 GB.
        {"formula/rewrite-slow-2", 1},
        {"formula/rewrite-slow-2", 2},
    };
    for (const auto& c : cases) {
        AnsiString text;
        // Copies joins the fixture's bytes end to end, so the last case runs the same text twice
        // over.
        for (int k = 0; k < c.Copies; ++k)
            text += FileBytes(FixturePath(c.Fixture));
        // Keeps an empty or missing fixture from passing the checks below without testing
        // anything.
        ASSERT_GT(text.size(), 300u) << c.Fixture;
        const AnsiString rewritten = PreparseFormula("R_s_l_t(" + text + ")", Names({"x"}));
        // Every literal adds at most one __Matrix's worth of cells.
        EXPECT_LT(rewritten.size(), 20 * text.size()) << c.Fixture << " x" << c.Copies;
        TMathParser parser;
        // Evaluating the raw text must end with an error code, never a result.
        EXPECT_EQ(Evaluated(parser, text).substr(0, 1), "#") << c.Fixture << " x" << c.Copies;
    }
}

TEST(FormulaRewrite, LiteralsBeyondTheLimitAreRefusedAlike) {
    // Padding stops one cell past what __Matrix takes: the literal is still
    // refused, and the text no longer grows with rows times columns.
    const AnsiString wide = WideSparseMatrix();
    const AnsiString rewritten = PreparseMatrix(wide);
    // The rewritten size stays under a fixed amount plus the input, far below what padding all
    // 1600 cells would produce.
    EXPECT_LT(rewritten.size(), 2 * 998 + wide.size());
    // The counts at the end still say 40 rows and 40 columns, and the evaluation below refuses the
    // literal with error 577.
    EXPECT_EQ(rewritten.substr(rewritten.size() - 7), ",40,40)");
    TMathParser parser;
    EXPECT_EQ(Evaluated(parser, wide), "#577 Too many arguments!");
    // 30 rows of 30 cells, 900 in all, still fit and are padded in full.
    AnsiString fits = "[[1";
    for (int k = 1; k < 30; ++k)
        fits += ",1";
    for (int k = 1; k < 30; ++k)
        fits += "],[1";
    fits += "]]";
    // The same parser then accepts a 30 by 30 literal, and its result text starts with "[".
    EXPECT_EQ(Evaluated(parser, fits).substr(0, 1), "[");
}

// The arithmetic operators of the formula language: their values over every
// pair of operand kinds they accept, their refusals and messages, their calc
// texts, and the fraction and power pictures measured against the canvas.

#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathnode.h"
#include "platform/FloatGuard.h"
#include "platform/PngFile.h"
#include "tests/TestSupport.h"
#include "values/Umakegrph.h"
#include "values/uMathParserFonts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// A value that has no picture of its own.
class TBlindValue : public TMathObject {
public:
    TBlindValue() : TMathObject(moSingle) {}
    AnsiString GetString() const override { return "v"; }
    AnsiString GetRoundedString(int) const override { return "v"; }
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource*, int) const override {
        return nullptr;
    }
    int Save(TByteStream*) const override { return 0; }
};

TQVector VectorOf(std::initializer_list<double> items) {
    TQVector v;
    v.SetSize(int(items.size()));
    int i = 0;
    for (double x : items)
        v.Set(i++, TQComplex(x, 0));
    return v;
}

// A parser with the variables the formulas below use: complex scalars,
// truth values, an empty vector and an empty matrix (no literal writes
// them), and plain names for the pictures.
class Operators : public testing::Test {
protected:
    Operators() {
        Define("zA", TMathSingle(TQComplex(1, 2)));
        Define("zB", TMathSingle(TQComplex(2.7, -3.2)));
        Define("zI", TMathSingle(TQComplex(0, 1)));
        Define("yes", TMathBool(true));
        Define("no", TMathBool(false));
        Define("vE", TMathVector(0));
        Define("mE", TMathMatrix());
        Define("vA", TMathVector(VectorOf({1, 2})));
        for (const char* name : {"a", "b", "c", "bb"})
            Define(name, TMathSingle(TQComplex()));
    }

    void Define(const AnsiString& name, const TMathObject& value) {
        ASSERT_TRUE(parser.AddObject(name, value.FType)) << name;
        ASSERT_TRUE(parser.SetObject(name, &value)) << name;
    }

    // The result's text and the error text of one formula; an exception
    // of the value classes shows as "raised: " and its message.
    struct TOutcome {
        AnsiString Result;
        AnsiString Error;
    };
    TOutcome Run(const AnsiString& formula) {
        parser.SetFormula(formula);
        try {
            parser.Execute();
        } catch (const Exception& e) {
            return {"", "raised: " + e.Message};
        }
        if (parser.GetError() != 0) return {"", parser.GetErrorMsg()};
        const TMathObject* r = parser.GetResultObject();
        return {r != nullptr ? r->GetString() : AnsiString("NULL"), ""};
    }

    TMathFunc* Func(const AnsiString& name) const {
        for (int i = 0; i < parser.GetFunctionCount(); ++i)
            if (parser.GetFunc(i)->GetName() == name) return parser.GetFunc(i);
        return nullptr;
    }

    // The last node of the compiled formula that applies the function name.
    TMathNode* Compiled(const AnsiString& formula, const AnsiString& name) {
        parser.SetFormula(formula);
        parser.Compile();
        if (parser.GetError() != 0) return nullptr;
        for (int i = parser.GetNodeCount(); i-- > 0;)
            if (parser.GetNode(i)->GetFunc()->GetName() == name) return parser.GetNode(i);
        return nullptr;
    }

    TMathParser parser;
};

struct TCase {
    const char* Formula;
    const char* Result; // the result's text, "" for none
    const char* Error;  // the error text, "" for none
};

// Run in this order on one parser: a failure that writes no message comes
// right after one that did, to show that it reports its own failure.
const TCase kCases[] = {
    // "!": a real number from 0, truncated; double precision up to 170!.
    {"5!", "120", ""},
    {"0!", "1", ""},
    {"1!", "1", ""},
    {"3.7!", "6", ""},
    {"12!", "479001600", ""},
    {"13!", "6227020800", ""},
    {"170!", "7.257415615308E306", ""},
    {"170.9!", "7.257415615308E306", ""},
    {"171!", "", "!:ERROR!"},
    {"4294967299!", "", "!:ERROR!"},
    {"(-1)!", "", "!:ERROR!"},
    {"zA!", "", "!:ERROR!"},
    {"vA!", "", "!:ERROR!"},
    {"yes!", "", "!:ERROR!"},
    // The unary minus: scalars only.
    {"-5", "-5", ""},
    {"-zA", "{-1;-2i}", ""},
    {"2*-3", "-6", ""},
    {"-[1,2]", "", "\xB1:Invalid argument!"},
    {"-yes", "", "\xB1:Invalid argument!"},
    {"-\"abc\"", "", "\xB1:Invalid argument!"},
    // "+" and "-": scalars, vectors and matrices of one size.
    {"1+2", "3", ""},
    {"zA+zI", "{1;3i}", ""},
    {"zA-zA", "0", ""},
    {"[1,2]+[3,4]", "[4,6]", ""},
    {"[1,2]-[3,5]", "[-2,-3]", ""},
    {"vE+vE", "[]", ""},
    {"[1,2]+[1,2,3]", "", "+:Invalid dimensions!"},
    {"[1,2]-[1,2,3]", "", "-:Invalid dimensions!"},
    {"[1,2]-vE", "", "-:Invalid dimensions!"},
    {"[[1,2]]+[[3,4]]", "[[4,6]]", ""},
    {"[[1,2],[3,4]]-[[1,1],[1,1]]", "[[0,1],[2,3]]", ""},
    {"[[1,2]]+[[1],[2]]", "", "+:Invalid dimensions!"},
    {"[[1,2]]+[[1,2,3]]", "", "+:Invalid dimensions!"},
    {"mE+mE", "", "+:Invalid dimensions!"},
    {"mE-mE", "", "-:Invalid dimensions!"},
    {"1+[1,2]", "", "+:ERROR!"},
    {"[1,2]+1", "", "+:ERROR!"},
    {"[1,2]+[[1,2]]", "", "+:ERROR!"},
    {"[[1]]+1", "", "+:ERROR!"},
    {"[[1]]-[1]", "", "-:ERROR!"},
    {"\"a\"+1", "", "+:ERROR!"},
    {"yes+yes", "", "+:ERROR!"},
    // "*": a scalar scales with its whole complex value.
    {"2*3", "6", ""},
    {"zA*zA", "{-3;4i}", ""},
    {"2*[1,2]", "[2,4]", ""},
    {"zA*[1,2]", "[{1;2i},{2;4i}]", ""},
    {"[1,2]*zA", "[{1;2i},{2;4i}]", ""},
    {"zI*[[1]]", "[[{0;1i}]]", ""},
    {"[[1,2]]*zA", "[[{1;2i},{2;4i}]]", ""},
    {"[1,2]*[[1,2],[3,4]]", "[[7,10]]", ""},
    {"[1,2,3]*[[1,2],[3,4]]", "", "*:Invalid dimensions!"},
    {"[1,2]*mE", "", "*:Invalid dimensions!"},
    {"[[1],[2]]*[3,4]", "[[3,4],[6,8]]", ""},
    {"[[1,2],[3,4]]*[5,6]", "", "*:Invalid dimensions!"},
    {"mE*[5,6]", "", "*:Invalid dimensions!"},
    {"[[1,2],[3,4]]*[[5],[6]]", "[[17],[39]]", ""},
    {"[[1,2,3]]*[[1,2],[3,4]]", "", "*:Invalid dimensions!"},
    {"mE*mE", "", "*:Invalid dimensions!"},
    {"[1,2]*[3,4]", "", "*:ERROR!"},
    {"\"a\"*2", "", "*:ERROR!"},
    {"yes*2", "", "*:ERROR!"},
    // "/": by a scalar; only an exact zero is refused.
    {"7/2", "3.5", ""},
    {"zA/zI", "{2;-1i}", ""},
    {"1/0", "", "/:Divide by zero!"},
    {"1/0.00000000001", "", "/:Divide by zero!"},
    {"[2,4]/2", "[1,2]", ""},
    {"[2,4]/zI", "[{0;-2i},{0;-4i}]", ""},
    {"[2,4]/0", "", "/:Divide by zero!"},
    {"vE/0", "", "/:Divide by zero!"},
    {"[[2,4]]/2", "[[1,2]]", ""},
    {"[[2]]/zI", "[[{0;-2i}]]", ""},
    {"[[2]]/0", "", "/:Divide by zero!"},
    {"2/[1,2]", "", "/:ERROR!"},
    {"[[1]]/[[1]]", "", "/:ERROR!"},
    {"\"a\"/0", "", "/:ERROR!"},
    {"yes/1", "", "/:ERROR!"},
    // "^": scalars; a matrix to an integer power from -1 up.
    {"2^10", "1024", ""},
    {"2^3^2", "64", ""},
    {"-2^2", "4", ""},
    {"zI^2", "-1", ""},
    {"4^0.5", "2", ""},
    {"[[1,2],[3,4]]^2", "[[7,10],[15,22]]", ""},
    {"[[1,2],[3,4]]^1", "[[1,2],[3,4]]", ""},
    {"[[1,2],[3,4]]^0", "[[1,0],[0,1]]", ""},
    {"[[1,2],[3,4]]^-1", "[[-2,1],[1.5,-0.5]]", ""},
    {"[[1,1],[0,1]]^1000000", "[[1,1000000],[0,1]]", ""},
    {"[[1,2],[3,4]]^0.5", "", "^:Invalid power value!"},
    {"[[1,2],[3,4]]^-0.5", "", "^:Invalid power value!"},
    {"[[1,2],[3,4]]^-2", "", "^:Invalid power value!"},
    {"[[1,2],[3,4]]^zA", "", "^:Invalid power value!"},
    {"[[1,2],[3,4]]^4294967296", "", "^:Invalid power value!"},
    {"[1,2]^2", "", "^:ERROR!"},
    {"2^[[1]]", "", "^:ERROR!"},
    {"[[1]]^[[1]]", "", "^:ERROR!"},
    {"2^[1,2]", "", "^:ERROR!"},
    {"yes^2", "", "^:ERROR!"},
    {"[[1,2]]^2", "", "raised: Not square matrix!"},
    {"[[1,2],[2,4]]^-1", "", "raised: Cannot inverse!"},
    // "%": the percentage of an amount, real numbers only.
    {"20%50", "10", ""},
    {"-20%50", "-10", ""},
    {"20%zA", "", "%:ERROR!"},
    {"zA%20", "", "%:ERROR!"},
    {"20%[1,2]", "", "%:ERROR!"},
    // "&" and "|": bitwise on integer values, logical beside a truth value.
    {"6&3", "2", ""},
    {"6|3", "7", ""},
    {"6.9&3.9", "2", ""},
    {"(-1)&255", "255", ""},
    {"(-8)|3", "-5", ""},
    {"-8|3", "-11", ""},
    {"4294967297&3", "1", ""},
    {"6&zA", "", "&:ERROR!"},
    {"zA|6", "", "|:ERROR!"},
    {"yes&no", "False", ""},
    {"yes|no", "True", ""},
    {"5&yes", "True", ""},
    {"0&yes", "False", ""},
    {"0|no", "False", ""},
    {"zI|no", "True", ""},
    {"yes&zI", "True", ""},
    {"yes&0", "False", ""},
    {"[1]&yes", "", "&:ERROR!"},
    {"yes|[1]", "", "|:ERROR!"},
    {"\"a\"&yes", "", "&:ERROR!"},
    // INT: both parts to their integer values.
    {"INT(zB)", "{2;-3i}", ""},
    {"INT(-3.7)", "-3", ""},
    {"INT(4294967301)", "5", ""},
    {"INT(-2147483649)", "2147483647", ""},
    {"INT([1,2])", "", "INT:ERROR!"},
    {"INT(yes)", "", "INT:ERROR!"},
    // DIV and MOD: truncated quotient, remainder with the dividend's sign.
    {"DIV(7,2)", "3", ""},
    {"DIV(-7,2)", "-3", ""},
    {"MOD(-7,2)", "-1", ""},
    {"MOD(7,-3)", "1", ""},
    {"DIV(7.9,2.9)", "3", ""},
    {"DIV(-2147483648,-1)", "2147483648", ""},
    {"MOD(-2147483648,-1)", "0", ""},
    {"DIV(4294967303,2)", "3", ""},
    {"DIV(7,0)", "", "DIV:ERROR!"},
    {"DIV(7,0.5)", "", "DIV:ERROR!"},
    {"MOD(7,0)", "", "MOD:ERROR!"},
    {"DIV(zA,1)", "", "DIV:ERROR!"},
    {"MOD(7,zI)", "", "MOD:ERROR!"},
    {"MOD([1],2)", "", "MOD:ERROR!"},
};

TEST_F(Operators, ComputeOverEveryPairOfOperandKinds) {
    for (const TCase& c : kCases) {
        const TOutcome got = Run(c.Formula);
        EXPECT_EQ(got.Result, c.Result) << c.Formula;
        EXPECT_EQ(got.Error, c.Error) << c.Formula;
    }
}

// The vector and matrix literals the operators are written with.
TEST_F(Operators, BuildVectorAndMatrixLiterals) {
    // Calc texts are written for the evaluation log, so only with one.
    TStringList log;
    parser.SetLog(&log);
    const TCase cases[] = {
        {"[1,2,3]", "[1,2,3]", ""},
        // Vectors and matrices keep complex elements whole.
        {"[zA,3]", "[{1;2i},3]", ""},
        {"[[zA,3]]", "[[{1;2i},3]]", ""},
        {"[[1,2],[3]]", "[[1,2],[3,0]]", ""},
        {"[vA,[3,4,5]]", "[[1,2,0],[3,4,5]]", ""},
        {"[1,\"a\"]", "", "__Vect:ERROR!"},
        {"[vA,1]", "", "__Vect:ERROR!"},
        {"[yes]", "", "__Vect:ERROR!"},
        {"__Matrix(1,2,3,2,2)", "", "__Matrix:Invalid dimension:[2][2]!"},
        {"__Matrix(1,2,-1,-2)", "", "__Matrix:Invalid dimension:[-1][-2]!"},
        {"__Matrix(1,\"a\",1,2)", "", "__Matrix:Invalid arguments!"},
        {"__Matrix(1,2,1,yes)", "", "__Matrix:Invalid arguments!"},
        {"__Matrix(1,2)", "", "__Matrix:ERROR!"},
    };
    for (const TCase& c : cases) {
        const TOutcome got = Run(c.Formula);
        EXPECT_EQ(got.Result, c.Result) << c.Formula;
        EXPECT_EQ(got.Error, c.Error) << c.Formula;
    }
    EXPECT_EQ(Run("[vA,[3,4,5]]").Error, "");
    EXPECT_EQ(Func("__Vect")->GetCalcText(), "[[1,2][3,4,5]]");
}

TEST_F(Operators, FactorialIsTheNearestDouble) {
    // 22! is the largest factorial a double holds exactly; the others are
    // correctly rounded, where a running product of doubles is not.
    const struct {
        const char* Formula;
        double Value;
    } cases[] = {
        {"22!", 0x1.e77526159f06cp+69},
        {"28!", 0x1.ec92dd23d6967p+97},
        {"100!", 0x1.b30964ec395dcp+524},
        {"170!", 0x1.4ab7864418639p+1019},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(c.Formula).Error, "") << c.Formula;
        const auto* r = static_cast<const TMathSingle*>(parser.GetResultObject());
        EXPECT_EQ(double(r->GetValue().GetRe()), c.Value) << c.Formula;
        EXPECT_EQ(r->GetValue().GetIm(), 0) << c.Formula;
    }
}

TEST_F(Operators, LargeMatrixPowersAnswerAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run("[[1,1],[0,1]]^2147483647").Result, "[[1,2147483647],[0,1]]");
    // Growing cells overflow after a few squarings instead of looping.
    EXPECT_EQ(Run("[[2]]^2147483647").Error, "raised: Floating point overflow");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(Operators, ScalarOverflowAndZeroBasesRaise) {
    // The value classes' exceptions leave Execute to its caller.
    EXPECT_TRUE(Run("0^-1").Error.rfind("raised: ", 0) == 0);
    const AnsiString big = "1" + AnsiString(308, '0'); // 1e308
    EXPECT_EQ(Run(big + "%200").Error, "raised: Floating point overflow");
    EXPECT_EQ(Run(big + "*10").Error, "raised: Floating point overflow");
}

TEST_F(Operators, WriteTheirCalcTexts) {
    // Calc texts are written for the evaluation log, so only with one.
    TStringList log;
    parser.SetLog(&log);
    const struct {
        const char* Formula;
        const char* Func;
        const char* Text;
    } cases[] = {
        {"2+3", "+", "2 + 3"},
        {"[1,2]-[3,4]", "-", "[1,2] - [3,4]"},
        {"[[1]]-[[2]]", "-", "[[1]] - [[2]]"},
        {"zA*[1,2]", "*", "{1;2i} * [1,2]"},
        // A vector times a one-column matrix shows as the one-row matrix.
        {"[[1],[2]]*[3,4]", "*", "[[1],[2]] * [[3,4]]"},
        {"[1,2]*[[1],[2]]", "*", "[1,2] * [[1],[2]]"},
        {"7/2", "/", "7 / 2"},
        {"[2,4]/zI", "/", "[2,4] / {0;1i}"},
        {"2^0.5", "^", "2 ^ 0.5"},
        {"[[1,2],[3,4]]^1.0", "^", "[[1,2],[3,4]] ^ 1"},
        {"20%50", "%", "20% From 50"},
        {"2.5%-4", "%", "2.5% From -4"},
        {"3.7!", "!", "3!"},
        {"-zA", "\xB1", "-{1;2i}"},
        {"INT(zB)", "INT", "INT( {2.7;-3.2i} )"},
        {"DIV(7,2)", "DIV", "7 DIV 2"},
        {"MOD(-7.5,2)", "MOD", "-7 MOD 2"},
        {"DIV(-2147483648,-1)", "DIV", "-2147483648 DIV -1"},
        {"6.9&3", "&", "6 AND 3"},
        {"5|yes", "|", "5 OR True"},
        {"yes&no", "&", "True AND False"},
        {"no|zI", "|", "False OR {0;1i}"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(c.Formula).Error, "") << c.Formula;
        EXPECT_EQ(Func(c.Func)->GetCalcText(), c.Text) << c.Formula;
    }
}

TEST_F(Operators, LogEveryCalculation) {
    for (const char* name :
         {"!", "\xB1", "+", "-", "*", "/", "^", "%", "&", "|", "INT", "DIV", "MOD"}) {
        ASSERT_NE(Func(name), nullptr) << name;
        EXPECT_TRUE(Func(name)->GetLogFlag()) << name;
    }
}

// ---- Pictures

constexpr int kSize = 14;

// Text measures of the canvas, in bold Arial as the text pieces draw names.
TSize NameExtent(const AnsiString& text, int size) {
    TBitmap b(1, 1);
    b.Canvas()->Font.SetName("Arial");
    b.Canvas()->Font.SetSize(size);
    b.Canvas()->Font.SetStyle(TFontStyles{fsBold});
    return TSize(b.Canvas()->TextWidth(text) + 1, b.Canvas()->TextHeight(text));
}

int TextWidthIn(const TFont& font, int size, const AnsiString& text) {
    TBitmap b(1, 1);
    b.Canvas()->Font.Assign(font);
    b.Canvas()->Font.SetSize(size);
    return b.Canvas()->TextWidth(text);
}

class OperatorPictures : public Operators {
protected:
    OperatorPictures() {
        ink = parser.GetFonts().Color();
        paper = parser.GetBackColor();
    }
    std::unique_ptr<TQBitmap> Picture(const AnsiString& formula, const AnsiString& func,
                                      int size = kSize) {
        TMathNode* node = Compiled(formula, func);
        return node != nullptr ? node->GetImage(size) : nullptr;
    }
    int SymbolWidth(const AnsiString& text) const {
        return TextWidthIn(parser.GetFonts().SymbolFont(), kSize, text);
    }
    TColor ink = clBlack;
    TColor paper = clWhite;
};

TEST_F(OperatorPictures, FractionIsFourWiderAndThreeTallerThanItsParts) {
    const auto p = Picture("a/bb", "/");
    ASSERT_NE(p, nullptr);
    const TSize a = NameExtent("a", kSize);
    const TSize bb = NameExtent("bb", kSize);
    ASSERT_LT(a.cx, bb.cx);
    EXPECT_EQ(p->GetWidth(), bb.cx + 4);
    EXPECT_EQ(p->GetHeight(), a.cy + bb.cy + 3);
    // The bar, on the reference row, from column 1 to the second-to-last.
    const int y = a.cy + 2;
    EXPECT_EQ(p->Y(), y);
    EXPECT_EQ(p->X(), p->GetWidth() / 2);
    for (int x = 1; x < p->GetWidth() - 1; ++x)
        ASSERT_EQ(p->Bitmap()->Pixels(x, y), ink) << x;
    EXPECT_EQ(p->Bitmap()->Pixels(0, y), paper);
    EXPECT_EQ(p->Bitmap()->Pixels(p->GetWidth() - 1, y), paper);
    // Nothing but the bar on the rows around it.
    for (int x = 0; x < p->GetWidth(); ++x) {
        EXPECT_EQ(p->Bitmap()->Pixels(x, y - 1), paper) << x;
        EXPECT_EQ(p->Bitmap()->Pixels(x, y + 1), paper) << x;
    }
}

TEST_F(OperatorPictures, PowerBracketsASumBase) {
    const auto p = Picture("(a+b)^c", "^");
    ASSERT_NE(p, nullptr);
    const TSize a = NameExtent("a", kSize);
    const TSize b = NameExtent("b", kSize);
    const TSize c = NameExtent("c", kSize - 2);
    const int base = a.cx + SymbolWidth("+") + b.cx;
    // "(" 4, the base, ")" 5, the exponent 2 points smaller, one column.
    EXPECT_EQ(p->GetWidth(), 4 + base + 5 + c.cx + 1);
    EXPECT_EQ(p->GetHeight(), std::max(a.cy, c.cy) + kSize / 2);
    // The axis of the base, which sits at the bottom.
    EXPECT_EQ(p->Y(), p->GetHeight() - a.cy + a.cy / 2);
    EXPECT_EQ(p->X(), p->GetWidth() / 2);
    // The exponent stands at the top right: ink in its columns only above
    // the base's top.
    const int ex = 4 + base + 5;
    bool inkAbove = false;
    for (int y = 0; y < p->GetHeight() - a.cy; ++y)
        for (int x = ex; x < p->GetWidth(); ++x)
            inkAbove = inkAbove || p->Bitmap()->Pixels(x, y) == ink;
    EXPECT_TRUE(inkAbove);
    // The brackets stand in columns 0-3 and after the base.
    bool left = false;
    for (int y = 0; y < p->GetHeight(); ++y)
        for (int x = 0; x < 4; ++x)
            left = left || p->Bitmap()->Pixels(x, y) == ink;
    EXPECT_TRUE(left);
}

TEST_F(OperatorPictures, PowerBracketsEveryOperatorBase) {
    const TSize a = NameExtent("a", kSize);
    const TSize b = NameExtent("b", kSize);
    const TSize c = NameExtent("c", kSize - 2);
    // A plain name is never bracketed.
    EXPECT_EQ(Picture("a^c", "^")->GetWidth(), a.cx + c.cx + 1);
    // The unary minus and a product are bracketed too, so that the picture
    // reads as the value is computed.
    EXPECT_EQ(Picture("-a^c", "^")->GetWidth(), 4 + SymbolWidth("-") + a.cx + 5 + c.cx + 1);
    EXPECT_EQ(Picture("(a*b)^c", "^")->GetWidth(),
              4 + a.cx + SymbolWidth("\xD7") + b.cx + 5 + c.cx + 1);
    // An exponent is bracketed only when it is a sum or a difference.
    EXPECT_EQ(Picture("a^(b*c)", "^")->GetWidth(),
              a.cx + NameExtent("b", kSize - 2).cx +
                  TextWidthIn(parser.GetFonts().SymbolFont(), kSize - 2, "\xD7") + c.cx + 1);
    EXPECT_EQ(Picture("a^(b-c)", "^")->GetWidth(),
              a.cx + 4 + NameExtent("b", kSize - 2).cx +
                  TextWidthIn(parser.GetFonts().SymbolFont(), kSize - 2, "-") + c.cx + 5 + 1);
}

TEST_F(OperatorPictures, ArgumentsWithoutPictureAreQuestionMarks) {
    TMathFunc* div = Func("/");
    TMathFunc* pow = Func("^");
    TBlindValue blind;
    TMathObject* objects[2] = {&blind, nullptr};
    TMathImageNode* nodes[2] = {nullptr, nullptr};
    TStringList names;
    names.Add("");
    names.Add("");
    const TSize q = NameExtent("?", kSize);
    // Both arguments lack a picture: a white "?" on red over another.
    const auto f = div->Draw(objects, nodes, &names, 2, kSize);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetWidth(), q.cx + 4);
    EXPECT_EQ(f->GetHeight(), 2 * q.cy + 3);
    EXPECT_EQ(f->Bitmap()->Pixels(2, 0), clRed);
    EXPECT_EQ(f->Bitmap()->Pixels(2, f->GetHeight() - 1), clRed);
    const auto p = pow->Draw(objects, nodes, &names, 2, kSize);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), q.cx + NameExtent("?", kSize - 2).cx + 1);
    EXPECT_EQ(p->Bitmap()->Pixels(0, p->GetHeight() - 1), clRed);
    // Other than two arguments: the whole operator as one placeholder.
    const auto f1 = div->Draw(objects, nodes, &names, 1, kSize);
    EXPECT_EQ(f1->GetWidth(), NameExtent("?/?", kSize).cx);
    EXPECT_EQ(f1->Bitmap()->Pixels(0, 0), clRed);
    const auto p1 = pow->Draw(objects, nodes, &names, 1, kSize);
    EXPECT_EQ(p1->GetWidth(), NameExtent("?^?", kSize).cx);
    EXPECT_EQ(p1->Bitmap()->Pixels(0, 0), paper);
}

TEST_F(OperatorPictures, InfixAndPrefixOperatorsUseTheirOwnTexts) {
    const TSize a = NameExtent("a", kSize);
    const TSize b = NameExtent("b", kSize);
    const TFont& ident = parser.GetFonts().IdentFont();
    EXPECT_EQ(Picture("a+b", "+")->GetWidth(), a.cx + SymbolWidth("+") + b.cx);
    EXPECT_EQ(Picture("a-b", "-")->GetWidth(), a.cx + SymbolWidth("-") + b.cx);
    EXPECT_EQ(Picture("a*b", "*")->GetWidth(), a.cx + SymbolWidth("\xD7") + b.cx);
    EXPECT_EQ(Picture("a*(a+b)", "*")->GetWidth(),
              a.cx + SymbolWidth("\xD7") + 4 + a.cx + SymbolWidth("+") + b.cx + 5);
    EXPECT_EQ(Picture("a&b", "&")->GetWidth(), a.cx + TextWidthIn(ident, kSize, " AND ") + b.cx);
    EXPECT_EQ(Picture("a|b", "|")->GetWidth(), a.cx + TextWidthIn(ident, kSize, " OR ") + b.cx);
    EXPECT_EQ(Picture("DIV(a,b)", "DIV")->GetWidth(),
              a.cx + TextWidthIn(ident, kSize, "DIV") + b.cx);
    EXPECT_EQ(Picture("MOD(a,b)", "MOD")->GetWidth(),
              a.cx + TextWidthIn(ident, kSize, "MOD") + b.cx);
    EXPECT_EQ(Picture("-a", "\xB1")->GetWidth(), SymbolWidth("-") + a.cx);
    EXPECT_EQ(Picture("-(a+b)", "\xB1")->GetWidth(),
              SymbolWidth("-") + 4 + a.cx + SymbolWidth("+") + b.cx + 5);
    // The others are function calls: name, "(", the argument, ")", a column.
    EXPECT_EQ(Picture("INT(a)", "INT")->GetWidth(),
              TextWidthIn(ident, kSize, "INT") + 2 + 4 + a.cx + 5 + 1);
}

TEST_F(OperatorPictures, SheetForALook) {
    constexpr int kSheetSize = 28;
    const struct {
        const char* Formula;
        const char* Func;
    } sheet[] = {
        {"a/bb", "/"},        {"(a+b)/(a-c)", "/"}, {"(a+b)^c", "^"},   {"-a^c", "^"},
        {"(a/b)^(b-c)", "^"}, {"a*(b+c)", "*"},     {"-(a+b)", "\xB1"}, {"DIV(a,b)", "DIV"},
        {"MOD(a,b)+c", "+"},  {"yes&no|a", "&"},    {"INT(a)!", "!"},
    };
    TQBitmapList pictures;
    for (const auto& s : sheet) {
        const auto p = Picture(s.Formula, s.Func, kSheetSize);
        ASSERT_NE(p, nullptr) << s.Formula;
        pictures.Insert(0, std::make_unique<TQBitmap>(p.get()));
    }
    TBlindValue blind;
    TMathObject* objects[2] = {&blind, nullptr};
    TMathImageNode* nodes[2] = {nullptr, nullptr};
    TStringList names;
    names.Add("");
    names.Add("b");
    pictures.Insert(0, Func("/")->Draw(objects, nodes, &names, 2, kSheetSize));
    pictures.Insert(0, Func("^")->Draw(objects, nodes, &names, 2, kSheetSize));
    const auto sheetPicture = BitmapListToBitmap(&pictures, 400, clGray, paper);
    ASSERT_NE(sheetPicture, nullptr);
    SaveBitmapToPng(*sheetPicture, ArtifactPath("operator_pictures.png"));
}

} // namespace

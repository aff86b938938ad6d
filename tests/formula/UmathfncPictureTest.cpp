// Pictures of the constants, the root sign, the infix operators of the
// variable functions and ">", and of a formula value drawn through a
// private parser: geometry against the canvas's own text measures.

#include "FormulaTestSupport.h"
#include "formula/MathParser.h"
#include "platform/PngFile.h"
#include "tests/TestSupport.h"
#include "values/Umakegrph.h"

#include <gtest/gtest.h>

namespace {

bool SamePieces(const TQBitmap& a, const TQBitmap& b) {
    return SamePixels(*a.Bitmap(), *b.Bitmap()) && a.X() == b.X() && a.Y() == b.Y() &&
           a.Type() == b.Type() && a.BackColor() == b.BackColor();
}

// Whether the area of picture at (x, y) holds exactly the pixels of part.
bool HoldsAt(const TBitmap& picture, int x, int y, const TBitmap& part) {
    for (int j = 0; j < part.Height(); ++j)
        for (int i = 0; i < part.Width(); ++i)
            if (picture.Pixels(x + i, y + j) != part.Pixels(i, j)) return false;
    return true;
}

struct TTextMeasure {
    int Width;
    int Height;
};

TTextMeasure Measure(const char* face, TFontStyles style, int size, const AnsiString& text) {
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.Canvas();
    c->Font.SetName(face);
    c->Font.SetStyle(style);
    c->Font.SetSize(size);
    return {c->TextWidth(text), c->TextHeight(text)};
}

// A parser in yellow and blue with the variables a and b.
struct TLookParser {
    explicit TLookParser(int size = 10) {
        parser.SetBackColor(clYellow);
        parser.GetFonts().SetColor(clBlue);
        parser.SetBaseSize(size);
        parser.AddObject("a", moSingle);
        parser.AddObject("b", moSingle);
    }
    TQBitmap* Compiled(const AnsiString& formula) { return CompiledImage(parser, formula); }
    int TextPiece(const AnsiString& text) const {
        return MakeTextImage(text, parser.GetBaseSize(), clBlue, clYellow)->GetWidth();
    }
    int SymbolWidth(const AnsiString& text) const { return SymbolTextWidth(parser, text); }
    TMathParser parser;
};

TEST(ConstantPictures, PiIsTheSymbolFacesLetterP) {
    TLookParser p;
    TQBitmap* image = p.Compiled("Pi");
    ASSERT_NE(image, nullptr);
    const TTextMeasure m = Measure("Symbol", {}, 10, "p");
    EXPECT_EQ(image->GetWidth(), m.Width + 1);
    EXPECT_EQ(image->GetHeight(), m.Height);
    EXPECT_EQ(image->X(), image->GetWidth() / 2);
    EXPECT_EQ(image->Y(), image->GetHeight() / 2);
    EXPECT_EQ(image->Type(), moSingle);
    EXPECT_EQ(image->BackColor(), clYellow);
    EXPECT_EQ(image->Bitmap()->Pixels(image->GetWidth() - 1, 0), clYellow);
}

TEST(ConstantPictures, IAndEAreItalicArialLetters) {
    TLookParser p(14);
    for (const char* letter : {"i", "e"}) {
        SCOPED_TRACE(letter);
        TQBitmap* image = p.Compiled(letter);
        ASSERT_NE(image, nullptr);
        const TTextMeasure m = Measure("Arial", {fsItalic}, 14, letter);
        EXPECT_EQ(image->GetWidth(), m.Width + 1);
        EXPECT_EQ(image->GetHeight(), m.Height);
        EXPECT_EQ(image->X(), image->GetWidth() / 2);
        EXPECT_EQ(image->Y(), image->GetHeight() / 2);
        EXPECT_EQ(image->Type(), moUnknown);
        // Painted on the parser's paper, and it says so.
        EXPECT_EQ(image->BackColor(), clYellow);
        EXPECT_EQ(image->Bitmap()->Pixels(image->GetWidth() - 1, 0), clYellow);
    }
}

TEST(RootPicture, RadicalSignAndBarOverTheArgument) {
    TLookParser p;
    for (const char* formula : {"Sqrt(a)", "Sqrt(4)"}) {
        SCOPED_TRACE(formula);
        // The argument's own picture: the name as a text piece, the number's.
        std::unique_ptr<TQBitmap> arg = AnsiString(formula) == "Sqrt(a)"
                                            ? MakeTextImage("a", 10, clBlue, clYellow)
                                            : TMathSingle(TQComplex(4, 0)).GetImage(&p.parser, 10);
        TQBitmap* image = p.Compiled(formula);
        ASSERT_NE(image, nullptr);
        TBitmap scratch(1, 1);
        scratch.Canvas()->Font.SetName("Symbol");
        scratch.Canvas()->Font.SetHeight(arg->GetHeight() + 2);
        const int w = scratch.Canvas()->TextWidth("\xD6");
        const int width = w + arg->GetWidth() + 3;
        ASSERT_EQ(image->GetWidth(), width);
        ASSERT_EQ(image->GetHeight(), arg->GetHeight() + 2);
        EXPECT_EQ(image->X(), width / 2);
        EXPECT_EQ(image->Y(), arg->Y() + 2);
        EXPECT_EQ(image->Type(), moUnknown);
        EXPECT_EQ(image->BackColor(), clYellow);
        const TBitmap& b = *image->Bitmap();
        EXPECT_TRUE(HoldsAt(b, w, 2, *arg->Bitmap()));
        // The bar on the top row, then a 3-pixel tick down the last column.
        for (int x = w; x < width; ++x)
            EXPECT_EQ(b.Pixels(x, 0), clBlue) << x;
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(b.Pixels(width - 1, y), clBlue) << y;
        for (int y = 3; y < b.Height(); ++y)
            EXPECT_EQ(b.Pixels(width - 1, y), clYellow) << y;
    }
}

TEST(RootPicture, WithoutOneArgumentAPlaceholder) {
    TLookParser p;
    auto sqrt = CreateMathFunc(&p.parser, "Sqrt");
    auto picture = sqrt->Draw(nullptr, nullptr, nullptr, 0, 12);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(SamePieces(*picture, *MakeTextImage("sqrt(?)", 12, clBlue, clYellow)));
}

// "=", ":=" and ">" are infix; the other comparisons are calls.
TEST(InfixFunctionPictures, AssignmentsAndGreaterAreInfix) {
    TLookParser p;
    const int a = p.TextPiece("a");
    const int b = p.TextPiece("b");
    EXPECT_EQ(p.Compiled("a=b")->GetWidth(), a + p.SymbolWidth("=") + b);
    EXPECT_EQ(p.Compiled("a>b")->GetWidth(), a + p.SymbolWidth(">") + b);
    // The target of ":=" is a formula value: its picture is that of the
    // name compiled in a private parser.
    EXPECT_EQ(p.Compiled("b:=a")->GetWidth(), b + p.SymbolWidth(":=") + a);
    EXPECT_GT(p.Compiled("a<b")->GetWidth(), a + 4 + b + 5);
}

// A formula value draws the typeset formula in the caller's look at the
// size asked for, compiled in a parser of its own.
TEST(ExpressionPicture, IsTheFormulaCompiledInAPrivateParser) {
    TLookParser caller;
    TLookParser reference(14);
    reference.parser.AddObject("zz", moSingle);
    for (const char* formula : {"a+b", "a*(b+1)", "zz+Sqrt(a)"}) {
        SCOPED_TRACE(formula);
        auto picture = TMathExpression(formula).GetImage(&caller.parser, 14);
        ASSERT_NE(picture, nullptr);
        TQBitmap* expected = reference.Compiled(formula);
        ASSERT_NE(expected, nullptr);
        EXPECT_TRUE(SamePieces(*picture, *expected));
    }
    // The unknown name compiled in the private parser only.
    EXPECT_FALSE(caller.parser.ObjectExists("zz"));
    // A size the component does not take leaves its own of 10.
    auto big = TMathExpression("a+b").GetImage(&caller.parser, 40);
    ASSERT_NE(big, nullptr);
    TLookParser ten;
    EXPECT_TRUE(SamePieces(*big, *ten.Compiled("a+b")));
}

TEST(ExpressionPicture, ATextThatDoesNotCompileIsAQuestionMark) {
    TLookParser caller;
    const auto mark = MakeTextImage("'?'", 12, clBlue, clYellow);
    for (const char* formula : {"(1+", "", "1.2.3"}) {
        SCOPED_TRACE(formula);
        auto picture = TMathExpression(formula).GetImage(&caller.parser, 12);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(SamePieces(*picture, *mark));
    }
    EXPECT_EQ(TMathExpression("a").GetImage(nullptr, 12), nullptr);
}

// For a person to look at: build/test/artifacts/function-pictures.png.
TEST(ExpressionPicture, RendersFunctionPicturesToPng) {
    TMathParser parser;
    parser.SetBaseSize(18);
    TQBitmapList list;
    for (const char* formula :
         {"x:=Sqrt(x*2+Pi)", "x=i*e", "Sqrt(Sqrt(x)+1)", "x>Sin(x)", "'x*Pi'"}) {
        parser.SetFormula(formula);
        parser.Compile();
        ASSERT_NE(parser.GetImage(), nullptr) << formula;
        list.Add(parser.GetImage());
    }
    auto b = BitmapListToBitmap(&list, 320, clRed, clWhite);
    ASSERT_NE(b, nullptr);
    SaveBitmapToPng(*b, ArtifactPath("function-pictures.png"));
}

} // namespace

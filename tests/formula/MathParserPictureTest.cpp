/*
 * Checks the compiled formula picture by its measurements. Expected widths are built by adding the
 * text pieces of the variable names and the symbol widths of the operators, and brackets add fixed
 * extra pixels. Colours must follow the parser's settings, and one picture is saved as a PNG for a
 * person to inspect. TPictureParser holds the parser together with these measuring helpers.
 */
#include "FormulaTestSupport.h"

#include "platform/PngFile.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A parser with the variables a, b and c, whose names draw as text pieces.
struct TPictureParser {
    TPictureParser() {
        for (const char* name : {"a", "b", "c"})
            parser.AddObject(name, moSingle);
    }
    // The width of a name drawn alone as a text piece at the parser's base size, in black on
    // white.
    int TextPiece(const AnsiString& text) const {
        return MakeTextImage(text, parser.GetBaseSize(), clBlack, clWhite)->GetWidth();
    }
    int SymbolWidth(const AnsiString& text) const { return SymbolTextWidth(parser, text); }
    TQBitmap* Compiled(const AnsiString& formula) { return CompiledImage(parser, formula); }
    TMathParser parser;
};

} // namespace

// The wrapper leaves no mark: the formula's picture is its top-level call's.
TEST(FormulaPicture, IsThePictureOfTheTopLevelCall) {
    TPictureParser p;
    TQBitmap* image = p.Compiled("a+b");
    ASSERT_NE(image, nullptr);
    TMathNode* wrapper = p.parser.GetMainNode();
    ASSERT_EQ(wrapper->GetFuncName(), "R_s_l_t");
    // Draws the wrapper's single argument on its own, so it can be compared with the picture of
    // the whole formula.
    auto call = wrapper->GetArgNode(0)->GetImage(p.parser.GetBaseSize());
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(SamePixels(*image->Bitmap(), *call->Bitmap()));
    EXPECT_EQ(image->Y(), call->Y());
    // a+b is exactly as wide as its three pieces side by side, with no extra spacing between them.
    EXPECT_EQ(image->GetWidth(), p.TextPiece("a") + p.SymbolWidth("+") + p.TextPiece("b"));
}

TEST(FormulaPicture, BracketsASumAsAFactor) {
    TPictureParser p;
    const int a = p.TextPiece("a");
    const int b = p.TextPiece("b");
    const int c = p.TextPiece("c");
    const int plus = p.SymbolWidth("+");
    const int times = p.SymbolWidth("\xD7");
    ASSERT_NE(p.Compiled("a*(b+c)"), nullptr);
    // The bracketed sum adds 4 and 5 pixels to the widths of its pieces; a*b+c, checked below,
    // adds none.
    EXPECT_EQ(p.parser.GetImage()->GetWidth(), a + times + 4 + b + plus + c + 5);
    ASSERT_NE(p.Compiled("-(b+c)"), nullptr);
    EXPECT_EQ(p.parser.GetImage()->GetWidth(), p.SymbolWidth("-") + 4 + b + plus + c + 5);
    ASSERT_NE(p.Compiled("a*b+c"), nullptr);
    EXPECT_EQ(p.parser.GetImage()->GetWidth(), a + times + b + plus + c);
    // A name alone is its text piece; a function draws its call notation.
    ASSERT_NE(p.Compiled("a"), nullptr);
    EXPECT_EQ(p.parser.GetImage()->GetWidth(), a);
    ASSERT_NE(p.Compiled("Sin(a)"), nullptr);
    EXPECT_GT(p.parser.GetImage()->GetWidth(), a + 4 + 5);
}

TEST(FormulaPicture, FollowsTheParsersLook) {
    TPictureParser p;
    p.parser.SetBackColor(clYellow);
    p.parser.GetFonts().SetColor(clBlue);
    TQBitmap* image = p.Compiled("a*b");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->BackColor(), clYellow);
    // The last column of the top row shows background, so the picture is filled with the parser's
    // back colour.
    EXPECT_EQ(image->Bitmap()->Pixels(image->GetWidth() - 1, 0), clYellow);
    bool ink = false;
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x)
            ink |= image->Bitmap()->Pixels(x, y) == clBlue;
    EXPECT_TRUE(ink);
    // small is read before the next compile replaces the parser's picture, while image still shows
    // a*b.
    p.parser.SetBaseSize(20);
    const int small = image->GetHeight();
    EXPECT_GT(p.Compiled("a*b+c")->GetHeight(), small);
}

TEST(FormulaPicture, DrawsAVariablesName) {
    TPictureParser p;
    auto picture = p.parser.GetObjectImage("b", 30);
    ASSERT_NE(picture, nullptr);
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font.Assign(p.parser.GetFonts().IdentFont());
    // The expected size is measured on an uppercase B in the ident font, with one pixel added to
    // the text width.
    EXPECT_EQ(picture->GetWidth(), scratch.Canvas()->TextWidth("B") + 1);
    EXPECT_EQ(picture->GetHeight(), scratch.Canvas()->TextHeight("B"));
    // An unknown name and an index with no variable both give no picture.
    EXPECT_EQ(p.parser.GetObjectImage("nosuch", 10), nullptr);
    EXPECT_EQ(p.parser.GetObjectImage(99, 10), nullptr);
}

// A person looks at this one: build/test/artifacts/compiled-formula.png.
TEST(FormulaPicture, RendersACompiledFormulaToPng) {
    TPictureParser p;
    p.parser.SetBaseSize(18);
    TQBitmap* image = p.Compiled("a*(b+c)+-c*Sin(a)");
    ASSERT_NE(image, nullptr);
    SaveBitmapToPng(*image->Bitmap(), ArtifactPath("compiled-formula.png"));
}

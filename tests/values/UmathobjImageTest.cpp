// Pictures of the values: geometry against the canvas's own text measures,
// text pixels against the same text drawn by a canvas.

#include "platform/PngFile.h"
#include "tests/TestSupport.h"
#include "tests/values/PictureTestSupport.h"
#include "values/Umathobj.h"

#include <gtest/gtest.h>

namespace {

// Passed both to GetImage and to the test's own text measures and cells, so the expected pixels
// are drawn at the same size as the pictures.
constexpr int kSize = 12;

// The formula component's look with a precision of choice.
class TLookParser : public TFakeParser {
public:
    // Each test sets Precision before calling GetImage; the value pictures read it through this
    // override, and 6 holds until a test changes it.
    int GetPrecision() const override { return Precision; }
    int Precision = 6;
};

// text as a canvas draws it in font (in style when given) on paper: a
// bitmap of exactly the text cell.
std::unique_ptr<TBitmap> TextCell(const TFont& font, const AnsiString& text, TColor paper,
                                  const TFontStyles* style = nullptr) {
    // The bitmap starts at 1 by 1 only so that a canvas exists to measure with. Font and style
    // must be set before TextWidth and TextHeight, or the cell would be sized for the wrong font.
    // The brush colour fills the cell behind the text, so its background matches the picture's
    // paper.
    auto b = std::make_unique<TBitmap>(1, 1);
    TCanvas* c = b->Canvas();
    c->Font.Assign(font);
    c->Font.SetSize(kSize);
    if (style != nullptr) c->Font.SetStyle(*style);
    b->SetSize(c->TextWidth(text), c->TextHeight(text));
    c->Brush.SetColor(paper);
    c->TextOut(0, 0, text);
    return b;
}

// Whether the area of picture at (x, y) holds exactly the pixels of cell.
bool HoldsAt(const TBitmap& picture, int x, int y, const TBitmap& cell) {
    // Compares cell pixel by pixel against picture shifted by (x, y) and stops at the first
    // difference, so any single stray pixel fails the whole check.
    for (int j = 0; j < cell.Height(); ++j)
        for (int i = 0; i < cell.Width(); ++i)
            if (picture.Pixels(x + i, y + j) != cell.Pixels(i, j)) return false;
    return true;
}

// True only when every pixel is either paper or ink; a third colour anywhere makes it false.
bool OnlyColours(const TBitmap& b, TColor paper, TColor ink) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixels(x, y) != paper && b.Pixels(x, y) != ink) return false;
    return true;
}

class ValuePictures : public testing::Test {
protected:
    // Yellow paper and blue ink are distinct colours, so the margin, bracket and colour checks can
    // tell paper from ink pixel by pixel.
    ValuePictures() {
        parser.BackColor = clYellow;
        parser.Fonts.SetColor(clBlue);
    }
    const TFont& Number() const { return parser.Fonts.NumberFont(); }
    // Both measures use kSize, the size the pictures are drawn at. Height measures "0" as a
    // sample, because one text line has the same height whatever its text.
    int Width(const AnsiString& text) const { return TextWidthIn(Number(), kSize, text); }
    int Height() const { return TextHeightIn(Number(), kSize, "0"); }

    TLookParser parser;
};

// Each case draws one number with its own format and precision, picked up by the picture through
// the parser's GetPrecision. Precision 2 rounds 3.14159 to "3.14". Hexadecimal writes 255 as
// "#FFh". Even precision 0 writes the complex value as "{1;-2i}". The picture is the text cell
// plus one pixel on every side, with the text at (1, 1). The reference point is the integer half
// of each side: if "3.14" measured 24 by 15 pixels, the picture would be 26 by 17 with X 13 and Y
// 8.
TEST_F(ValuePictures, SingleIsItsRoundedTextWithAOnePixelMargin) {
    struct Case {
        TQComplex value;
        TMathFormat format;
        int precision;
        const char* text;
    } cases[] = {
        {TQComplex(3.14159, 0), mfReal, 2, "3.14"},
        {TQComplex(255, 0), mfHexadecimal, 6, "#FFh"},
        {TQComplex(1, -2), mfReal, 0, "{1;-2i}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        parser.Precision = c.precision;
        TMathSingle value(c.value);
        value.SetFormat(c.format);
        auto p = value.GetImage(&parser, kSize);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetWidth(), Width(c.text) + 2);
        EXPECT_EQ(p->GetHeight(), Height() + 2);
        EXPECT_EQ(p->X(), p->GetWidth() / 2);
        EXPECT_EQ(p->Y(), p->GetHeight() / 2);
        EXPECT_EQ(p->Type(), moSingle);
        EXPECT_EQ(p->BackColor(), clYellow);
        EXPECT_TRUE(HoldsAt(*p->Bitmap(), 1, 1, *TextCell(Number(), c.text, clYellow)));
        // The margin is paper all round.
        const TBitmap& b = *p->Bitmap();
        // The top row, bottom row, left column and right column must all be paper.
        for (int x = 0; x < b.Width(); ++x) {
            EXPECT_EQ(b.Pixels(x, 0), clYellow);
            EXPECT_EQ(b.Pixels(x, b.Height() - 1), clYellow);
        }
        for (int y = 0; y < b.Height(); ++y) {
            EXPECT_EQ(b.Pixels(0, y), clYellow);
            EXPECT_EQ(b.Pixels(b.Width() - 1, y), clYellow);
        }
        EXPECT_TRUE(OnlyColours(b, clYellow, clBlue));
    }
}

// Strings and vectors get no margin: the picture is exactly the text cell, drawn at (0, 0). The
// vector ignores precision 2 and keeps all its digits.
TEST_F(ValuePictures, TextPiecesFitTheirTextExactly) {
    parser.Precision = 2;
    TMathString str("abc");
    TMathVector vec(1);
    vec.FValue.Set(0, TQComplex(1.23456789, 0));
    struct Case {
        const TMathObject* value;
        const char* text;
        TMathObjectType type;
    } cases[] = {
        {&str, "abc", moString},
        // The vector is drawn in full, whatever the precision.
        {&vec, "[1.23456789]", moVector},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = c.value->GetImage(&parser, kSize);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetWidth(), Width(c.text));
        EXPECT_EQ(p->GetHeight(), Height());
        EXPECT_EQ(p->X(), p->GetWidth() / 2);
        EXPECT_EQ(p->Y(), p->GetHeight() / 2);
        EXPECT_EQ(p->Type(), c.type);
        EXPECT_TRUE(HoldsAt(*p->Bitmap(), 0, 0, *TextCell(Number(), c.text, clYellow)));
    }
}

// The number font is given underline only. "True" and "Error!" are still drawn bold italic, so the
// expected cell overrides the style. The EXPECT_NE shows that this style really changes the width.
TEST_F(ValuePictures, TruthValuesAreBoldItalicWhateverTheNumberFontsStyle) {
    TFont font;
    font.Assign(Number());
    font.SetStyle(TFontStyles{fsUnderline});
    parser.Fonts.SetNumberFont(font);
    const TFontStyles boldItalic{fsBold, fsItalic};
    TMathBool yes(true);
    TMathResult failed(false);
    struct Case {
        const TMathObject* value;
        const char* text;
        TMathObjectType type;
    } cases[] = {{&yes, "True", moBool}, {&failed, "Error!", moResult}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = c.value->GetImage(&parser, kSize);
        ASSERT_NE(p, nullptr);
        auto expected = TextCell(font, c.text, clYellow, &boldItalic);
        EXPECT_EQ(p->GetWidth(), expected->Width());
        EXPECT_NE(p->GetWidth(), Width(c.text)); // not the font's own style
        EXPECT_EQ(p->GetHeight(), expected->Height());
        EXPECT_EQ(p->Type(), c.type);
        EXPECT_TRUE(HoldsAt(*p->Bitmap(), 0, 0, *expected));
    }
}

// Without a parser there is nothing to take fonts and paper from, so both a single and a matrix
// return no picture.
TEST_F(ValuePictures, NoParserNoPicture) {
    EXPECT_EQ(TMathSingle(TQComplex(1, 0)).GetImage(nullptr, kSize), nullptr);
    EXPECT_EQ(TMathMatrix(TQMatrix(1, 1)).GetImage(nullptr, kSize), nullptr);
}

// The column count is taken from the first row, and each cell becomes a real complex number.
TQMatrix MatrixOf(std::initializer_list<std::initializer_list<double>> rows) {
    TQMatrix m(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
    int j = 0;
    for (const auto& row : rows) {
        int k = 0;
        for (double v : row)
            m.SetCell(j, k++, TQComplex(v, 0));
        ++j;
    }
    return m;
}

// Each column is its widest cell plus 4 pixels, and each row is the text height plus 3. The
// brackets add 11 pixels: cells start at x = 5, and 6 pixels follow the last column. For example,
// if "333" measured 21 and "22" measured 14, w0 would be 25, w1 18, and W 54.
TEST_F(ValuePictures, MatrixCellsSitCentredInTheirGridBetweenBrackets) {
    TMathMatrix m(MatrixOf({{1, 22}, {333, 4}}));
    auto p = m.GetImage(&parser, kSize);
    ASSERT_NE(p, nullptr);
    const TBitmap& b = *p->Bitmap();
    const int th = Height();
    const int w0 = std::max(Width("1"), Width("333")) + 4;
    const int w1 = std::max(Width("22"), Width("4")) + 4;
    const int h = th + 3;
    const int W = w0 + w1 + 11;
    const int H = 2 * h;
    ASSERT_EQ(p->GetWidth(), W);
    ASSERT_EQ(p->GetHeight(), H);
    EXPECT_EQ(p->Type(), moMatrix);
    // The reference point is the centre, so operators sit on the middle.
    EXPECT_EQ(p->X(), W / 2);
    EXPECT_EQ(p->Y(), H / 2);
    // Each cell centred in its slot.
    struct Cell {
        const char* text;
        int slotX, slotW, slotY;
    } cells[] = {{"1", 5, w0, 0}, {"22", 5 + w0, w1, 0}, {"333", 5, w0, h}, {"4", 5 + w0, w1, h}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text);
        // Horizontal slack is split with integer division, and vertically (h - th) / 2 is always
        // 1, since h is th + 3.
        const int x = c.slotX + (c.slotW - Width(c.text)) / 2;
        const int y = c.slotY + (h - th) / 2;
        EXPECT_TRUE(HoldsAt(b, x, y, *TextCell(Number(), c.text, clYellow)));
    }
    // Left bracket: column 1 all the way down, arms to column 4 (top) and
    // 3 (bottom); column 0 is paper.
    EXPECT_EQ(RowsOf(b, 1, clBlue).size(), static_cast<size_t>(H));
    // The left bracket's stroke is in column 1, leaving column 0 as paper.
    EXPECT_TRUE(RowsOf(b, 0, clBlue).empty());
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(b.Pixels(x, 0), clBlue) << x;
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(b.Pixels(x, H - 1), clBlue) << x;
    // The top arm reaches one column further than the bottom one: column 4 is ink at the top and
    // paper at the bottom.
    EXPECT_EQ(b.Pixels(4, H - 1), clYellow);
    // Right bracket: column W - 2, arms to W - 5 (top) and W - 4 (bottom).
    EXPECT_EQ(RowsOf(b, W - 2, clBlue).size(), static_cast<size_t>(H));
    EXPECT_TRUE(RowsOf(b, W - 1, clBlue).empty());
    for (int x = W - 5; x <= W - 2; ++x)
        EXPECT_EQ(b.Pixels(x, 0), clBlue) << x;
    for (int x = W - 4; x <= W - 2; ++x)
        EXPECT_EQ(b.Pixels(x, H - 1), clBlue) << x;
    // The right bracket mirrors the left: its top arm reaches W - 5 while its bottom arm stops at
    // W - 4.
    EXPECT_EQ(b.Pixels(W - 5, H - 1), clYellow);
    // Nothing between the brackets but cells and paper.
    EXPECT_TRUE(OnlyColours(b, clYellow, clBlue));
}

// With one cell, the slot is "3.14" plus 4, and 11 more pixels go to the brackets. The text sits
// at x = 5 + 4 / 2 = 7 and y = (h - th) / 2 = 1.
TEST_F(ValuePictures, MatrixCellsAreRoundedToThePrecision) {
    parser.Precision = 2;
    TMathMatrix m(MatrixOf({{3.14159}}));
    auto p = m.GetImage(&parser, kSize);
    ASSERT_NE(p, nullptr);
    const int w = Width("3.14") + 4;
    EXPECT_EQ(p->GetWidth(), w + 11);
    EXPECT_TRUE(HoldsAt(*p->Bitmap(), 5 + 2, 1, *TextCell(Number(), "3.14", clYellow)));
}

// An empty matrix is the text "[[NULL]]" in the number font on the parser's paper, with no margin
// and no brackets.
TEST_F(ValuePictures, EmptyMatrixIsNullOnTheParsersPaper) {
    TMathMatrix m;
    auto p = m.GetImage(&parser, kSize);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), Width("[[NULL]]"));
    EXPECT_EQ(p->GetHeight(), Height());
    EXPECT_EQ(p->X(), p->GetWidth() / 2);
    EXPECT_EQ(p->Y(), p->GetHeight() / 2);
    EXPECT_TRUE(HoldsAt(*p->Bitmap(), 0, 0, *TextCell(Number(), "[[NULL]]", clYellow)));
    EXPECT_TRUE(OnlyColours(*p->Bitmap(), clYellow, Number().Color()));
}

// For a person to look at: every value class, one below the other.
TEST_F(ValuePictures, PicturesForAPersonToLookAt) {
    // White paper and black ink are used for easy viewing. The pictures of seven values are
    // stacked into one bitmap and saved as a PNG artifact; nothing is compared beyond the bitmap
    // existing.
    parser.BackColor = clWhite;
    parser.Fonts.SetColor(clBlack);
    TQBitmapList list;
    TQComplex z(1.5, -2);
    TMathVector vec(2);
    vec.FValue.Set(0, z);
    const TMathSingle single(z);
    const TMathString str("text");
    const TMathBool yes(true);
    const TMathResult ok(true);
    const TMathMatrix matrix(MatrixOf({{1, 22}, {333, 4}}));
    const TMathMatrix empty;
    for (const TMathObject* v :
         std::initializer_list<const TMathObject*>{&single, &str, &yes, &ok, &vec, &matrix, &empty})
        list.Add(v->GetImage(&parser, kSize).get());
    auto b = BitmapListToBitmap(&list, 200, clRed, clWhite);
    ASSERT_NE(b, nullptr);
    SaveBitmapToPng(*b, ArtifactPath("value_pictures.png"));
}

} // namespace

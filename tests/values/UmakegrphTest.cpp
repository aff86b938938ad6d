// Typesetting: the formula fonts, text pieces, parentheses, the prefix,
// infix and function-call layouts and the node-level drawings. Widths are
// checked against the canvas's own text measures.

#include "values/Umakegrph.h"
#include "platform/PngFile.h"
#include "tests/TestSupport.h"
#include "tests/values/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Operator text for products, as in Infix("*", kTimes). It is measured in the parser's symbol font
// like the other symbolic operators.
const char* const kTimes = "\xD7";
// One font size for every layout and width helper here, so expected widths and drawn widths use
// the same measure.
constexpr int kSize = 12;

// A value whose picture is a copy of a fixed piece.
class TPictureValue : public TMathObject {
public:
    explicit TPictureValue(const TQBitmap& piece) : TMathObject(moSingle), FPiece(&piece) {}
    AnsiString GetString() const override { return "v"; }
    AnsiString GetRoundedString(int) const override { return "v"; }
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource*, int) const override {
        return std::make_unique<TQBitmap>(&FPiece);
    }
    int Save(TByteStream*) const override { return 0; }

private:
    TQBitmap FPiece;
};

// Text pieces are bold Arial and function commas plain Arial, so expected widths are measured in
// the very face the code draws with.
TFont ArialAt(TFontStyles style = {}) {
    TFont f;
    f.SetName("Arial");
    f.SetStyle(style);
    return f;
}

// A list holding copies of the pieces.
std::unique_ptr<TQBitmapList> ListOf(std::initializer_list<const TQBitmap*> pieces) {
    auto list = std::make_unique<TQBitmapList>();
    for (const TQBitmap* p : pieces)
        list->Add(p);
    return list;
}

// The rows of the columns [x0, x1) that hold colour c.
std::vector<int> InkRows(const TBitmap& b, int x0, int x1, TColor c) {
    std::vector<int> rows;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (b.Pixels(x, y) == c) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Different heights fail at once. Otherwise only the columns [x0, x1) are compared, over the full
// height.
bool SameColumns(const TBitmap& a, const TBitmap& b, int x0, int x1) {
    if (a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (a.Pixels(x, y) != b.Pixels(x, y)) return false;
    return true;
}

// Yellow paper and blue ink differ from the gray targets and red piece ink, so any colour in a
// result shows where it came from: yellow is the parser's paper, blue the parser's ink, red an
// argument piece.
class Typesetting : public testing::Test {
protected:
    Typesetting() {
        parser.BackColor = clYellow;
        parser.Fonts.SetColor(clBlue);
    }
    // Widths are measured in the parser's own fonts at kSize, so the expected values follow
    // whatever metrics the canvas reports.
    int SymbolWidth(const AnsiString& text) const {
        return TextWidthIn(parser.Fonts.SymbolFont(), kSize, text);
    }
    int IdentWidth(const AnsiString& text) const {
        return TextWidthIn(parser.Fonts.IdentFont(), kSize, text);
    }
    int TextPieceWidth(const AnsiString& text) const {
        // Builds a real text piece, so the result includes the spare column that MakeTextImage
        // adds.
        return MakeTextImage(text, kSize, clBlue, clYellow)->GetWidth();
    }

    TFakeParser parser;
};

// ------------------------------------------------------------------ fonts

TEST(TMathParserFonts, StartsWithItsFacesInBlack) {
    TMathParserFonts f;
    EXPECT_EQ(f.SymbolFont().Name(), "Symbol");
    EXPECT_EQ(f.IdentFont().Name(), "MS Sans Serif");
    EXPECT_EQ(f.StringFont().Name(), "Courier New");
    EXPECT_EQ(f.NumberFont().Name(), "Times New Roman");
    EXPECT_EQ(f.Color(), clBlack);
    for (const TFont* font : {&f.SymbolFont(), &f.IdentFont(), &f.StringFont(), &f.NumberFont()})
        EXPECT_EQ(font->Color(), clBlack);
}

// SetColor(clBlack) on fonts that are already black leaves the red identifier font alone. Only a
// change of colour recolours all four fonts.
TEST(TMathParserFonts, SetColorRecoloursOnlyOnAChange) {
    TMathParserFonts f;
    f.IdentFont().SetColor(clRed);
    f.SetColor(clBlack);
    EXPECT_EQ(f.IdentFont().Color(), clRed);
    f.SetColor(clGreen);
    EXPECT_EQ(f.Color(), clGreen);
    for (const TFont* font : {&f.SymbolFont(), &f.IdentFont(), &f.StringFont(), &f.NumberFont()})
        EXPECT_EQ(font->Color(), clGreen);
}

// SetNumberFont keeps its own copy: renaming big afterwards does not reach f. Assign then takes
// g's colour and fonts, so the symbol font is the renamed big, the number font is g's default, and
// the identifier font is g's red. Assign(nullptr) leaves f as it was.
TEST(TMathParserFonts, SettersAndAssignCopy) {
    TMathParserFonts f;
    TFont big;
    big.SetName("Arial");
    big.SetSize(20);
    f.SetNumberFont(big);
    big.SetName("Courier New");
    EXPECT_EQ(f.NumberFont().Name(), "Arial");
    EXPECT_EQ(f.NumberFont().Size(), 20);

    TMathParserFonts g;
    g.SetColor(clRed);
    g.SetSymbolFont(big);
    f.Assign(&g);
    EXPECT_EQ(f.Color(), clRed);
    EXPECT_EQ(f.SymbolFont().Name(), "Courier New");
    EXPECT_EQ(f.NumberFont().Name(), "Times New Roman");
    EXPECT_EQ(f.IdentFont().Color(), clRed);
    f.Assign(nullptr);
    EXPECT_EQ(f.Color(), clRed);
}

// ------------------------------------------------------------ text pieces

TEST_F(Typesetting, TextPieceIsBoldArialWithOneSpareColumn) {
    // If "x" measured 7 in bold Arial, the piece would be 8 wide with X = 4. The reference point
    // is the centre, and the added last column carries no ink.
    auto p = MakeTextImage("x", 10, clBlue, clYellow);
    const TFont bold = ArialAt({fsBold});
    const int w = TextWidthIn(bold, 10, "x") + 1;
    const int h = TextHeightIn(bold, 10, "x");
    ASSERT_EQ(p->GetWidth(), w);
    ASSERT_EQ(p->GetHeight(), h);
    EXPECT_EQ(p->Type(), moExpression);
    EXPECT_EQ(p->X(), w / 2);
    EXPECT_EQ(p->Y(), h / 2);
    EXPECT_EQ(p->BackColor(), clYellow);
    EXPECT_FALSE(InkRows(*p->Bitmap(), 0, w, clBlue).empty());
    EXPECT_TRUE(InkRows(*p->Bitmap(), w - 1, w, clBlue).empty());
    EXPECT_EQ(MakeTextImage("Wide text", 10, clBlue, clYellow)->GetWidth(),
              TextWidthIn(bold, 10, "Wide text") + 1);
}

// Heights 7 and 9 come from the pieces. The order of the arguments does not matter, and a null
// piece counts as height 0.
TEST(MaxImageHeight, TakesTheTallerAndCountsNoPieceAsZero) {
    auto a = AxisPiece(3, 7, 1);
    auto b = AxisPiece(3, 9, 1);
    EXPECT_EQ(MaxImageHeight(a.get(), b.get()), 9);
    EXPECT_EQ(MaxImageHeight(b.get(), a.get()), 9);
    EXPECT_EQ(MaxImageHeight(a.get(), nullptr), 7);
    EXPECT_EQ(MaxImageHeight(nullptr, nullptr), 0);
}

// ------------------------------------------------------------ parentheses

// The box both parentheses are cut from, drawn independently.
std::unique_ptr<TBitmap> ReferenceBox(int height) {
    auto box = std::make_unique<TBitmap>(12, height);
    box->Canvas()->Brush.SetColor(clYellow);
    box->Canvas()->FillRect(TRect(0, 0, 12, height));
    box->Canvas()->Pen.SetColor(clBlue);
    box->Canvas()->RoundRect(0, 0, 11, height - 1, 6, 4);
    return box;
}

TEST_F(Typesetting, BracketsAreStripsOfARoundedBox) {
    struct Case {
        bool left;
        int column, advance;
    };
    // The left bracket advances 4 and the right advances 5, although each paints a 4-column strip.
    // For h = 24, x0 = 3, y0 = 2, the strip covers x 3 to 6 and y 2 to 24, and every other pixel
    // must stay gray.
    for (const Case& c : {Case{true, 0, 4}, Case{false, 7, 5}}) {
        const int h = 24, x0 = 3, y0 = 2;
        TBitmap target(20, 30);
        target.Canvas()->Brush.SetColor(clGray);
        target.Canvas()->FillRect(TRect(0, 0, 20, 30));
        const int advance = c.left ? DrawLeftBracket(target.Canvas(), &parser, h, x0, y0)
                                   : DrawRightBracket(target.Canvas(), &parser, h, x0, y0);
        EXPECT_EQ(advance, c.advance);
        const auto box = ReferenceBox(h);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x) {
                // The rectangle ends at height-1, so the strip has h-1 rows, and nothing is
                // painted on the bracket's last row.
                const bool inStrip = x >= x0 && x < x0 + 4 && y >= y0 && y < y0 + h - 1;
                const TColor expected = inStrip ? box->Pixels(c.column + x - x0, y - y0) : clGray;
                ASSERT_EQ(target.Pixels(x, y), expected) << x << "," << y << " left " << c.left;
            }
        // The vertical stroke is the strip's outer column, the rest is paper.
        const int mid = y0 + h / 2;
        // The right bracket's stroke is column 10 of the box, its right edge, which is x0 + 3 in
        // the strip starting at box column 7.
        const int stroke = c.left ? x0 : x0 + 3;
        EXPECT_EQ(target.Pixels(stroke, mid), clBlue);
        for (int x = x0; x < x0 + 4; ++x)
            if (x != stroke) {
                EXPECT_EQ(target.Pixels(x, mid), clYellow);
            }
        // The top and bottom strokes curve inwards.
        EXPECT_EQ(target.Pixels(c.left ? x0 + 3 : x0, y0), clBlue);
        EXPECT_EQ(target.Pixels(c.left ? x0 + 3 : x0, y0 + h - 2), clBlue);
        EXPECT_EQ(target.Pixels(stroke, y0), clYellow);
    }
}

TEST_F(Typesetting, BracketOfHeightOneOrLessDrawsNothing) {
    // Even with nothing to draw, the brackets report their usual advances of 4 and 5, so callers
    // still reserve the space. Neither ink nor paper is painted.
    for (int h : {1, 0, -5}) {
        TBitmap target(10, 10);
        target.Canvas()->Brush.SetColor(clGray);
        target.Canvas()->FillRect(TRect(0, 0, 10, 10));
        EXPECT_EQ(DrawLeftBracket(target.Canvas(), &parser, h, 0, 0), 4);
        EXPECT_EQ(DrawRightBracket(target.Canvas(), &parser, h, 4, 0), 5);
        EXPECT_TRUE(InkRows(target, 0, 10, clBlue).empty());
        EXPECT_TRUE(InkRows(target, 0, 10, clYellow).empty());
    }
}

// ---------------------------------------------------------------- layouts

TEST_F(Typesetting, PrefixLayoutWidthsAndAxis) {
    // Prefix width is the operator's symbol width plus the picture's 20. With brackets it is op +
    // 4 + 20 + 5, and the picture starts at op + 4. Height and axis are taken from the single
    // piece.
    auto p = AxisPiece(20, 12, 4, clYellow, clRed);
    auto args = ListOf({p.get()});
    const int op = SymbolWidth("-");
    struct Case {
        bool brackets;
        int width, pictureAt;
    };
    for (const Case& c : {Case{false, op + 20, op}, Case{true, op + 4 + 20 + 5, op + 4}}) {
        auto r = MakePrefixImage("-", args.get(), &parser, kSize, c.brackets);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetWidth(), c.width);
        EXPECT_EQ(r->GetHeight(), 12);
        EXPECT_EQ(r->Y(), 4);
        EXPECT_EQ(r->X(), c.width / 2);
        // Its paper and its BackColor are the parser's.
        EXPECT_EQ(r->BackColor(), clYellow);
        EXPECT_EQ(r->Bitmap()->Pixels(c.width - 1, 0), clYellow);
        EXPECT_EQ(InkRows(*r->Bitmap(), c.pictureAt, c.pictureAt + 20, clRed), std::vector<int>{4});
        // The strokes of the parentheses, as tall as the layout.
        if (c.brackets) {
            // The right bracket occupies width-5 to width-1, and its stroke is that strip's x0 +
            // 3, which is width-2.
            EXPECT_EQ(r->Bitmap()->Pixels(op, 6), clBlue);
            EXPECT_EQ(r->Bitmap()->Pixels(c.width - 2, 6), clBlue);
        }
    }
    // A prefix layout needs exactly one argument. An empty list, two arguments or no list all give
    // nullptr.
    EXPECT_EQ(MakePrefixImage("-", ListOf({}).get(), &parser, kSize, false), nullptr);
    EXPECT_EQ(MakePrefixImage("-", ListOf({p.get(), p.get()}).get(), &parser, kSize, false),
              nullptr);
    EXPECT_EQ(MakePrefixImage("-", nullptr, &parser, kSize, false), nullptr);
}

TEST_F(Typesetting, InfixLayoutWidthsAndAxis) {
    auto l = AxisPiece(20, 10, 3, clYellow, clRed);  // ascent 3, descent 7
    auto r = AxisPiece(30, 16, 12, clYellow, clRed); // ascent 12, descent 4
    auto args = ListOf({l.get(), r.get()});
    const int op = SymbolWidth(kTimes);
    struct Case {
        bool left, right;
        int width;
    };
    // Bracketing an operand adds 4 before and 5 after it, that is 9 per bracketed side.
    const Case cases[] = {{false, false, 20 + op + 30},
                          {true, false, 20 + 9 + op + 30},
                          {false, true, 20 + op + 30 + 9},
                          {true, true, 20 + 9 + op + 30 + 9}};
    for (const Case& c : cases) {
        auto p = MakeInfixImage(kTimes, args.get(), &parser, kSize, c.left, c.right);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetWidth(), c.width);
        // Height is the largest ascent (12, from r) plus the largest descent (7, from l), which is
        // 19. The axis is at row 12, so l is drawn with its top at 12 - 3 = 9.
        EXPECT_EQ(p->GetHeight(), 12 + 7);
        EXPECT_EQ(p->Y(), 12);
        EXPECT_EQ(p->X(), c.width / 2);
        EXPECT_EQ(p->BackColor(), clYellow);
        // Both operands have their axis on row 12.
        const int lx = c.left ? 4 : 0;
        // The right operand follows the left piece, the left closing bracket (5), the operator and
        // the right opening bracket (4).
        const int rx = lx + 20 + (c.left ? 5 : 0) + op + (c.right ? 4 : 0);
        EXPECT_EQ(InkRows(*p->Bitmap(), lx, lx + 20, clRed), std::vector<int>{12});
        EXPECT_EQ(InkRows(*p->Bitmap(), rx, rx + 30, clRed), std::vector<int>{12});
        // The operator's ink lies in its text cell centred on the axis.
        const int opX = lx + 20 + (c.left ? 5 : 0);
        // The operator text is placed with its top at axis - th/2, so all of its ink must fall in
        // [12 - th/2, 12 - th/2 + th).
        const int th = TextHeightIn(parser.Fonts.SymbolFont(), kSize, kTimes);
        const std::vector<int> ink = InkRows(*p->Bitmap(), opX, opX + op, clBlue);
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.front(), 12 - th / 2);
        EXPECT_LT(ink.back(), 12 - th / 2 + th);
    }
    // An infix layout needs exactly two arguments. One or three give nullptr.
    EXPECT_EQ(MakeInfixImage("+", ListOf({l.get()}).get(), &parser, kSize, false, false), nullptr);
    EXPECT_EQ(MakeInfixImage("+", ListOf({l.get(), l.get(), l.get()}).get(), &parser, kSize, false,
                             false),
              nullptr);
}

TEST_F(Typesetting, OperatorsInLettersUseTheIdentifierFont) {
    // Switching the identifier font to Courier New makes its widths differ from the symbol font's,
    // so the width checks below really tell which font was used for worded operators.
    parser.Fonts.IdentFont().SetName("Courier New");
    auto l = AxisPiece(10, 8, 4);
    auto args = ListOf({l.get(), l.get()});
    for (const char* op : {" AND ", " OR ", "DIV", "MOD"}) {
        ASSERT_NE(IdentWidth(op), SymbolWidth(op)) << op;
        auto p = MakeInfixImage(op, args.get(), &parser, kSize, false, false);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetWidth(), 10 + IdentWidth(op) + 10) << op;
    }
    auto one = ListOf({l.get()});
    EXPECT_EQ(MakePrefixImage("NOT", one.get(), &parser, kSize, false)->GetWidth(),
              IdentWidth("NOT") + 10);
    EXPECT_EQ(MakePrefixImage("-", one.get(), &parser, kSize, false)->GetWidth(),
              SymbolWidth("-") + 10);
}

TEST_F(Typesetting, FunctionLayoutWidths) {
    // Function width is the name, a gap of 2, the left bracket (4), the arguments separated by
    // plain Arial commas, the right bracket (5) and 1 more column. p has ascent 4 and descent 8, q
    // has ascent 6 and descent 2.
    auto p = AxisPiece(20, 12, 4, clYellow, clRed);
    auto q = AxisPiece(30, 8, 6, clYellow, clRed);
    const int name = IdentWidth("Max");
    const int comma = TextWidthIn(ArialAt(), kSize, ",");

    auto one = MakeFunctionImage("Max", ListOf({p.get()}).get(), &parser, kSize);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetWidth(), name + 2 + 4 + 20 + 5 + 1);
    EXPECT_EQ(one->GetHeight(), 12);
    EXPECT_EQ(one->Y(), 4);
    EXPECT_EQ(one->X(), one->GetWidth() / 2);
    // The first argument starts at name + 6, after the gap of 2 and the 4-wide bracket.
    EXPECT_EQ(InkRows(*one->Bitmap(), name + 6, name + 26, clRed), std::vector<int>{4});

    auto two = MakeFunctionImage("Max", ListOf({p.get(), q.get()}).get(), &parser, kSize);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->GetWidth(), name + 2 + 4 + 20 + comma + 30 + 5 + 1);
    EXPECT_EQ(two->GetHeight(), 6 + 8); // ascent of q, descent of p
    EXPECT_EQ(two->Y(), 6);
    const int qx = name + 6 + 20 + comma;
    EXPECT_EQ(InkRows(*two->Bitmap(), qx, qx + 30, clRed), std::vector<int>{6});

    auto three =
        MakeFunctionImage("Max", ListOf({p.get(), q.get(), p.get()}).get(), &parser, kSize);
    // Each further argument adds one comma and its own width, here 20.
    EXPECT_EQ(three->GetWidth(), two->GetWidth() + comma + 20);

    // A call without arguments still gives a picture, of height 0, not nullptr.
    auto none = MakeFunctionImage("Pi", nullptr, &parser, kSize);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetHeight(), 0);
}

TEST_F(Typesetting, FunctionCommasSitOnTheAxis) {
    // Pieces with their reference row at the top, as a matrix's, make an
    // axis of 0; the comma is centred on it like the name and the pieces.
    for (int y : {0, 5}) {
        auto p = AxisPiece(20, 24, y, clYellow, clRed);
        auto pic = MakeFunctionImage("F", ListOf({p.get(), p.get()}).get(), &parser, kSize);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->Y(), y);
        const int commaX = IdentWidth("F") + 6 + 20;
        const int commaW = TextWidthIn(ArialAt(), kSize, ",");
        TBitmap expected(pic->GetWidth(), pic->GetHeight());
        TCanvas* c = expected.Canvas();
        c->Brush.SetColor(clYellow);
        c->FillRect(TRect(0, 0, expected.Width(), expected.Height()));
        c->Font.Assign(ArialAt());
        c->Font.SetSize(kSize);
        c->Font.SetColor(clBlue);
        c->TextOut(commaX, y - c->TextHeight(",") / 2, ",");
        EXPECT_TRUE(SameColumns(*pic->Bitmap(), expected, commaX, commaX + commaW)) << "axis " << y;
    }
}

// ------------------------------------------------------ argument pictures

TEST_F(Typesetting, ArgumentPicturesInOrderWithoutGaps) {
    // Per slot, a value's picture comes first, then the node's last picture, then a name line
    // turned into a text piece. Slot 0 therefore yields the value's width 11, not the node's 13.
    // Empty or missing slots add nothing, so five slots give three pictures.
    auto valuePiece = AxisPiece(11, 5, 2);
    auto nodePiece = AxisPiece(13, 7, 3);
    TPictureValue value(*valuePiece);
    TPieceNode node("Sin", *nodePiece);
    // 0 a value (before its node), 1 a node, 2 a name, 3 nothing, 4 a name
    // line that is missing.
    const TMathObject* values[] = {&value, nullptr, nullptr, nullptr, nullptr};
    TMathImageNode* nodes[] = {&node, &node, nullptr, nullptr, nullptr};
    const TStringList names = Lines({"", "", "x", ""});
    auto list = MakeArgImages(values, nodes, &names, &parser, 5, kSize);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get(0)->GetWidth(), 11);
    // The node's picture is taken, not copied.
    EXPECT_EQ(list->Get(1), node.LastImage);
    EXPECT_EQ(list->Get(2)->GetWidth(), TextPieceWidth("x"));
    EXPECT_EQ(list->Get(2)->Type(), moExpression);
    EXPECT_EQ(list->Get(2)->BackColor(), clYellow);

    // Null inputs give an empty list, not nullptr. Without names only the value and the node
    // contribute, which makes two.
    EXPECT_EQ(MakeArgImages(nullptr, nullptr, nullptr, &parser, 3, kSize)->Count(), 0);
    EXPECT_EQ(MakeArgImages(values, nodes, nullptr, &parser, 5, kSize)->Count(), 2);
}

// ------------------------------------------------------- node drawings

class NodeDrawings : public Typesetting {
protected:
    using K = TFormulaNode::TKind;
    // Nodes are owned by the fixture and held through unique_ptr, so their addresses stay valid as
    // the vector grows, and nodes passed to others through Node(&...) live to the end of the test.
    TFormulaNode& Make(K kind, const AnsiString& func, const AnsiString& op) {
        nodes.push_back(std::make_unique<TFormulaNode>(parser, kind, func, op));
        return *nodes.back();
    }
    TFormulaNode& Infix(const AnsiString& func, const AnsiString& op) {
        return Make(K::Infix, func, op);
    }
    static int WidthOf(TMathImageNode& n) { return n.GetImage(kSize)->GetWidth(); }

    std::vector<std::unique_ptr<TFormulaNode>> nodes;
};

TEST_F(NodeDrawings, ParenthesesGoAroundSumsUnderProductsPowersAndDifferences) {
    const int a = TextPieceWidth("a"), c = TextPieceWidth("c");
    TFormulaNode& bc = Infix("+", "+").Name("b").Name("c");
    TFormulaNode& bmc = Infix("-", "-").Name("b").Name("c");
    TFormulaNode& ab = Infix("+", "+").Name("a").Name("b");
    const int sum = WidthOf(bc), diff = WidthOf(bmc), sumAB = WidthOf(ab);
    // The prefix node for -3, used to show that a prefix operand is not bracketed under a product.
    TFormulaNode& neg = Make(K::Prefix, "\xB1", "-").Name("3");
    const int minus3 = WidthOf(neg);
    const int times = SymbolWidth(kTimes), minus = SymbolWidth("-"), pow = SymbolWidth("^");
    const int two = TextPieceWidth("2");

    struct Case {
        const char* what;
        TFormulaNode& node;
        int width;
    };
    // Traced rules: a sum or difference under a product gets 4 + 5. Under a minus only the
    // right-hand sum or difference is bracketed, and under a plus neither side is. A power
    // brackets both sides (9 each), while DIV in letters brackets nothing.
    const Case cases[] = {
        {"a*(b+c)", Infix("*", kTimes).Name("a").Node(&bc), a + times + 4 + sum + 5},
        {"(a+b)*c", Infix("*", kTimes).Node(&ab).Name("c"), 4 + sumAB + 5 + times + c},
        {"(a+b)-c", Infix("-", "-").Node(&ab).Name("c"), sumAB + minus + c},
        {"a-(b+c)", Infix("-", "-").Name("a").Node(&bc), a + minus + 4 + sum + 5},
        {"a-(b-c)", Infix("-", "-").Name("a").Node(&bmc), a + minus + 4 + diff + 5},
        {"a+b-c", Infix("+", "+").Name("a").Node(&bmc), a + SymbolWidth("+") + diff},
        {"2*(-3)", Infix("*", kTimes).Name("2").Node(&neg), two + times + minus3},
        {"(a+b)^(b-c)", Infix("^", "^").Node(&ab).Node(&bmc), 9 + sumAB + pow + 9 + diff},
        {"DIV(a+b, c)", Infix("DIV", "DIV").Node(&ab).Name("c"), sumAB + IdentWidth("DIV") + c},
    };
    for (const Case& k : cases)
        EXPECT_EQ(WidthOf(k.node), k.width) << k.what;
}

TEST_F(NodeDrawings, PrefixOperatorBracketsASum) {
    const int a = TextPieceWidth("a"), minus = SymbolWidth("-");
    TFormulaNode& ab = Infix("+", "+").Name("a").Name("b");
    const int sum = WidthOf(ab);
    // A prefix minus brackets a sum (minus + 4 + sum + 5) but not a plain name (minus + a).
    EXPECT_EQ(WidthOf(Make(K::Prefix, "\xB1", "-").Node(&ab)), minus + 4 + sum + 5);
    EXPECT_EQ(WidthOf(Make(K::Prefix, "\xB1", "-").Name("a")), minus + a);
}

TEST_F(NodeDrawings, WithoutArgumentPictures) {
    const TStringList blank = Lines({"", ""});
    TMathImageNode* none[] = {nullptr, nullptr};
    const int placeholder = TextPieceWidth("NULL(2)");
    // With no pictures and a blank name list, infix and prefix fall back to an expression piece as
    // wide as the text "NULL(2)", while a function call gives nullptr.
    auto infix = MakeInfixOperatorImage("+", nullptr, none, &blank, &parser, 2, kSize);
    ASSERT_TRUE(infix);
    EXPECT_EQ(infix->GetWidth(), placeholder);
    EXPECT_EQ(infix->Type(), moExpression);
    auto prefix = MakePrefixOperatorImage("-", nullptr, none, &blank, &parser, 1, kSize);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->GetWidth(), placeholder);
    EXPECT_EQ(MakeFunctionCallImage("Sin", nullptr, none, &blank, &parser, 2, kSize), nullptr);
    // A picture count that does not fit the operator gives none.
    const TStringList three = Lines({"a", "b", "c"});
    EXPECT_EQ(MakeInfixOperatorImage("+", nullptr, nullptr, &three, &parser, 3, kSize), nullptr);
    EXPECT_EQ(MakePrefixOperatorImage("-", nullptr, nullptr, &three, &parser, 2, kSize), nullptr);
}

TEST_F(NodeDrawings, FunctionCallOfTheArguments) {
    TFormulaNode& bc = Infix("+", "+").Name("b").Name("c");
    // The sum in the middle is drawn without brackets, since the commas already separate the
    // arguments.
    TFormulaNode& call = Make(K::Call, "Max", "").Name("a").Node(&bc).Name("d");
    const int comma = TextWidthIn(ArialAt(), kSize, ",");
    EXPECT_EQ(WidthOf(call), IdentWidth("Max") + 2 + 4 + TextPieceWidth("a") + comma + WidthOf(bc) +
                                 comma + TextPieceWidth("d") + 5 + 1);
}

// A person looks at these: build/test/artifacts/formula-*.png.
TEST_F(NodeDrawings, RendersFormulasForAPersonToSee) {
    // White paper and black ink for pictures meant to be looked at. Nothing here checks pixels,
    // only that the pictures were made.
    parser.BackColor = clWhite;
    parser.Fonts.SetColor(clBlack);
    const int size = 16;
    TFormulaNode& cd = Infix("-", "-").Name("c").Name("d");
    TFormulaNode& bcd = Infix("*", kTimes).Name("b").Node(&cd);
    TFormulaNode& sum = Infix("+", "+").Name("a").Node(&bcd);
    TFormulaNode& bc = Infix("+", "+").Name("b").Name("c");
    TFormulaNode& neg = Make(K::Prefix, "\xB1", "-").Name("d");
    TFormulaNode& call = Make(K::Call, "Max", "").Name("a").Node(&bc).Node(&neg);

    auto formula = sum.GetImage(size);
    auto function = call.GetImage(size);
    ASSERT_TRUE(formula);
    ASSERT_TRUE(function);
    SaveBitmapToPng(*formula->Bitmap(), ArtifactPath("formula-a-plus-b-times-c-minus-d.png"));
    SaveBitmapToPng(*function->Bitmap(), ArtifactPath("formula-function-call.png"));

    // The two as history lines: the formula left, the call as a result.
    TQBitmapList history;
    history.Add(formula.get());
    // The call picture is right-justified before it is added, so the stacked history shows it as a
    // result line.
    function->SetAlign(taRightJustify);
    history.Add(function.get());
    auto stacked = BitmapListToBitmap(&history, 200, clBlack, clSilver);
    ASSERT_TRUE(stacked);
    SaveBitmapToPng(*stacked, ArtifactPath("formula-history.png"));
}

// DrawPicture must give the canvas back its own font and brush after a text step has set its own.
// The pixel at (2, 2) is the layout's lime paper, drawn at the requested offset.
TEST(DrawPicture, GivesTheCanvasItsFontAndBrushBack) {
    // A laid-out picture whose text part sets its own font and brush.
    auto layout = std::make_shared<TQLayout>();
    layout->Width = layout->DrawnWidth = 30;
    layout->Height = 16;
    layout->Paper = clLime;
    TQLayoutStep text;
    text.Kind = TQLayoutStep::lsText;
    text.Text = "x";
    text.Font.SetName("Arial");
    text.Font.SetSize(10);
    layout->Steps.push_back(text);
    TQBitmap picture(clLime);
    picture.SetLayout(layout);
    TBitmap target(40, 20);
    TCanvas* canvas = target.Canvas();
    canvas->Font.SetName("Courier New");
    canvas->Font.SetSize(7);
    canvas->Brush.SetColor(clRed);
    canvas->Brush.SetStyle(bsClear);
    DrawPicture(canvas, 2, 2, &picture);
    EXPECT_EQ(canvas->Brush.Color(), clRed);
    EXPECT_EQ(canvas->Brush.Style(), bsClear);
    EXPECT_EQ(canvas->Font.Name(), "Courier New");
    EXPECT_EQ(canvas->Font.Size(), 7);
    EXPECT_EQ(target.Pixels(2, 2), clLime);
}

} // namespace

// Vector and matrix functions: the literals, Len, Dot, Cross, Det, Trans,
// their messages and calc texts, and the pictures of the literals.

#include "platform/Dialogs.h"
#include "tests/TestSupport.h"
#include "tests/formula/FormulaCaseSupport.h"

#include <gtest/gtest.h>

namespace {

// Every case here runs in radians; the short name keeps each table row on one line.
constexpr TAngleMeasure R = amRadian;

// Builds a real vector: the size is set first, then each value is stored with a zero imaginary
// part, so {1, 2} prints as "[1,2]".
TQVector Vector(std::initializer_list<double> values) {
    TQVector v;
    v.SetSize(int(values.size()));
    int i = 0;
    for (double x : values)
        v.Set(i++, TQComplex(x, 0));
    return v;
}

// Declares the name as a vector before assigning it, so formulas in the test can read it; "a" with
// {1, 2} is [1,2].
void AddVector(TMathParser& parser, const char* name, std::initializer_list<double> values) {
    parser.AddObject(name, moVector);
    TMathVector value(Vector(values));
    parser.SetObject(name, &value);
}

// Each row is a formula, its angle measure and the outcome text, with refusals as "#1
// name:message". Worked values: Len([3,4]) is sqrt(9+16) = 5; Dot([1,2],[3,4]) is 1*3+2*4 = 11;
// Cross([1,2],[3,4]) takes the missing third parts as 0, giving [0,0,1*4-2*3] = [0,0,-2];
// Det([[1,2],[3,4]]) is 1*4-2*3 = -2; "[a, b]" with rows of 2 and 3 pads the short one with 0.
TEST(VectorFunctions, ValuesAndRefusals) {
    TMathParser parser;
    AddVector(parser, "a", {1, 2});
    AddVector(parser, "b", {3, 4, 5});
    ExpectOutcomes(
        parser,
        {
            {"[1, 2, 3]", R, "[1,2,3]"},
            // Complex elements are kept whole.
            {"[{1;2i}, 3]", R, "[{1;2i},3]"},
            {"[[{1;2i}, 3]]", R, "[[{1;2i},3]]"},
            {"[1, 'a']", R, "#1 __Vect:ERROR!"},
            {"[a, b]", R, "[[1,2,0],[3,4,5]]"},
            {"[a, 1]", R, "#1 __Vect:ERROR!"},
            {"[[1, 2], [3, 4]]", R, "[[1,2],[3,4]]"},
            // "[[" with no "]]" is a vector in a vector, the inner one first.
            {"[[1,2]*2 ]", R, "[[2,4]]"},
            {"__Matrix(1, 2, 3, 2, 2)", R, "#1 __Matrix:Invalid dimension:[2][2]!"},
            {"__Matrix(1, 0, 0)", R, "#1 __Matrix:Invalid dimension:[0][0]!"},
            {"__Matrix(1, 2, -1, -2)", R, "#1 __Matrix:Invalid dimension:[-1][-2]!"},
            {"__Matrix(1, 65536, 65536)", R, "#1 __Matrix:Invalid dimension:[65536][65536]!"},
            {"__Matrix(1, 2, 1, \"c\")", R, "#1 __Matrix:Invalid arguments!"},
            {"__Matrix([1], 1, 1)", R, "#1 __Matrix:Invalid arguments!"},
            {"__Matrix(1, 1)", R, "#1 __Matrix:ERROR!"},
            {"Len([3, 4])", R, "5"},
            {"Len(5)", R, "#1 Len:Invalid arg!"},
            {"Dot([1, 2], [3, 4])", R, "11"},
            {"Dot([1, 2], [1, 2, 3])", R, "#1 Dot:Invalid arg!"},
            {"Dot(1, 2)", R, "#1 Dot:Invalid arg!"},
            {"Cross([1, 0, 0], [0, 1, 0])", R, "[0,0,1]"},
            {"Cross([1, 2], [3, 4])", R, "[0,0,-2]"},
            {"Cross([1, 2], [1, 2, 3])", R, "#1 Cross:ERROR!"},
            {"Cross([1, 2, 3, 4], [1, 2, 3, 4])", R, "#1 Cross:ERROR!"},
            {"Cross(a, 1)", R, "#1 Cross:Invalid arg!"},
            {"Det([[1, 2], [3, 4]])", R, "-2"},
            {"Det([[1, 2, 3], [4, 5, 6]])", R, "#1 Det:Not square matrix!"},
            {"Det([1, 2])", R, "#1 Det:Invalid arg!"},
            {"Det([[0, 1], [1, 0]])", R, "-1"},
            {"Det([[0, 0], [0, 0]])", R, "0"},
            {"Trans([[1, 2, 3]])", R, "[[1],[2],[3]]"},
            {"Trans(5)", R, "#1 Trans:Invalid arg!"},
        });
}

// A matrix that is declared but never assigned has no cells, and Trans names that case rather than
// giving the generic error.
TEST(VectorFunctions, TransOfAnEmptyMatrix) {
    TMathParser parser;
    parser.AddObject("m", moMatrix);
    EXPECT_EQ(Outcome(parser, "Trans(m)"), "#1 Trans:Empty matrix!");
}

// Checks the text shown for the calculation rather than its value: Dot and Cross put an operator
// sign between their operands, and Det and Trans wrap the operand in their upper-case name.
TEST(VectorFunctions, CalcTexts) {
    TMathParser parser;
    ExpectCalcTexts(parser, {
                                {"[1, 2]", R, "[1,2]"},
                                {"Dot([1, 2], [3, 4])", R, "[1,2] \xB7 [3,4]"},
                                {"Cross([1, 2], [3, 4])", R, "[1,2] \xD7 [3,4]"},
                                {"Det([[1, 2], [3, 4]])", R, "DET( [[1,2],[3,4]] )"},
                                {"Trans([[1, 2]])", R, "TRANS( [[1,2]] )"},
                            });
}

// Compiles the formula and draws the first argument node of the main node at the given size; the
// error check is an EXPECT, so a failed compile is reported but the drawing is still attempted.
std::unique_ptr<TQBitmap> LiteralPicture(TMathParser& parser, const AnsiString& formula, int size) {
    parser.SetFormula(formula);
    parser.Compile();
    EXPECT_EQ(parser.GetError(), 0) << formula;
    return parser.GetMainNode()->GetArgNode(0)->GetImage(size);
}

TEST(VectorPictures, VectorLiteralSetsElementsBetweenBrackets) {
    TMathParser parser;
    const int size = 12;
    const auto picture = LiteralPicture(parser, "[1, 22]", size);
    ASSERT_NE(picture, nullptr);
    // Saved only for looking at; nothing below reads the file.
    picture->Bitmap()->SaveToFile(ArtifactPath("vector.png"));
    TMathSingle one(TQComplex(1, 0)), two(TQComplex(22, 0));
    const auto p1 = one.GetImage(&parser, size);
    const auto p2 = two.GetImage(&parser, size);
    // A one-pixel bitmap with the same font name and size measures the comma that separates the
    // elements.
    TBitmap probe(1, 1);
    probe.Canvas()->Font.SetName("Arial");
    probe.Canvas()->Font.SetSize(size);
    const int comma = probe.Canvas()->TextWidth(",");
    // The expected x of the closing bracket: 5 pixels for the opening bracket, then each element,
    // the comma and a 2 pixel gap; widths 7 and 14 with a 3 pixel comma give x = 5+7+3+2+14 = 31
    // and a picture width of 37.
    const int x = 5 + p1->GetWidth() + comma + 2 + p2->GetWidth();
    EXPECT_EQ(picture->GetWidth(), x + 6);
    EXPECT_EQ(picture->GetHeight(), std::max(p1->GetHeight(), p2->GetHeight()));
    // The literal's Y lines up with whichever element has the larger Y.
    EXPECT_EQ(picture->Y(), std::max(p1->Y(), p2->Y()));
    const TColor ink = parser.GetFonts().Color();
    // (1, 0) and (x+3, last row) lie within the two bracket areas, and both must be drawn in the
    // font colour.
    EXPECT_EQ(picture->Canvas()->Pixels(1, 0), ink);
    EXPECT_EQ(picture->Canvas()->Pixels(x + 3, picture->GetHeight() - 1), ink);
}

// Each column is as wide as its widest cell plus 3, and each row as tall as its tallest cell plus
// 3, with 6 more pixels of width for the brackets; the picture's X and Y are half of those sums,
// rounded down.
TEST(VectorPictures, MatrixLiteralCentresCellsInTheirBoxes) {
    TMathParser parser;
    const int size = 12;
    const auto picture = LiteralPicture(parser, "[[1, 22], [333, 4]]", size);
    ASSERT_NE(picture, nullptr);
    picture->Bitmap()->SaveToFile(ArtifactPath("matrix.png"));
    int width = 6, height = 0;
    const double cells[2][2] = {{1, 22}, {333, 4}};
    // Widths are taken per column across rows and heights per row across columns, so 22 and 4
    // share a column while 333 and 4 share a row.
    for (int c = 0; c < 2; ++c) {
        int w = 0;
        for (int r = 0; r < 2; ++r)
            w = std::max(
                w, TMathSingle(TQComplex(cells[r][c], 0)).GetImage(&parser, size)->GetWidth());
        width += w + 3;
    }
    for (int r = 0; r < 2; ++r) {
        int h = 0;
        for (int c = 0; c < 2; ++c)
            h = std::max(
                h, TMathSingle(TQComplex(cells[r][c], 0)).GetImage(&parser, size)->GetHeight());
        height += h + 3;
    }
    EXPECT_EQ(picture->GetWidth(), width);
    EXPECT_EQ(picture->GetHeight(), height);
    EXPECT_EQ(picture->X(), width / 2);
    EXPECT_EQ(picture->Y(), height / 2);
}

// A literal that cannot be drawn gives a placeholder and a log line, and
// never a dialog (the test's message recorder would see one).
TEST(VectorPictures, UndrawableMatrixLiteralGivesPlaceholder) {
    // With the variable a among its arguments the second literal cannot be drawn, while the first
    // fails on its shape.
    TMathParser parser;
    parser.AddObject("a", moSingle);
    TStringList log;
    parser.SetLog(&log);
    // Records every message dialog raised while it lives; the last check requires that there are
    // none.
    TScopedMessageRecorder messages;
    const int size = 12;
    const auto shape = LiteralPicture(parser, "__Matrix(1, 2, 3, 2, 2)", size);
    const auto text2 =
        MakeTextImage("__Matrix[?](2)", size, parser.GetFonts().Color(), parser.GetBackColor());
    // Only widths are compared: the placeholder must be as wide as the plain text image of the
    // same string.
    EXPECT_EQ(shape->GetWidth(), text2->GetWidth());
    const auto args = LiteralPicture(parser, "__Matrix(1, 2, a, 1)", size);
    const auto text1 =
        MakeTextImage("__Matrix[?](1)", size, parser.GetFonts().Color(), parser.GetBackColor());
    EXPECT_EQ(args->GetWidth(), text1->GetWidth());
    // The two lines may come in any order and among other log lines; each only has to appear once.
    bool shapeLogged = false, argsLogged = false;
    for (int i = 0; i < log.Count(); ++i) {
        shapeLogged = shapeLogged || log.Get(i) == "Error in Row(2) or Col(2)";
        argsLogged = argsLogged || log.Get(i) == "Error in args";
    }
    EXPECT_TRUE(shapeLogged);
    EXPECT_TRUE(argsLogged);
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace

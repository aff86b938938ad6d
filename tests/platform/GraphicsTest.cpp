/*
 * Checks a raster drawing layer with Windows-style rules built on Qt. Colours are packed RGB
 * values with red in the low byte, and each bitmap owns a canvas that survives resizing and
 * assigning. Shapes leave out their right and bottom edges, copies and stretches are clipped, and
 * fonts are sized in points at a pixels-per-inch value. Text is drawn with no blended edge pixels.
 * Small helpers read a bitmap back pixel by pixel to find its ink bounds and to count or list its
 * colours. The last tests check that a canvas's OnChange reports rectangles covering every pixel a
 * call changed, and reports nothing when the pixels were already right.
 */
#include "platform/Graphics.h"
#include "platform/CodePage.h"
#include "platform/QtBridge.h"
#include "platform/SymbolEncoding.h"

#include "tests/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// The smallest rectangle holding every pixel that differs from paper.
TRect InkBounds(const TBitmap& b, TColor paper) {
    // The rectangle starts inverted, with left at the width and right at 0, so the first ink pixel
    // sets every edge. A bitmap with no ink returns this inverted rectangle.
    TRect r(b.Width(), b.Height(), 0, 0);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixels(x, y) != paper) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                // Right and bottom are exclusive, one past the last ink pixel, as TRect is
                // everywhere in this file.
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

int Count(const TBitmap& b, TColor c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.Pixels(x, y) == c;
    return n;
}

std::set<TColor> Colors(const TBitmap& b) {
    std::set<TColor> s;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            s.insert(b.Pixels(x, y));
    return s;
}

void Fill(TBitmap& b, TColor c) {
    b.Canvas()->Brush.SetColor(c);
    // FillRect leaves out right and bottom, so a rectangle up to the width and height covers every
    // pixel.
    b.Canvas()->FillRect(TRect(0, 0, b.Width(), b.Height()));
}

} // namespace

TEST(Colors, RgbValuesAndSystemColours) {
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    const QColor button = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    // clBtnFace is a system colour, so ColorToRGB is compared with the application's active
    // palette button colour rather than a fixed value.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(button.red(), button.green(), button.blue()));
    TBitmap b(2, 1);
    b.SetPixels(0, 0, clBtnFace);
    EXPECT_EQ(b.Pixels(0, 0), ColorToRGB(clBtnFace));
    // Reading outside the bitmap, at x 5 of a 2-wide bitmap, gives CLR_INVALID rather than
    // failing.
    EXPECT_EQ(b.Pixels(5, 0), CLR_INVALID);
}

TEST(Bitmap, ResizeKeepsTopLeftAndGrowsWhite) {
    TBitmap b(4, 3);
    Fill(b, clRed);
    b.SetWidth(6);
    EXPECT_EQ(b.Pixels(3, 2), clRed);
    // Widening from 4 to 6 keeps columns 0..3 and fills columns 4 and 5 with white.
    EXPECT_EQ(b.Pixels(4, 0), clWhite);
    EXPECT_EQ(b.Pixels(5, 2), clWhite);
    b.SetSize(2, 5);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Pixels(1, 2), clRed);
    EXPECT_EQ(b.Pixels(1, 3), clWhite);
    // A negative height leaves the bitmap empty.
    b.SetHeight(-4);
    EXPECT_TRUE(b.Empty());
    // A 16384 by 16384 bitmap is refused with an Exception.
    EXPECT_THROW(b.SetSize(1 << 14, 1 << 14), Exception);
}

TEST(Bitmap, CanvasKeepsItsStateAcrossResizeAndAssign) {
    TBitmap b(3, 3);
    TCanvas* canvas = b.Canvas();
    canvas->Pen.SetColor(clBlue);
    canvas->MoveTo(0, 7);
    b.SetSize(10, 10);
    TBitmap other(2, 2);
    b.Assign(&other);
    b.SetSize(10, 10);
    // The canvas pointer stays the same through SetSize and Assign, so a caller may keep it. Its
    // pen colour and its pen position (0,7) survive as well.
    EXPECT_EQ(b.Canvas(), canvas);
    canvas->LineTo(5, 7);
    // The line from the kept pen position (0,7) to (5,7) covers x 0..4.
    EXPECT_EQ(b.Pixels(4, 7), clBlue);
    EXPECT_EQ(canvas->Pen.Color(), clBlue);
}

TEST(Bitmap, AssignCopiesDeeply) {
    TBitmap a(3, 2);
    Fill(a, clGreen);
    TBitmap b;
    b.Assign(&a);
    a.SetPixels(0, 0, clRed);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixels(0, 0), clGreen);
    // Assign(nullptr) empties the target rather than failing.
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, TakeFromMovesThePixelsAndEmptiesTheSource) {
    TBitmap a(3, 2);
    Fill(a, clGreen);
    TBitmap b(1, 1);
    TCanvas* canvas = b.Canvas();
    b.TakeFrom(a);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixels(2, 1), clGreen);
    // The target keeps its own canvas object; only the pixels move.
    EXPECT_EQ(b.Canvas(), canvas);
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(a.Width(), 0);
    EXPECT_EQ(a.Height(), 0);
    b.TakeFrom(b); // taking from itself keeps the picture
    EXPECT_EQ(b.Pixels(0, 0), clGreen);
}

TEST(Bitmap, SamePixelsAsksForOneSizeAndEveryPixel) {
    TBitmap a(3, 2), b(3, 2);
    Fill(a, clGreen);
    Fill(b, clGreen);
    EXPECT_TRUE(SamePixels(a, b));
    b.SetPixels(2, 1, clRed); // the last pixel
    EXPECT_FALSE(SamePixels(a, b));
    b.SetPixels(2, 1, clGreen);
    b.SetPixels(0, 0, clRed); // the first
    EXPECT_FALSE(SamePixels(a, b));
    TBitmap wide(6, 1), empty, none;
    Fill(wide, clGreen);
    EXPECT_FALSE(SamePixels(a, wide)); // as many pixels, another size
    EXPECT_FALSE(SamePixels(a, empty));
    // Two empty bitmaps count as the same.
    EXPECT_TRUE(SamePixels(empty, none));
}

// Lines leave out their end point: a run of n pixels for a line n long.
TEST(Canvas, LineToLeavesOutItsEndPoint) {
    struct TCase {
        int x0, y0, x1, y1;
        // drawn lists every pixel the line must set, starting from the start point; the end point
        // is never among them.
        std::vector<TPoint> drawn;
    };
    // The last case has zero length: it draws nothing, yet the pen still moves to its end.
    const TCase cases[] = {
        {2, 3, 7, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {7, 3, 2, 3, {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {4, 4, 4, 4, {}},
    };
    for (const TCase& c : cases) {
        TBitmap b(10, 10);
        b.Canvas()->MoveTo(c.x0, c.y0);
        b.Canvas()->LineTo(c.x1, c.y1);
        EXPECT_EQ(Count(b, clBlack), static_cast<int>(c.drawn.size())) << c.x1 << "," << c.y1;
        for (const TPoint& p : c.drawn)
            EXPECT_EQ(b.Pixels(p.x, p.y), clBlack);
        // The end point stays white in every case, and PenPos moves onto it so that a following
        // LineTo continues from there.
        EXPECT_EQ(b.Pixels(c.x1, c.y1), clWhite);
        EXPECT_EQ(b.Canvas()->PenPos(), TPoint(c.x1, c.y1));
    }
}

TEST(Canvas, PolylineLeavesOutOnlyTheLastPoint) {
    TBitmap b(10, 10);
    b.Canvas()->Polyline({{1, 5}, {1, 1}, {5, 1}});
    EXPECT_EQ(b.Pixels(1, 5), clBlack);
    EXPECT_EQ(b.Pixels(1, 1), clBlack);
    EXPECT_EQ(b.Pixels(4, 1), clBlack);
    EXPECT_EQ(b.Pixels(5, 1), clWhite);
    // Each segment gives 4 pixels, (1,5)..(1,2) and then (1,1)..(4,1). The corner (1,1) is drawn
    // once, as the second segment's start, and only the final point (5,1) is left out.
    EXPECT_EQ(Count(b, clBlack), 8);
}

TEST(Canvas, PenModesCombineWithTheTarget) {
    TBitmap b(6, 1);
    Fill(b, RGB(0x12, 0x34, 0x56));
    TCanvas* c = b.Canvas();
    c->Pen.SetMode(pmXor);
    c->Pen.SetColor(RGB(0xFF, 0, 0xFF));
    c->MoveTo(0, 0);
    c->LineTo(3, 0);
    // XOR works per channel: 0x12^0xFF is 0xED, 0x34^0 stays 0x34, and 0x56^0xFF is 0xA9.
    EXPECT_EQ(b.Pixels(0, 0), RGB(0xED, 0x34, 0xA9));
    c->MoveTo(0, 0);
    c->LineTo(3, 0);
    // XORing the same line a second time restores the original colour.
    EXPECT_EQ(b.Pixels(2, 0), RGB(0x12, 0x34, 0x56));
    c->Pen.SetMode(pmNot);
    c->MoveTo(3, 0);
    c->LineTo(6, 0);
    // pmNot ignores the pen colour and inverts the target, so 0x34 becomes 0xCB on pixels the XOR
    // lines never touched.
    EXPECT_EQ(b.Pixels(5, 0), RGB(0xED, 0xCB, 0xA9));
}

TEST(Canvas, DashedPenLeavesGaps) {
    TBitmap b(30, 1);
    b.Canvas()->Pen.SetStyle(psDot);
    b.Canvas()->MoveTo(0, 0);
    b.Canvas()->LineTo(30, 0);
    EXPECT_EQ(b.Pixels(0, 0), clBlack);
    EXPECT_EQ(b.Pixels(3, 0), clWhite);
    // The dot pattern sets half of the 30 pixels, 15, starting with the first.
    EXPECT_EQ(Count(b, clBlack), 15);
    b.Canvas()->Pen.SetStyle(psClear);
    b.Canvas()->MoveTo(0, 0);
    b.Canvas()->LineTo(30, 0);
    // psClear draws nothing, so the count stays at 15.
    EXPECT_EQ(Count(b, clBlack), 15);
}

TEST(Canvas, FillRectLeavesOutRightAndBottom) {
    TBitmap b(6, 6);
    b.Canvas()->Brush.SetColor(clRed);
    b.Canvas()->FillRect(TRect(1, 1, 4, 3));
    EXPECT_EQ(InkBounds(b, clWhite), TRect(1, 1, 4, 3));
    // TRect(1,1,4,3) covers columns 1..3 and rows 1..2, so 3 by 2 gives 6 pixels.
    EXPECT_EQ(Count(b, clRed), 6);
    b.Canvas()->Brush.SetStyle(bsClear);
    // A clear brush makes FillRect draw nothing, so only the six red pixels remain.
    b.Canvas()->FillRect(TRect(0, 0, 6, 6));
    EXPECT_EQ(Count(b, clRed), 6);
    b.Canvas()->Brush.SetColor(clRed); // a colour makes the brush solid again
    EXPECT_EQ(b.Canvas()->Brush.Style(), bsSolid);
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrush) {
    TBitmap b(8, 8);
    TCanvas* c = b.Canvas();
    c->Pen.SetColor(clBlue);
    c->Brush.SetColor(clYellow);
    // The outline runs from (1,2) to (5,6), the last column and row inside the exclusive right 6
    // and bottom 7. That leaves a 3 by 3 inside for the brush.
    c->Rectangle(1, 2, 6, 7);
    EXPECT_EQ(InkBounds(b, clWhite), TRect(1, 2, 6, 7));
    for (int x = 1; x <= 5; ++x) {
        EXPECT_EQ(b.Pixels(x, 2), clBlue);
        EXPECT_EQ(b.Pixels(x, 6), clBlue);
    }
    for (int y = 2; y <= 6; ++y) {
        EXPECT_EQ(b.Pixels(1, y), clBlue);
        EXPECT_EQ(b.Pixels(5, y), clBlue);
    }
    EXPECT_EQ(Count(b, clYellow), 3 * 3);
    // A clear brush keeps the inside.
    TBitmap h(5, 5);
    Fill(h, clGreen);
    h.Canvas()->Brush.SetStyle(bsClear);
    h.Canvas()->Rectangle(0, 0, 5, 5);
    // The 5 by 5 pen ring covers 16 pixels and leaves the 3 by 3 middle, 9 pixels, green.
    EXPECT_EQ(Count(h, clGreen), 9);
}

// The parenthesis of the typesetting: a round rectangle (0,0)-(11,h-1) with
// 6 x 4 corners on a 12 x h piece covers columns 0..10 and rows 0..h-2.
TEST(Canvas, RoundRectOutlineStaysInsideItsBox) {
    const int h = 20;
    TBitmap b(12, h);
    Fill(b, clWhite);
    TCanvas* c = b.Canvas();
    c->Pen.SetColor(clBlack);
    c->Brush.SetColor(clAqua);
    c->RoundRect(0, 0, 11, h - 1, 6, 4);
    EXPECT_EQ(InkBounds(b, clWhite), TRect(0, 0, 11, h - 1));
    // Corners are cut, the straight edges are pen, the inside is brush.
    EXPECT_EQ(b.Pixels(0, 0), clWhite);
    EXPECT_EQ(b.Pixels(10, 0), clWhite);
    EXPECT_EQ(b.Pixels(0, h - 2), clWhite);
    EXPECT_EQ(b.Pixels(10, h - 2), clWhite);
    EXPECT_EQ(b.Pixels(5, 0), clBlack);
    EXPECT_EQ(b.Pixels(5, h - 2), clBlack);
    EXPECT_EQ(b.Pixels(0, h / 2), clBlack);
    EXPECT_EQ(b.Pixels(10, h / 2), clBlack);
    EXPECT_EQ(b.Pixels(5, h / 2), clAqua);
    // Every pen pixel touches the outside; the shape mirrors left to right
    // and top to bottom.
    for (int y = 0; y < h - 1; ++y)
        for (int x = 0; x < 11; ++x) {
            // Column x mirrors to 10-x and row y to h-2-y, the last column and row inside the
            // exclusive box.
            EXPECT_EQ(b.Pixels(x, y), b.Pixels(10 - x, y)) << x << "," << y;
            EXPECT_EQ(b.Pixels(x, y), b.Pixels(x, h - 2 - y)) << x << "," << y;
        }
    // The outline is one connected ring: no brush pixel touches white.
    for (int y = 1; y < h - 2; ++y)
        for (int x = 1; x < 10; ++x)
            if (b.Pixels(x, y) == clAqua) {
                // A brush pixel next to white would mean a gap in the pen ring through which the
                // inside shows.
                EXPECT_NE(b.Pixels(x - 1, y), clWhite);
                EXPECT_NE(b.Pixels(x + 1, y), clWhite);
                EXPECT_NE(b.Pixels(x, y - 1), clWhite);
                EXPECT_NE(b.Pixels(x, y + 1), clWhite);
            }
}

TEST(Canvas, EllipseTouchesEveryEdgeOfItsBox) {
    TBitmap b(20, 14);
    b.Canvas()->Brush.SetColor(clRed);
    b.Canvas()->Ellipse(2, 1, 17, 12);
    // The ellipse's ink reaches every edge of the box, with right 17 and bottom 12 exclusive,
    // while corners such as (2,1) stay white.
    EXPECT_EQ(InkBounds(b, clWhite), TRect(2, 1, 17, 12));
    EXPECT_EQ(b.Pixels(2, 1), clWhite);
    EXPECT_EQ(b.Pixels(9, 6), clRed);
    // At mid height, the leftmost column 2 and the rightmost column 16 are pen pixels.
    EXPECT_EQ(b.Pixels(2, 6), clBlack);
    EXPECT_EQ(b.Pixels(16, 6), clBlack);
    // Pen and brush alike: the highlight mask's filled ellipses.
    TBitmap m(40, 20);
    Fill(m, clBlack);
    m.Canvas()->Pen.SetColor(RGB(6, 6, 6));
    m.Canvas()->Brush.SetColor(RGB(6, 6, 6));
    m.Canvas()->Ellipse(0, 0, 40, 20);
    EXPECT_EQ(m.Pixels(20, 10), RGB(6, 6, 6));
    EXPECT_EQ(m.Pixels(0, 0), clBlack);
    // With pen and brush in one colour the ellipse is solid, and it still reaches every edge of
    // the 40 by 20 box.
    EXPECT_EQ(InkBounds(m, clBlack), TRect(0, 0, 40, 20));
}

TEST(Canvas, ShapesClipAtTheEdges) {
    TBitmap b(10, 10);
    b.Canvas()->Brush.SetColor(clRed);
    b.Canvas()->Rectangle(-5, -5, 5, 5);
    EXPECT_EQ(b.Pixels(4, 0), clBlack);
    EXPECT_EQ(b.Pixels(0, 4), clBlack);
    // The parts of the rectangle off the bitmap are cut away. The visible corner (0,0) is inside
    // and brush red, while the outline shows at column 4 and row 4.
    EXPECT_EQ(b.Pixels(0, 0), clRed);
    // A box far larger than the bitmap still covers the bitmap's centre with brush.
    b.Canvas()->Ellipse(-1000000, -1000000, 1000000, 1000000);
    EXPECT_EQ(b.Pixels(5, 5), clRed);
}

TEST(Canvas, CopyRectClipsAtTheTargetsEdges) {
    TBitmap src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetPixels(x, y, RGB(x * 10, y * 10, 7));
    TBitmap dst(5, 5);
    Fill(dst, clBlack);
    dst.Canvas()->CopyRect(TRect(3, -1, 7, 3), src.Canvas(), TRect(0, 0, 4, 4));
    // A target rectangle starting at (3,-1) offsets the source: target (3,0) takes source (0,1),
    // and target (4,2) takes source (1,3).
    EXPECT_EQ(dst.Pixels(3, 0), RGB(0, 10, 7));
    EXPECT_EQ(dst.Pixels(4, 2), RGB(10, 30, 7));
    EXPECT_EQ(dst.Pixels(2, 0), clBlack);
    EXPECT_EQ(dst.Pixels(3, 3), clBlack);
    // Only columns 3..4 and rows 0..2 of the 5 by 5 target lie inside the bitmap, so 2 by 3 pixels
    // are copied.
    EXPECT_EQ(Count(dst, clBlack), 25 - 2 * 3);
    // Draw at a negative position shows the bitmap's lower right part.
    Fill(dst, clBlack);
    dst.Canvas()->Draw(-2, -3, &src);
    // Drawing at (-2,-3) puts source (2,3) at target (0,0), and the 4 by 4 source covers only
    // target columns 0..1 of row 0.
    EXPECT_EQ(dst.Pixels(0, 0), RGB(20, 30, 7));
    EXPECT_EQ(dst.Pixels(1, 0), RGB(30, 30, 7));
    EXPECT_EQ(dst.Pixels(2, 0), clBlack);
    EXPECT_EQ(dst.Pixels(0, 1), clBlack);
    // Parts of the source rectangle outside the source leave the target alone.
    Fill(dst, clBlack);
    dst.Canvas()->CopyRect(TRect(0, 0, 4, 4), src.Canvas(), TRect(-2, 1, 2, 5));
    // The source rectangle (-2,1)..(2,5) lies inside the source only at columns 0..1 and rows
    // 1..3. Those land at target columns 2..3 and rows 0..2.
    EXPECT_EQ(dst.Pixels(2, 0), RGB(0, 10, 7));
    EXPECT_EQ(dst.Pixels(3, 2), RGB(10, 30, 7));
    EXPECT_EQ(dst.Pixels(1, 0), clBlack);
    EXPECT_EQ(dst.Pixels(2, 3), clBlack);
    EXPECT_EQ(Count(dst, clBlack), 25 - 2 * 3);
}

TEST(Canvas, CopyRectWithinOneBitmapAndStretching) {
    TBitmap b(6, 1);
    for (int x = 0; x < 6; ++x)
        b.SetPixels(x, 0, RGB(x, 0, 0));
    b.Canvas()->CopyRect(TRect(1, 0, 5, 1), b.Canvas(), TRect(0, 0, 4, 1));
    EXPECT_EQ(b.Pixels(1, 0), RGB(0, 0, 0));
    // The copy moves pixels 0..3 to 1..4 within one row and still gives the original values, as if
    // they were all read before any was written. Target 4 holds the old pixel 3.
    EXPECT_EQ(b.Pixels(4, 0), RGB(3, 0, 0));
    EXPECT_EQ(b.Pixels(5, 0), RGB(5, 0, 0));

    TBitmap small(2, 2);
    small.SetPixels(0, 0, clRed);
    small.SetPixels(1, 0, clLime);
    small.SetPixels(0, 1, clBlue);
    small.SetPixels(1, 1, clYellow);
    TBitmap big(4, 4);
    big.Canvas()->StretchDraw(TRect(0, 0, 4, 4), &small);
    // Stretching 2 by 2 to 4 by 4 doubles each pixel, so (1,1) still falls in the top-left
    // quarter.
    EXPECT_EQ(big.Pixels(1, 1), clRed);
    EXPECT_EQ(big.Pixels(2, 1), clLime);
    EXPECT_EQ(big.Pixels(1, 2), clBlue);
    EXPECT_EQ(big.Pixels(3, 3), clYellow);
    big.Canvas()->CopyMode = cmNotSrcCopy;
    big.Canvas()->Draw(0, 0, &small);
    // cmNotSrcCopy inverts the source, so RGB(255,0,0) becomes RGB(0,255,255), which is clAqua.
    EXPECT_EQ(big.Pixels(0, 0), clAqua); // not red
}

TEST(Font, SizeIsPointsAt96Dpi) {
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Size(), 8);
    // Height is the negative of points times pixels per inch over 72, rounded. 8*96/72 is 10.67,
    // which gives -11, and 10 points gives 13.33, so -13.
    EXPECT_EQ(f.Height(), -11);
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Size(), 10);
    TFont printer;
    printer.SetPixelsPerInch(600);
    printer.Assign(f);
    EXPECT_EQ(printer.Size(), 10);
    // Assign copies the size in points but keeps the target's own 600 pixels per inch: 10*600/72
    // is 83.3, so the height is -83.
    EXPECT_EQ(printer.Height(), -83);
    TFont g;
    g.SetName("Arial");
    g.SetStyle(TFontStyles() << fsBold << fsItalic);
    g.SetColor(clRed);
    f.Assign(g);
    EXPECT_EQ(f, g);
    EXPECT_TRUE(f.Style().Contains(fsItalic));
    EXPECT_FALSE(f.Style().Contains(fsUnderline));
}

TEST(Font, EveryChangeIsReportedAndCopiesTakeNoHandler) {
    TFont f;
    int changes = 0;
    f.OnChange = [&] { ++changes; };
    f.SetName("Arial");
    f.SetSize(12);
    f.SetHeight(-20);
    f.SetStyle(TFontStyles{fsBold});
    f.SetColor(clRed);
    f.SetCharset(ANSI_CHARSET);
    f.Assign(TFont());
    f = TFont();
    // Six setters, the Assign and the assignment make eight, so Assign and operator= each report
    // once however many properties they change.
    EXPECT_EQ(changes, 8);
    TFont copy(f);
    copy.SetName("Courier New");
    TFont assigned;
    assigned = f;
    assigned.SetName("Courier New");
    // Copies made by the copy constructor or by assignment carry no OnChange, so changing them
    // leaves the count at 8.
    EXPECT_EQ(changes, 8);
    EXPECT_FALSE(copy.OnChange);
}

TEST(Text, MeasuresAreConsistent) {
    TBitmap b(1, 1);
    TCanvas* c = b.Canvas();
    c->Font.SetName("Arial");
    c->Font.SetSize(10);
    const int h = c->TextHeight("Wg");
    EXPECT_GT(h, 8);
    // An empty string still has the line height, but no width.
    EXPECT_EQ(c->TextHeight(""), h);
    EXPECT_EQ(c->TextWidth(""), 0);
    EXPECT_GT(c->TextWidth("W"), c->TextWidth("i"));
    // Advances are whole pixels and add up.
    EXPECT_EQ(c->TextWidth("AVAV"), 2 * c->TextWidth("A") + 2 * c->TextWidth("V"));
    EXPECT_EQ(c->TextExtent("ab"), TSize(c->TextWidth("ab"), h));
    c->Font.SetSize(20);
    EXPECT_GT(c->TextHeight("x"), h);
    // A positive height is the cell height.
    c->Font.SetHeight(30);
    // A positive height is the cell height in pixels; the measured text height may come out up to
    // two pixels under 30.
    EXPECT_LE(c->TextHeight("x"), 30);
    EXPECT_GE(c->TextHeight("x"), 28);
}

// TextOut fills exactly its cell with a solid brush, and its ink stays in it.
TEST(Text, TextOutFillsItsCell) {
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Symbol"};
    for (const char* face : faces) {
        TBitmap b(120, 40);
        Fill(b, clGreen);
        TCanvas* c = b.Canvas();
        c->Font.SetName(face);
        c->Font.SetSize(10);
        c->Font.SetColor(clBlack);
        c->Brush.SetColor(clWhite);
        const AnsiString text = "Hxa1";
        c->TextOut(7, 5, text);
        const TRect cell = Bounds(7, 5, c->TextWidth(text), c->TextHeight(text));
        // The ink bounds against the green background equal the text cell exactly: TextOut fills
        // the whole cell with the brush and draws nothing outside it.
        EXPECT_EQ(InkBounds(b, clGreen), cell) << face;
        // Every pixel of the cell is either brush white or font black, so no blended edge colour
        // appears.
        EXPECT_EQ(Count(b, clWhite) + Count(b, clBlack), cell.Width() * cell.Height()) << face;
        EXPECT_GT(Count(b, clBlack), 10) << face;
        // TextOut leaves the pen position at the cell's right edge, on the same row.
        EXPECT_EQ(c->PenPos(), TPoint(7 + cell.Width(), 5)) << face;
    }
}

// Recolouring by exact colour depends on this: text has no grey edges.
TEST(Text, EveryPixelIsInkOrPaper) {
    struct TCase {
        const char* face;
        int size;
        TFontStyles style;
    };
    const TCase cases[] = {
        {"Arial", 8, {}},
        {"Arial", 14, {fsBold, fsItalic}},
        {"Times New Roman", 12, {fsUnderline}},
        {"Courier New", 9, {fsStrikeOut}},
        {"Symbol", 16, {fsBold}},
    };
    for (const TCase& k : cases) {
        TBitmap b(200, 40);
        Fill(b, clBlue);
        TCanvas* c = b.Canvas();
        c->Font.SetName(k.face);
        c->Font.SetSize(k.size);
        c->Font.SetStyle(k.style);
        c->Font.SetColor(clYellow);
        c->Brush.SetStyle(bsClear);
        // The string mixes descenders, bytes above 127 and parentheses. The styles add underline
        // and strike-out lines, so every kind of stroke is checked for in-between colours.
        c->TextOut(3, 3, "Agj \xE5\xD7\xB9 (x)");
        EXPECT_EQ(Colors(b), (std::set<TColor>{clBlue, clYellow})) << k.face;
    }
}

// Text stamped glyph by glyph gives the pixels of text painted whole, in
// faces, sizes and styles whose glyphs overlap and reach beyond their cells,
// clipped anywhere.
TEST(Text, StampedGlyphsGiveThePaintedPixels) {
    struct TCase {
        const char* face;
        int size;
        TFontStyles style;
        const char* text;
    };
    const TCase cases[] = {
        {"Arial", 10, {}, "1+2*3-4/5 = 6.2"},
        {"Arial", 6, {fsBold}, "Agj WW,.;"},
        {"Arial", 36, {fsBold, fsItalic}, "fff jjj Vy/AV"},
        {"Times New Roman", 13, {fsItalic}, "f(x)=fj'g"},
        {"Courier New", 9, {}, "IntS(Sin(x),x,0,Pi)"},
        {"Symbol", 18, {}, "\xF3\xF4\xF5\xE5\xD7 apS"},
        {"Symbol", 40, {fsBold}, "\xF2\xD6\xB4"},
        {"Times New Roman", 12, {fsUnderline}, "under"},
    };
    // The clips are the whole bitmap, a small box, and a clip one pixel wide that cuts glyphs
    // through their middle.
    const TRect clips[] = {TRect(0, 0, 400, 80), TRect(20, 10, 37, 31), TRect(5, 0, 6, 80)};
    for (const TCase& k : cases) {
        for (const TRect& clip : clips) {
            TBitmap stamped(400, 80);
            TBitmap painted(400, 80);
            for (TBitmap* b : {&stamped, &painted}) {
                // SetPaintedText is set on the class, not on one canvas. It chooses whether text
                // is painted whole or stamped glyph by glyph, and it is reset to false after each
                // pair so later tests stamp.
                TCanvas::SetPaintedText(b == &painted);
                Fill(*b, clWhite);
                TCanvas* c = b->Canvas();
                c->Font.SetName(k.face);
                c->Font.SetSize(k.size);
                c->Font.SetStyle(k.style);
                c->Font.SetColor(clBlack);
                c->Brush.SetStyle(bsClear);
                // Drawing twice at different origins under one clip checks the clip edges and also
                // the places where glyphs from both runs meet.
                c->TextRect(clip, 9, 7, k.text);
                c->TextRect(clip, 30, 20, k.text);
            }
            TCanvas::SetPaintedText(false);
            EXPECT_EQ(ToQImage(stamped), ToQImage(painted))
                << k.face << " " << k.size << " " << k.text << " clip " << clip.Left;
        }
    }
}

TEST(Text, TextRectClipsAndFillsTheRectangle) {
    TBitmap b(60, 30);
    Fill(b, clGreen);
    TCanvas* c = b.Canvas();
    c->Font.SetName("Arial");
    c->Font.SetSize(14);
    c->Brush.SetColor(clWhite);
    c->TextRect(TRect(10, 5, 20, 25), 5, 5, "WWWW");
    // TextRect keeps both its brush fill and its ink inside the rectangle, although "WWWW" at size
    // 14 is wider than its 10 pixels.
    EXPECT_EQ(InkBounds(b, clGreen), TRect(10, 5, 20, 25));
    // The font colour is never set here, and the ink appears in the resolved clWindowText colour.
    EXPECT_GT(Count(b, ColorToRGB(clWindowText)), 0);
}

TEST(Text, SymbolBytesMapToTheirSigns) {
    struct TCase {
        unsigned char byte;
        char32_t unicode;
    };
    const TCase table[] = {
        {0xD7, 0x22C5}, {0x2D, 0x2212}, {0xE5, 0x2211}, {0xF3, 0x2320}, {0xF4, 0x23AE},
        {0xF5, 0x2321}, {0xF2, 0x222B}, {'a', 0x03B1},  {'p', 0x03C0},  {'S', 0x03A3},
        {'W', 0x03A9},  {'D', 0x0394},  {'m', 0x03BC},  {'0', '0'},     {'+', '+'},
        {'=', '='},     {0xB4, 0x00D7}, {0xB8, 0x00F7}, {0xD6, 0x221A}, {0xA5, 0x221E},
        {0x80, 0},      {0x7F, 0},      {0xF0, 0},      {0xFF, 0},
    };
    for (const TCase& t : table)
        EXPECT_EQ(SymbolCharToUnicode(t.byte), t.unicode) << static_cast<int>(t.byte);
    EXPECT_EQ(SymbolToUtf8("a\xE5"), "\xCE\xB1\xE2\x88\x91");
}

// The Symbol face draws the summation sign for 0xE5, not the letter of
// code page 1250 (a-ring is not in it, but the glyphs must differ anyway).
TEST(Text, SymbolFaceDrawsItsOwnGlyphs) {
    auto draw = [](const char* face, const AnsiString& text) {
        auto b = std::make_unique<TBitmap>(40, 40);
        Fill(*b, clWhite);
        b->Canvas()->Font.SetName(face);
        b->Canvas()->Font.SetSize(20);
        b->Canvas()->Font.SetColor(clBlack);
        b->Canvas()->TextOut(2, 2, text);
        return b;
    };
    const auto sum = draw("Symbol", "\xE5");
    const auto letter = draw("Arial", "\xE5");
    EXPECT_GT(Count(*sum, clBlack), 20);
    EXPECT_NE(ToQImage(*sum), ToQImage(*letter));
    // Greek alpha is drawn for "a".
    EXPECT_NE(ToQImage(*draw("Symbol", "a")), ToQImage(*draw("Arial", "a")));
    // The image is saved for a person to look at; nothing compares it.
    ToQImage(*sum).save(QString::fromStdString(ArtifactPath("symbol-summation.png")));
}

TEST(Bridge, ImagesCarryThePixels) {
    TBitmap b(3, 2);
    b.SetPixels(2, 1, RGB(10, 20, 30));
    const QImage image = ToQImage(b);
    EXPECT_EQ(image.size(), QSize(3, 2));
    // Qt receives the same RGB, so qRgb(10,20,30) matches the stored RGB(10,20,30), and pixels
    // never set read as white.
    EXPECT_EQ(image.pixel(2, 1), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    TBitmap back;
    FromQImage(image, back);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Pixels(2, 1), RGB(10, 20, 30));
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    // An empty bitmap becomes a null QImage.
    EXPECT_TRUE(ToQImage(TBitmap()).isNull());
}

// A sampler of shapes and faces for a person to look at.
TEST(Text, SamplerPicture) {
    TBitmap b(320, 200);
    Fill(b, clWhite);
    TCanvas* c = b.Canvas();
    c->Brush.SetColor(RGB(255, 255, 128));
    c->RoundRect(4, 4, 16, 40, 6, 4);
    c->Ellipse(20, 4, 60, 40);
    c->Rectangle(64, 4, 100, 40);
    c->Pen.SetStyle(psDash);
    c->MoveTo(104, 4);
    c->LineTo(200, 40);
    c->Pen.SetStyle(psSolid);
    c->Brush.SetStyle(bsClear);
    int y = 44;
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"}) {
        c->Font.SetName(face);
        c->Font.SetSize(10);
        c->Font.SetStyle({});
        // The literal is UTF-8 in the source, and Utf8ToAnsi converts it to the code page bytes
        // that AnsiString and the fonts use.
        c->TextOut(4, y, AnsiString(face) + Utf8ToAnsi(": Zażółć 0123 ąć"));
        c->Font.SetStyle({fsBold, fsItalic});
        c->TextOut(200, y, "Bold It");
        y += c->TextHeight("x") + 2;
    }
    c->Font.SetName("Symbol");
    c->Font.SetSize(16);
    c->Font.SetStyle({});
    c->TextOut(4, y, "a\xD7\x62-\xE5\xF3\xF4\xF5 pSWD \xB4\xB8\xD6");
    ToQImage(b).save(QString::fromStdString(ArtifactPath("canvas-sampler.png")));
    // A set holds each colour once, so a count of 1 only checks that text in the default
    // clWindowText colour appears.
    EXPECT_EQ(Colors(b).count(ColorToRGB(clWindowText)), 1u);
}

// ------------------------------------------------------- reported changes

namespace {

// A picture with something in every part, so that each call changes some
// pixels and leaves others as they were.
void Stripes(TBitmap& b) {
    // A pixel is navy where x/3 + y/2 is a multiple of 3 and silver elsewhere. Along row 0, x 0 is
    // navy, x 3 and 6 are silver, and x 9 is navy again.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixels(x, y, (x / 3 + y / 2) % 3 == 0 ? clNavy : clSilver);
}

bool Within(const std::vector<TRect>& rects, int x, int y) {
    // Right and bottom are exclusive here, as for every TRect in this file.
    for (const TRect& r : rects)
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
    return false;
}

} // namespace

// What an owner that keeps its own copy of a picture relies on: every pixel
// a call changes lies in a rectangle it reported, and reporting changes
// none of the pixels the call draws.
TEST(Canvas, OnChangeHoldsEveryPixelACallChanged) {
    TBitmap source(9, 7);
    Stripes(source);
    // The single red pixel makes each copy of the source differ from the stripes it lands on.
    source.SetPixels(4, 3, clRed);
    struct Case {
        const char* what;
        std::function<void(TCanvas&)> draw;
    };
    // The cases include clipping past the edges, a mirrored copy whose target runs right to left
    // and bottom to top, and a copy of the picture onto itself. The reports must cover the changed
    // pixels in each of these.
    const Case cases[] = {
        {"a pixel", [](TCanvas& c) { c.SetPixels(5, 6, clRed); }},
        {"a line",
         [](TCanvas& c) {
             c.MoveTo(2, 3);
             c.LineTo(30, 17);
         }},
        {"a wide line up and left",
         [](TCanvas& c) {
             c.Pen.SetWidth(3);
             c.MoveTo(38, 20);
             c.LineTo(0, 1);
         }},
        {"a polyline",
         [](TCanvas& c) {
             c.Pen.SetColor(clLime);
             c.Polyline({TPoint(1, 1), TPoint(20, 5), TPoint(3, 25)});
         }},
        {"a fill over the edge",
         [](TCanvas& c) {
             c.Brush.SetColor(clRed);
             c.FillRect(TRect(-5, 10, 14, 40));
         }},
        {"a rectangle", [](TCanvas& c) { c.Rectangle(4, 4, 25, 18); }},
        {"a round rectangle", [](TCanvas& c) { c.RoundRect(10, 2, 39, 28, 8, 6); }},
        {"an ellipse", [](TCanvas& c) { c.Ellipse(-3, 5, 20, 33); }},
        {"text",
         [](TCanvas& c) {
             c.Font.SetColor(clRed);
             c.Brush.SetStyle(bsClear);
             c.TextOut(3, 2, "Wg8");
         }},
        {"text on its cell", [](TCanvas& c) { c.TextOut(20, 12, "Ax"); }},
        {"text in a rectangle", [](TCanvas& c) { c.TextRect(TRect(5, 5, 22, 14), 3, 4, "Hello"); }},
        {"a picture", [&](TCanvas& c) { c.Draw(30, 20, &source); }},
        {"a picture stretched", [&](TCanvas& c) { c.StretchDraw(TRect(2, 3, 30, 12), &source); }},
        {"a copy",
         [&](TCanvas& c) { c.CopyRect(TRect(6, 6, 15, 13), source.Canvas(), TRect(0, 0, 9, 7)); }},
        {"a mirrored copy",
         [&](TCanvas& c) { c.CopyRect(TRect(15, 13, 6, 6), source.Canvas(), TRect(0, 0, 9, 7)); }},
        {"an inverting copy",
         [&](TCanvas& c) {
             c.CopyMode = cmSrcInvert;
             c.Draw(12, 9, &source);
         }},
        {"a copy within the picture",
         [](TCanvas& c) { c.CopyRect(TRect(1, 1, 21, 11), &c, TRect(10, 12, 30, 22)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap plain(40, 30), told(40, 30);
        Stripes(plain);
        Stripes(told);
        std::vector<TRect> reported;
        told.Canvas()->OnChange = [&](const TRect& r) { reported.push_back(r); };
        // plain draws with no handler. told must come out pixel for pixel the same, so reporting
        // changes nothing that is drawn.
        c.draw(*plain.Canvas());
        c.draw(*told.Canvas());
        TBitmap before(40, 30);
        Stripes(before);
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(told.Pixels(x, y), plain.Pixels(x, y)) << x << "," << y;
                // Pixels that still equal the untouched stripes are skipped; only the changed ones
                // must fall inside a reported rectangle.
                if (told.Pixels(x, y) == before.Pixels(x, y)) continue;
                ++changed;
                ASSERT_TRUE(Within(reported, x, y)) << x << "," << y;
            }
        EXPECT_GT(changed, 0);
        for (const TRect& r : reported) {
            EXPECT_FALSE(r.IsEmpty());
            // Each report lies within the 40 by 30 bitmap, so parts off the bitmap are clipped
            // before they are reported.
            EXPECT_EQ(IntersectRect(r, TRect(0, 0, 40, 30)), r);
        }
    }
}

// Redrawing what is there already changes nothing, and says so.
TEST(Canvas, OnChangeTellsOnlyTheRowsAFillOrCopyChanged) {
    TBitmap b(20, 10), same(20, 10);
    Stripes(b);
    Stripes(same);
    std::vector<TRect> reported;
    b.Canvas()->OnChange = [&](const TRect& r) { reported.push_back(r); };
    b.Canvas()->CopyRect(TRect(0, 0, 20, 10), same.Canvas(), TRect(0, 0, 20, 10));
    b.Canvas()->Brush.SetColor(clBlue);
    b.Canvas()->FillRect(TRect(0, 0, 20, 10));
    // The identical copy before the fill changed no pixel and added no report.
    ASSERT_EQ(reported.size(), 1u); // the fill
    reported.clear();
    b.Canvas()->FillRect(TRect(2, 1, 18, 9));
    // Filling with blue where everything is already blue changes nothing and reports nothing.
    EXPECT_TRUE(reported.empty());
    // One row differs: only it is written and told.
    b.SetPixels(7, 4, clRed);
    b.Canvas()->FillRect(TRect(2, 1, 18, 9));
    same.Canvas()->Brush.SetColor(clBlue);
    same.Canvas()->FillRect(TRect(0, 0, 20, 10));
    same.SetPixels(15, 6, clRed);
    b.Canvas()->Draw(0, 0, &same);
    // For the second fill, the red pixel in row 4 is the only difference, so it reports row 4
    // across the fill's columns 2..18. The Draw differs only in row 6 and reports that row across
    // all 20 columns.
    EXPECT_EQ(reported, (std::vector<TRect>{TRect(2, 4, 18, 5), TRect(0, 6, 20, 7)}));
    EXPECT_EQ(b.Pixels(15, 6), clRed);
    // The fill painted over the red pixel at (7,4) with blue.
    EXPECT_EQ(b.Pixels(7, 4), clBlue);
}

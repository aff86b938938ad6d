// Picture pieces: growing and cropping, the reference point, the owning
// list and the stacked picture of a list.

#include "values/uQBitmap.h"
#include "tests/values/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A w x h piece whose pixel (x, y) is the colour x + 256 y (never white).
std::unique_ptr<TQBitmap> Pattern(int w, int h, TColor paper = clWhite) {
    // The height and width are set before any pixel is written, so every pixel (x, y) lies inside
    // the piece; the added 1 keeps pixel (0, 0) off colour 0.
    auto p = std::make_unique<TQBitmap>(paper);
    p->SetHeight(h);
    p->SetWidth(w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->Canvas()->SetPixels(x, y, TColor(x + 256 * y + 1));
    return p;
}

// Only the top-left w x h block is checked, so this stays true after the piece grows right or
// down; it returns false at the first pixel that differs.
bool KeepsPattern(const TQBitmap& p, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (p.Bitmap()->Pixels(x, y) != TColor(x + 256 * y + 1)) return false;
    return true;
}

// Right and Bottom are exclusive: TRect(10, 0, 15, 5) covers columns 10..14 and rows 0..4, and an
// empty rectangle gives true.
bool AllOf(const TBitmap& b, TRect r, TColor c) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (b.Pixels(x, y) != c) return false;
    return true;
}

TEST(TQBitmap, GrowsWithItsPaperAndCropsFromTheRightAndBottom) {
    auto p = Pattern(10, 5, clYellow);
    // Setting the width it already has must leave every pixel as it was.
    p->SetWidth(10);
    EXPECT_EQ(p->GetWidth(), 10);
    EXPECT_TRUE(KeepsPattern(*p, 10, 5));

    // Five new columns, 10..14, get the paper colour while the old 10 x 5 block keeps its pixels.
    p->SetWidth(15);
    ASSERT_EQ(p->GetWidth(), 15);
    EXPECT_TRUE(KeepsPattern(*p, 10, 5));
    EXPECT_TRUE(AllOf(*p->Bitmap(), TRect(10, 0, 15, 5), clYellow));

    // The width grew first, so the new rows 5..14 are paper across all 15 columns.
    p->SetHeight(15);
    ASSERT_EQ(p->GetHeight(), 15);
    EXPECT_TRUE(KeepsPattern(*p, 10, 5));
    EXPECT_TRUE(AllOf(*p->Bitmap(), TRect(0, 5, 15, 15), clYellow));

    // Shrinking keeps the top-left corner and drops columns from 4 on and rows from 3 on.
    p->SetWidth(4);
    p->SetHeight(3);
    EXPECT_EQ(p->GetWidth(), 4);
    EXPECT_EQ(p->GetHeight(), 3);
    EXPECT_TRUE(KeepsPattern(*p, 4, 3));
}

TEST(TQBitmap, GrowsFromNothing) {
    TQBitmap p(clAqua);
    // A piece with no pixels grows straight to paper in every new pixel.
    p.SetWidth(3);
    p.SetHeight(2);
    EXPECT_EQ(p.GetWidth(), 3);
    EXPECT_EQ(p.GetHeight(), 2);
    EXPECT_TRUE(AllOf(*p.Bitmap(), TRect(0, 0, 3, 2), clAqua));
}

TEST(TQBitmap, ReferencePointStaysInsideOrGoesToTheCentre) {
    auto p = Pattern(10, 6);
    struct Case {
        int set, expected;
    };
    // Setting the value it has keeps it: pictures read back keep their point.
    const Case cases[] = {{3, 3}, {12, 5}, {-1, 5}, {10, 5}, {7, 7}, {0, 0}, {9, 9}};
    for (const Case& c : cases) {
        // Going back to 3 before each case tells a kept value from the centre 10 / 2 = 5; 12, -1
        // and 10 lie outside columns 0..9 and give 5.
        p->SetFX(3);
        ASSERT_EQ(p->X(), 3);
        p->SetFX(c.set);
        EXPECT_EQ(p->X(), c.expected) << "SetFX " << c.set;
    }
    // Rows run 0..5, so 6 and -2 both give the centre 6 / 2 = 3.
    p->SetPoint(4, 4);
    p->SetFY(4);
    EXPECT_EQ(p->Y(), 4);
    p->SetFY(6);
    EXPECT_EQ(p->Y(), 3);
    p->SetFY(-2);
    EXPECT_EQ(p->Y(), 3);

    TQBitmap empty(clWhite);
    // With no pixels no point is inside, so even (5, 5) ends at 0, 0.
    empty.SetPoint(5, 5);
    EXPECT_EQ(empty.X(), 0);
    EXPECT_EQ(empty.Y(), 0);
}

TEST(TQBitmap, Constructors) {
    // A null source piece gives the defaults: unknown type, white paper, zero size, left
    // alignment.
    const TQBitmap none(static_cast<const TQBitmap*>(nullptr));
    EXPECT_EQ(none.Type(), moUnknown);
    EXPECT_EQ(none.BackColor(), clWhite);
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_EQ(none.GetHeight(), 0);
    EXPECT_EQ(none.Align(), taLeftJustify);

    const TQBitmap paper(clLime);
    EXPECT_EQ(paper.Type(), moSingle);
    EXPECT_EQ(paper.BackColor(), clLime);
    EXPECT_EQ(paper.GetWidth(), 0);

    TBitmap picture(9, 7);
    picture.Canvas()->Brush.SetColor(clNavy);
    picture.Canvas()->FillRect(TRect(0, 0, 9, 7));
    picture.SetPixels(8, 6, clRed);
    // Unlike SetFX(0), which keeps 0, a point of 0, 0 here gives the centre: 9 / 2 = 4 and 7 / 2 =
    // 3.
    const TQBitmap centred(&picture, moVector, 0, 0);
    EXPECT_EQ(centred.Type(), moVector);
    EXPECT_EQ(centred.X(), 4);
    EXPECT_EQ(centred.Y(), 3);
    EXPECT_EQ(centred.BackColor(), clNavy);
    EXPECT_EQ(centred.Bitmap()->Pixels(8, 6), clRed);
    // The piece holds its own bitmap, not the one passed in.
    EXPECT_NE(centred.Bitmap(), &picture);
    const TQBitmap placed(&picture, moMatrix, 2, 5);
    EXPECT_EQ(placed.X(), 2);
    EXPECT_EQ(placed.Y(), 5);
    // A null bitmap gives an empty piece on white paper.
    const TQBitmap fromNull(static_cast<const TBitmap*>(nullptr), moBool, 0, 0);
    EXPECT_EQ(fromNull.GetWidth(), 0);
    EXPECT_EQ(fromNull.BackColor(), clWhite);
}

TEST(TQBitmap, CopiesAreDeep) {
    auto source = Pattern(6, 4, clTeal);
    source->SetPoint(1, 2);
    source->SetType(moString);
    source->SetAlign(taRightJustify);
    // The copy takes the pixels, point, type, paper and alignment.
    TQBitmap copy(source.get());
    EXPECT_TRUE(KeepsPattern(copy, 6, 4));
    EXPECT_EQ(copy.X(), 1);
    EXPECT_EQ(copy.Y(), 2);
    EXPECT_EQ(copy.Type(), moString);
    EXPECT_EQ(copy.BackColor(), clTeal);
    EXPECT_EQ(copy.Align(), taRightJustify);
    // Painting the source after the copy must not show in the copy.
    source->Canvas()->SetPixels(0, 0, clRed);
    EXPECT_NE(copy.Bitmap()->Pixels(0, 0), clRed);

    TQBitmap target(clWhite);
    target.Assign(source.get());
    EXPECT_EQ(target.GetWidth(), 6);
    // Assign reads the source as it is now, red pixel included.
    EXPECT_EQ(target.Bitmap()->Pixels(0, 0), clRed);
    EXPECT_EQ(target.Y(), 2);
    // Assigning null leaves the target's earlier contents in place.
    target.Assign(nullptr);
    EXPECT_EQ(target.GetWidth(), 6);
}

TEST(TQBitmap, SetBackColorRepaintsOnlyThePaper) {
    auto p = AxisPiece(8, 5, 2, clWhite, clRed);
    p->SetBackColor(clYellow);
    EXPECT_EQ(p->BackColor(), clYellow);
    // Going by the expected pixels, the piece is white with red ink on row 2 only, so just rows
    // 0..1 and 3..4 become yellow.
    EXPECT_TRUE(AllOf(*p->Bitmap(), TRect(0, 0, 8, 2), clYellow));
    EXPECT_TRUE(AllOf(*p->Bitmap(), TRect(0, 2, 8, 3), clRed));
    EXPECT_TRUE(AllOf(*p->Bitmap(), TRect(0, 3, 8, 5), clYellow));
    // Red is no longer the paper, so setting it leaves the ink alone.
    p->SetBackColor(clRed);
    // The yellow paper turns red, and row 2 was red already.
    EXPECT_TRUE(AllOf(*p->Bitmap(), TRect(0, 0, 8, 2), clRed));
}

TEST(TQBitmapList, AddCopiesWhileInsertTakesThePiece) {
    TQBitmapList list;
    auto kept = AxisPiece(5, 5, 1);
    // Add stores a copy, so the item differs from kept, which the test still owns.
    list.Add(kept.get());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_NE(list.Get(0), kept.get());
    EXPECT_EQ(list.Get(0)->Y(), 1);

    auto appended = AxisPiece(6, 6, 2);
    TQBitmap* a = appended.get();
    // Insert at Count() and at -1 both append, and 0 prepends, so the order becomes c, the copy,
    // a, b; the raw pointers stay valid because the list now owns them.
    list.Insert(list.Count(), std::move(appended));
    auto last = AxisPiece(7, 7, 3);
    TQBitmap* b = last.get();
    list.Insert(-1, std::move(last));
    auto first = AxisPiece(8, 8, 4);
    TQBitmap* c = first.get();
    list.Insert(0, std::move(first));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(0), c);
    EXPECT_EQ(list.Get(2), a);
    EXPECT_EQ(list.Get(3), b);

    // Both calls ignore null, and an out-of-range Get returns null.
    list.Add(nullptr);
    list.Insert(0, nullptr);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(4), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

TEST(TQBitmapList, DeleteAndExtremes) {
    TQBitmapList list;
    // An empty list has zero extremes, and Delete(0) on it does nothing.
    EXPECT_EQ(list.MaxAscent(), 0);
    EXPECT_EQ(list.MaxDescent(), 0);
    list.Delete(0);
    list.Insert(0, AxisPiece(4, 10, 7)); // ascent 7, descent 3
    list.Insert(1, AxisPiece(4, 20, 2)); // ascent 2, descent 18
    // Each extreme is taken over all items on its own: ascent 7 from the first, descent 18 from
    // the second.
    EXPECT_EQ(list.MaxAscent(), 7);
    EXPECT_EQ(list.MaxDescent(), 18);
    // Indices 2 and -1 are out of range and leave both items.
    list.Delete(2);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 2);
    // The 20-high piece moves down to index 0.
    list.Delete(0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->GetHeight(), 20);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
}

TEST(BitmapListToBitmap, StacksItemZeroAtTheBottomWithMarkers) {
    const TColor mark = clRed, back = clYellow;
    TQBitmapList list;
    list.Insert(0, AxisPiece(40, 10, 5, clAqua, clBlue)); // rows 23..32
    list.Insert(1, AxisPiece(95, 20, 9, clLime, clBlue)); // rows 2..21
    // Item 1 goes on top: 2 margin rows, its 20 rows 2..21, gap row 22, item 0's 10 rows 23..32
    // and a last row 33 make 34.
    auto b = BitmapListToBitmap(&list, 100, mark, back);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Width(), 100);
    ASSERT_EQ(b->Height(), 34);
    for (int row : {0, 1, 22, 33})
        EXPECT_TRUE(AllOf(*b, TRect(0, row, 100, row + 1), back)) << "row " << row;
    // The items, from column 5; their axis rows hold their ink.
    EXPECT_TRUE(AllOf(*b, TRect(5, 23, 45, 28), clAqua));
    EXPECT_TRUE(AllOf(*b, TRect(5, 28, 45, 29), clBlue));
    EXPECT_TRUE(AllOf(*b, TRect(5, 29, 45, 33), clAqua));
    EXPECT_TRUE(AllOf(*b, TRect(45, 23, 100, 33), back));
    // Item 1 is 95 wide, so from column 5 it ends exactly at column 99.
    EXPECT_TRUE(AllOf(*b, TRect(5, 2, 100, 11), clLime));
    EXPECT_TRUE(AllOf(*b, TRect(5, 11, 100, 12), clBlue));
    // The markers: four columns, two rows either side of the axis.
    EXPECT_EQ(RowsOf(*b, 0, mark), (std::vector<int>{9, 10, 11, 12, 13, 26, 27, 28, 29, 30}));
    // The axes lie on rows 2 + 9 = 11 and 23 + 5 = 28, so the marker covers rows 9..13 and 26..30
    // in columns 0..3, and column 4 stays a gap.
    EXPECT_TRUE(AllOf(*b, TRect(0, 26, 4, 31), mark));
    EXPECT_TRUE(AllOf(*b, TRect(4, 2, 5, 33), back));
}

TEST(BitmapListToBitmap, ResultsGoFlushRightWithoutMarker) {
    TQBitmapList list;
    auto result = AxisPiece(30, 8, 4, clAqua, clBlue);
    result->SetAlign(taRightJustify);
    list.Add(result.get());
    auto centred = AxisPiece(20, 6, 3, clLime, clBlue);
    centred->SetAlign(taCenter);
    list.Add(centred.get());
    auto b = BitmapListToBitmap(&list, 100, clRed, clWhite);
    ASSERT_TRUE(b);
    // 2 margin rows, item 1's 6 rows 2..7, gap row 8, item 0's 8 rows 9..16 and row 17 make 18;
    // right alignment starts the items at 100 - 30 = 70 and 100 - 20 = 80.
    ASSERT_EQ(b->Height(), 2 + 9 + 7);
    // Item 0 on rows 9..16 from column 70, its axis on row 13.
    EXPECT_TRUE(AllOf(*b, TRect(70, 9, 100, 13), clAqua));
    EXPECT_TRUE(AllOf(*b, TRect(70, 13, 100, 14), clBlue));
    EXPECT_TRUE(AllOf(*b, TRect(70, 14, 100, 17), clAqua));
    EXPECT_TRUE(AllOf(*b, TRect(0, 9, 70, 17), clWhite));
    // A centred item goes right too: rows 2..7 from column 80.
    EXPECT_TRUE(AllOf(*b, TRect(80, 2, 100, 5), clLime));
    EXPECT_TRUE(AllOf(*b, TRect(80, 5, 100, 6), clBlue));
    EXPECT_TRUE(AllOf(*b, TRect(0, 2, 80, 8), clWhite));
    // Neither a right-aligned nor a centred item gets a marker, so column 0 holds no red.
    EXPECT_TRUE(RowsOf(*b, 0, clRed).empty());
}

TEST(BitmapListToBitmap, WideResultKeepsItsLeadingColumns) {
    TQBitmapList list;
    auto wide = Pattern(120, 4);
    wide->SetAlign(taRightJustify);
    list.Add(wide.get());
    auto b = BitmapListToBitmap(&list, 100, clRed, clWhite);
    ASSERT_TRUE(b);
    // 2 + 4 + 1 rows; the 120-wide piece starts at column 0 instead of 100 - 120 = -20, so row 2
    // shows its row 0, colour x + 1.
    ASSERT_EQ(b->Height(), 7);
    for (int x : {0, 1, 50, 99})
        EXPECT_EQ(b->Pixels(x, 2), TColor(x + 1)) << "column " << x;
}

TEST(BitmapListToBitmap, NothingToStack) {
    TQBitmapList list;
    // An empty list and a null list both give no bitmap.
    EXPECT_EQ(BitmapListToBitmap(&list, 100, clRed, clWhite), nullptr);
    EXPECT_EQ(BitmapListToBitmap(nullptr, 100, clRed, clWhite), nullptr);
}

// ----------------------------------------------------------- laid-out pieces

// A laid-out piece of w x h on paper, its parts the given steps.
std::shared_ptr<const TQBitmap> LaidOut(int w, int h, TColor paper,
                                        std::vector<TQLayoutStep> steps = {}) {
    auto layout = std::make_shared<TQLayout>();
    // The layout gets the same paper as the piece it is set on, and its drawn width equals its
    // width.
    layout->Width = w;
    layout->Height = h;
    layout->DrawnWidth = w;
    layout->Paper = paper;
    layout->Steps = std::move(steps);
    auto piece = std::make_shared<TQBitmap>(paper);
    piece->SetLayout(layout);
    return piece;
}

TQLayoutStep PictureStep(std::shared_ptr<const TQBitmap> picture, int x, int y) {
    TQLayoutStep step;
    step.Kind = TQLayoutStep::lsPicture;
    step.Picture = std::move(picture);
    step.X = x;
    step.Y = y;
    return step;
}

TEST(TQBitmapLayout, APartOnAnotherPaperIsPaintedWithItWhole) {
    // A plain piece first reaches into the corner of the lime part only.
    std::shared_ptr<const TQBitmap> plain = Pattern(4, 4);
    // The plain 4 x 4 piece overlaps the lime part at columns 2..3 and rows 2..3, yet all of
    // columns 2..7 and rows 2..6 come out lime.
    std::shared_ptr<const TQBitmap> lime = LaidOut(6, 5, clLime);
    const auto piece = LaidOut(12, 8, clWhite, {PictureStep(plain, 0, 0), PictureStep(lime, 2, 2)});
    const TBitmap& b = *piece->Bitmap();
    EXPECT_TRUE(AllOf(b, TRect(2, 2, 8, 7), clLime));
    EXPECT_TRUE(AllOf(b, TRect(8, 0, 12, 8), clWhite));
}

TEST(DrawBracketBox, EachPaperHasABoxOfItsOwn) {
    // White comes back after lime, so the second white run follows a different paper.
    for (TColor paper : {clWhite, clLime, clWhite}) {
        SCOPED_TRACE(paper);
        TBitmap target(4, 11);
        target.Canvas()->Brush.SetColor(clRed);
        target.Canvas()->FillRect(TRect(0, 0, 4, 11));
        DrawBracketBox(target.Canvas(), paper, clBlack, 12, 0, 0, 0, TRect(0, 0, 4, 11));
        int papers = 0;
        int others = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 4; ++x) {
                const TColor c = target.Pixels(x, y);
                // A bool adds as 0 or 1.
                papers += c == paper;
                others += c != paper && c != clBlack;
            }
        // Every red pixel must be covered, each ending as paper or black, with at least one pixel
        // of paper.
        EXPECT_GT(papers, 0);
        EXPECT_EQ(others, 0);
    }
}

} // namespace

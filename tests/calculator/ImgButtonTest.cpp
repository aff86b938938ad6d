/*
 * Tests the picture button. Its face is cut from the skin under its bounds, and its shown picture
 * follows the pressed state and the kind: the face shifted right and down, the same with black and
 * white edges for pushed, or the background with an elliptic grey mask added for highlighted.
 * Mouse events drive the pressed state, the status bar text and the handlers. The helpers make
 * one-colour skins and read mask pixels as grey levels.
 */
#include "calculator/ImgButton.h"

#include "tests/calculator/ButtonSkin.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A one-colour skin makes every pixel of a face alike, so only the colour added by a highlight
// shows.
std::unique_ptr<TBitmap> MakePlain(TColor color, int w = 200, int h = 200) {
    auto skin = std::make_unique<TBitmap>(w, h);
    skin->Canvas()->Brush.SetColor(color);
    skin->Canvas()->FillRect(TRect(0, 0, w, h));
    return skin;
}

// Every mask pixel must be grey, and its level is the red channel.
int Grey(const TBitmap& mask, int x, int y) {
    const TColor c = mask.Pixels(x, y);
    EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << "," << y;
    return GetRValue(c);
}

} // namespace

TEST(ImgButton, StartsWithoutPictureAsRightDownAt20) {
    TImgButton b;
    // By default the button is 20 x 20 at (20, 20).
    EXPECT_EQ(b.BoundsRect(), TRect(20, 20, 40, 40));
    EXPECT_EQ(b.Kind(), ibRightDown);
    EXPECT_EQ(b.Char(), 0);
    EXPECT_EQ(b.Bitmap(), nullptr);
    EXPECT_TRUE(b.Face().Empty());
    EXPECT_TRUE(b.Shown().Empty()); // the form shows through
    b.SetPressed(true);
    EXPECT_TRUE(b.Shown().Empty());
}

TEST(ImgButton, FaceIsThePictureUnderTheButtonLessLastColumnAndRow) {
    auto skin = MakeSkin();
    TImgButton b;
    b.SetBitmap(skin.get());
    b.SetBounds(10, 20, 30, 20);
    const TBitmap& face = b.Face();
    // A 30 x 20 button has a 29 x 19 face: its last column and row are left out.
    ASSERT_EQ(face.Width(), 29);
    ASSERT_EQ(face.Height(), 19);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 29; ++x)
            ASSERT_EQ(face.Pixels(x, y), SkinPixel(10 + x, 20 + y)) << x << "," << y;
    // The face's last pixel (28, 18) comes from skin (10+28, 20+18).
    EXPECT_EQ(face.Pixels(28, 18), SkinPixel(38, 38));

    // At rest the button is invisible on the background.
    const TBitmap& shown = b.Shown();
    // At rest the shown picture is the whole skin under the button, including the column and row
    // the face leaves out.
    ASSERT_EQ(shown.Width(), 30);
    ASSERT_EQ(shown.Height(), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(shown.Pixels(x, y), SkinPixel(10 + x, 20 + y)) << x << "," << y;

    // Moving the button cuts a new face; so does a later picture.
    b.SetBounds(0, 0, 5, 4);
    EXPECT_EQ(b.Face().Width(), 4);
    EXPECT_EQ(b.Face().Pixels(3, 2), SkinPixel(3, 2));
    auto other = MakePlain(clRed);
    b.SetBitmap(other.get());
    EXPECT_EQ(b.Face().Pixels(3, 2), clRed);
    EXPECT_EQ(b.Shown().Pixels(4, 3), clRed);
}

TEST(ImgButton, PressedLooks) {
    auto skin = MakeSkin();
    const int w = 12, h = 8, left = 30, top = 40;
    for (TImgButtonKind kind : {ibRightDown, ibPushed}) {
        SCOPED_TRACE(kind);
        TImgButton b;
        b.SetBitmap(skin.get());
        b.SetBounds(left, top, w, h);
        b.SetKind(kind);
        b.SetPressed(true);
        const TBitmap& shown = b.Shown();
        ASSERT_EQ(shown.Width(), w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The face moves one pixel right and down over the background.
                TColor expected = x == 0 || y == 0 ? SkinPixel(left + x, top + y)
                                                   : SkinPixel(left + x - 1, top + y - 1);
                if (kind == ibPushed) {
                    // Pushed adds black along the top and left edges and white along the bottom
                    // and right edges.
                    if (x == 0 || y == 0)
                        expected = clBlack;
                    else if (x == w - 1 || y == h - 1)
                        expected = clWhite;
                }
                ASSERT_EQ(shown.Pixels(x, y), expected) << x << "," << y;
            }
        b.SetPressed(false);
        EXPECT_EQ(b.Shown().Pixels(0, 0), SkinPixel(left, top));
    }
}

TEST(ImgButton, HighlightMaskOf40x20HasLevelsEverySixUpTo54) {
    TImgButton b;
    b.SetBounds(0, 0, 40, 20);
    EXPECT_EQ(b.HighlightMask(), nullptr);
    b.SetKind(ibHighlighted);
    const TBitmap* mask = b.HighlightMask();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->Width(), 40);
    ASSERT_EQ(mask->Height(), 20);
    std::set<int> levels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            levels.insert(Grey(*mask, x, y));
    EXPECT_EQ(levels, (std::set<int>{0, 6, 12, 18, 24, 30, 36, 42, 48, 54}));
    // Ellipse k fills (2k, k, 40 - 2k, 20 - k): its top and left edges
    // keep level 6k, the centre is the last level.
    for (int k = 0; k < 10; ++k) {
        // (19, k) lies on the top edge of ellipse k, (20, 19-k) on its bottom edge, and (2k, 10)
        // and (2k+1, 9) on its left edge.
        EXPECT_EQ(Grey(*mask, 19, k), 6 * k) << k;
        EXPECT_EQ(Grey(*mask, 20, 19 - k), 6 * k) << k;
        EXPECT_EQ(Grey(*mask, 2 * k, 10), 6 * k) << k;
        EXPECT_EQ(Grey(*mask, 2 * k + 1, 9), 6 * k) << k;
    }
    for (TPoint corner : {Point(0, 0), Point(39, 0), Point(0, 19), Point(39, 19)})
        EXPECT_EQ(Grey(*mask, corner.x, corner.y), 0);

    // Leaving the kind frees the mask; resizing makes it again.
    b.SetKind(ibPushed);
    EXPECT_EQ(b.HighlightMask(), nullptr);
    b.SetKind(ibHighlighted);
    b.SetBounds(0, 0, 20, 40); // taller than wide: dy 2, dx 1
    ASSERT_NE(b.HighlightMask(), nullptr);
    // With dy 2 each ellipse loses two rows, so row 18 in the centre column is in the last
    // ellipse, level 54.
    EXPECT_EQ(Grey(*b.HighlightMask(), 10, 2 * 9), 54);
    EXPECT_EQ(Grey(*b.HighlightMask(), 9, 2 * 9 - 1), 48);
}

TEST(ImgButton, HighlightAddsTheMaskToTheBackground) {
    auto skin = MakePlain(RGB(200, 100, 0));
    TImgButton b;
    b.SetBitmap(skin.get());
    b.SetBounds(5, 5, 40, 20);
    b.SetKind(ibHighlighted);
    b.SetPressed(true);
    const TBitmap& shown = b.Shown();
    const TBitmap& mask = *b.HighlightMask();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const int m = GetRValue(mask.Pixels(x, y));
            // The mask is added to each channel, and red is capped at 254; at the centre, 200+54
            // caps to 254, giving (254, 154, 54).
            ASSERT_EQ(shown.Pixels(x, y), RGB(std::min(200 + m, 254), 100 + m, m)) << x << "," << y;
        }
    EXPECT_EQ(shown.Pixels(20, 10), RGB(254, 154, 54));
}

TEST(ImgButton, HighlightIsCappedAt254) {
    struct Case {
        TColor picture;
        int size; // 130: step 1, centre level 59; 40: edge level 0
        TPoint at;
        TColor shown;
    };
    const Case cases[] = {
        {RGB(200, 100, 0), 130, Point(65, 65), RGB(254, 159, 59)},
        {RGB(255, 255, 255), 40, Point(0, 0), RGB(254, 254, 254)},
        {RGB(254, 253, 196), 130, Point(65, 65), RGB(254, 254, 254)},
        {RGB(0, 0, 0), 130, Point(0, 0), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        auto skin = MakePlain(c.picture);
        TImgButton b;
        b.SetBitmap(skin.get());
        b.SetBounds(0, 0, c.size, c.size);
        b.SetKind(ibHighlighted);
        b.SetPressed(true);
        EXPECT_EQ(b.Shown().Pixels(c.at.x, c.at.y), c.shown) << std::hex << c.picture;
    }
}

// Decision: the mask's step divides by the smaller half size.
TEST(ImgButton, ButtonBelowTwoPixelsHasNoMaskAndShowsTheBackground) {
    auto skin = MakeSkin();
    // Any side below 2 pixels gives no mask; 0 x 0 shows an empty picture.
    for (TSize size : {TSize(1, 20), TSize(20, 1), TSize(0, 0), TSize(1, 1)}) {
        TImgButton b;
        b.SetBitmap(skin.get());
        b.SetBounds(3, 4, size.cx, size.cy);
        b.SetKind(ibHighlighted);
        EXPECT_EQ(b.HighlightMask(), nullptr) << size.cx << "x" << size.cy;
        b.SetPressed(true);
        const TBitmap& shown = b.Shown();
        ASSERT_EQ(shown.Width(), size.cx);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                ASSERT_EQ(shown.Pixels(x, y), SkinPixel(3 + x, 4 + y));
    }
}

// Decision: skins may hold any number as the kind.
TEST(ImgButton, KindOutOfRangeCountsAsRightDown) {
    auto skin = MakeSkin();
    // These numbers lie outside the kinds and are stored as ibRightDown, which drops the mask;
    // pressed, (3, 3) shows skin (10+3-1, 10+3-1), that is (12, 12).
    for (int number : {3, -1, 1000}) {
        TImgButton b;
        b.SetBitmap(skin.get());
        b.SetBounds(10, 10, 6, 6);
        b.SetKind(ibHighlighted);
        b.SetKind(static_cast<TImgButtonKind>(number));
        EXPECT_EQ(b.Kind(), ibRightDown) << number;
        EXPECT_EQ(b.HighlightMask(), nullptr);
        b.SetPressed(true);
        EXPECT_EQ(b.Shown().Pixels(3, 3), SkinPixel(12, 12));
    }
}

TEST(ImgButton, ButtonBeyondThePictureShowsTheFormColour) {
    auto skin = MakeSkin(10, 10);
    TImgButton b;
    b.SetBitmap(skin.get());
    b.SetBounds(8, 8, 4, 4);
    // Pixels beyond the 10 x 10 skin show clBtnFace as RGB; (8+2, 8+2) is outside the skin.
    const TColor form = ColorToRGB(clBtnFace);
    EXPECT_EQ(b.Shown().Pixels(1, 1), SkinPixel(9, 9));
    EXPECT_EQ(b.Shown().Pixels(2, 2), form);
    EXPECT_EQ(b.Face().Pixels(2, 2), form);
}

TEST(ImgButton, PressedShowsAtOnceOnlyWhenItChanges) {
    auto skin = MakeSkin();
    TImgButton b;
    b.SetBitmap(skin.get());
    int now = 0, later = 0;
    // atOnce is true for pressed changes and false for a move or resize.
    b.OnViewChange = [&](bool atOnce) { ++(atOnce ? now : later); };
    b.SetPressed(false);
    EXPECT_EQ(now, 0);
    b.SetPressed(true);
    EXPECT_EQ(now, 1);
    // Setting the same state again reports nothing.
    b.SetPressed(true);
    EXPECT_EQ(now, 1);
    b.SetPressed(false);
    EXPECT_EQ(now, 2);
    EXPECT_EQ(later, 0);
    b.SetBounds(1, 2, 3, 4);
    EXPECT_EQ(later, 1);
}

TEST(ImgButton, MouseDownPressesAndMouseUpClicksWherever) {
    auto skin = MakeSkin();
    TStatusBar bar;
    TImgButton b;
    b.SetBitmap(skin.get());
    b.SetStatusBar(&bar);
    EXPECT_TRUE(bar.SimplePanel());
    std::string log;
    b.OnMouseDown = [&](TImgButton* s) { log += s == &b ? "down " : "? "; };
    b.OnMouseUp = [&](TImgButton* s) { log += s->Pressed() ? "up-pressed " : "up "; };
    b.OnClick = [&](TImgButton* s) { log += "click "; };

    // A release without a press does nothing, and the right and middle buttons do not press.
    b.MouseUp(mbLeft, 0, 5, 5); // not pressed: nothing
    b.MouseDown(mbRight, ssRight, 5, 5);
    b.MouseDown(mbMiddle, ssMiddle, 5, 5);
    EXPECT_EQ(log, "");
    EXPECT_FALSE(b.Pressed());
    EXPECT_EQ(bar.SimpleText(), "");

    b.MouseDown(mbLeft, ssLeft, 5, 5);
    EXPECT_TRUE(b.Pressed());
    EXPECT_EQ(bar.SimpleText(), "Mouse Down");
    // The pressed look at (1, 1) shows skin (20+1-1, 20+1-1) of the default bounds.
    EXPECT_EQ(b.Shown().Pixels(1, 1), SkinPixel(20, 20)); // the pressed look
    b.MouseDown(mbLeft, ssLeft | ssDouble, 5, 5);         // already pressed
    b.MouseMove(ssLeft, 500, -30);
    EXPECT_EQ(log, "down ");

    // Releasing anywhere, even far outside the button, clicks.
    b.MouseUp(mbLeft, 0, 500, -30); // released far outside the button
    EXPECT_FALSE(b.Pressed());
    EXPECT_EQ(bar.SimpleText(), "Mouse Up");
    EXPECT_EQ(log, "down up click ");
    // A second release after the first finds nothing pressed and calls nothing.
    b.MouseUp(mbLeft, 0, 5, 5);
    EXPECT_EQ(log, "down up click ");

    // Without handlers or a bar nothing is called.
    TImgButton bare;
    bare.MouseDown(mbLeft, ssLeft, 1, 1);
    bare.MouseUp(mbLeft, 0, 1, 1);
    EXPECT_FALSE(bare.Pressed());
}

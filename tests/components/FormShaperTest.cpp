/*
 * Checks two things. PictureRegion turns a picture into one-row rectangles covering its opaque
 * pixels. TFormShaper takes a picture for a widget, removes the widget's frame, sizes it to the
 * picture and masks it to those rectangles, and it gives the frame, size and mask back when the
 * picture is emptied or the shaper goes away. Every picture is built from text rows by Picture.
 * The shaper is driven with copied, moved, file-loaded, fully transparent and non-form pictures,
 * and the tests read back the widget's flags, size, mask and grabbed pixels.
 */
#include "components/FormShaper.h"

#include "platform/QtBridge.h"
#include "tests/TestSupport.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Magenta is transparent only because most pictures here have a '.' in the bottom-right corner,
// and PictureRegion takes its transparent colour from that pixel. The one-pixel case {"a"}
// therefore yields no runs.
constexpr TColor kKey = clFuchsia;

// A picture drawn as text, one string per row: '.' is the transparent
// colour (magenta), any other letter an opaque colour of its own.
std::unique_ptr<TBitmap> Picture(const std::vector<std::string>& rows) {
    // The width comes from the first row, so every row must be as long as the first.
    auto pic =
        std::make_unique<TBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < pic->Height(); ++y)
        for (int x = 0; x < pic->Width(); ++x) {
            const char c = rows[y][x];
            // Each letter gets its own colour with blue fixed at 40, so no letter can equal
            // magenta. For example, 'a' (97) gives RGB(194, 158, 40).
            pic->SetPixels(x, y, c == '.' ? kKey : RGB(c * 2, 255 - c, 40));
        }
    return pic;
}

} // namespace

// Each expected run is Rect(left, top, right, bottom) with exclusive right and bottom, one row
// high, listed top to bottom and left to right. Equal spans on adjacent rows stay separate: the
// cross's rows 0 and 1 give two rectangles.
TEST(PictureRegion, RunsRowByRow) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<TRect> runs;
    };
    const Case cases[] = {
        {"cross",
         {"..a..", "..a..", "aaaaa", "..a..", "..a.."},
         {Rect(2, 0, 3, 1), Rect(2, 1, 3, 2), Rect(0, 2, 5, 3), Rect(2, 3, 3, 4),
          Rect(2, 4, 3, 5)}},
        {"transparent row", {"abcd", "....", "abc."}, {Rect(0, 0, 4, 1), Rect(0, 2, 3, 3)}},
        {"only the corner transparent",
         {"abcd", "efgh", "ijk."},
         {Rect(0, 0, 4, 1), Rect(0, 1, 4, 2), Rect(0, 2, 3, 3)}},
        {"several runs in a row, one open at the end",
         {"a.bb.c", "......"},
         {Rect(0, 0, 1, 1), Rect(2, 0, 4, 1), Rect(5, 0, 6, 1)}},
        {"a run ends at a transparent pixel", {".ab..", "....."}, {Rect(1, 0, 3, 1)}},
        {"all transparent", {"...", "..."}, {}},
        {"one pixel", {"a"}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<TRect> runs = PictureRegion(*Picture(c.rows));
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i], c.runs[i]) << c.name << " run " << i;
    }
    // A default, empty bitmap yields no runs.
    EXPECT_TRUE(PictureRegion(TBitmap()).empty());
}

TEST(PictureRegion, TransparentColourIsTheBottomRightPixel) {
    // Magenta is opaque here: the corner is blue.
    auto pic = Picture({"..", ".."});
    // Setting the corner to blue makes blue the transparent colour. Row 0's two magenta pixels
    // become the single run (0,0,2,1), and row 1, all blue, has none.
    pic->SetPixels(1, 1, clBlue);
    pic->SetPixels(0, 1, clBlue);
    const std::vector<TRect> runs = PictureRegion(*pic);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], Rect(0, 0, 2, 1));
}

// The widget starts framed at 200x150. After shaping it is 5x5 and frameless, its mask holds
// exactly the opaque pixels, and its grab shows the picture's colours there.
TEST(FormShaper, ShapesTheFormByThePicture) {
    QWidget form;
    form.resize(200, 150);
    ASSERT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    TFormShaper shaper(&form);
    auto pic = Picture({"..a..", ".bbb.", "ccccc", ".ddd.", "..e.."});
    shaper.SetBkgndBitmap(pic.get());
    form.show();

    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(5, 5));
    EXPECT_EQ(shaper.BkgndBitmap().Pixels(2, 0), pic->Pixels(2, 0));
    const QRegion mask = form.mask();
    const QImage shown = form.grab().toImage();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool opaque = pic->Pixels(x, y) != kKey;
            EXPECT_EQ(mask.contains(QPoint(x, y)), opaque) << x << "," << y;
            if (opaque) {
                EXPECT_EQ(FromQColor(shown.pixelColor(x, y)), pic->Pixels(x, y));
            }
        }

    // Emptying the picture gives back the border, the size and the outline.
    shaper.SetBkgndBitmap(nullptr);
    EXPECT_TRUE(shaper.BkgndBitmap().Empty());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(200, 150));
    EXPECT_TRUE(form.mask().isEmpty());
}

// Moving a bitmap in leaves the source empty and shapes the widget the same as passing a pointer
// to a copy.
TEST(FormShaper, TakesAPictureWithoutCopyingAndShapesAlike) {
    auto pic = Picture({"a.b.c", ".....", "ddddd", "e.f.."});
    QWidget copied, taken;
    TFormShaper byCopy(&copied), byTaking(&taken);
    byCopy.SetBkgndBitmap(pic.get());
    TBitmap moved;
    moved.Assign(pic.get());
    byTaking.SetBkgndBitmap(std::move(moved));

    EXPECT_TRUE(moved.Empty());
    EXPECT_EQ(taken.size(), QSize(5, 4));
    EXPECT_EQ(taken.mask(), copied.mask());
    EXPECT_EQ(byTaking.BkgndBitmap().Pixels(4, 0), pic->Pixels(4, 0));
    EXPECT_TRUE(taken.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// A picture with no opaque run still resizes the widget and removes its frame, but it sets no
// mask, so the whole widget stays visible.
TEST(FormShaper, PictureWithoutRunsShowsTheWholeWindow) {
    QWidget form;
    TFormShaper shaper(&form);
    auto pic = Picture({"...", "..."});
    shaper.SetBkgndBitmap(pic.get());
    EXPECT_EQ(form.size(), QSize(3, 2));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.mask().isEmpty());
}

// Destroying the shaper restores the earlier 120x90 size, the frame and the empty mask.
TEST(FormShaper, GoingAwayGivesTheFormBack) {
    QWidget form;
    form.resize(120, 90);
    {
        TFormShaper shaper(&form);
        auto pic = Picture({"ab", "c."});
        shaper.SetBkgndBitmap(pic.get());
        EXPECT_FALSE(form.mask().isEmpty());
    }
    EXPECT_EQ(form.size(), QSize(120, 90));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.mask().isEmpty());
}

// For a child widget or a null owner, the shaper still holds the picture. It leaves the child's
// geometry and mask untouched, and a null owner does not fail.
TEST(FormShaper, OwnerThatIsNoFormOnlyKeepsThePicture) {
    QWidget form;
    form.resize(50, 40);
    auto* child = new QWidget(&form);
    child->setGeometry(1, 2, 30, 20);
    auto pic = Picture({"ab", "c."});
    for (QWidget* owner : {child, static_cast<QWidget*>(nullptr)}) {
        TFormShaper shaper(owner);
        shaper.SetBkgndBitmap(pic.get());
        EXPECT_EQ(shaper.BkgndBitmap().Width(), 2);
    }
    EXPECT_EQ(child->geometry(), QRect(1, 2, 30, 20));
    EXPECT_TRUE(child->mask().isEmpty());
}

TEST(FormShaper, LoadsThePictureFromAFile) {
    const std::string dir = ScratchDir("FormShaperLoad");
    auto pic = Picture({".a.", "bbb", "cc."});
    pic->SaveToFile(dir + "/skin.bmp");
    QWidget form;
    form.resize(60, 60);
    TFormShaper shaper(&form);
    shaper.LoadBkgndBitmap(dir + "/skin.bmp");
    EXPECT_EQ(form.size(), QSize(3, 3));
    EXPECT_TRUE(form.mask().contains(QPoint(1, 0)));
    EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));

    // A file that cannot be read changes nothing.
    EXPECT_THROW(shaper.LoadBkgndBitmap(dir + "/missing.bmp"), Exception);
    EXPECT_EQ(shaper.BkgndBitmap().Width(), 3);
    EXPECT_EQ(form.size(), QSize(3, 3));
}

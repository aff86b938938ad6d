/*
 * Checks the big bitmap viewer against bitmap files built in memory by TBmpFile and written to
 * scratch folders. The checks cover which files open or are refused, the size and palette read,
 * where and how the picture is painted, file handles and mouse clicks. Most tests put the viewer
 * at the top left of a larger form filled with one parent colour, grab the form as an image and
 * compare pixels, so any pixel the viewer leaves unpainted shows kParent. Each test calls
 * SetFilename and any placement setter before Open, and Close leaves the viewer inactive and
 * painting nothing.
 */
#include "skineditor/BitView.h"

#include "tests/BmpFile.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <vector>

namespace {

// Entry i is RGB(i, 255 - i, 7), so indices below 256 give distinct colours; index 3 gives RGB(3,
// 252, 7), which the 4-bit case expects at its top left.
std::vector<TColor> Grey(int count) {
    std::vector<TColor> table;
    for (int i = 0; i < count; ++i)
        table.push_back(RGB(i, 255 - i, 7));
    return table;
}

// Binary mode keeps every byte as given. The temporary stream closes at the end of the statement,
// so the file is complete before the viewer reads the returned path.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The parent's colour shows wherever the viewer paints nothing.
constexpr QRgb kParent = 0xFFFF00FF;

class TViewerOnForm {
public:
    // The form is 4 pixels wider and taller than the viewer and filled with kParent, so a grab
    // shows both the painted picture and where painting stops.
    TViewerOnForm(int width, int height) : viewer(&form) {
        QPalette p = form.palette();
        p.setColor(QPalette::Window, QColor::fromRgb(kParent));
        form.setPalette(p);
        form.setAutoFillBackground(true);
        form.resize(width + 4, height + 4);
        viewer.setGeometry(0, 0, width, height);
    }
    // The form's picture: the viewer over the parent's colour.
    QImage Grab() { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget form;
    TBigBitmapViewer viewer;
};

// Builds the QRgb that a Format_RGB32 grab returns from the red, green and blue parts of a TColor,
// so expected colours compare directly with QImage::pixel.
QRgb Q(TColor c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// ------------------------------------------------------------ opening

struct TOpenCase {
    const char* name;
    std::string bytes;
    const char* error; // empty: opens
    int width = 0, height = 0, colours = 0, palette = 0;
    TColor topLeft = 0, bottomRight = 0; // as painted at (0, 0) in its own size
};

// Each case opens one file on a fresh 4 x 4 viewer. For indexed files, colours and palette are the
// table size, and for 24-bit files they are 0. The corner colours are traced through the table:
// the 8-bit top-left index 19 reads Grey entry RGB(19, 236, 7), and its bottom-right index 5 reads
// RGB(5, 250, 7).
TEST(TBigBitmapViewer, OpensWhatTheReaderAcceptsAndRefusesTheRest) {
    const TColor A = RGB(10, 20, 30), B = RGB(200, 100, 50), C = RGB(1, 2, 3);
    const TBmpFile bits1{1, {{0, 1, 1}, {1, 1, 0}}, {clBlack, clWhite}};
    const TBmpFile bits4{4, {{3, 0}, {0, 15}}, Grey(16)};
    TBmpFile bits8{8, {{19, 0, 0}, {0, 0, 5}}, Grey(20), 20};
    const TBmpFile bits24{24, {{A, B}, {C, A}}};
    TBmpFile v5 = bits24;
    v5.headerSize = 124;
    TBmpFile topDown = bits24;
    topDown.topDown = true;
    TBmpFile table24 = bits24; // a table for displays of few colours
    table24.table = Grey(20);
    table24.colorsUsed = 20;
    // A colour count far beyond what the file holds, for both an indexed and a 24-bit file, must
    // be refused.
    TBmpFile hugeColours = bits8;
    hugeColours.colorsUsed = 0x7FFFFFFF;
    TBmpFile hugeColours24 = bits24;
    hugeColours24.colorsUsed = 0x40000000;
    // Bytes 10 and 18 of a BMP file hold the pixel-data offset and the image width. An offset far
    // past the end, or a claimed width of 30000 over two columns of data, must both be refused.
    std::string offset = bits24.Bytes();
    Set32(offset, 10, 0xFFFFFF00u);
    std::string wide = bits24.Bytes();
    Set32(wide, 18, 30000);
    const std::string good = bits24.Bytes();
    const std::string bad = "Bitmap image is not valid";
    const TOpenCase cases[] = {
        {"1bit", bits1.Bytes(), "", 3, 2, 2, 0, clBlack, clBlack},
        {"4bit", bits4.Bytes(), "", 2, 2, 16, 16, RGB(3, 252, 7), RGB(15, 240, 7)},
        {"8bit", bits8.Bytes(), "", 3, 2, 20, 20, RGB(19, 236, 7), RGB(5, 250, 7)},
        {"24bit", good, "", 2, 2, 0, 0, A, A},
        {"v5", v5.Bytes(), "", 2, 2, 0, 0, A, A},
        {"topdown", topDown.Bytes(), "", 2, 2, 0, 0, A, A},
        // The optional table of a 24-bit file is no palette of its pixels.
        {"table24", table24.Bytes(), "", 2, 2, 0, 0, A, A},
        {"truncated", good.substr(0, good.size() - 4), bad.c_str()},
        {"offset", offset, bad.c_str()},
        {"huge-colours", hugeColours.Bytes(), bad.c_str()},
        {"huge-colours24", hugeColours24.Bytes(), bad.c_str()},
        {"wide", wide, bad.c_str()},
        {"signature", "XY" + good.substr(2), bad.c_str()},
        {"empty", "", bad.c_str()},
    };
    const std::string dir = ScratchDir("bitview-open");
    for (const TOpenCase& c : cases) {
        TViewerOnForm f(4, 4);
        f.viewer.SetFilename(WriteFile(dir, std::string(c.name) + ".bmp", c.bytes));
        // A non-empty expected message marks a file that must fail: Open throws exactly that
        // message, the viewer stays inactive, and the parent colour shows at (0, 0).
        if (*c.error) {
            try {
                f.viewer.Open();
                ADD_FAILURE() << c.name << " opened";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, c.error) << c.name;
            }
            EXPECT_FALSE(f.viewer.Active()) << c.name;
            EXPECT_EQ(f.Grab().pixel(0, 0), kParent) << c.name;
            continue;
        }
        ASSERT_NO_THROW(f.viewer.Open()) << c.name;
        EXPECT_TRUE(f.viewer.Active()) << c.name;
        EXPECT_EQ(f.viewer.BitmapWidth(), c.width) << c.name;
        EXPECT_EQ(f.viewer.BitmapHeight(), c.height) << c.name;
        EXPECT_EQ(f.viewer.Colours(), c.colours) << c.name;
        EXPECT_EQ(static_cast<int>(f.viewer.Palette().size()), c.palette) << c.name;
        const QImage shot = f.Grab();
        EXPECT_EQ(shot.pixel(0, 0), Q(c.topLeft)) << c.name;
        // The bottom-right pixel lies at (width - 1, height - 1) because without centring or
        // stretching the picture is painted unscaled from the control's origin.
        EXPECT_EQ(shot.pixel(c.width - 1, c.height - 1), Q(c.bottomRight)) << c.name;
    }
}

// The 20 entries of the file's table come back in order, with no padding up to the 256 an 8-bit
// index could reach.
TEST(TBigBitmapViewer, PaletteComesFromTheColourTable) {
    const TBmpFile bits8{8, {{0}}, Grey(20), 20};
    TBigBitmapViewer viewer;
    viewer.SetFilename(WriteFile(ScratchDir("bitview-palette"), "p.bmp", bits8.Bytes()));
    viewer.Open();
    EXPECT_EQ(viewer.Palette(), Grey(20));
}

// The message carries the full path passed to SetFilename.
TEST(TBigBitmapViewer, MissingFileRaisesWithItsName) {
    const std::string path = ScratchDir("bitview-missing") + "/none.bmp";
    TBigBitmapViewer viewer;
    viewer.SetFilename(path);
    try {
        viewer.Open();
        ADD_FAILURE() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Failed to open " + path);
    }
    EXPECT_FALSE(viewer.Active());
}

// While active, a different name throws and keeps the old one, but the same name is accepted.
// After Close any name is taken without opening the file.
TEST(TBigBitmapViewer, FileNameCannotChangeWhileActive) {
    const TBmpFile bits24{24, {{clRed}}};
    const std::string dir = ScratchDir("bitview-name");
    const std::string first = WriteFile(dir, "a.bmp", bits24.Bytes());
    TBigBitmapViewer viewer;
    viewer.SetFilename(first);
    viewer.Open();
    try {
        viewer.SetFilename(dir + "/b.bmp");
        ADD_FAILURE() << "renamed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Not on an active big bitmap viewer");
    }
    EXPECT_EQ(viewer.Filename(), first);
    EXPECT_NO_THROW(viewer.SetFilename(first)); // the same name changes nothing
    viewer.Close();
    viewer.SetFilename(dir + "/b.bmp");
    EXPECT_EQ(viewer.Filename(), dir + "/b.bmp");
    EXPECT_FALSE(viewer.Active()); // naming a file does not open it
}

// The viewer starts at 150 x 150. With auto-size on, Open keeps the position (7, 9) and takes the
// picture's size: 320 columns per row give the width and 200 rows the height.
TEST(TBigBitmapViewer, AutoSizeTakesThePicturesSize) {
    const TBmpFile big{24,
                       std::vector<std::vector<unsigned>>(200, std::vector<unsigned>(320, clBlue))};
    TBigBitmapViewer viewer;
    EXPECT_EQ(viewer.size(), QSize(150, 150));
    viewer.move(7, 9);
    viewer.SetFilename(WriteFile(ScratchDir("bitview-auto"), "big.bmp", big.Bytes()));
    viewer.SetAutoSize(true);
    viewer.Open();
    EXPECT_EQ(viewer.geometry(), QRect(7, 9, 320, 200));
}

// ---------------------------------------------------------- placement

// A 2 x 2 picture of four colours; each test grabs the form.
class TPlacement : public testing::Test {
protected:
    void SetUp() override {
        // Rows are listed top to bottom, so kTL is the pixel painted at the top left.
        const TBmpFile quad{24, {{kTL, kTR}, {kBL, kBR}}};
        path = WriteFile(ScratchDir("bitview-place"), "quad.bmp", quad.Bytes());
    }
    static constexpr TColor kTL = RGB(255, 0, 0), kTR = RGB(0, 255, 0);
    static constexpr TColor kBL = RGB(0, 0, 255), kBR = RGB(255, 255, 0);
    std::string path;
};

// In the 9 x 7 control the 2 x 2 picture covers only x and y 0 and 1; column 2 and row 2 already
// show the parent.
TEST_F(TPlacement, PlainPictureStandsTopLeftInItsOwnSize) {
    TViewerOnForm f(9, 7);
    f.viewer.SetFilename(path);
    f.viewer.Open();
    const QImage shot = f.Grab();
    EXPECT_EQ(shot.pixel(0, 0), Q(kTL));
    EXPECT_EQ(shot.pixel(1, 1), Q(kBR));
    EXPECT_EQ(shot.pixel(2, 0), kParent);
    EXPECT_EQ(shot.pixel(0, 2), kParent);
}

TEST_F(TPlacement, CentredPictureStandsInTheMiddleCutTowardZero) {
    TViewerOnForm f(9, 7);
    f.viewer.SetFilename(path);
    f.viewer.SetCentre(true);
    f.viewer.Open();
    // Centring gives left (9 - 2) / 2 = 3 and top (7 - 2) / 2 = 2, with integer division dropping
    // the half pixel, so DestRect runs from (3, 2) to (5, 4) exclusive.
    EXPECT_EQ(f.viewer.DestRect(), TRect(3, 2, 5, 4));
    const QImage shot = f.Grab();
    EXPECT_EQ(shot.pixel(3, 2), Q(kTL));
    EXPECT_EQ(shot.pixel(4, 2), Q(kTR));
    EXPECT_EQ(shot.pixel(3, 3), Q(kBL));
    EXPECT_EQ(shot.pixel(4, 3), Q(kBR));
    EXPECT_EQ(shot.pixel(2, 2), kParent);
    EXPECT_EQ(shot.pixel(5, 3), kParent);
    EXPECT_EQ(shot.pixel(0, 0), kParent);
}

// A 2 x 2 picture over 8 x 6 gives each source pixel a 4 x 3 block, even with centring also
// switched on.
TEST_F(TPlacement, StretchedPictureFillsTheControlPixelByPixel) {
    TViewerOnForm f(8, 6);
    f.viewer.SetFilename(path);
    f.viewer.SetCentre(true); // stretching wins
    f.viewer.SetStretch(true);
    f.viewer.Open();
    const QImage shot = f.Grab();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const TColor want = y < 3 ? (x < 4 ? kTL : kTR) : (x < 4 ? kBL : kBR);
            EXPECT_EQ(shot.pixel(x, y), Q(want)) << x << "," << y;
        }
    // Column 8 lies in the form's extra margin, so the stretched picture stays inside the control.
    EXPECT_EQ(shot.pixel(8, 0), kParent);
    // A part painted on its own (a scrolled view) matches the whole.
    const QImage part =
        f.viewer.grab(QRect(3, 2, 3, 2)).toImage().convertToFormat(QImage::Format_RGB32);
    // Grabbing only the rect (3, 2, 3, 2) must give the same pixels as the whole grab at that
    // offset. So each pixel's source is found from its position in the control, not from the
    // corner of the painted area.
    ASSERT_EQ(part.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(part.pixel(x, y), shot.pixel(3 + x, 2 + y)) << x << "," << y;
}

// Three source columns over seven target pixels: each target pixel shows
// the source pixel under its centre, none is skipped or shifted.
TEST(TBigBitmapViewer, StretchPicksTheNearestPixelAtUnevenScales) {
    const TColor a = RGB(9, 0, 0), b = RGB(0, 9, 0), c = RGB(0, 0, 9);
    const TBmpFile row{24, {{a, b, c}}};
    TViewerOnForm f(7, 2);
    f.viewer.SetFilename(WriteFile(ScratchDir("bitview-uneven"), "row.bmp", row.Bytes()));
    f.viewer.SetStretch(true);
    f.viewer.Open();
    const QImage shot = f.Grab();
    // Pixel centres fall at (x + 0.5) * 3 / 7 source columns: x = 1 gives 0.64, column a; x = 2
    // gives 1.07, column b; x = 5 gives 2.36, column c.
    const TColor want[] = {a, a, b, b, b, c, c};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(shot.pixel(x, 1), Q(want[x])) << x;
}

// Close clears the picture from the screen, and a second Open on the same file shows it again.
TEST_F(TPlacement, ClosedViewerPaintsNothing) {
    TViewerOnForm f(4, 4);
    f.viewer.SetFilename(path);
    f.viewer.Open();
    f.viewer.Close();
    EXPECT_FALSE(f.viewer.Active());
    EXPECT_EQ(f.Grab().pixel(0, 0), kParent);
    f.viewer.Open();
    EXPECT_EQ(f.Grab().pixel(0, 0), Q(kTL));
}

// ------------------------------------------------------- file handling

int OpenDescriptors() {
    // Counts the entries of /proc/self/fd, which include the directory's own entries and the
    // descriptor opendir holds. These appear in both counts taken, so only a change between them
    // matters. Gives 0 where the folder cannot be opened.
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++count;
        closedir(d);
    }
    return count;
}

TEST_F(TPlacement, OpeningAndClosingLeavesNoFileOpen) {
    TBigBitmapViewer viewer;
    viewer.SetFilename(path);
    const int before = OpenDescriptors();
    // A thousand rounds make a handle left open by each Open show as a clear rise in the count.
    for (int i = 0; i < 1000; ++i) {
        viewer.Open();
        viewer.Close();
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// Another program may cut or delete the file while it is shown: the
// viewer keeps what it read.
TEST_F(TPlacement, FileCutWhileShownStillPaints) {
    TViewerOnForm f(2, 2);
    f.viewer.SetFilename(path);
    f.viewer.Open();
    // Truncates the file to zero bytes behind the open viewer. Painting still shows the
    // bottom-right colour from what was read, and a new Open then reads the empty file and throws.
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    EXPECT_EQ(f.Grab().pixel(1, 1), Q(kBR));
    f.viewer.Close();
    EXPECT_THROW(f.viewer.Open(), Exception);
}

// --------------------------------------------------------------- mouse

void Send(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // Qt reports the buttons held after the event, so a release carries none while a press or move
    // carries its one button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

TEST(TBigBitmapViewer, ClickIsALeftPressAndReleaseOnTheControl) {
    TBigBitmapViewer viewer;
    int clicks = 0;
    std::vector<std::pair<int, int>> moves;
    viewer.OnClick = [&](TBigBitmapViewer*) { ++clicks; };
    viewer.OnMouseMove = [&](TBigBitmapViewer*, TShiftState, int x, int y) {
        moves.emplace_back(x, y);
    };
    // Only the move reaches OnMouseMove, with its control coordinates. A left press and release
    // inside the 150 x 150 control makes one click. A release at x 500, outside the control, or a
    // right-button pair adds none.
    Send(viewer, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton);
    Send(viewer, QEvent::MouseMove, {7, 8}, Qt::LeftButton);
    Send(viewer, QEvent::MouseButtonRelease, {7, 8}, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{7, 8}}));
    Send(viewer, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton);
    Send(viewer, QEvent::MouseButtonRelease, {500, 6}, Qt::LeftButton); // released outside
    Send(viewer, QEvent::MouseButtonPress, {5, 6}, Qt::RightButton);
    Send(viewer, QEvent::MouseButtonRelease, {5, 6}, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace

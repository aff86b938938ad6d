/*
 * Tests the bitmap's reading and writing of BMP files. MakeBmp turns a colour grid and a TBmpSpec
 * into file bytes through TBmpFile, WriteFile puts them in a scratch folder, and PixelsOf reads a
 * loaded bitmap back into a grid for comparison with the source. The tests cover each depth and
 * row order, the format reported on loading, the exact bytes of a saved 24-bit file, empty
 * bitmaps, a list of damaged files that must be refused without changing the bitmap, missing
 * paths, and backslash paths.
 */
#include "platform/Graphics.h"

#include "tests/BmpFile.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

// The test files: any depth, either row order, the masks after a 40-byte
// header or inside a 124-byte one; the palette made of the colours used.
struct TBmpSpec {
    int bpp = 24;
    bool topDown = false;
    bool bitfields = false;
    // 40 or 124; with bitfields the masks follow the header or sit inside it.
    unsigned headerSize = 40;
    bool fullPalette = false; // colour count 0 (all 2^bpp entries present)
};

// For depths up to 8 the palette lists the colours in order of first use and the rows hold indices
// into it; kTwo starts with black, so black is index 0 and white index 1. Deeper files hold the
// colours themselves.
std::string MakeBmp(const std::vector<std::vector<TColor>>& rows, const TBmpSpec& spec) {
    TBmpFile file;
    file.bpp = spec.bpp;
    file.headerSize = spec.headerSize;
    file.topDown = spec.topDown;
    file.bitfields = spec.bitfields;
    file.pixelsPerMeter = 3780;
    const bool paletted = spec.bpp <= 8;
    std::map<TColor, unsigned> index;
    for (const auto& r : rows) {
        file.rows.emplace_back();
        for (TColor c : r) {
            if (paletted && !index.count(c)) {
                index[c] = static_cast<unsigned>(file.table.size());
                file.table.push_back(c);
            }
            file.rows.back().push_back(paletted ? index[c] : c);
        }
    }
    // The colour count is written only for a palette of used colours; a full palette is padded
    // with black to 2^bpp entries, so kMany's 8 colours become 16 at 4 bits.
    if (paletted && !spec.fullPalette) file.colorsUsed = static_cast<unsigned>(file.table.size());
    if (paletted && spec.fullPalette) file.table.resize(1u << spec.bpp, clBlack);
    return file.Bytes();
}

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Row-major, top row first, in the same shape as the test pictures.
std::vector<std::vector<TColor>> PixelsOf(const TBitmap& b) {
    std::vector<std::vector<TColor>> rows(static_cast<std::size_t>(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            rows[y].push_back(b.Pixels(x, y));
    return rows;
}

// 5 x 3 pictures (odd widths need row padding) in colours each depth keeps.
const std::vector<std::vector<TColor>> kTwo = {
    {clBlack, clWhite, clBlack, clBlack, clWhite},
    {clWhite, clWhite, clBlack, clWhite, clBlack},
    {clBlack, clBlack, clBlack, clWhite, clWhite},
};
// Eight distinct colours, so the 8-bit palette has 8 entries.
const std::vector<std::vector<TColor>> kMany = {
    {clRed, clLime, clBlue, clYellow, clWhite},
    {clBlack, clAqua, clFuchsia, clRed, clBlue},
    {clWhite, clYellow, clBlack, clLime, clAqua},
};
// Arbitrary channel values, used only at 24 and 32 bits.
const std::vector<std::vector<TColor>> kTrue = {
    {RGB(1, 2, 3), RGB(250, 128, 7), clWhite, clBlack, RGB(0, 99, 200)},
    {RGB(9, 8, 7), RGB(60, 61, 62), RGB(200, 0, 100), RGB(17, 34, 51), RGB(255, 254, 253)},
    {clRed, clLime, clBlue, RGB(128, 128, 128), RGB(5, 250, 5)},
};

} // namespace

TEST(BitmapFile, ReadsEveryDepthBothWaysUp) {
    struct TCase {
        const char* name;
        TBmpSpec spec;
        const std::vector<std::vector<TColor>>* picture;
    };
    // Specs fill TBmpSpec in order: bpp, topDown, bitfields, headerSize, fullPalette; {4, true,
    // false, 40, true} is a top-down 4-bit file with a full palette.
    const TCase cases[] = {
        {"1-bit", {1, false}, &kTwo},
        {"1-bit-top-down", {1, true}, &kTwo},
        {"4-bit", {4, false}, &kMany},
        {"4-bit-full-palette", {4, true, false, 40, true}, &kMany},
        {"8-bit", {8, false}, &kMany},
        {"8-bit-top-down", {8, true}, &kMany},
        {"16-bit-555", {16, false}, &kMany},
        {"16-bit-565-fields", {16, true, true}, &kMany},
        {"24-bit", {24, false}, &kTrue},
        {"24-bit-top-down", {24, true}, &kTrue},
        {"32-bit", {32, false}, &kTrue},
        {"32-bit-fields", {32, false, true}, &kTrue},
        {"32-bit-v5-header", {32, true, true, 124}, &kTrue},
    };
    const std::string dir = ScratchDir("bmp-depths");
    for (const TCase& c : cases) {
        const std::string path =
            WriteFile(dir, std::string(c.name) + ".bmp", MakeBmp(*c.picture, c.spec));
        TBitmap b;
        b.LoadFromFile(path);
        // The loaded pixels must equal the picture whatever the depth or row order.
        EXPECT_EQ(PixelsOf(b), *c.picture) << c.name;
        // Written back as 24 bits and read again, nothing changes.
        b.SaveToFile(dir + "/" + c.name + "-saved.bmp");
        TBitmap again;
        again.LoadFromFile(dir + "/" + c.name + "-saved.bmp");
        EXPECT_EQ(PixelsOf(again), *c.picture) << c.name;
    }
}

// The format tells what the file declares: its colour table as the file
// holds it (all 2^bpp entries when the count is 0), the rows of a top-down
// file as a positive height; nothing is changed for a refused file.
TEST(BitmapFile, ReportsTheFilesFormat) {
    struct TCase {
        const char* name;
        TBmpSpec spec;
        const std::vector<std::vector<TColor>>* picture;
        int bitCount;
        std::size_t palette;
    };
    // Palettes: black and white for kTwo, 16 entries for the full 4-bit palette, kMany's 8 colours
    // at 8 bits, and none at 24 bits.
    const TCase cases[] = {
        {"1-bit", {1, false}, &kTwo, 1, 2},
        {"4-bit-full-palette", {4, true, false, 40, true}, &kMany, 4, 16},
        {"8-bit", {8, false}, &kMany, 8, 8},
        {"24-bit-top-down", {24, true}, &kTrue, 24, 0},
    };
    for (const TCase& c : cases) {
        TBitmap b;
        TBitmapFileFormat format;
        b.LoadFromBytes(MakeBmp(*c.picture, c.spec), c.name, &format);
        EXPECT_EQ(format.Width, 5) << c.name;
        EXPECT_EQ(format.Height, 3) << c.name;
        EXPECT_EQ(format.TopDown, c.spec.topDown) << c.name;
        EXPECT_EQ(format.BitCount, c.bitCount) << c.name;
        EXPECT_EQ(format.Palette.size(), c.palette) << c.name;
    }
    // A sentinel bit count shows that a refused file leaves the format untouched.
    TBitmapFileFormat kept;
    kept.BitCount = 99;
    TBitmap b;
    EXPECT_THROW(b.LoadFromBytes("BM", "short", &kept), Exception);
    EXPECT_EQ(kept.BitCount, 99);
}

TEST(BitmapFile, WritesA24BitBottomUpFile) {
    TBitmap b(3, 2);
    b.SetPixels(0, 0, RGB(1, 2, 3));    // top left
    b.SetPixels(2, 1, RGB(40, 50, 60)); // bottom right
    const std::string path = ScratchDir("bmp-write") + "/out.bmp";
    b.SaveToFile(path);
    const std::string f = FileBytes(path);
    // Three pixels of 3 bytes each make 9 bytes, padded to 12.
    const unsigned stride = 12; // 9 bytes of pixels padded to 4
    // A 14-byte file header and a 40-byte info header come before two rows: 54 + 24 = 78 bytes.
    ASSERT_EQ(f.size(), 54u + 2 * stride);
    EXPECT_EQ(f.substr(0, 2), "BM");
    // Reads a little-endian 32-bit value at a byte offset.
    auto u32 = [&](std::size_t at) {
        unsigned v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(f[at + i]);
        return v;
    };
    // The file size sits at 2, the pixel offset at 10, the header size at 14, width and height at
    // 18 and 22, the bit count at 28 and the image size at 34.
    EXPECT_EQ(u32(2), f.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 3u);
    EXPECT_EQ(u32(22), 2u); // positive: bottom-up
    EXPECT_EQ(static_cast<unsigned char>(f[28]), 24);
    EXPECT_EQ(u32(34), 2 * stride);
    // The first row stored is the bottom one: its last pixel is B, G, R.
    EXPECT_EQ(f.substr(54 + 6, 3), std::string("\x3C\x32\x28", 3));
    // The pixel bytes of the bottom row are followed by three zero bytes of padding.
    EXPECT_EQ(f.substr(54 + 9, 3), std::string(3, '\0'));
    // The second stored row is the top one, and its first pixel RGB(1, 2, 3) is stored as 03 02
    // 01.
    EXPECT_EQ(f.substr(54 + stride, 3), std::string("\x03\x02\x01", 3));
}

// Loading an empty saved bitmap over a 4 x 4 one leaves it empty.
TEST(BitmapFile, EmptyBitmapsRoundTrip) {
    const std::string path = ScratchDir("bmp-empty") + "/empty.bmp";
    TBitmap().SaveToFile(path);
    TBitmap b(4, 4);
    b.LoadFromFile(path);
    EXPECT_TRUE(b.Empty());
}

// Each damage is refused with a message naming the file; the bitmap keeps
// its picture and nothing is read past the data (the sanitizers watch).
TEST(BitmapFile, DamagedFilesAreRefused) {
    const std::string good = MakeBmp(kMany, {8, false});
    struct TCase {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    auto with32 = [&](std::size_t at, unsigned v) {
        std::string s = good;
        Set32(s, at, v);
        return s;
    };
    // Writes v low byte first at the given offset.
    auto with16 = [&](std::size_t at, unsigned v) {
        std::string s = good;
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
        return s;
    };
    // No file and image sizes: the rows and headers alone must fit.
    std::string unsized = with32(2, 0);
    // With file and image size zeroed, only the header and row checks can catch a cut file.
    Set32(unsized, 34, 0);
    std::string masks = MakeBmp(kTrue, {32, false, true});
    Set32(masks, 54 + 4, 0x0000FFFF); // green overlaps red
    // At 8 bits a 5-pixel row has 5 bytes plus 3 of padding, so cutting 3 bytes removes only the
    // last row's padding and is accepted, while cutting 4 removes a pixel. header-huge declares a
    // 124-byte header in a 100-byte file, and palette-cut declares 256 colours (1024 bytes of
    // table) in a file cut at 154 bytes.
    const TCase cases[] = {
        {"short.bmp", good.substr(0, 20), "too short"},
        {"signature.bmp", "XY" + good.substr(2), "not a Windows bitmap"},
        {"truncated.bmp", good.substr(0, good.size() - 3), "truncated"},
        {"padding-cut.bmp", unsized.substr(0, good.size() - 3), ""}, // only the padding
        {"rows-cut.bmp", unsized.substr(0, good.size() - 4), "past the end"},
        {"offset.bmp", with32(10, 0xFFFFFFF0u), "past the end"},
        {"offset-low.bmp", with32(10, 20), "overlaps"},
        {"header-size.bmp", with32(14, 41), "unknown size"},
        {"header-huge.bmp", unsized.substr(0, 14) + with32(14, 124).substr(14, 86), "past the end"},
        {"width.bmp", with32(18, 100000), "larger"},
        {"width-negative.bmp", with32(18, 0xFFFFFFFBu), "negative"},
        {"height-min.bmp", with32(22, 0x80000000u), "larger"},
        {"area.bmp", with32(18, 30000), "past the end"},
        {"planes.bmp", with16(26, 2), "plane"},
        {"bits.bmp", with16(28, 7), "bit count"},
        {"rle.bmp", with32(30, 1), "compression"},
        {"colours.bmp", with32(46, 300), "colour count"},
        {"palette-cut.bmp", with32(46, 256).substr(0, 54 + 100), "past the end"},
        {"image-size.bmp", with32(34, 0x7FFFFFFF), "image size"},
        {"masks.bmp", masks, "masks"},
    };
    const std::string dir = ScratchDir("bmp-damaged");
    for (const TCase& c : cases) {
        const std::string path = WriteFile(dir, c.name, c.bytes);
        // A 2 x 2 bitmap with one red pixel shows whether a refused load changed it.
        TBitmap b(2, 2);
        b.SetPixels(1, 1, clRed);
        // An empty reason means the file must load.
        if (*c.reason == 0) {
            EXPECT_NO_THROW(b.LoadFromFile(path)) << c.name;
            continue;
        }
        try {
            b.LoadFromFile(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const Exception& e) {
            // The message must name both the file's path and the reason.
            EXPECT_NE(e.Message.find(path), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find(c.reason), std::string::npos) << e.Message;
        }
        EXPECT_EQ(b.Width(), 2) << c.name;
        EXPECT_EQ(b.Pixels(1, 1), clRed) << c.name;
    }
}

// Loading a missing file and saving into a missing folder both raise.
TEST(BitmapFile, MissingFilesAndFoldersRaise) {
    TBitmap b(1, 1);
    EXPECT_THROW(b.LoadFromFile(ScratchDir("bmp-missing") + "/none.bmp"), Exception);
    EXPECT_THROW(b.SaveToFile(ScratchDir("bmp-missing") + "/no/such/folder/x.bmp"), Exception);
}

// Skin files name pictures with "\" between folders.
TEST(BitmapFile, BackslashPathsAreThisMachinesPaths) {
    // The name is saved with a backslash and loaded with a slash: the backslash is taken as this
    // machine's folder separator, so both name dir/pic.bmp.
    const std::string dir = ScratchDir("bmp-backslash");
    TBitmap b(2, 1);
    b.SetPixels(1, 0, clBlue);
    std::string systemPath = dir + "\\pic.bmp";
    b.SaveToFile(systemPath);
    TBitmap c;
    c.LoadFromFile(dir + "/pic.bmp");
    EXPECT_EQ(c.Pixels(1, 0), clBlue);
}

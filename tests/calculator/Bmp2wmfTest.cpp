/*
 * Tests the bitmap-to-metafile writer by reading its bytes back. Little-endian readers pull 16-
 * and 32-bit fields, and ReadRecords walks the records after the 22-byte placeable header and the
 * 18-byte metafile header, checking the sizes those headers state. DibOf turns a StretchDIB
 * record's bottom-up 24-bit DIB into a TBitmap, so ExpectSamePixels can compare it with the
 * pattern that was drawn. The tests cover a file made from a BMP, a read-back through libwmf's
 * wmf2svg, a canvas that records draws until it is freed, and the errors raised.
 */
#include "calculator/Bmp2wmf.h"

#include "platform/ByteStream.h"
#include "platform/FileIO.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"

#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first; at() throws on a read past the end, so a short file fails the test instead of
// reading beyond the vector.
int U16(const Bytes& b, size_t at) {
    return b.at(at) | (b.at(at + 1) << 8);
}
// The 16 bits read as two's complement, so 0xFFFF gives -1; the record coordinates are signed.
int S16(const Bytes& b, size_t at) {
    return static_cast<std::int16_t>(U16(b, at));
}
std::uint32_t U32(const Bytes& b, size_t at) {
    (void)b.at(at + 3);
    // The at() call above throws when fewer than four bytes remain, before the raw pointer is
    // read.
    return static_cast<std::uint32_t>(GetInt32LE(b.data() + at));
}

// One record: its function code and the parameter bytes after the 6-byte prefix of size and
// function.
struct Record {
    int Function;
    Bytes Params;
};

// The records after both headers, checked against the sizes the headers
// give.
std::vector<Record> ReadRecords(const Bytes& file) {
    std::vector<Record> records;
    // The size field at offset 6 of the metafile header counts 16-bit words of everything after
    // the placeable header, hence the doubling and the 22 taken off.
    EXPECT_EQ(U32(file, 22 + 6) * 2, file.size() - 22) << "metafile size in words";
    std::uint32_t largest = 0;
    // The first record follows the 22-byte placeable header and the 18-byte metafile header.
    size_t at = 22 + 18;
    while (at < file.size()) {
        // Each record opens with its size in words as 32 bits, then a 16-bit function; 3 words is
        // the prefix alone, the smallest possible record.
        const std::uint32_t words = U32(file, at);
        EXPECT_GE(words, 3u);
        // A size too small, or one running past the file, ends the walk, since the next offset
        // could not be trusted.
        if (words < 3 || at + words * 2 > file.size()) {
            ADD_FAILURE() << "record beyond the file at " << at;
            break;
        }
        largest = std::max(largest, words);
        records.push_back(
            {U16(file, at + 4), Bytes(file.begin() + at + 6, file.begin() + at + words * 2)});
        at += words * 2;
        // Function 0 is the end record; stopping there lets the check below catch any bytes after
        // it.
        if (records.back().Function == 0) break;
    }
    EXPECT_EQ(at, file.size()) << "bytes after the end record";
    // The header field at offset 12 must equal the largest record size in words, the end record
    // included.
    EXPECT_EQ(U32(file, 22 + 12), largest) << "largest record";
    return records;
}

// Every pixel's colour depends on its place, so a shifted, flipped or swapped pixel mismatches;
// for example, (3, 4) gives RGB(75, 48, 84).
TColor Pattern(int x, int y) {
    return RGB(x * 25, y * 12, (x * y * 7) & 0xFF);
}

std::unique_ptr<TBitmap> PatternBitmap(int w, int h) {
    auto bmp = std::make_unique<TBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp->SetPixels(x, y, Pattern(x, y));
    return bmp;
}

// The DIB of a StretchDIB record as a bitmap; dest gets the target
// rectangle.
std::unique_ptr<TBitmap> DibOf(const Record& r, TRect& dest) {
    const Bytes& p = r.Params;
    // Parameters hold the raster operation at 0, the colour use at 4, the source height and width
    // at 6 and 8, the source y and x at 10 and 12, then the destination height, width, y and x at
    // 14 to 20, hence the reversed order in Bounds.
    EXPECT_EQ(U32(p, 0), 0x00CC0020u); // SRCCOPY
    EXPECT_EQ(U16(p, 4), 0);           // RGB colours
    const int srcH = S16(p, 6), srcW = S16(p, 8);
    EXPECT_EQ(S16(p, 10), 0);
    EXPECT_EQ(S16(p, 12), 0);
    dest = Bounds(S16(p, 20), S16(p, 18), S16(p, 16), S16(p, 14));
    // The DIB header follows at offset 22 in its 40-byte form: width, height, one plane, 24 bits,
    // no compression.
    const size_t info = 22;
    EXPECT_EQ(U32(p, info), 40u);
    const int w = static_cast<int>(U32(p, info + 4));
    const int h = static_cast<int>(U32(p, info + 8));
    EXPECT_EQ(w, srcW);
    EXPECT_EQ(h, srcH);
    EXPECT_EQ(U16(p, info + 12), 1);
    EXPECT_EQ(U16(p, info + 14), 24);
    EXPECT_EQ(U32(p, info + 16), 0u);
    // DIB rows pad to four bytes: a width of 10 gives 30 bytes, rounded up to 32.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    EXPECT_EQ(p.size(), info + 40 + stride * h);
    auto bmp = std::make_unique<TBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stored bottom-up, so picture row y sits in stored row h-1-y, and each pixel
            // is blue, green, red.
            const size_t at = info + 40 + (h - 1 - y) * stride + x * 3;
            bmp->SetPixels(x, y, RGB(p.at(at + 2), p.at(at + 1), p.at(at)));
        }
    return bmp;
}

// ASSERT leaves at the first mismatch, so a wrong picture reports one pixel, not every pixel.
void ExpectSamePixels(const TBitmap& a, const TBitmap& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.Pixels(x, y), b.Pixels(x, y)) << x << "," << y;
}

} // namespace

TEST(Bmp2wmf, BitmapFileBecomesAPlaceableMetafileOfItsSize) {
    const std::string dir = ScratchDir("Bmp2wmfFile");
    auto bmp = PatternBitmap(10, 20);
    bmp->SaveToFile(dir + "/pic.bmp");
    BmpToWmf(dir + "/pic.bmp", dir + "/pic.wmf");
    const std::string bytes = ExpectFileBytes(dir + "/pic.wmf");
    const Bytes file(bytes.begin(), bytes.end());
    // Both headers must be present before the fixed offsets below are read.
    ASSERT_GT(file.size(), 40u);

    // Placeable header: key, no handle, box (0, 0, 10, 20), 96 per inch.
    EXPECT_EQ(U32(file, 0), 0x9AC6CDD7u);
    EXPECT_EQ(U16(file, 4), 0);
    EXPECT_EQ(S16(file, 6), 0);
    EXPECT_EQ(S16(file, 8), 0);
    EXPECT_EQ(S16(file, 10), 10);
    EXPECT_EQ(S16(file, 12), 20);
    EXPECT_EQ(U16(file, 14), 96);
    EXPECT_EQ(U32(file, 16), 0u);
    // The placeable header's checksum is the XOR of its first ten 16-bit words.
    int sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= U16(file, i);
    EXPECT_EQ(U16(file, 20), sum);
    // Metafile header: in memory, 9 words, version 3.0, no objects.
    EXPECT_EQ(U16(file, 22), 1);
    EXPECT_EQ(U16(file, 24), 9);
    EXPECT_EQ(U16(file, 26), 0x0300);
    EXPECT_EQ(U16(file, 32), 0);
    EXPECT_EQ(U16(file, 38), 0);

    const std::vector<Record> records = ReadRecords(file);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Function, 0x020B); // window origin (y, x)
    EXPECT_EQ(records[0].Params, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(records[1].Function, 0x020C); // window extent (height, width)
    // Height 20, then width 10, each little-endian.
    EXPECT_EQ(records[1].Params, (Bytes{20, 0, 10, 0}));
    EXPECT_EQ(records[2].Function, 0x0F43);
    TRect dest;
    auto dib = DibOf(records[2], dest);
    EXPECT_EQ(dest, Rect(0, 0, 10, 20));
    ExpectSamePixels(*dib, *bmp);
    EXPECT_EQ(records[3].Function, 0x0000);
    EXPECT_TRUE(records[3].Params.empty());
}

// An independent reader: libwmf's converter.
TEST(Bmp2wmf, LibwmfReadsTheBitmapBack) {
    const std::string dir = ScratchDir("Bmp2wmfLibwmf");
    auto bmp = PatternBitmap(10, 20);
    BMPCanvasToWmf(bmp.get(), dir + "/pic.wmf");

    TMetafileReadBack frame;
    TBitmap read;
    std::string why;
    if (!ReadMetafileBack(dir + "/pic.wmf", frame, read, why)) {
        // Only the reason "no wmf2svg" is handed to VQ_NEED_PROGRAM with the package name; any
        // other reason fails the test.
        VQ_NEED_PROGRAM(why != "no wmf2svg", "wmf2svg (libwmf-bin)");
        FAIL() << why;
    }
    EXPECT_EQ(frame.Width, 10);
    EXPECT_EQ(frame.Height, 20);
    EXPECT_EQ(frame.X, 0.0);
    EXPECT_EQ(frame.Y, 0.0);
    EXPECT_EQ(frame.ImageWidth, 10.0);
    EXPECT_EQ(frame.ImageHeight, 20.0);
    ExpectSamePixels(read, *bmp);
}

TEST(Bmp2wmf, CanvasRecordsCopiesAndCompletesTheMetafileWhenFreed) {
    TMetafile mf;
    mf.SetWidth(30);
    mf.SetHeight(25);
    auto a = PatternBitmap(3, 2);
    auto b = PatternBitmap(5, 1);
    auto canvas = GetMetafileCanvas(&mf);
    canvas->Draw(4, 6, a.get());
    canvas->StretchDraw(Rect(10, 11, 20, 13), b.get());
    // A null bitmap and an empty one add no record: after freeing, only the two real draws count.
    canvas->Draw(0, 0, nullptr);
    TBitmap empty;
    canvas->Draw(0, 0, &empty);
    // The canvas keeps the pixels as they were at the draw, so a later change to the bitmap is not
    // recorded.
    a->SetPixels(0, 0, clWhite); // drawn already: the metafile keeps the old pixels
    // Drawings reach the metafile only when the canvas is freed.
    EXPECT_EQ(mf.DrawingCount(), 0);
    canvas.reset();
    EXPECT_EQ(mf.DrawingCount(), 2);

    const std::vector<Record> records = ReadRecords(mf.SaveToBytes());
    ASSERT_EQ(records.size(), 5u);
    // The extent comes from the metafile's height 25 and width 30, not from the drawings.
    EXPECT_EQ(records[1].Params, (Bytes{25, 0, 30, 0}));
    TRect dest;
    auto first = DibOf(records[2], dest);
    // Drawing the 3 x 2 bitmap at (4, 6) gives the destination (4, 6, 7, 8).
    EXPECT_EQ(dest, Rect(4, 6, 7, 8));
    ExpectSamePixels(*first, *PatternBitmap(3, 2));
    auto second = DibOf(records[3], dest);
    EXPECT_EQ(dest, Rect(10, 11, 20, 13));
    ExpectSamePixels(*second, *b);
    EXPECT_EQ(records[4].Function, 0);

    // A new canvas replaces the picture.
    GetMetafileCanvas(&mf).reset();
    EXPECT_EQ(mf.DrawingCount(), 0);
    // A canvas freed without draws leaves only the origin, extent and end records.
    EXPECT_EQ(ReadRecords(mf.SaveToBytes()).size(), 3u);
}

TEST(Bmp2wmf, FailuresRaise) {
    const std::string dir = ScratchDir("Bmp2wmfFailures");
    EXPECT_THROW(BmpToWmf(dir + "/missing.bmp", dir + "/out.wmf"), Exception);
    // A failed conversion leaves no output file behind.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/out.wmf")));
    auto bmp = PatternBitmap(2, 2);
    EXPECT_THROW(BMPCanvasToWmf(bmp.get(), dir + "/no/such/folder/out.wmf"), Exception);
    EXPECT_THROW(GetMetafileCanvas(nullptr), Exception);

    // The format's coordinates are 16-bit.
    TMetafile wide;
    // 40000 is beyond the signed 16-bit maximum of 32767.
    wide.SetWidth(40000);
    wide.SetHeight(10);
    EXPECT_THROW(wide.SaveToBytes(), Exception);
    TMetafile far;
    far.SetWidth(10);
    far.SetHeight(10);
    // A 2-pixel bitmap at x 32767 reaches 32769 and is refused; at 32765 below it ends at 32767
    // and saves.
    GetMetafileCanvas(&far)->Draw(32767, 0, bmp.get());
    EXPECT_THROW(far.SaveToFile(dir + "/far.wmf"), Exception);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/far.wmf")));
    TMetafile edge;
    edge.SetWidth(32767);
    edge.SetHeight(1);
    GetMetafileCanvas(&edge)->Draw(32765, 0, bmp.get());
    EXPECT_NO_THROW(edge.SaveToBytes());
}

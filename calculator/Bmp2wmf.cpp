/*
 * Writes bitmaps as placeable Windows metafiles. A TMetafileCanvas keeps an owned copy of each
 * bitmap drawn on it, with its target rectangle, and hands the list to its TMetafile when
 * destroyed. SaveToBytes then checks every coordinate against the signed 16-bit range. It builds
 * the records (window origin, window extent, one StretchDIB per drawing, end) while tracking the
 * largest one, and prepends the placeable and metafile headers, whose size fields depend on those
 * records. BmpToWmf and BMPCanvasToWmf run that sequence for a bitmap file or a bitmap in memory.
 */
#include "calculator/Bmp2wmf.h"

#include "platform/ByteStream.h"
#include "platform/FileIO.h"

#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t kUnitsPerInch = 96;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kStretchDib = 0x0F43;
constexpr std::uint16_t kEndOfFile = 0x0000;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint16_t kDibRgbColors = 0;

// The value is cut to 16 bits first, so -1 goes out as FF FF; values outside the range are
// rejected earlier by CheckRect.
void PutU16LE(std::vector<std::uint8_t>& out, int value) {
    const auto u = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
}

// The signed writer is reused; the cast keeps the bit pattern, so a value above INT32_MAX is
// written with the same four bytes.
void PutU32LE(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutInt32LE(out, static_cast<std::int32_t>(value));
}

// The format stores coordinates as signed 16-bit numbers.
void CheckCoordinate(long long value) {
    // The parameter is long long so that differences of two ints can be passed in without
    // overflowing first.
    if (value < -32768 || value > 32767) throw Exception("Picture too large for a metafile");
}

void CheckRect(const TRect& r) {
    CheckCoordinate(r.Left);
    CheckCoordinate(r.Top);
    CheckCoordinate(r.Right);
    CheckCoordinate(r.Bottom);
    // Extents are checked as well: Left -30000 and Right 30000 each fit, but the width 60000 does
    // not.
    CheckCoordinate(static_cast<long long>(r.Right) - r.Left);
    CheckCoordinate(static_cast<long long>(r.Bottom) - r.Top);
}

std::size_t DibStride(int width) {
    // A 24-bit row is padded to a multiple of 4 bytes. Width 5 gives (120 + 31) / 32 = 4 words, so
    // 16 bytes, of which 15 hold pixels.
    return ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
}

// A record of the given function: its size in words, the function, the
// parameters (an even number of bytes).
void PutRecord(std::vector<std::uint8_t>& out, std::uint16_t function,
               const std::vector<std::uint8_t>& params, std::uint32_t& maxRecord) {
    // Three header words (the 32-bit size and the 16-bit function) plus the parameters. maxRecord
    // keeps the largest size seen, because the metafile header needs it.
    const std::uint32_t words = static_cast<std::uint32_t>(3 + params.size() / 2);
    if (words > maxRecord) maxRecord = words;
    PutU32LE(out, words);
    PutU16LE(out, function);
    out.insert(out.end(), params.begin(), params.end());
}

// StretchDIB parameters: raster operation, colour usage, the source
// rectangle (height, width, y, x), the target (height, width, y, x), then
// the device-independent bitmap: info header and bottom-up BGR rows.
std::vector<std::uint8_t> StretchDibParams(const TRect& dest, const TBitmap& picture) {
    const int w = picture.Width();
    const int h = picture.Height();
    const std::size_t stride = DibStride(w);
    std::vector<std::uint8_t> p;
    // 22 bytes of StretchDIB fields, the 40-byte info header, then the padded rows.
    p.reserve(22 + 40 + stride * static_cast<std::size_t>(h));
    PutU32LE(p, kSrcCopy);
    PutU16LE(p, kDibRgbColors);
    // The source is the whole bitmap from (0, 0). Each rectangle is listed as height, width, y, x.
    for (int v : {h, w, 0, 0, dest.Height(), dest.Width(), dest.Top, dest.Left})
        PutU16LE(p, v);
    PutU32LE(p, 40);
    PutInt32LE(p, w);
    // A positive height marks the rows as bottom-up, which matches the order of the loop below.
    PutInt32LE(p, h);
    PutU16LE(p, 1);  // planes
    PutU16LE(p, 24); // bits per pixel
    PutU32LE(p, 0);  // no compression
    // Image size including padding: width 5 and height 2 give 16 * 2 = 32 bytes.
    PutU32LE(p, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(h)));
    for (int i = 0; i < 4; ++i) // resolution and colour counts
        PutU32LE(p, 0);
    for (int y = h - 1; y >= 0; --y) {
        const TColor* row = picture.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            p.push_back(static_cast<std::uint8_t>(GetBValue(row[x])));
            p.push_back(static_cast<std::uint8_t>(GetGValue(row[x])));
            p.push_back(static_cast<std::uint8_t>(GetRValue(row[x])));
        }
        // Zero-pads the row up to the stride; width 5 adds one byte.
        p.resize(p.size() + stride - static_cast<std::size_t>(w) * 3, 0);
    }
    return p;
}

std::vector<std::uint8_t> PointParams(int x, int y) {
    std::vector<std::uint8_t> p;
    PutU16LE(p, y); // the format keeps y first
    PutU16LE(p, x);
    return p;
}

// The 22-byte header of the placeable form; the checksum is the XOR of its
// first ten words.
std::vector<std::uint8_t> PlaceableHeader(int width, int height) {
    std::vector<std::uint8_t> h;
    PutU32LE(h, kPlaceableKey);
    PutU16LE(h, 0); // no handle
    for (int v : {0, 0, width, height})
        PutU16LE(h, v);
    PutU16LE(h, kUnitsPerInch);
    PutU32LE(h, 0);
    std::uint16_t sum = 0;
    // Runs over the 20 bytes written so far, before the checksum itself is appended.
    for (std::size_t i = 0; i < h.size(); i += 2)
        sum ^= static_cast<std::uint16_t>(h[i] | (h[i + 1] << 8));
    PutU16LE(h, sum);
    return h;
}

} // namespace

// ---------------------------------------------------------------- metafile

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

std::vector<std::uint8_t> TMetafile::SaveToBytes() const {
    // 1. Every coordinate must fit the format.
    CheckRect(TRect(0, 0, FWidth, FHeight));
    for (const TDrawing& d : FDrawings) {
        CheckRect(d.Dest);
        // Picture sizes are checked too, because StretchDibParams writes them as 16-bit source
        // extents.
        CheckRect(TRect(0, 0, d.Picture->Width(), d.Picture->Height()));
    }
    // 2. The records after the metafile header.
    std::vector<std::uint8_t> records;
    std::uint32_t maxRecord = 0;
    PutRecord(records, kSetWindowOrg, PointParams(0, 0), maxRecord);
    PutRecord(records, kSetWindowExt, PointParams(FWidth, FHeight), maxRecord);
    // Picture is set only by StretchDraw, which stores a freshly made copy.
    for (const TDrawing& d : FDrawings)
        PutRecord(records, kStretchDib, StretchDibParams(d.Dest, *d.Picture), maxRecord);
    PutRecord(records, kEndOfFile, {}, maxRecord);
    // 3. The headers: placeable, then the metafile header (type memory, 9
    // words, version 3.0, size in words, no objects, largest record).
    std::vector<std::uint8_t> out = PlaceableHeader(FWidth, FHeight);
    PutU16LE(out, 1);
    PutU16LE(out, 9);
    PutU16LE(out, 0x0300);
    // Size in words of the 9 header words plus the records; the placeable header is not counted.
    // With no drawings the records are 5 + 5 + 3 = 13 words, so the field is 22.
    PutU32LE(out, static_cast<std::uint32_t>(9 + records.size() / 2));
    PutU16LE(out, 0);
    PutU32LE(out, maxRecord);
    PutU16LE(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

void TMetafile::SaveToFile(const AnsiString& fileName) const {
    // The bytes are built first, so a size that does not fit raises before the file is touched.
    const std::vector<std::uint8_t> bytes = SaveToBytes();
    if (!WriteWholeFile(NativePath(fileName), std::string(bytes.begin(), bytes.end())))
        throw Exception("Cannot create file \"" + fileName + "\"");
}

// ------------------------------------------------------------------ canvas

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile) : FMetafile(metafile) {}

TMetafileCanvas::~TMetafileCanvas() {
    // Replaces whatever drawings the metafile had: a second canvas on the same metafile discards
    // the first canvas's picture.
    FMetafile.FDrawings = std::move(FDrawings);
}

void TMetafileCanvas::Draw(int x, int y, const TBitmap* graphic) {
    if (!graphic || graphic->Empty()) return;
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TMetafileCanvas::StretchDraw(const TRect& rect, const TBitmap* graphic) {
    if (!graphic || graphic->Empty()) return;
    // The drawing owns its bitmap, so the caller's bitmap may be freed before the metafile is
    // saved.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(graphic);
    FDrawings.push_back(TMetafile::TDrawing{rect, std::move(copy)});
}

// ---------------------------------------------------------------- routines

std::unique_ptr<TMetafileCanvas> GetMetafileCanvas(TMetafile* metafile) {
    if (!metafile) throw Exception("No metafile to draw on");
    return std::make_unique<TMetafileCanvas>(*metafile);
}

void BMPCanvasToWmf(const TBitmap* bitmap, const AnsiString& wmfFile) {
    TMetafile metafile;
    // A null bitmap leaves a 0 by 0 frame, and Draw ignores it. The file then holds only the
    // headers, the origin and extent records and the end record.
    if (bitmap) {
        metafile.SetHeight(bitmap->Height());
        metafile.SetWidth(bitmap->Width());
    }
    {
        // The inner scope destroys the canvas before saving; until then, the drawings have not
        // reached the metafile.
        std::unique_ptr<TMetafileCanvas> canvas = GetMetafileCanvas(&metafile);
        canvas->Draw(0, 0, bitmap);
    } // freeing the canvas completes the metafile
    metafile.SaveToFile(wmfFile);
}

void BmpToWmf(const AnsiString& bmpFile, const AnsiString& wmfFile) {
    TBitmap bitmap;
    bitmap.LoadFromFile(bmpFile);
    BMPCanvasToWmf(&bitmap, wmfFile);
}

// Windows bitmap files. The reader trusts no field: every offset, size and
// count is checked against the file's length (and a cap) before use, so a
// damaged file raises Exception and is never read past its end.

#include "platform/FileIO.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <cstring>

namespace {

// Cap on the bytes ReadWholeFile may load; a larger file is reported as too large rather than
// read.
constexpr std::size_t kMaxFileSize = 512u << 20;
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

// Thrown only inside this reader and caught in LoadFromBytes, which wraps Reason into an Exception
// that names the file. Reason must point to storage that outlives the throw, as the string
// literals used here do.
class TBmpError {
public:
    explicit TBmpError(const char* reason) : Reason(reason) {}
    const char* Reason;
};

// Little-endian reads within the file's bytes.
class TBytes {
public:
    // Keeps a reference to the caller's string, so the string must outlive this object and must
    // not change while reads are made.
    explicit TBytes(const std::string& data) : FData(data) {}
    std::size_t Size() const { return FData.size(); }
    std::uint32_t U8(std::size_t at) const {
        Need(at, 1);
        return static_cast<unsigned char>(FData[at]);
    }
    std::uint32_t U16(std::size_t at) const {
        Need(at, 2);
        return Byte(at) | Byte(at + 1) << 8;
    }
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | Byte(at + 3) << 24;
    }
    // Reinterprets the little-endian bits as two's complement, so 0xFFFFFFFF gives -1. A top-down
    // height is stored this way.
    std::int32_t I32(std::size_t at) const {
        const std::uint32_t u = U32(at);
        std::int32_t v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    // Returns a pointer into the file only after Need proves all count bytes exist, so callers may
    // index up to count - 1 without further checks.
    const unsigned char* At(std::size_t at, std::size_t count) const {
        Need(at, count);
        return reinterpret_cast<const unsigned char*>(FData.data()) + at;
    }
    void Need(std::size_t at, std::size_t count) const {
        // The second test subtracts instead of adding at + count, so a huge count cannot wrap
        // around. With a 100-byte file, at 98 and count 4 fail because 4 > 2.
        if (at > FData.size() || count > FData.size() - at)
            throw TBmpError("the headers run past the end of the file");
    }

private:
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(FData[at]); }
    // Reference, not copy; see the constructor.
    const std::string& FData;
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // Finds the mask's lowest set bit (Shift) and the run of set bits above it (Bits). For 0x03E0,
    // Shift is 5 and Bits is 5. A zero mask leaves both at 0, so Value returns 0.
    explicit TChannel(std::uint32_t mask = 0) : Mask(mask) {
        if (mask == 0) return;
        while (((mask >> Shift) & 1) == 0)
            ++Shift;
        while (Shift + Bits < 32 && ((mask >> (Shift + Bits)) & 1) != 0)
            ++Bits;
    }
    int Value(std::uint32_t pixel) const {
        if (Bits == 0) return 0;
        const std::uint32_t v = (pixel & Mask) >> Shift;
        // Wide channels keep their top 8 bits. Narrow ones are stretched with rounding: for 5
        // bits, max is 31, so 16 gives (4080 + 15) / 31 = 132 and 31 gives 255.
        if (Bits >= 8) return static_cast<int>(v >> (Bits - 8));
        const std::uint32_t max = (1u << Bits) - 1;
        return static_cast<int>((v * 255 + max / 2) / max);
    }
};

struct TBmpInfo {
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    std::vector<TColor> Palette;
    TChannel Red, Green, Blue;
    std::size_t Offset = 0;
    std::size_t Stride = 0;
};

// True when the set bits form one unbroken run. 0x03E0 shifts to 0x1F, and 0x1F & 0x20 is 0, so it
// passes. 0x5 is 0b101, and 0b101 & 0b110 is nonzero, so it fails. TChannel relies on this, since
// it measures only the first run.
bool Contiguous(std::uint32_t mask) {
    if (mask == 0) return false;
    while ((mask & 1) == 0)
        mask >>= 1;
    return (mask & (mask + 1)) == 0;
}

// 1. The file and info headers, every field against the file's size.
TBmpInfo ReadHeaders(const TBytes& f) {
    TBmpInfo info;
    // 14 bytes of file header plus the 12-byte core header is the least any accepted file can
    // hold.
    if (f.Size() < 14 + 12) throw TBmpError("the file is too short for a bitmap");
    if (f.U8(0) != 'B' || f.U8(1) != 'M') throw TBmpError("the file is not a Windows bitmap");
    const std::uint32_t fileSize = f.U32(2);
    // A stored size of 0 is accepted; only a size claiming more than the file holds is rejected.
    if (fileSize != 0 && fileSize > f.Size()) throw TBmpError("the file is truncated");
    const std::uint32_t offBits = f.U32(10);
    const std::uint32_t headerSize = f.U32(14);
    // The 12-byte core header uses 16-bit width and height fields and has no compression or
    // colour-count fields. Those keep their defaults of none and 0.
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        throw TBmpError("the info header has an unknown size");
    // The whole declared header must lie inside the file before any of its fields are read.
    f.Need(14, headerSize);

    long long width, height;
    std::uint32_t planes, bitCount, compression = BI_RGB, colorsUsed = 0, imageSize = 0;
    if (core) {
        width = f.U16(18);
        height = f.U16(20);
        planes = f.U16(22);
        bitCount = f.U16(24);
    } else {
        width = f.I32(18);
        height = f.I32(22);
        planes = f.U16(26);
        bitCount = f.U16(28);
        compression = f.U32(30);
        imageSize = f.U32(34);
        colorsUsed = f.U32(46);
    }
    if (planes != 1) throw TBmpError("the plane count is not 1");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        throw TBmpError("the bit count is not 1, 4, 8, 16, 24 or 32");
    if (core && bitCount > 24) throw TBmpError("the bit count does not suit the header");
    if (width < 0) throw TBmpError("the width is negative");
    info.TopDown = height < 0;
    if (info.TopDown) height = -height;
    // Each side is capped at 0x7FFF, so the product, held in long long, cannot overflow before it
    // is compared with MaxPixels.
    if (width > 0x7FFF || height > 0x7FFF || width * height > TBitmap::MaxPixels)
        throw TBmpError("the picture is larger than a bitmap may be");
    info.Width = static_cast<int>(width);
    info.Height = static_cast<int>(height);
    info.BitCount = static_cast<int>(bitCount);

    // 2. Compression: none, or bit fields for 16 and 32 bits.
    std::size_t tableAt = 14 + headerSize;
    if (compression == BI_BITFIELDS) {
        if (bitCount != 16 && bitCount != 32) throw TBmpError("bit fields need 16 or 32 bits");
        if (headerSize == 64) throw TBmpError("the compression is not supported");
        std::size_t masksAt = 14 + 40;
        // With a 40-byte header the three masks follow it, so the colour table moves 12 bytes.
        // Larger headers hold the masks at the same offset 54, inside the header.
        if (headerSize == 40) tableAt += 12; // the masks follow the header
        const std::uint32_t r = f.U32(masksAt), g = f.U32(masksAt + 4), b = f.U32(masksAt + 8);
        // Masks of a 16-bit pixel may use only the low 16 bits.
        const std::uint32_t limit = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        if (!Contiguous(r) || !Contiguous(g) || !Contiguous(b) || ((r | g | b) & ~limit) != 0 ||
            (r & g) != 0 || (r & b) != 0 || (g & b) != 0)
            throw TBmpError("the colour masks are not valid");
        // The checks above guarantee non-overlapping, contiguous masks, so each TChannel sees one
        // run of bits.
        info.Red = TChannel(r);
        info.Green = TChannel(g);
        info.Blue = TChannel(b);
    } else if (compression != BI_RGB) {
        throw TBmpError("the compression is not supported");
    } else if (bitCount == 16) {
        // Uncompressed 16-bit pixels use 5 bits for each of red, green and blue; the top bit is
        // ignored.
        info.Red = TChannel(0x7C00);
        info.Green = TChannel(0x03E0);
        info.Blue = TChannel(0x001F);
    } else if (bitCount == 32) {
        // Uncompressed 32-bit pixels use one byte for each channel; the top byte is ignored.
        info.Red = TChannel(0x00FF0000);
        info.Green = TChannel(0x0000FF00);
        info.Blue = TChannel(0x000000FF);
    }

    // 3. The colour table of the paletted depths.
    if (bitCount <= 8) {
        const std::uint32_t maxColors = 1u << bitCount;
        // A count of 0 means a full table of 2^bits entries. The count is capped at 256 entries,
        // so count * entry cannot overflow.
        if (colorsUsed > maxColors) throw TBmpError("the colour count exceeds the bit count");
        const std::uint32_t count = colorsUsed != 0 ? colorsUsed : maxColors;
        // Core entries are 3 bytes and others 4, each in blue, green, red order.
        const std::size_t entry = core ? 3 : 4;
        const unsigned char* table = f.At(tableAt, count * entry);
        info.Palette.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            info.Palette[i] = RGB(table[i * entry + 2], table[i * entry + 1], table[i * entry]);
        tableAt += count * entry;
    } else {
        // An optional table for displays of few colours; not used here.
        f.Need(tableAt, static_cast<std::size_t>(colorsUsed) * 4);
        // Skipping these entries makes the overlap test below account for them.
        tableAt += static_cast<std::size_t>(colorsUsed) * 4;
    }

    // 4. The pixel data: after the headers, within the file. The last row
    // may lack its padding.
    if (offBits < tableAt) throw TBmpError("the pixel data overlaps the headers");
    // Checked just above to start no earlier than the end of the headers and table.
    info.Offset = offBits;
    // Rows are padded to a multiple of 4 bytes. For width 3 at 24 bits, (72 + 31) / 32 * 4 = 12,
    // while lastRow is (72 + 7) / 8 = 9.
    info.Stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    const std::size_t lastRow = (static_cast<std::size_t>(width) * bitCount + 7) / 8;
    if (info.Width > 0 && info.Height > 0) {
        // Every row but the last needs its full stride; the last needs only its pixel bytes.
        // Height 2 at that width needs 12 + 9 = 21 bytes.
        const std::size_t need = info.Stride * (static_cast<std::size_t>(height) - 1) + lastRow;
        if (info.Offset > f.Size() || need > f.Size() - info.Offset)
            throw TBmpError("the pixel data runs past the end of the file");
    }
    // A declared image size of 0 is allowed, as it is for the file size.
    if (imageSize != 0 && (info.Offset > f.Size() || imageSize > f.Size() - info.Offset))
        throw TBmpError("the image size exceeds the file");
    return info;
}

// 5. The rows, top row first in the result.
void ReadPixels(const TBytes& f, const TBmpInfo& info, TBitmapPixels& pixels) {
    const int w = info.Width;
    const std::size_t lastRow = (static_cast<std::size_t>(w) * info.BitCount + 7) / 8;
    // Every pixel starts black, so pixels the loops below do not set stay black.
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(info.Height), clBlack);
    for (int row = 0; row < info.Height; ++row) {
        // A bottom-up file stores the picture's last row first, so file row 0 lands at y = Height
        // - 1.
        const int y = info.TopDown ? row : info.Height - 1 - row;
        // Reads only the row's pixel bytes, so a final row without its padding still passes the
        // bounds check.
        const unsigned char* p = f.At(info.Offset + info.Stride * row, lastRow);
        TColor* out = pixels.data() + static_cast<std::size_t>(y) * w;
        switch (info.BitCount) {
        case 1:
        case 4:
        case 8: {
            const int bits = info.BitCount;
            const int perByte = 8 / bits;
            const unsigned mask = (1u << bits) - 1;
            for (int x = 0; x < w; ++x) {
                const unsigned byte = p[x / perByte];
                // Pixels are packed from the high bits down. At 4 bits, x = 0 takes the high
                // nibble (shift 4) and x = 1 the low nibble (shift 0); at 1 bit, x = 0 uses shift
                // 7.
                const int shift = 8 - bits * (x % perByte + 1);
                const unsigned index = (byte >> shift) & mask;
                // A shortened palette leaves higher indices undefined; those pixels become black.
                out[x] = index < info.Palette.size() ? info.Palette[index] : clBlack;
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = p[2 * x] | p[2 * x + 1] << 8;
                out[x] = RGB(info.Red.Value(v), info.Green.Value(v), info.Blue.Value(v));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                out[x] = RGB(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                // The top byte is widened to 32 bits before the shift by 24. The promoted int
                // could not hold a byte of 0x80 or more moved that far.
                const std::uint32_t v = p[4 * x] | p[4 * x + 1] << 8 | p[4 * x + 2] << 16 |
                                        static_cast<std::uint32_t>(p[4 * x + 3]) << 24;
                out[x] = RGB(info.Red.Value(v), info.Green.Value(v), info.Blue.Value(v));
            }
            break;
        }
    }
}

void PutU16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& s, std::uint32_t v) {
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

} // namespace

void TBitmap::LoadFromFile(const AnsiString& fileName) {
    std::string data;
    // Any result other than the ones handled below falls through to decoding.
    switch (ReadWholeFile(NativePath(fileName), data, kMaxFileSize)) {
    case TReadResult::CannotOpen:
        throw Exception("Cannot open file \"" + fileName + "\"");
    case TReadResult::TooLarge:
        throw Exception("Bitmap file \"" + fileName + "\" is too large");
    case TReadResult::Ok:
        break;
    }
    LoadFromBytes(data, fileName);
}

void TBitmap::LoadFromBytes(const std::string& data, const AnsiString& name) {
    LoadFromBytes(data, name, nullptr);
}

// A failed load throws before anything is assigned, so the bitmap and format keep their earlier
// contents.
void TBitmap::LoadFromBytes(const std::string& data, const AnsiString& name,
                            TBitmapFileFormat* format) {
    TBitmapPixels pixels;
    TBmpInfo info;
    try {
        const TBytes bytes(data);
        info = ReadHeaders(bytes);
        ReadPixels(bytes, info, pixels);
    } catch (const TBmpError& e) {
        throw Exception("Bitmap file \"" + name + "\" is not valid: " + e.Reason);
    }
    if (format) {
        format->Width = info.Width;
        format->Height = info.Height;
        format->BitCount = info.BitCount;
        format->TopDown = info.TopDown;
        format->Palette = info.Palette;
    }
    // Swapping hands over the decoded pixels without copying them. The old pixels are freed with
    // the local vector.
    FPixels.swap(pixels);
    FWidth = info.Width;
    FHeight = info.Height;
    // A picture with zero width or height becomes the 0 x 0 empty bitmap.
    if (FWidth == 0 || FHeight == 0) {
        FPixels.clear();
        FWidth = FHeight = 0;
    }
}

void TBitmap::SaveToFile(const AnsiString& fileName) const {
    // Rows of 24-bit pixels are padded to 4 bytes. Width 5 needs 15 bytes, giving a stride of 16
    // and one pad byte per row.
    const std::size_t stride = ((static_cast<std::size_t>(FWidth) * 24 + 31) / 32) * 4;
    const std::size_t imageSize = stride * static_cast<std::size_t>(FHeight);
    std::string out;
    out.reserve(54 + imageSize);
    // File header.
    out += "BM";
    // Total size is the 14-byte file header plus the 40-byte info header, which is 54 bytes, plus
    // the pixels. The pixel offset is the same 54 bytes.
    PutU32(out, static_cast<std::uint32_t>(54 + imageSize));
    PutU32(out, 0);
    PutU32(out, 54);
    // Info header: bottom-up, 24 bits, no compression, 96 dots per inch.
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(FWidth));
    // A positive height marks the rows as stored bottom-up, which matches the loop below writing
    // the last row first.
    PutU32(out, static_cast<std::uint32_t>(FHeight));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, BI_RGB);
    PutU32(out, static_cast<std::uint32_t>(imageSize));
    PutU32(out, 3780);
    PutU32(out, 3780);
    // A colour count of 0 and an important-colour count of 0, since no table is written.
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = FHeight - 1; y >= 0; --y) {
        const TColor* row = ScanLine(y);
        for (int x = 0; x < FWidth; ++x) {
            // Each pixel is written in blue, green, red order, the reverse of TColor's channel
            // access.
            out += static_cast<char>(GetBValue(row[x]));
            out += static_cast<char>(GetGValue(row[x]));
            out += static_cast<char>(GetRValue(row[x]));
        }
        out.append(stride - static_cast<std::size_t>(FWidth) * 3, '\0');
    }
    if (!WriteWholeFile(NativePath(fileName), out))
        throw Exception("Cannot create file \"" + fileName + "\"");
}

/*
 * Builds the bytes of a Windows bitmap file from a TBmpFile. Body packs the rows into padded lines
 * in file order, Info writes the info header fields, and Masks gives the bitfield masks. Bytes
 * joins the 14-byte file header, the header, the masks, the colour table and the body, working out
 * the pixel offset from their sizes. Every value is written little-endian through Put16 and Put32.
 */
#include "tests/BmpFile.h"

void Put16(std::string& s, unsigned v) {
    // The low byte comes first, and Put32 writes its low half first: 0x12345678 becomes 78 56 34
    // 12.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, unsigned v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Overwrites in place through operator[], so s must already hold at + 4 bytes.
void Set32(std::string& s, std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

namespace {

void PutPixel(std::string& line, int x, int bpp, bool bitfields, unsigned v) {
    // The channels are used only above 8 bits. At 1, 4 and 8 bits, v is the palette index itself.
    const int R = GetRValue(v), G = GetGValue(v), B = GetBValue(v);
    switch (bpp) {
    case 1:
    case 4:
    case 8: {
        const int per = 8 / bpp;
        // The first pixel of a byte takes its high bits: at 4 bits, x = 3 gives per = 2 and shift
        // 0, the low nibble of byte 1. The line starts zeroed, so the OR places each index.
        const int shift = 8 - bpp * (x % per + 1);
        line[x / per] = static_cast<char>(line[x / per] | (v << shift));
        break;
    }
    case 16: {
        // Each channel keeps its top bits. In 5-6-5, R = 255, G = 128, B = 0 give 31 << 11 | 32 <<
        // 5 = 0xFC00.
        const unsigned p = bitfields ? ((R >> 3) << 11 | (G >> 2) << 5 | (B >> 3))
                                     : ((R >> 3) << 10 | (G >> 3) << 5 | (B >> 3));
        line[2 * x] = static_cast<char>(p & 0xFF);
        line[2 * x + 1] = static_cast<char>(p >> 8);
        break;
    }
    case 24:
        line[3 * x] = static_cast<char>(B);
        line[3 * x + 1] = static_cast<char>(G);
        line[3 * x + 2] = static_cast<char>(R);
        break;
    case 32:
        // With bitfields red comes first, to match the masks that put red in the low byte.
        line[4 * x] = static_cast<char>(bitfields ? R : B);
        line[4 * x + 1] = static_cast<char>(G);
        line[4 * x + 2] = static_cast<char>(bitfields ? B : R);
        line[4 * x + 3] = '\x7F';
        break;
    }
}

std::string Masks(const TBmpFile& f) {
    std::string masks;
    if (!f.bitfields) return masks;
    if (f.bpp == 16) {
        Put32(masks, 0xF800); // 5-6-5
        Put32(masks, 0x07E0);
        Put32(masks, 0x001F);
    } else {
        Put32(masks, 0x000000FF); // red in the low byte
        Put32(masks, 0x0000FF00);
        Put32(masks, 0x00FF0000);
    }
    return masks;
}

std::string Body(const TBmpFile& f, int w, int h) {
    // Each line is rounded up to whole 32-bit words. A width of 5 at 24 bits is 120 bits, which
    // gives 16 bytes: 15 of pixels and 1 of padding.
    const unsigned stride = ((w * f.bpp + 31) / 32) * 4;
    std::string body;
    for (int row = 0; row < h; ++row) {
        // rows keeps the top row first, so a bottom-up file writes the last row first.
        const auto& r = f.rows[f.topDown ? row : h - 1 - row];
        std::string line(stride, '\0');
        for (int x = 0; x < w; ++x)
            PutPixel(line, x, f.bpp, f.bitfields, r[x]);
        body += line;
    }
    return body;
}

std::string Info(const TBmpFile& f, int w, int h, std::size_t bodySize) {
    std::string info;
    Put32(info, f.headerSize);
    Put32(info, static_cast<unsigned>(w));
    // A negative height marks a top-down file. The unsigned cast writes its two's-complement
    // bytes.
    Put32(info, f.topDown ? static_cast<unsigned>(-h) : static_cast<unsigned>(h));
    Put16(info, 1);
    Put16(info, static_cast<unsigned>(f.bpp));
    // The compression field is 3 (bitfields) when masks are present and 0 otherwise.
    Put32(info, f.bitfields ? 3 : 0);
    Put32(info, static_cast<unsigned>(bodySize));
    Put32(info, f.pixelsPerMeter);
    Put32(info, f.pixelsPerMeter);
    Put32(info, f.colorsUsed);
    Put32(info, 0);
    return info;
}

} // namespace

std::string TBmpFile::Bytes() const {
    const int h = static_cast<int>(rows.size());
    // The width is taken from the first row, so every row must be at least that long. With no
    // rows, the file is 0 by 0.
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    const std::string body = Body(*this, w, h);
    std::string info = Info(*this, w, h, body.size());
    std::string masks = Masks(*this);
    // Inside a longer header the masks start at byte 40, and the rest up to headerSize is
    // zero-filled. With a 40-byte header they follow it instead.
    if (headerSize > 40) {
        info += masks; // inside the header from byte 40 on
        masks.clear();
        info.resize(headerSize, '\0');
    }
    std::string colours;
    for (TColor c : table) {
        // Each table entry takes four bytes: blue, green, red, then zero.
        colours += static_cast<char>(GetBValue(c));
        colours += static_cast<char>(GetGValue(c));
        colours += static_cast<char>(GetRValue(c));
        colours += '\0';
    }
    // The 14 bytes are the file header. For 24 bits with a 40-byte header and no table, the offset
    // is 54.
    const unsigned offset = 14 + static_cast<unsigned>(info.size() + masks.size() + colours.size());
    std::string file = "BM";
    // The file size is everything before the pixels plus the body.
    Put32(file, offset + static_cast<unsigned>(body.size()));
    Put32(file, 0);
    Put32(file, offset);
    return file + info + masks + colours + body;
}

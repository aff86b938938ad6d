/*
 * Encodes a QImage as an uncompressed 24-bit BMP in memory and writes it to disk. PutU16 and
 * PutU32 emit each header field in little-endian order, and SaveBmp24 writes the bytes EncodeBmp24
 * returns.
 */
#include "tools/skingen/BmpFile.h"

#include "platform/SysUtils.h"

#include <QColor>

#include <cstdint>
#include <fstream>

namespace {

void PutU16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutU32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray EncodeBmp24(const QImage& image) {
    const std::uint32_t width = std::uint32_t(image.width());
    const std::uint32_t height = std::uint32_t(image.height());
    // Each row is padded to a multiple of 4 bytes. A 5-pixel row has 15 bytes of colour and is
    // stored as 16.
    const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    // 14 bytes of file header plus 40 bytes of info header.
    const std::uint32_t dataOffset = 14 + 40;
    const std::uint32_t dataSize = rowBytes * height;
    const std::uint32_t pixelsPerMetre = 3780; // 96 dots per inch

    QByteArray out;
    out.reserve(int(dataOffset + dataSize));
    out.append("BM");
    PutU32(out, dataOffset + dataSize);
    PutU32(out, 0);
    PutU32(out, dataOffset);
    // Info header: its size, the width, a positive height (rows stored bottom-up), 1 plane, 24
    // bits, compression 0, the image size, the resolution twice, then 0 for colours used and
    // important.
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, dataSize);
    PutU32(out, pixelsPerMetre);
    PutU32(out, pixelsPerMetre);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = int(height) - 1; y >= 0; --y) {
        for (int x = 0; x < int(width); ++x) {
            // Alpha is dropped; only red, green and blue are stored.
            const QRgb p = image.pixel(x, y);
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
        }
        for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad)
            out.append('\0');
    }
    return out;
}

void SaveBmp24(const QImage& image, const std::string& path) {
    const QByteArray bytes = EncodeBmp24(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.constData(), bytes.size());
    // The stream is checked after the write, so both a failed open and a failed write throw.
    if (!file) throw Exception("Cannot write the picture " + path);
}

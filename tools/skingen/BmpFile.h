#pragma once
// 24-bit Windows bitmap files, written byte by byte so that the same picture
// always gives the same file (skins keep their pictures as BMP).

#include <QByteArray>
#include <QImage>

#include <string>

// The file: BITMAPFILEHEADER, BITMAPINFOHEADER (no compression, 96 dots per
// inch), then the rows bottom-up, blue-green-red, each padded to 4 bytes.
QByteArray EncodeBmp24(const QImage& image);
// Writes the encoded picture; throws Exception when the file cannot be written.
void SaveBmp24(const QImage& image, const std::string& path);

#pragma once
// PNG files of bitmaps, for pictures a person looks at (test artifacts).

#include "platform/Graphics.h"

#include <string>

// Writes the bitmap as a PNG file at a native path; raises Exception when
// the bitmap is empty or the file cannot be written.
void SaveBitmapToPng(const TBitmap& bitmap, const std::string& nativePath);

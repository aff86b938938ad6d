#pragma once
// Font pictures made in code for the LCD tests, and ways to read glyphs
// back from the LCD's pictures.

#include "calculator/LCDDisplay.h"

#include "platform/Classes.h"

#include <initializer_list>
#include <memory>
#include <string>

// A font picture of 16 x 16 cells of gw x gh pixels, black on white. Every
// glyph is a distinct pattern of its code: its top-left pixel is always
// ink, the others show the code's bits in turn, so a glyph drawn one pixel
// off or the wrong glyph never matches.
std::unique_ptr<TBitmap> MakePatternFont(int gw, int gh);
// The same picture written once as a bitmap file; its path.
std::string PatternFontFile(int gw, int gh);
// A font picture of readable characters drawn with the machine's fixed
// face, for pictures a person looks at.
std::string ReadableFontFile(int gw, int gh, int pixelSize);

// The glyph of font (in its present colours) whose cell equals the pixels
// of bitmap at (x, y); -1 when none does.
int GlyphAt(const TBitmap& bitmap, int x, int y, const TFontImage& font);
// Whether glyph g of font stands at (x, y) of bitmap.
bool GlyphIs(const TBitmap& bitmap, int x, int y, const TFontImage& font, int g);
// A copy of a picture.
std::unique_ptr<TBitmap> CopyOf(const TBitmap& bitmap);
// Whether every pixel of r in bitmap is color.
bool AllPixels(const TBitmap& bitmap, const TRect& r, TColor color);
// Whether the two pictures are equal within r.
bool SamePixels(const TBitmap& a, const TBitmap& b, const TRect& r);
// A string list of the lines.
TStringList Lines(std::initializer_list<const char*> lines);

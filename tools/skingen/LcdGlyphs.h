#pragma once
// The LCD's dot-matrix glyphs: one design of 5 x 7 dots (icons may use the
// whole 6 x 8 cell) for all 256 codes of a font picture. The normal font draws
// every dot as a square of 2 x 2 pixels in a 12 x 18 cell, the small font as
// one pixel in a 6 x 8 cell.

#include <QImage>

#include <array>
#include <string>

constexpr int kGlyphCellWidth = 6;
constexpr int kGlyphCellHeight = 8;

// Rows of one glyph, top first: '#' is a dot, anything else paper. Rows may be
// shorter than the cell; missing rows and columns are paper.
using TGlyphRows = std::array<const char*, kGlyphCellHeight>;

// True when the code has a design (blank space counts).
bool HasGlyph(int code);

// The font picture: 16 x 16 cells of (6 x scale) x (8 x scale + spacing)
// pixels, glyph g at column g mod 16 and row g div 16, black dots on white
// paper. The spacing rows under every glyph set the LCD's lines apart.
QImage MakeFontPicture(int scale, int spacing = 0);

#pragma once
// The LCD's dot-matrix glyphs: one design of 5 x 7 dots (icons may use the
// whole 6 x 8 cell) for all 256 codes of a font picture. The normal font draws
// every dot as a square of 2 x 2 pixels in a 12 x 18 cell. The small font
// draws a taller design of 5 x 10 dots, one pixel each, in a 6 x 12 cell: the
// same glyphs with three of their seven rows repeated (the letters with
// descenders drawn anew), so that it reads as well in the status row and on
// the soft keys as the normal font does in the text.

#include <QImage>

#include <array>
#include <string>

constexpr int kGlyphCellWidth = 6;
constexpr int kGlyphCellHeight = 8;

// The taller design: 11 rows (10 for capitals and digits, the row of the
// descenders and the ogonek under them), one paper row above them in the
// small font's cell.
constexpr int kTallDesignHeight = kGlyphCellHeight + 3;
constexpr int kSmallTopRows = 1;
constexpr int kSmallCellWidth = kGlyphCellWidth;
constexpr int kSmallCellHeight = kSmallTopRows + kTallDesignHeight;

// Rows of one glyph, top first: '#' is a dot, anything else paper. Rows may be
// shorter than the cell; missing rows and columns are paper.
using TGlyphRows = std::array<const char*, kGlyphCellHeight>;

// True when the code has a design (blank space counts).
bool HasGlyph(int code);

// The font picture: 16 x 16 cells of (6 x scale) x (8 x scale + spacing)
// pixels, glyph g at column g mod 16 and row g div 16, black dots on white
// paper. The spacing rows under every glyph set the LCD's lines apart.
QImage MakeFontPicture(int scale, int spacing = 0);

// The small font picture: 16 x 16 cells of kSmallCellWidth x kSmallCellHeight
// pixels drawn from the taller design, black dots on white paper.
QImage MakeSmallFontPicture();

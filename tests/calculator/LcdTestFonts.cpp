/*
 * Builds font bitmaps for LCD tests and checks rendered pixels against them. Each font is a 16 by
 * 16 grid of gw by gh cells, with code g in column g%16 and row g/16. The pattern font gives each
 * code its own pixel mask, so GlyphAt can find a glyph by exact match. The readable font draws
 * bold characters plus hand-drawn icons. Both are saved under scratch directories and their paths
 * returned, and pattern files are cached per size.
 */
#include "tests/calculator/LcdTestFonts.h"

#include "tests/TestSupport.h"

#include <map>
#include <utility>

std::unique_ptr<TBitmap> MakePatternFont(int gw, int gh) {
    auto font = std::make_unique<TBitmap>(16 * gw, 16 * gh);
    TBitmap& picture = *font;
    picture.Canvas()->Brush.SetColor(clWhite);
    picture.Canvas()->FillRect(TRect(0, 0, picture.Width(), picture.Height()));
    for (int g = 0; g < 256; ++g)
        for (int k = 0; k < gw * gh; ++k) {
            // Pixel 0 is always inked, and pixel k copies bit (k-1)%8 of the code, repeating every
            // 8 pixels. For g=5 (binary 101), k=1 and k=3 are inked and k=2 is not. Cells of at
            // least 9 pixels make all 256 masks differ.
            const bool ink = k == 0 || ((g >> ((k - 1) % 8)) & 1) != 0;
            if (ink) picture.SetPixels((g % 16) * gw + k % gw, (g / 16) * gh + k / gw, clBlack);
        }
    return font;
}

std::string PatternFontFile(int gw, int gh) {
    static std::map<std::pair<int, int>, std::string> files;
    auto& path = files[{gw, gh}];
    // operator[] adds an empty path for a new size, and empty means not yet written, so each size
    // is saved once per process.
    if (path.empty()) {
        path =
            ScratchDir("lcd-fonts-" + std::to_string(gw) + "x" + std::to_string(gh)) + "/font.bmp";
        MakePatternFont(gw, gh)->SaveToFile(path);
    }
    return path;
}

std::string ReadableFontFile(int gw, int gh, int pixelSize) {
    TBitmap picture(16 * gw, 16 * gh);
    TCanvas* c = picture.Canvas();
    c->Brush.SetColor(clWhite);
    c->FillRect(TRect(0, 0, picture.Width(), picture.Height()));
    c->Font.SetName("Courier New");
    c->Font.SetHeight(-pixelSize);
    c->Font.SetColor(clBlack);
    c->Font.SetStyle(TFontStyles{fsBold});
    // Cells below 33 and cell 127 get no text, so the icons drawn below go on blank cells.
    for (int g = 33; g < 256; ++g) {
        if (g == 127) continue;
        const AnsiString s(1, static_cast<char>(g));
        const TRect cell = Bounds((g % 16) * gw, (g / 16) * gh, gw, gh);
        // Text is centred across the cell and aligned to its top.
        c->TextRect(cell, cell.Left + (gw - c->TextWidth(s)) / 2, cell.Top, s);
    }
    // The icons the LCD needs: arrows and the cut mark.
    auto dot = [&](int g, int x, int y) {
        picture.SetPixels((g % 16) * gw + x, (g / 16) * gh + y, clBlack);
    };
    // Code 127 gets a checkerboard inside a one-pixel margin, with the bottom two rows left blank.
    for (int y = 1; y < gh - 2; ++y)
        for (int x = 1; x < gw - 1; ++x)
            if ((x + y) % 2 == 0) dot(127, x, y);
    // Row 1+i and its mirror row gh-3-i get i+1 pixels from the left edge, making a triangle that
    // widens toward the middle; code 17 is shifted 2 pixels right.
    for (int g : {16, 17})
        for (int i = 0; i < gh / 2 - 1; ++i)
            for (int x = 0; x <= i && x < gw; ++x) {
                dot(g, x + (g - 16) * 2, 1 + i);
                dot(g, x + (g - 16) * 2, gh - 3 - i);
            }
    // Mirror image of the shape above, flat against the right edge; code 18 is shifted 2 pixels
    // left.
    for (int g : {18, 19})
        for (int i = 0; i < gh / 2 - 1; ++i)
            for (int x = 0; x <= i && x < gw; ++x) {
                dot(g, gw - 1 - x - (19 - g) * 2, 1 + i);
                dot(g, gw - 1 - x - (19 - g) * 2, gh - 3 - i);
            }
    const std::string path =
        ScratchDir("lcd-readable-" + std::to_string(gw) + "x" + std::to_string(gh)) + "/font.bmp";
    picture.SaveToFile(path);
    return path;
}

bool GlyphIs(const TBitmap& bitmap, int x, int y, const TFontImage& font, int g) {
    const int gw = font.GlyphWidth();
    const int gh = font.GlyphHeight();
    const TBitmap& p = font.Picture();
    for (int dy = 0; dy < gh; ++dy)
        for (int dx = 0; dx < gw; ++dx)
            if (bitmap.Pixels(x + dx, y + dy) != p.Pixels((g % 16) * gw + dx, (g / 16) * gh + dy))
                return false;
    return true;
}

int GlyphAt(const TBitmap& bitmap, int x, int y, const TFontImage& font) {
    // Returns the lowest matching code, or -1 when no cell matches exactly.
    for (int g = 0; g < font.Count(); ++g)
        if (GlyphIs(bitmap, x, y, font, g)) return g;
    return -1;
}

bool AllPixels(const TBitmap& bitmap, const TRect& r, TColor color) {
    // The rectangle is half-open, so an empty one returns true.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (bitmap.Pixels(x, y) != color) return false;
    return true;
}

bool SamePixels(const TBitmap& a, const TBitmap& b, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (a.Pixels(x, y) != b.Pixels(x, y)) return false;
    return true;
}

std::unique_ptr<TBitmap> CopyOf(const TBitmap& bitmap) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    return copy;
}

TStringList Lines(std::initializer_list<const char*> lines) {
    TStringList list;
    for (const char* line : lines)
        list.Add(line);
    return list;
}

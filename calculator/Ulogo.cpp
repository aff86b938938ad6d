/*
 * Draws the logo into a bitmap and later swaps its two colours. MakeLogo paints the whole bitmap
 * white, draws a rounded black frame, and writes two centred lines of dot-matrix letters with a
 * black rule between them, using only clWhite and clBlack. DrawDots places each line: TextWidth
 * gives its width for centring, and each character is looked up in the letter table. RecolorLogo
 * compares pixels with exactly those two colours, so it only maps what MakeLogo drew.
 */
#include "calculator/Ulogo.h"

#include <cstring>

namespace {

// 5 x 7 dot-matrix letters, the top row first.
struct TLetter {
    char Code;
    const char* Rows[7];
};
const TLetter kLetters[] = {
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
};

// A linear search. A character that is not in the table gives null; DrawDots then draws nothing
// for it but still moves a full cell on.
const TLetter* Letter(char code) {
    for (const TLetter& letter : kLetters)
        if (letter.Code == code) return &letter;
    return nullptr;
}

// Width of a text whose dots stand pitch pixels apart and cover dot pixels.
int TextWidth(const char* text, int pitch, int dot) {
    const int n = static_cast<int>(std::strlen(text));
    // Each letter takes 6 pitches: 5 dot columns and a one-pitch gap. The last letter ends at its
    // fifth column plus one dot, so the width is (n-1)*6p + 4p + dot. For "VQCalc" at pitch 4 and
    // dot 3, that is 144 - 8 + 3 = 139.
    return n == 0 ? 0 : n * 6 * pitch - 2 * pitch + dot;
}

// The text centred on the logo with its top at y.
void DrawDots(TBitmap& logo, const char* text, int y, int pitch, int dot) {
    TCanvas& canvas = *logo.Canvas();
    canvas.Brush.SetColor(clBlack);
    // Integer centring. "VQCalc" gives (155 - 139) / 2 = 8, and "SCIENTIFIC" (10 letters, pitch 2,
    // dot 2, width 118) gives 18.
    int x = (logo.Width() - TextWidth(text, pitch, dot)) / 2;
    for (const char* c = text; *c; ++c, x += 6 * pitch) {
        const TLetter* letter = Letter(*c);
        for (int row = 0; letter && row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (letter->Rows[row][col] == '#')
                    canvas.FillRect(Bounds(x + col * pitch, y + row * pitch, dot, dot));
    }
}

} // namespace

void MakeLogo(TBitmap& logo) {
    logo.SetSize(LogoWidth, LogoHeight);
    TCanvas& canvas = *logo.Canvas();
    canvas.Brush.SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, LogoWidth, LogoHeight));
    canvas.Pen.SetColor(clBlack);
    // With a clear brush, RoundRect draws only the outline and keeps the white fill just painted.
    canvas.Brush.SetStyle(bsClear);
    canvas.RoundRect(1, 1, LogoWidth - 1, LogoHeight - 1, 16, 16);
    DrawDots(logo, "VQCalc", 10, 4, 3);
    canvas.Brush.SetColor(clBlack);
    // A one-pixel rule between the first line, which ends at 10 + 6*4 + 3 = 37, and the second
    // line, which starts at 51.
    canvas.FillRect(Rect(12, 44, LogoWidth - 12, 45));
    DrawDots(logo, "SCIENTIFIC", 51, 2, 2);
}

void RecolorLogo(TBitmap& logo, TColor paper, TColor ink) {
    // Colour values are resolved to RGB and the top byte is masked off before they are stored into
    // pixels.
    paper = ColorToRGB(paper) & 0xFFFFFF;
    ink = ColorToRGB(ink) & 0xFFFFFF;
    for (int y = 0; y < logo.Height(); ++y) {
        TColor* row = logo.ScanLine(y);
        for (int x = 0; x < logo.Width(); ++x)
            if (row[x] == clWhite)
                row[x] = paper;
            else if (row[x] == clBlack)
                row[x] = ink;
    }
}

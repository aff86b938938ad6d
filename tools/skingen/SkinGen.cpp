/*
 * MakeDefaultSkin builds every part of the skin in memory, WriteSkin stores them in a folder, and
 * PreviewSkin composes a picture of the finished calculator from those same parts. The preview
 * lays the background on a desktop colour and leaves out the pixels of the transparent colour. It
 * draws the LCD with TPreviewFont, which reads cells straight out of the generated font pictures,
 * so the preview shows exactly the pictures that are written.
 */
#include "tools/skingen/SkinGen.h"

#include "platform/CodePage.h"
#include "tools/skingen/BmpFile.h"
#include "tools/skingen/FacePainter.h"
#include "tools/skingen/LcdGlyphs.h"

#include <QPainter>

#include <filesystem>
#include <fstream>

const char* const kDefaultLabelFontFolder = "/usr/share/fonts/truetype/dejavu";

TDefaultSkin MakeDefaultSkin(const std::string& labelFontFolder) {
    TDefaultSkin skin;
    skin.Face = DefaultFaceLayout();
    skin.SkinFile = SkinFileText(skin.Face, skin.Pictures);
    // LoadLabelFaces throws when a face file is missing, so no skin is returned without its
    // labels; the skin file text, made just before, does not depend on the fonts.
    skin.Background = PaintFace(skin.Face, LoadLabelFaces(labelFontFolder));
    // Scale 2 with 2 spacing rows gives cells of 12 x (16 + 2) = 18 pixels.
    skin.NormalFont = MakeFontPicture(2, 2);
    skin.SmallFont = MakeSmallFontPicture();
    return skin;
}

void WriteSkin(const TDefaultSkin& skin, const std::string& folder) {
    const std::filesystem::path dir(folder);
    {
        std::ofstream file(dir / "Skin.csk", std::ios::binary | std::ios::trunc);
        file << skin.SkinFile;
        if (!file) throw Exception("Cannot write the skin file in " + folder);
    }
    SaveBmp24(skin.Background, (dir / skin.Pictures.Background).string());
    SaveBmp24(skin.NormalFont, (dir / skin.Pictures.NormalFont).string());
    SaveBmp24(skin.SmallFont, (dir / skin.Pictures.SmallFont).string());
}

namespace {

// One LCD font as the LCD uses it: black glyph pixels become ink, all others
// paper.
struct TPreviewFont {
    const QImage* Picture;
    QColor Ink, Paper;
    // The pictures hold 16 x 16 cells, so a cell is a sixteenth of each side: a 192 x 288 normal
    // font picture gives cells of 12 x 18.
    int Width() const { return Picture->width() / 16; }
    int Height() const { return Picture->height() / 16; }

    void Draw(QImage& lcd, int glyph, int x, int y) const {
        const int w = Width(), h = Height();
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx) {
                // Glyph g is read from column g mod 16 and row g div 16. A pixel whose colour bits
                // are all zero, whatever its alpha, becomes Ink and any other pixel becomes Paper,
                // so exchanging Ink and Paper draws the glyph reversed; pixels past the LCD's
                // right or bottom edge are skipped.
                const QRgb p = Picture->pixel((glyph % 16) * w + dx, (glyph / 16) * h + dy);
                if (x + dx < lcd.width() && y + dy < lcd.height())
                    lcd.setPixel(x + dx, y + dy, (p & 0xFFFFFF) == 0 ? Ink.rgb() : Paper.rgb());
            }
    }
    void Text(QImage& lcd, const AnsiString& text, int x, int y) const {
        for (size_t i = 0; i < text.size(); ++i)
            Draw(lcd, (unsigned char)text[i], x + int(i) * Width(), y);
    }
};

// The LCD's character table for bytes from 0x80 up.
int GlyphOf(unsigned char c) {
    // The i-th byte of upper maps to glyph 0xC0 + i and the i-th byte of lower to 0xD0 + i, e.g.
    // 0xCA, the third entry of upper, becomes 0xC2; five other bytes keep their own code, and any
    // remaining byte from 0x80 up shows as '?'.
    static const unsigned char upper[] = {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3,
                                          0x8C, 0xAF, 0x8F, 0xB1, 0xB0};
    static const unsigned char lower[] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3,
                                          0x9C, 0xBF, 0x9F, 0xAC, 0xAD};
    if (c < 0x80) return c;
    for (int i = 0; i < 11; ++i) {
        if (c == upper[i]) return 0xC0 + i;
        if (c == lower[i]) return 0xD0 + i;
    }
    if (c == 0x83 || c == 0x87 || c == 0xB2 || c == 0x85 || c == 0x84) return c;
    return '?';
}

void PreviewLcd(QImage& lcd, const TDefaultSkin& skin) {
    const TFaceLcd& d = skin.Face.Lcd;
    const TPreviewFont normal{&skin.NormalFont, d.Ink, d.Paper};
    // The status row uses the small font in the LCD's own colours, while the soft-key labels
    // (small) use it with ink and paper exchanged, so they show as paper on the inked key bars.
    const TPreviewFont mode{&skin.SmallFont, d.Ink, d.Paper};
    const TPreviewFont small{&skin.SmallFont, d.Paper, d.Ink};
    lcd.fill(d.Paper);

    AnsiString status = "Base=[DEC] Alg Deg  " + AnsiString(1, char(14)) + char(15);
    mode.Text(lcd, status, 1, 1);
    for (int x = 1; x < lcd.width(); ++x)
        lcd.setPixel(x, d.UpRowSize - 1, d.Ink.rgb());

    // Lines of the normal font that fit between the status row and the soft keys; the last of them
    // is the input line.
    const int lines = (lcd.height() - d.UpRowSize - d.DownRowSize) / normal.Height();
    const int columns = lcd.width() / normal.Width();
    const AnsiString root(1, char(0x83)), pi(1, char(0x87)), square(1, char(0xB2));
    const std::vector<std::pair<AnsiString, bool>> shown = {
        {"SIN(30)+" + root + "(2)", false},  {"1.91421356237", true},
        {"2*" + pi + "*R" + square, false},  {"12.5663706144", true},
        {Utf8ToAnsi("ŻÓŁW:=ĄĆĘŃŚŹ"), false},
    };
    // Entry i lands on screen line i from the top, and r counts down only to stop before the input
    // line, so at most lines - 1 entries are shown. Results are padded with spaces so they end at
    // the right edge, e.g. a 13-character result on a 20-column LCD gets 7 spaces.
    for (int r = lines - 1, i = 0; r >= 1 && i < int(shown.size()); --r, ++i) {
        AnsiString text = shown[i].first;
        if (shown[i].second) text = AnsiString(columns - text.size(), ' ') + text;
        const int top = normal.Height() * (lines - r - 1) + d.UpRowSize + 2;
        for (size_t c = 0; c < text.size(); ++c)
            normal.Draw(lcd, GlyphOf((unsigned char)text[c]), int(c) * normal.Width(), top);
    }
    // The input line with the cursor after its end.
    const AnsiString input = "LN(2)^2+" + AnsiString(1, char(0x85)) + "(X)";
    const int top = normal.Height() * (lines - 1) + d.UpRowSize + 2;
    normal.Text(lcd, input, 0, top);
    const TPreviewFont cursor{&skin.NormalFont, d.Paper, d.Ink};
    // The blank space glyph drawn with ink and paper exchanged fills the cell right after the
    // input with ink.
    cursor.Draw(lcd, ' ', int(input.size()) * normal.Width(), top);

    // The bottom strip is split into six bars b pixels apart, each kept one pixel in from both of
    // its sides. Labels are centred in keyWidth = b - 2 from x0 = b * i + 2, e.g. with b = 40,
    // "PASTE" (5 x 6 pixels) starts at 160 + 2 + 4 = 166.
    const int b = lcd.width() / 6, keyWidth = b - 2, h = lcd.height();
    const AnsiString labels[6] = {"", "", "", AnsiString(1, char(16)) + "TOP", "PASTE", "CLEAR"};
    for (int i = 0; i < 6; ++i) {
        for (int y = h - d.DownRowSize + 1; y < h; ++y)
            for (int x = b * i + 1; x < b * (i + 1) - 1; ++x)
                lcd.setPixel(x, y, d.Ink.rgb());
        const int x0 = i * (keyWidth + 2) + 2;
        const int len = int(labels[i].size());
        small.Text(lcd, labels[i], x0 + (keyWidth - len * small.Width()) / 2,
                   h - d.DownRowSize + 2);
    }
}

} // namespace

QImage PreviewSkin(const TDefaultSkin& skin) {
    const int margin = 24;
    const QImage& bg = skin.Background;
    QImage preview(bg.width() + 2 * margin, bg.height() + 2 * margin, QImage::Format_RGB32);
    preview.fill(QColor(58, 96, 132));
    // The bottom-right pixel holds the transparent colour; pixels of that colour are not copied,
    // so the rounded corners show the desktop colour around the body.
    const QRgb transparent = bg.pixel(bg.width() - 1, bg.height() - 1);
    for (int y = 0; y < bg.height(); ++y)
        for (int x = 0; x < bg.width(); ++x)
            if (bg.pixel(x, y) != transparent)
                preview.setPixel(x + margin, y + margin, bg.pixel(x, y));
    // The LCD is drawn on its own image the size of the LCD rectangle, then laid over the face at
    // that rectangle, shifted by the margin.
    QImage lcd(skin.Face.Lcd.Rect.size(), QImage::Format_RGB32);
    PreviewLcd(lcd, skin);
    QPainter p(&preview);
    p.drawImage(skin.Face.Lcd.Rect.topLeft() + QPoint(margin, margin), lcd);
    return preview;
}

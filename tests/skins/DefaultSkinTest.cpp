// The default skin in skins/Default: what the generator makes, byte for byte,
// and a skin the calculator can use: known actions, unique natural keys, an
// LCD with room for what the screens draw, fonts with every glyph they need.

#include "skin/Uactions.h"
#include "tests/TestSupport.h"
#include "tools/skingen/FacePainter.h"
#include "tools/skingen/SkinGen.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kSkinFolder = std::string(VQ_SOURCE_DIR) + "/skins/Default";

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

std::string TrimText(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A small INI reading: sections and keys without regard to case.
using TSection = std::map<std::string, std::string>;
using TIni = std::map<std::string, TSection>;

TIni ParseIni(const std::string& text) {
    TIni ini;
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line)) {
        line = TrimText(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Lower(line.substr(1, line.size() - 2));
            ini[section];
            continue;
        }
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            ini[section][Lower(TrimText(line.substr(0, eq)))] = TrimText(line.substr(eq + 1));
    }
    return ini;
}

int Int(const TSection& s, const char* key) {
    return std::stoi(s.at(key));
}

// The key code as the skin loader reads it: one character is its code, a
// longer text a decimal number.
int KeyCode(const std::string& value) {
    return value.size() < 2 ? (unsigned char)value[0] : std::stoi(value);
}

std::vector<TSection> Buttons(const TIni& ini) {
    std::vector<TSection> buttons;
    for (int n = 1; ini.count("button " + std::to_string(n)); ++n)
        buttons.push_back(ini.at("button " + std::to_string(n)));
    return buttons;
}

// The rows of a font picture's cells that hold black pixels: per glyph, the
// first and the last (-1, -1 for a blank glyph).
struct TInkRows {
    const QImage& Font;
    std::pair<int, int> Of(int glyph) const {
        const int w = Font.width() / 16, h = Font.height() / 16;
        int top = -1, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Font.pixel((glyph % 16) * w + x, (glyph / 16) * h + y) == qRgb(0, 0, 0)) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return {top, bottom};
    }
};

TInkRows InkRows(const QImage& font) {
    return TInkRows{font};
}

struct TDefaultSkinTest : testing::Test {
    TIni Ini = ParseIni(FileBytes(kSkinFolder + "/Skin.csk"));
    TSection Main = Ini["main"];
    TSection Display = Ini["display"];
    QImage Background = Picture(Main["background"]);
    QImage NormalFont = Picture(Display["normalfont"]);
    QImage SmallFont = Picture(Display["smallfont"]);

    static QImage Picture(const std::string& name) {
        return QImage(QString::fromStdString(kSkinFolder + "/" + name), "BMP");
    }
    QRect LcdRect() const {
        return QRect(Int(Display, "left"), Int(Display, "top"), Int(Display, "width"),
                     Int(Display, "height"));
    }
};

} // namespace

TEST(DefaultSkin, CommittedFilesAreWhatTheGeneratorMakes) {
    const TDefaultSkin skin = MakeDefaultSkin();
    const std::string dir = ScratchDir("default-skin");
    WriteSkin(skin, dir);
    PreviewSkin(skin).save(QString::fromStdString(ArtifactPath("default-skin-preview.png")));
    skin.NormalFont.scaled(skin.NormalFont.size() * 3)
        .save(QString::fromStdString(ArtifactPath("default-skin-normal-font.png")));
    skin.SmallFont.scaled(skin.SmallFont.size() * 4)
        .save(QString::fromStdString(ArtifactPath("default-skin-small-font.png")));

    for (const std::string& name : {std::string("Skin.csk"), skin.Pictures.Background,
                                    skin.Pictures.NormalFont, skin.Pictures.SmallFont}) {
        const std::string made = FileBytes(dir + "/" + name);
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == FileBytes(kSkinFolder + "/" + name))
            << "skins/Default/" << name << " differs from what skingen makes; run "
            << "skingen skins/Default and commit the result";
    }
}

TEST_F(TDefaultSkinTest, PicturesAreBareNamesOfTwentyFourBitBitmaps) {
    for (const std::string& name :
         {Main["background"], Display["normalfont"], Display["smallfont"]}) {
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
        const std::string bytes = FileBytes(kSkinFolder + "/" + name);
        ASSERT_GT(bytes.size(), 54u) << name;
        EXPECT_EQ(bytes.substr(0, 2), "BM") << name;
        EXPECT_EQ(int((unsigned char)bytes[28]), 24) << name;
    }
    EXPECT_FALSE(Background.isNull());
    EXPECT_FALSE(NormalFont.isNull());
    EXPECT_FALSE(SmallFont.isNull());
}

TEST_F(TDefaultSkinTest, FaceIsShapedWithRoundedCornersAndButtonsOnTheBody) {
    ASSERT_FALSE(Background.isNull());
    const QRgb transparent = Background.pixel(Background.width() - 1, Background.height() - 1);
    EXPECT_EQ(transparent, qRgb(255, 0, 255));
    EXPECT_EQ(Background.pixel(0, 0), transparent);
    EXPECT_EQ(Background.pixel(Background.width() - 1, 0), transparent);
    EXPECT_EQ(Background.pixel(0, Background.height() - 1), transparent);
    // The straight edges belong to the body.
    EXPECT_NE(Background.pixel(Background.width() / 2, 0), transparent);
    EXPECT_NE(Background.pixel(0, Background.height() / 2), transparent);

    const QRect lcd = LcdRect();
    EXPECT_TRUE(Background.rect().contains(lcd));
    std::vector<QRect> taken = {lcd};
    for (const TSection& b : Buttons(Ini)) {
        const QRect r(Int(b, "left"), Int(b, "top"), Int(b, "width"), Int(b, "height"));
        EXPECT_TRUE(Background.rect().contains(r)) << b.at("name");
        for (const QRect& other : taken)
            EXPECT_FALSE(r.intersects(other)) << b.at("name");
        taken.push_back(r);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ASSERT_NE(Background.pixel(x, y), transparent) << b.at("name");
    }
}

TEST_F(TDefaultSkinTest, RequiredKeysArePresent) {
    for (const char* key : {"model", "background"})
        EXPECT_TRUE(Main.count(key)) << key;
    for (const char* key :
         {"normalfont", "smallfont", "uprowsize", "downrowsize", "left", "top", "width", "height",
          "backcolor", "fontcolor", "fontname", "fontsize", "startmode", "basemode", "angle"})
        EXPECT_TRUE(Display.count(key)) << key;
    for (const char* key : {"backcolor", "fontcolor"}) {
        std::istringstream parts(Display[key]);
        std::string part;
        int count = 0;
        while (std::getline(parts, part, ',')) {
            const int v = std::stoi(part);
            EXPECT_TRUE(v >= 0 && v <= 255) << key;
            ++count;
        }
        EXPECT_EQ(count, 3) << key;
    }
    EXPECT_NE(Display["backcolor"], Display["fontcolor"]);
    EXPECT_EQ(Lower(Display["startmode"]), "algebraic");

    const std::vector<TSection> buttons = Buttons(Ini);
    EXPECT_GE(buttons.size(), 50u);
    size_t sections = 0;
    for (const auto& s : Ini)
        sections += s.first.rfind("button ", 0) == 0;
    EXPECT_EQ(sections, buttons.size()) << "button sections must be numbered without a gap";
    for (const TSection& b : buttons) {
        for (const char* key : {"name", "left", "top", "width", "height", "kind", "action1"})
            EXPECT_TRUE(b.count(key)) << key;
        const int kind = Int(b, "kind");
        EXPECT_TRUE(kind >= 0 && kind <= 2);
        if (b.count("char")) {
            EXPECT_EQ(b.at("char").size(), 1u) << b.at("name");
        }
    }
}

TEST_F(TDefaultSkinTest, EveryActionIsANameOfTheTable) {
    for (const TSection& b : Buttons(Ini))
        for (const char* key : {"action1", "action2", "action3"})
            if (b.count(key)) {
                EXPECT_NE(ActionCodeOf(b.at(key)), acNone) << b.at(key);
            }
}

TEST_F(TDefaultSkinTest, EveryNeededActionHasAButton) {
    std::set<int> codes;
    for (const TSection& b : Buttons(Ini))
        for (const char* key : {"action1", "action2", "action3"})
            if (b.count(key)) codes.insert(ActionCodeOf(b.at(key)));
    // Digits, point, operations, Enter, shifts, cursor, delete and clear,
    // the menus and the common functions, soft keys.
    const int needed[] = {0,   1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13, 14,  15,  16, 26,
                          89,  90, 88, 74, 75, 76, 77, 27, 28, 29, 31, 69, 151, 65,  71, 135,
                          92,  40, 41, 42, 44, 45, 46, 36, 35, 37, 38, 33, 34,  60,  91, 121,
                          143, 94, 95, 11, 61, 82, 83, 84, 85, 86, 87, 12, 93,  140, 30};
    for (int code : needed)
        EXPECT_TRUE(codes.count(code)) << "no button for code " << code;
}

TEST_F(TDefaultSkinTest, BoundKeysAreUniqueAndNatural) {
    std::map<int, std::string> byKey;
    std::map<int, int> keyOfAction; // action code of Action1 -> key
    for (const TSection& b : Buttons(Ini)) {
        if (!b.count("key")) continue;
        const int key = KeyCode(b.at("key"));
        EXPECT_NE(key, 0) << b.at("name");
        EXPECT_TRUE(byKey.emplace(key, b.at("name")).second)
            << "key " << key << " of " << b.at("name") << " also binds " << byKey[key];
        keyOfAction[ActionCodeOf(b.at("action1"))] = key;
        if (b.count("char") && std::isalpha((unsigned char)b.at("char")[0])) {
            EXPECT_EQ(key, b.at("char")[0]) << "Shift and a letter type that letter";
        }
    }
    // Action code -> Windows virtual-key code the keyboard sends for it (the
    // key handler maps the numeric pad's digits and the main keyboard's
    // point, comma, slash and minus onto these).
    const std::pair<int, int> natural[] = {
        {0, 48},   {1, 49},  {2, 50},   {3, 51},   {4, 52},   {5, 53},    {6, 54},
        {7, 55},   {8, 56},  {9, 57},   {10, 110}, {13, 107}, {14, 109},  {15, 106},
        {16, 111}, {26, 13}, {27, 8},   {28, 46},  {31, 27},  {74, 38},   {75, 40},
        {76, 37},  {77, 39}, {82, 112}, {83, 113}, {84, 114}, {85, 115},  {86, 116},
        {87, 117}, {62, 32}, {40, 'S'}, {41, 'C'}, {42, 'T'}, {121, 'P'}, {12, 'X'}};
    for (const auto& [code, key] : natural)
        EXPECT_EQ(keyOfAction[code], key) << "action code " << code;
    EXPECT_EQ(byKey.count(0), 0u);
    // The modifier keys stay free: Shift with 8 types "*", not ALPHA then 8.
    for (int modifier : {16, 17, 18})
        EXPECT_EQ(byKey.count(modifier), 0u) << modifier;
}

TEST_F(TDefaultSkinTest, LcdHasRoomForWhatTheScreensDraw) {
    ASSERT_FALSE(NormalFont.isNull());
    ASSERT_FALSE(SmallFont.isNull());
    const int cellW = NormalFont.width() / 16, cellH = NormalFont.height() / 16;
    const int smallW = SmallFont.width() / 16, smallH = SmallFont.height() / 16;
    const QRect lcd = LcdRect();
    const int up = Int(Display, "uprowsize"), down = Int(Display, "downrowsize");
    const int lines = (lcd.height() - up - down) / cellH;
    EXPECT_GE(lines, 6);
    EXPECT_GE(lcd.width() / cellW, 22);
    // The bottom line ends above the soft-key row.
    EXPECT_LE(cellH * lines + up + 2, lcd.height() - down);
    // Status row: base, mode, angle, the five cells of the shift state from
    // column 21, and "BUSY" at the end.
    EXPECT_GE(lcd.width() / smallW, 30);
    EXPECT_GE(lcd.width() / smallW - 4, 26);
    EXPECT_LE(smallH + 2, up);
    // Soft keys: "CANCEL" fits on a plate, the labels within the row.
    EXPECT_GE((lcd.width() / 6 - 2) / smallW, 6);
    EXPECT_LE(smallH + 2, down);
    // The mode dialog: its last check box (at 78 under the dialog's top) and
    // its widest choice (11 cells from 110) stay on the text area.
    EXPECT_LE(up + 1 + 78 + cellH, lcd.height() - down);
    EXPECT_LE(110 + 11 * cellW, lcd.width());
}

TEST_F(TDefaultSkinTest, SmallFontReadsInTheStatusAndSoftKeyRows) {
    ASSERT_FALSE(SmallFont.isNull());
    const TInkRows small = InkRows(SmallFont);
    std::string shown = "BUSYALPHACANCELPASTE";
    for (char c = '0'; c <= '9'; ++c)
        shown += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        shown += c;
    for (char c : shown) {
        const auto [top, bottom] = small.Of((unsigned char)c);
        EXPECT_GE(bottom - top + 1, 10) << "glyph " << c << " of the small font";
    }
    // Capitals and digits stand on one baseline under one cap line.
    EXPECT_EQ(small.Of('H'), small.Of('0'));
    EXPECT_EQ(small.Of('H'), small.Of('E'));

    // Every glyph, descenders and marks included, stays between the top of
    // the LCD and the rule under the status row (the row's glyphs stand at
    // y 1), and on the soft-key plates (glyphs at 2 under the row's top,
    // plates from 1 under it to the LCD's bottom).
    const int up = Int(Display, "uprowsize"), down = Int(Display, "downrowsize");
    int lowest = 0;
    for (int g = 0; g < 256; ++g)
        lowest = std::max(lowest, small.Of(g).second);
    EXPECT_LT(1 + lowest, up - 1);
    EXPECT_LE(2 + lowest, down - 1);
}

TEST(DefaultSkin, ShiftedLabelsAreLargeAndInTheirShiftsColours) {
    const TDefaultSkin skin = MakeDefaultSkin();
    const std::string family = LoadLabelFaces(kDefaultLabelFontFolder);
    int labelled = 0;
    for (const TFaceButton& b : skin.Face.Buttons) {
        if (b.Label2.empty() && b.Label3.empty()) continue;
        ++labelled;
        EXPECT_GE(QFontMetricsF(ShiftLabelFont(b, family)).capHeight(), 9) << b.Name;
        // The first shift's orange left of the second's blue, in the band
        // above the key (thin strokes blend into the grey body).
        const auto warm = [](const QColor& c) { return c.red() - c.blue() > 50; };
        ASSERT_TRUE(warm(Shift1Colour()) && !warm(Shift2Colour()));
        ASSERT_TRUE(Shift2Colour().blue() - Shift2Colour().red() > 50);
        int shift1 = -1, shift2 = -1;
        for (int y = b.Rect.top() - kShiftLabelBand; y < b.Rect.top(); ++y)
            for (int x = b.Rect.left() - 6; x < b.Rect.right() + 6; ++x) {
                const QColor c = skin.Background.pixelColor(x, y);
                if (warm(c)) shift1 = std::max(shift1, x);
                if (c.blue() - c.red() > 50 && (shift2 < 0 || x < shift2)) shift2 = x;
            }
        EXPECT_EQ(shift1 >= 0, !b.Label2.empty()) << b.Name;
        EXPECT_EQ(shift2 >= 0, !b.Label3.empty()) << b.Name;
        if (shift1 >= 0 && shift2 >= 0) {
            EXPECT_LT(shift1, shift2) << b.Name;
        }
    }
    EXPECT_GT(labelled, 20);
}

TEST_F(TDefaultSkinTest, FaceFitsASmallScreenWithAPanel) {
    EXPECT_LE(Background.height(), 720);
    EXPECT_LE(Background.width(), 1024);
}

TEST_F(TDefaultSkinTest, FontsHoldEveryGlyphTheSystemUses) {
    std::vector<int> needed = {12, 13, 14,  15,   16,   17,   18,   19,  26,
                               27, 30, 127, 0x83, 0x84, 0x85, 0x87, 0xB2};
    for (int g = 33; g < 127; ++g)
        needed.push_back(g);
    for (int g = 0xC0; g <= 0xCA; ++g)
        needed.push_back(g);
    for (int g = 0xD0; g <= 0xDA; ++g)
        needed.push_back(g);
    for (const QImage* font : {&NormalFont, &SmallFont}) {
        ASSERT_FALSE(font->isNull());
        ASSERT_EQ(font->width() % 16, 0);
        ASSERT_EQ(font->height() % 16, 0);
        const int w = font->width() / 16, h = font->height() / 16;
        auto ink = [&](int g) {
            int n = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const QRgb p = font->pixel((g % 16) * w + x, (g / 16) * h + y);
                    EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
                    n += p == qRgb(0, 0, 0);
                }
            return n;
        };
        for (int g : needed)
            EXPECT_GT(ink(g), 0) << "glyph " << g << " in the " << w << "x" << h << " font";
        EXPECT_EQ(ink(0), 0) << "cells start as glyph 0 and must show nothing";
        EXPECT_EQ(ink(32), 0);
        // A dot matrix: every dot of the normal font is a 2 x 2 square.
        if (w != 12) continue;
        for (int y = 0; y < font->height(); y += 2)
            for (int x = 0; x < font->width(); x += 2)
                ASSERT_TRUE(font->pixel(x, y) == font->pixel(x + 1, y + 1) &&
                            font->pixel(x + 1, y) == font->pixel(x, y + 1) &&
                            font->pixel(x, y) == font->pixel(x + 1, y));
    }
}

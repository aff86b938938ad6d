#pragma once
// The default skin as a whole: the skin file and its three pictures, made
// from the layout of FaceLayout, the glyphs of LcdGlyphs and the label faces.

#include "platform/SysUtils.h"
#include "tools/skingen/FaceLayout.h"
#include "tools/skingen/SkinFile.h"

#include <QImage>

#include <string>

// Where the label faces come from unless the caller says otherwise.
extern const char* const kDefaultLabelFontFolder;

struct TDefaultSkin {
    TFaceLayout Face;
    TSkinPictureNames Pictures;
    AnsiString SkinFile; // the text of "Skin.csk"
    QImage Background;
    QImage NormalFont; // 12 x 18 pixel cells
    QImage SmallFont;  // 6 x 12 pixel cells
};

TDefaultSkin MakeDefaultSkin(const std::string& labelFontFolder = kDefaultLabelFontFolder);
// Writes "Skin.csk" and the pictures into the folder (which must exist).
void WriteSkin(const TDefaultSkin& skin, const std::string& folder);
// How the calculator will look: the face on a desktop colour, its LCD showing
// a status row, a few lines, the input line with its cursor and soft keys,
// drawn with the skin's own font pictures as the LCD draws them.
QImage PreviewSkin(const TDefaultSkin& skin);

#pragma once
// The skin file of the default skin: INI text in code page 1250 with the
// sections "Main", "Display" and "Button 1" to "Button n".

#include "platform/SysUtils.h"
#include "tools/skingen/FaceLayout.h"

struct TSkinPictureNames {
    AnsiString Background = "Background.bmp";
    AnsiString NormalFont = "NormalFont.bmp";
    AnsiString SmallFont = "SmallFont.bmp";
};

// Keys are written as the skin editor writes them ("0" and the decimal code),
// empty actions and characters not at all.
AnsiString SkinFileText(const TFaceLayout& face, const TSkinPictureNames& pictures);

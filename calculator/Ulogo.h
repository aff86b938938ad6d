#pragma once
// The calculator's logo: the program's name in the dot-matrix letters of an
// LCD, black on white, which the skin loader recolours into the LCD's ink
// and paper and the window shows on the LCD at start.

#include "platform/Graphics.h"

constexpr int LogoWidth = 155;
constexpr int LogoHeight = 76;

// The logo as the program ships it: LogoWidth x LogoHeight, pure black on
// pure white.
void MakeLogo(TBitmap& logo);

// Every pure white pixel becomes paper and every pure black one ink, each
// pixel looked at once, so that a dark paper cannot turn into ink; other
// pixels stay.
void RecolorLogo(TBitmap& logo, TColor paper, TColor ink);

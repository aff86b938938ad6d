#pragma once
// Colour matching against the screen. The programs run on true-colour
// displays (24 bits and more), where every colour is shown as it is: the
// nearest colour the screen can show is the colour itself.

#include "platform/Graphics.h"

// The colour the screen shows for color (a system colour resolved first).
TColor GetNearestColor(TColor color);

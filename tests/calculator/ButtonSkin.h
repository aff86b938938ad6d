#pragma once

// A skin picture for the picture button's tests: every pixel tells where it
// came from, so a face cut from the wrong place shows.

#include "platform/Graphics.h"

#include <memory>

inline TColor SkinPixel(int x, int y) {
    return RGB(x, y, 100);
}

inline std::unique_ptr<TBitmap> MakeSkin(int w = 100, int h = 100) {
    auto skin = std::make_unique<TBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            skin->SetPixels(x, y, SkinPixel(x, y));
    return skin;
}

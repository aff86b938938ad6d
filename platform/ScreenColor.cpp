/*
 * Resolves color to RGB and keeps only its low 24 bits.
 */
#include "platform/ScreenColor.h"

TColor GetNearestColor(TColor color) {
    return ColorToRGB(color) & 0xFFFFFF;
}

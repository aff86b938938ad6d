#pragma once
// Windows bitmap files written byte by byte, apart from the platform's own
// reader and writer, so that a test of either does not check it by itself.

#include "platform/Graphics.h"

#include <cstddef>
#include <string>
#include <vector>

// Little-endian values in a file's bytes: appended, or put over the four
// bytes at at.
void Put16(std::string& s, unsigned v);
void Put32(std::string& s, unsigned v);
void Set32(std::string& s, std::size_t at, unsigned v);

// A bitmap file of any depth, either row order. Up to 8 bits a pixel is an
// index into table; above, a TColor. 16 bits are 5-5-5, or 5-6-5 with
// bitfields; 32 bits B, G, R and 0x7F, or R, G, B and 0x7F with bitfields
// (masks with red in the low byte). The masks follow a 40-byte header or
// stand inside a longer one. table is written as given, at any depth.
struct TBmpFile {
    int bpp = 24;
    std::vector<std::vector<unsigned>> rows = {}; // top row first
    std::vector<TColor> table = {};
    unsigned colorsUsed = 0;
    unsigned headerSize = 40;
    bool topDown = false;
    bool bitfields = false;
    unsigned pixelsPerMeter = 2835;

    std::string Bytes() const;
};

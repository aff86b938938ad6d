// Bitmap files come from skin folders: any bytes must be read or refused
// with an Exception, never read past their end. What a read file declares
// must fit its depth: no colour table beyond 2^bpp entries, none above 8 bits.

#include "platform/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBitmap bitmap;
    TBitmapFileFormat format;
    try {
        bitmap.LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.bmp",
                             &format);
    } catch (const Exception&) {
        return 0;
    }
    const std::size_t allowed = format.BitCount <= 8 ? std::size_t{1} << format.BitCount : 0;
    if (format.Palette.size() > allowed || format.Width < 0 || format.Height < 0) __builtin_trap();
    return 0;
}

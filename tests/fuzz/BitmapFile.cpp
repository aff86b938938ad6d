// Bitmap files come from skin folders: any bytes must be read or refused
// with an Exception, never read past their end.

#include "platform/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.bmp");
    } catch (const Exception&) {
    }
    return 0;
}

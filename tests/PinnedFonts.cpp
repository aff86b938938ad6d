// The test programs built with this file draw text with the fonts of
// tests/fixtures/fonts.conf only. Fontconfig reads FONTCONFIG_FILE when Qt
// first asks it for a font, so it is set before main makes the application
// object.

#include "tests/TestSupport.h"

#include <cstdlib>

namespace {

const bool pinned = [] {
    return setenv("FONTCONFIG_FILE", FixturePath("fonts.conf").c_str(), 1) == 0;
}();

} // namespace

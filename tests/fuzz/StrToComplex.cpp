// Number and complex text comes from the clipboard and from files: reading
// it must fail only by Exception, and what it reads must write and read back.
#include "platform/Locale.h"
#include "values/Ucomplex.h"
#include "values/Umathcnv.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the user's decimal separator.
    SetUserDecimalSeparator(data[0] & 1 ? "," : ".");
    const AnsiString text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const TQComplex z = StrToComplex(text);
        if (!std::isfinite(double(z.GetRe())) || !std::isfinite(double(z.GetIm()))) std::abort();
        // 15 digits come back within their rounding.
        const TQComplex back = StrToComplex(z.GetFullString());
        const auto near = [](long double a, long double b) {
            return std::fabs(a - b) <= 1e-14L * std::fabs(a) + 1e-300L;
        };
        if (!near(z.GetRe(), back.GetRe()) || !near(z.GetIm(), back.GetIm())) std::abort();
    } catch (const Exception&) {
    }
    return 0;
}

#include "values/Umathcnv.h"

#include "platform/Locale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

AnsiString GetLocaleDecimalSeparator() {
    return UserDecimalSeparator();
}

namespace {

// The number reader: blanks, sign, digits with one separator, exponent,
// blanks and nothing else. Builds a C-locale text for strtold.
bool ReadNumber(const AnsiString& s, const AnsiString& separator, long double& value) {
    size_t i = 0;
    const size_t n = s.size();
    auto isDigit = [&](size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    while (i < n && s[i] == ' ')
        ++i;
    AnsiString c;
    if (i < n && (s[i] == '+' || s[i] == '-')) c += s[i++];
    int digits = 0;
    for (; isDigit(i); ++i, ++digits)
        c += s[i];
    if (!separator.empty() && s.compare(i, separator.size(), separator) == 0) {
        i += separator.size();
        c += '.';
        for (; isDigit(i); ++i, ++digits)
            c += s[i];
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        c += 'E';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) c += s[i++];
        if (!isDigit(i)) return false;
        for (; isDigit(i); ++i)
            c += s[i];
    }
    while (i < n && s[i] == ' ')
        ++i;
    if (i != n) return false;
    errno = 0;
    value = std::strtold(c.c_str(), nullptr);
    // Too small a value reads as 0 or a denormal; only overflow fails.
    return !std::isinf(value);
}

} // namespace

long double StrToDouble(const AnsiString& text) {
    // Digits alone, the usual literal, read alike whatever the separator, and
    // up to 18 of them are an integer that a long double holds exactly.
    if (!text.empty() && text.size() <= 18 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long long integer = 0;
        for (const char c : text)
            integer = integer * 10 + (c - '0');
        errno = 0; // as the reader leaves it
        return static_cast<long double>(integer);
    }
    AnsiString s = text;
    int p = Pos(".", s);
    if (p == 0) p = Pos(",", s);
    const AnsiString separator = GetLocaleDecimalSeparator();
    if (p > 0) {
        Delete(s, p, 1);
        Insert(separator, s, p);
    }
    long double value = 0;
    if (!ReadNumber(s, separator, value))
        throw Exception("Error converting [" + text + "] to double!");
    return value;
}

AnsiString DoubleToStr(long double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (x == 0) return "0";
    // An integer of at most 15 digits is its own 15 significant digits: the
    // text below would give its digits alone, without formatting them first.
    if (std::fabs(x) < 1e15L && x == std::trunc(x)) return IntToStr(static_cast<long long>(x));
    // 15 significant digits, correctly rounded: "d.dddddddddddddde+XX".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", std::fabs(x));
    AnsiString digits(1, buf[0]);
    digits.append(buf + 2, 14);
    const int e = std::atoi(std::strchr(buf, 'e') + 1) + 1; // x = 0.d1d2... * 10^e
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    AnsiString out = x < 0 ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e <= 0) return out + "0." + AnsiString(-e, '0') + digits;
        AnsiString whole = digits.substr(0, e);
        whole.append(e - whole.size(), '0');
        out += whole;
        if (digits.size() > size_t(e)) out += "." + digits.substr(e);
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + IntToStr(e - 1);
}

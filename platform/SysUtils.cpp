/*
 * Pascal-style string helpers over std::string. Positions count from 1 and are clipped to the
 * string, trimming removes bytes up to 0x20, and integers are parsed strictly. Case mapping and
 * case-blind comparison both go through UpperByte and LowerByte, so UpperCase and SameText always
 * agree with each other.
 */
#include "platform/SysUtils.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

// An empty sub gives 0, where std::string::find would match at 0.
int Pos(const AnsiString& sub, const AnsiString& s) {
    if (sub.empty()) return 0;
    const auto at = s.find(sub);
    return at == AnsiString::npos ? 0 : static_cast<int>(at) + 1;
}

// Example: Copy("abcdef", 0, 3) clamps index to 1 and gives "abc", and Copy("abc", 2, 10) gives
// "bc" because substr clips the count; an index past the end gives an empty string.
AnsiString Copy(const AnsiString& s, int index, int count) {
    if (index < 1) index = 1;
    const auto size = static_cast<long long>(s.size());
    if (count <= 0 || index > size) return AnsiString();
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// Unlike Copy, an index below 1 does nothing instead of being clamped; erase clips count to the
// end.
void Delete(AnsiString& s, int index, int count) {
    const auto size = static_cast<long long>(s.size());
    if (index < 1 || index > size || count <= 0) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// The index is clamped into 1..size+1, so index 0 prepends, a large index appends, and insert
// never gets an out-of-range position.
void Insert(const AnsiString& sub, AnsiString& s, int index) {
    if (index < 1) index = 1;
    const auto size = static_cast<long long>(s.size());
    if (index > size + 1) index = static_cast<int>(size + 1);
    s.insert(static_cast<size_t>(index - 1), sub);
}

static bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

AnsiString Trim(const AnsiString& s) {
    return TrimLeft(TrimRight(s));
}

AnsiString TrimLeft(const AnsiString& s) {
    size_t i = 0;
    while (i < s.size() && IsTrimmed(s[i]))
        ++i;
    return s.substr(i);
}

AnsiString TrimRight(const AnsiString& s) {
    size_t n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1]))
        --n;
    return s.substr(0, n);
}

// Code page 1250 letters pair up as upper/lower at these byte offsets.
static unsigned char UpperByte(unsigned char c) {
    // ASCII letters come first; every other byte below 0x80 passes unchanged.
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c < 0x80) return c;
    switch (c) {
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
        // Example: 0x9A gives 0x8A, which LowerByte maps back to 0x9A.
        return static_cast<unsigned char>(c - 0x10);
    case 0xB3:
        return 0xA3;
    case 0xB9:
        return 0xA5;
    case 0xBA:
        return 0xAA;
    case 0xBE:
        return 0xBC;
    case 0xBF:
        return 0xAF;
    default:
        break;
    }
    // This block sits 0x20 above its capitals; 0xF7 and 0xFF are left as they are.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    return c;
}

static unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c < 0x80) return c;
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
        return static_cast<unsigned char>(c + 0x10);
    case 0xA3:
        return 0xB3;
    case 0xA5:
        return 0xB9;
    case 0xAA:
        return 0xBA;
    case 0xBC:
        return 0xBE;
    case 0xAF:
        return 0xBF;
    default:
        break;
    }
    // The mirror of UpperByte's range: 0xD7 stays, and 0xDF is outside the range.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    return c;
}

char UpCase(char c) {
    return static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
}
char LoCase(char c) {
    return static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
}

AnsiString UpperCase(const AnsiString& s) {
    AnsiString r(s);
    for (auto& c : r)
        c = UpCase(c);
    return r;
}

AnsiString LowerCase(const AnsiString& s) {
    AnsiString r(s);
    for (auto& c : r)
        c = LoCase(c);
    return r;
}

// Compares upper-cased bytes as unsigned values; when one string is a prefix of the other, the
// shorter sorts first. Example: CompareText("ab", "AB") is 0 and CompareText("a", "ab") is -1.
int CompareText(const AnsiString& a, const AnsiString& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int ca = UpperByte(static_cast<unsigned char>(a[i]));
        const int cb = UpperByte(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(const AnsiString& a, const AnsiString& b) {
    return CompareText(a, b) == 0;
}

AnsiString IntToStr(long long value) {
    return std::to_string(value);
}

// Accepts one optional sign and at least one digit after trimming; anything else fails and leaves
// value untouched.
static bool ReadInt(const AnsiString& text, int& value) {
    const AnsiString t = Trim(text);
    if (t.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        // Stopping above INT_MAX + 1 keeps v from overflowing and still lets "-2147483648"
        // through; "2147483648" passes here but fails the range check after the sign.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const AnsiString& text) {
    int value = 0;
    if (!ReadInt(text, value)) throw Exception("'" + text + "' is not a valid integer value");
    return value;
}

int StrToIntDef(const AnsiString& text, int defaultValue) {
    int value = 0;
    return ReadInt(text, value) ? value : defaultValue;
}

AnsiString Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf consumes a va_list, so the size probe gets a copy and args stays fresh for the
    // real write.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    AnsiString result;
    // A negative count (an encoding error) or empty output gives an empty string.
    if (n > 0) {
        // One extra byte for the terminator vsnprintf writes; assign then takes only the n
        // characters.
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        result.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return result;
}

#include "calculator/Uglyphs.h"

#include "formula/MathParser_rewrite.h"

#include <vector>

namespace {

bool IsNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           c == '.';
}

char Closing(char open) {
    switch (open) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    case '|':
        return '|';
    default:
        return 0;
    }
}

// The index just past the bracket group that opens at i; the end of the
// text when it is never closed. Groups of every kind nest inside it.
size_t SkipGroup(const AnsiString& s, size_t i) {
    std::vector<char> expected{Closing(s[i])};
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (c == expected.back()) {
            expected.pop_back();
            if (expected.empty()) return i + 1;
        } else if (Closing(c)) {
            expected.push_back(Closing(c));
        }
    }
    return s.size();
}

// The first pass: every glyph but the root, outside quoted parts.
AnsiString RewriteSimpleGlyphs(const AnsiString& text) {
    const std::vector<bool> quoted = MathRewrite::StringMask(text);
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted[i]) {
            out += c;
            continue;
        }
        switch (c) {
        case glSquare:
            out += "^2";
            break;
        case glPi:
            out += "pi";
            break;
        case glSum:
            out += "SUM";
            break;
        case glIntegral:
            out += "INTS";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The last root glyph outside quoted parts; npos when none.
size_t LastRoot(const AnsiString& s) {
    const std::vector<bool> quoted = MathRewrite::StringMask(s);
    for (size_t i = s.size(); i-- > 0;)
        if (s[i] == glRoot && !quoted[i]) return i;
    return AnsiString::npos;
}

// Rewrites the root at i, whose operand holds no root any more.
AnsiString RewriteRoot(const AnsiString& s, size_t i) {
    size_t end = i + 1;
    const bool minus = end < s.size() && s[end] == '-';
    if (minus) ++end;
    if (end < s.size() && s[end] == '(' && !minus) return s.substr(0, i) + "sqrt" + s.substr(end);
    if (end < s.size() && Closing(s[end])) {
        end = SkipGroup(s, end);
    } else {
        while (end < s.size() && IsNameChar(s[end]))
            ++end;
        if (end < s.size() && s[end] == '(') end = SkipGroup(s, end);
    }
    return s.substr(0, i) + "sqrt(" + s.substr(i + 1, end - i - 1) + ")" + s.substr(end);
}

} // namespace

AnsiString RewriteGlyphs(const AnsiString& text) {
    AnsiString s = RewriteSimpleGlyphs(text);
    // From the right, so that a root's operand has its own roots rewritten
    // already: a nested root then reads as a call.
    for (size_t i = LastRoot(s); i != AnsiString::npos; i = LastRoot(s))
        s = RewriteRoot(s, i);
    return s;
}

#include "formula/MathParser_rewrite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace MathRewrite {

namespace {

// The line is built only when there is a log to take it: most compiles have none.
template <class F>
void Trace(const TRewriteLog& log, F&& line) {
    if (log) log(line());
}

bool InSet(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
bool IsOpening(char c) {
    return c == '(' || c == '[' || c == '{';
}
bool IsClosing(char c) {
    return c == ')' || c == ']' || c == '}';
}

bool StartsWithNoCase(const AnsiString& text, std::size_t at, const AnsiString& upperWord) {
    if (at + upperWord.size() > text.size()) return false;
    for (std::size_t k = 0; k < upperWord.size(); ++k)
        if (UpCase(text[at + k]) != upperWord[k]) return false;
    return true;
}

// Position of the first occurrence of what at or after from whose first
// character lies outside quotes; npos when there is none.
std::size_t FindOutside(const AnsiString& text, const std::vector<bool>& mask,
                        const AnsiString& what, std::size_t from) {
    for (std::size_t p = text.find(what, from); p != AnsiString::npos; p = text.find(what, p + 1))
        if (!mask[p]) return p;
    return AnsiString::npos;
}

// Position of the ")" that closes the "(" at open, counting round brackets
// outside quotes; npos when the text ends first.
std::size_t MatchingBracket(const AnsiString& text, const std::vector<bool>& mask,
                            std::size_t open) {
    int depth = 0;
    for (std::size_t p = open; p < text.size(); ++p) {
        if (mask[p]) continue;
        if (text[p] == '(')
            ++depth;
        else if (text[p] == ')' && --depth == 0)
            return p;
    }
    return AnsiString::npos;
}

// Replaces every lone letter (either case of upper) by word; lone as
// IsArgument sees it, outside quotes.
AnsiString ReplaceLoneLetter(const AnsiString& text, char upper, const AnsiString& word) {
    const AnsiString name(1, upper);
    // A letter is replaced only where it stands alone: without such a place
    // (quoted or not) the text stays, and needs no mask.
    bool any = false;
    for (std::size_t i = 0; i < text.size() && !any; ++i)
        any = UpCase(text[i]) == upper && IsArgument(text, name, static_cast<int>(i) + 1);
    if (!any) return text;
    const std::vector<bool> mask = StringMask(text);
    AnsiString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!mask[i] && UpCase(c) == upper && IsArgument(text, name, static_cast<int>(i) + 1))
            out += word;
        else
            out += c;
    }
    return out;
}

} // namespace

std::vector<bool> StringMask(const AnsiString& text) {
    std::vector<bool> mask(text.size());
    bool inDouble = false;
    bool inSingle = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"' && !inSingle)
            inDouble = !inDouble;
        else if (text[i] == '\'' && !inDouble)
            inSingle = !inSingle;
        mask[i] = inDouble || inSingle;
    }
    return mask;
}

bool PosInString(const AnsiString& text, int position) {
    if (position < 1 || text.empty()) return false;
    const std::size_t last = std::min(text.size(), static_cast<std::size_t>(position));
    return StringMask(text.substr(0, last)).back();
}

bool IsArgument(const AnsiString& text, const AnsiString& name, int position) {
    if (position < 1 || static_cast<std::size_t>(position) > text.size()) return false;
    const std::size_t at = static_cast<std::size_t>(position) - 1;
    const bool before = at == 0 || InSet(text[at - 1], "(,+-*/^!&|%=<>:");
    const std::size_t after = at + name.size();
    return before && (after >= text.size() || InSet(text[after], "),+-*/^!&|%=<>:"));
}

AnsiString PreparseCommas(const AnsiString& text) {
    if (text.find(';') == AnsiString::npos) return text;
    const std::vector<bool> mask = StringMask(text);
    AnsiString out = text;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!mask[i] && out[i] == ';') out[i] = ',';
    return out;
}

AnsiString RemoveSpaces(const AnsiString& text, const TRewriteLog& log) {
    // A zero byte stays, for the compiler to refuse.
    const auto kept = [](unsigned char c) { return c == 0 || (c > 0x20 && c != 0x7F); };
    if (std::all_of(text.begin(), text.end(), kept)) {
        Trace(log, [&] { return "Remove spaces:" + text; });
        return text;
    }
    const std::vector<bool> mask = StringMask(text);
    AnsiString out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (mask[i] || kept(static_cast<unsigned char>(text[i]))) out += text[i];
    Trace(log, [&] { return "Remove spaces:" + out; });
    return out;
}

namespace {

// The "i" that ends out stands alone when it is not the end of a name: the run
// of name characters it ends is the "i" itself or begins with a digit (4i).
bool EndsWithLoneI(const AnsiString& out) {
    if (out.empty() || UpCase(out.back()) != 'I') return false;
    std::size_t start = out.size() - 1;
    while (start > 0 && IsNameChar(out[start - 1]))
        --start;
    return start == out.size() - 1 || IsDigit(out[start]);
}

} // namespace

namespace {

// The braces (outside quotes) of pairs nested three deep or more directly in
// one another, all but the innermost two: Complex of one number keeps its
// real part, so {{{z}}} is {{z}}; dropping them keeps deep literals linear
// to compile and to draw.
std::vector<bool> RedundantBraces(const AnsiString& text, const std::vector<bool>& mask) {
    std::vector<bool> drop(text.size(), false);
    std::vector<std::size_t> open; // positions of the unclosed "{"
    std::vector<std::size_t> match(text.size(), AnsiString::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (mask[i]) continue;
        if (text[i] == '{') open.push_back(i);
        if (text[i] == '}' && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const std::size_t c = match[i];
        if (c == AnsiString::npos || match[i + 1] != c - 1 || match[i + 2] != c - 2) continue;
        drop[i] = drop[c] = true;
    }
    return drop;
}

} // namespace

AnsiString PreparseComplex(const AnsiString& text, const TRewriteLog& log) {
    // Only braces change.
    if (text.find_first_of("{}") == AnsiString::npos) {
        Trace(log, [&] { return "After complex preparsing: " + text; });
        return text;
    }
    const std::vector<bool> mask = StringMask(text);
    const std::vector<bool> drop = RedundantBraces(text, mask);
    AnsiString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (drop[i]) continue;
        if (mask[i])
            out += c;
        else if (c == '{')
            out += "Complex(";
        else if (c == '}') {
            if (EndsWithLoneI(out)) out.pop_back();
            out += ')';
        } else
            out += c;
    }
    Trace(log, [&] { return "After complex preparsing: " + out; });
    return out;
}

// Each round takes the first "[[" at or after the previous literal's place
// and the first "]]" after it. Only the last literal (from its first "[[" on)
// and the untouched rest of the text can take part in the next round, so the
// rounds work on those two and never rebuild the whole text; the quotes keep
// their parity through a rewrite, so each piece's quotes are its own.
AnsiString PreparseMatrix(const AnsiString& text, const TRewriteLog& log) {
    Trace(log, [&] { return "Before matrices preparsing: " + text; });
    if (text.find("[[") == AnsiString::npos) {
        Trace(log, [&] { return "After matrices preparsing: " + text; });
        return text;
    }
    const std::vector<bool> mask = StringMask(text);
    AnsiString done;   // final: nothing in it can form a new "[["
    AnsiString recent; // the last literal written, still to be searched
    std::size_t rest = 0;
    for (;;) {
        // Each round takes away one "[[" and one "]]" and adds no "[", so the
        // loop ends.
        const std::vector<bool> recentMask = StringMask(recent);
        std::size_t open = FindOutside(recent, recentMask, "[[", 0);
        AnsiString inner;
        if (open != AnsiString::npos) {
            const std::size_t close = FindOutside(recent, recentMask, "]]", open + 2);
            if (close != AnsiString::npos) {
                done += recent.substr(0, open);
                recent = MakeMatrixArgList(recent.substr(open + 2, close - open - 2)) +
                         recent.substr(close + 2);
                continue;
            }
            inner = recent.substr(open + 2);
        } else {
            done += recent;
            recent.clear();
            open = FindOutside(text, mask, "[[", rest);
            if (open == AnsiString::npos) break;
            done += text.substr(rest, open - rest);
            rest = open + 2;
            open = 0;
        }
        const std::size_t close = FindOutside(text, mask, "]]", rest);
        if (close == AnsiString::npos) {
            done += (recent.empty() ? AnsiString("[[") : recent);
            recent.clear();
            break;
        }
        done += recent.substr(0, open);
        recent = MakeMatrixArgList(inner + text.substr(rest, close - rest));
        rest = close + 2;
    }
    const AnsiString result = done + recent + text.substr(std::min(rest, text.size()));
    Trace(log, [&] { return "After matrices preparsing: " + result; });
    return result;
}

namespace {

// Length of the row separator "][", "];[" or "],[" at p, 0 when none is there.
std::size_t RowSeparatorLength(const AnsiString& inner, std::size_t p) {
    if (inner[p] != ']' || p + 1 >= inner.size()) return 0;
    if (inner[p + 1] == '[') return 2;
    if ((inner[p + 1] == ';' || inner[p + 1] == ',') && p + 2 < inner.size() && inner[p + 2] == '[')
        return 3;
    return 0;
}

// The cells a __Matrix call can take: its 999 arguments less the two counts.
constexpr std::size_t MaxMatrixCells = 997;

} // namespace

AnsiString MakeMatrixArgList(const AnsiString& inner) {
    struct TCell {
        std::size_t Begin, End; // in inner
    };
    using TRow = std::vector<TCell>;
    std::vector<TRow> rows;
    if (!inner.empty()) {
        // Cells split at "," and rows at their separators, both outside
        // quotes and outside round brackets, so Max(1,2) stays one cell.
        const std::vector<bool> mask = StringMask(inner);
        TRow row;
        std::size_t begin = 0;
        int depth = 0;
        for (std::size_t i = 0; i < inner.size();) {
            const char c = inner[i];
            const std::size_t separator = mask[i] || depth > 0 ? 0 : RowSeparatorLength(inner, i);
            if (separator > 0) {
                row.push_back({begin, i});
                rows.push_back(std::move(row));
                row.clear();
                i += separator;
                begin = i;
                continue;
            }
            if (!mask[i] && c == '(')
                ++depth;
            else if (!mask[i] && c == ')' && depth > 0)
                --depth;
            if (!mask[i] && depth == 0 && c == ',') {
                row.push_back({begin, i});
                begin = i + 1;
            }
            ++i;
        }
        row.push_back({begin, inner.size()});
        rows.push_back(std::move(row));
    }
    std::size_t columns = 0;
    std::size_t given = 0;
    for (const TRow& row : rows) {
        columns = std::max(columns, row.size());
        given += row.size();
    }
    // Beyond what __Matrix takes the literal is refused ("Too many
    // arguments!") whatever its cells; padding it in full would make nested
    // literals grow as the product of their rows and columns, so the padding
    // stops at one cell past the limit, which is still refused alike.
    std::size_t padding = rows.size() * columns - given;
    if (rows.size() * columns > MaxMatrixCells)
        padding = given > MaxMatrixCells ? 0 : std::min(padding, MaxMatrixCells + 1 - given);
    AnsiString out = "__Matrix(";
    out.reserve(inner.size() + 2 * padding + 32);
    for (const TRow& row : rows) {
        for (const TCell& cell : row) {
            if (cell.Begin == cell.End)
                out += '0';
            else
                out.append(inner, cell.Begin, cell.End - cell.Begin);
            out += ',';
        }
        for (std::size_t k = row.size(); k < columns && padding > 0; ++k, --padding)
            out += "0,";
    }
    return out + IntToStr(static_cast<long long>(rows.size())) + "," +
           IntToStr(static_cast<long long>(columns)) + ")";
}

namespace {

// The rounds of PreparseVector on the brackets alone: pairs[k] is the
// position of the "]" that the "[" at position k becomes a __Vect call with.
// A round passes over the brackets not paired yet, not over the text, so
// deep nesting costs rounds of its brackets only.
std::vector<std::size_t> PairVectorBrackets(const AnsiString& text, const std::vector<bool>& mask) {
    std::vector<std::size_t> brackets; // unquoted "[" and "]" not paired yet
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!mask[i] && (text[i] == '[' || text[i] == ']')) brackets.push_back(i);
    std::vector<std::size_t> pairs(text.size(), AnsiString::npos);
    std::vector<bool> paired(text.size(), false);
    // Each changing round pairs one "[" or more, so the rounds end; a round
    // without a change leaves the unpaired "[" for the compiler.
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<std::size_t> left;
        for (std::size_t k = 0; k < brackets.size(); ++k) {
            const std::size_t p = brackets[k];
            // The first "[" of an unpaired "[[" stays this round.
            const bool doubled = p + 1 < text.size() && text[p + 1] == '[' && !paired[p + 1];
            if (text[p] != '[' || doubled) {
                left.push_back(p);
                continue;
            }
            std::size_t c = k + 1;
            while (c < brackets.size() && text[brackets[c]] != ']')
                ++c;
            if (c == brackets.size()) {
                left.push_back(p);
                continue;
            }
            pairs[p] = brackets[c];
            paired[p] = paired[brackets[c]] = true;
            changed = true;
            // What lies between stays for the next round.
            left.insert(left.end(), brackets.begin() + static_cast<long>(k) + 1,
                        brackets.begin() + static_cast<long>(c));
            k = c;
        }
        brackets.swap(left);
    }
    return pairs;
}

} // namespace

AnsiString PreparseVector(const AnsiString& text, const TRewriteLog& log) {
    Trace(log, [&] { return "Before vectors preparsing: " + text; });
    // Only an opening bracket starts a call.
    if (text.find('[') == AnsiString::npos) {
        Trace(log, [&] { return "After vectors preparsing: " + text; });
        return text;
    }
    const std::vector<bool> mask = StringMask(text);
    const std::vector<std::size_t> pairs = PairVectorBrackets(text, mask);
    std::vector<bool> closing(text.size(), false);
    for (const std::size_t c : pairs)
        if (c != AnsiString::npos) closing[c] = true;
    AnsiString result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pairs[i] != AnsiString::npos)
            result += "__Vect(";
        else if (closing[i])
            result += ')';
        else
            result += text[i];
    }
    Trace(log, [&] { return "After vectors preparsing: " + result; });
    return result;
}

AnsiString PreparseAbs(const AnsiString& text, const TRewriteLog& log) {
    struct TOpenBar {
        std::size_t Pos;
        int Depth;
    };
    // Only bars change.
    if (text.find('|') == AnsiString::npos) {
        Trace(log, [&] { return "After ABS preparsing: " + text; });
        return text;
    }
    const std::vector<bool> mask = StringMask(text);
    std::vector<TOpenBar> open;
    std::vector<std::size_t> opening;
    std::vector<std::size_t> closing;
    int depth = 0;
    bool operandExpected = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (mask[i]) continue;
        if (c == '|') {
            if (operandExpected) {
                open.push_back({i, depth}); // a bar where an operand should be opens a pair
            } else if (!open.empty() && open.back().Depth == depth) {
                // after an operand a bar closes the innermost pair of its level
                const std::size_t f = open.back().Pos;
                open.pop_back();
                opening.push_back(f);
                closing.push_back(i);
                Trace(log, [&] {
                    return "Lpos=" + IntToStr(static_cast<long long>(f + 1)) +
                           ";RPos=" + IntToStr(static_cast<long long>(i - f));
                });
            } else {
                operandExpected = true; // the operator "|"
            }
        } else if (IsOpening(c)) {
            ++depth;
            operandExpected = true;
        } else if (IsClosing(c)) {
            --depth;
            while (!open.empty() && open.back().Depth > depth)
                open.pop_back(); // a pair cannot close outside its brackets
            operandExpected = false;
        } else if (InSet(c, ",;+-*/^%&=<>:\xB1")) {
            operandExpected = true;
        } else if (static_cast<unsigned char>(c) > 0x20) {
            operandExpected = false; // names, numbers, "!", closing quotes
        }
    }
    std::sort(opening.begin(), opening.end());
    std::sort(closing.begin(), closing.end());
    AnsiString out;
    std::size_t o = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (o < opening.size() && opening[o] == i) {
            out += "Abs(";
            ++o;
        } else if (k < closing.size() && closing[k] == i) {
            out += ')';
            ++k;
        } else
            out += text[i];
    }
    Trace(log, [&] { return "After ABS preparsing: " + out; });
    return out;
}

// The rule for AND and OR: they are looked for only inside words, the runs of
// letters, digits and "_" "." "#" "@" outside quotes (blanks are gone, so
// 2 AND 3 arrives as the word 2AND3). A word is read from left to right; where
// a function name or an existing variable's name begins, the longest such
// name is passed over whole, so NORM, Norm or a variable COLOR keep their
// letters. Elsewhere the letters AND or OR (any case) become "&" or "|" when
// they have an operand on both sides: on the left the characters of the word
// before them, or, at the start of the word, a ")" "]" "}" "!" or closing
// quote before it; on the right the rest of the word, or, at the end of the
// word, a "(" "[" "{" "-" or opening quote after it. So 2AND3, xORy, aANDb,
// xOR(y) and (a)AND(b) are rewritten, while color:=1 or 5*floor keep their
// "or", which has no operand after it.
namespace {

// The upper-cased names by their first character, so that a place in a word
// is compared with the names that can begin there only.
class TNameIndex {
public:
    explicit TNameIndex(const std::vector<AnsiString>& names) {
        for (const AnsiString& name : names)
            if (!name.empty()) {
                const AnsiString upper = UpperCase(name);
                FByFirst[static_cast<unsigned char>(upper[0])].push_back(upper);
            }
    }
    // Length of the longest name that begins at k in word, 0 when none does.
    std::size_t LongestAt(const AnsiString& word, std::size_t k) const {
        std::size_t longest = 0;
        for (const AnsiString& name : FByFirst[static_cast<unsigned char>(UpCase(word[k]))])
            if (name.size() > longest && StartsWithNoCase(word, k, name)) longest = name.size();
        return longest;
    }

private:
    std::vector<AnsiString> FByFirst[256];
};

bool IsWordChar(char c) {
    return IsNameChar(c) || c == '.' || c == '#' || c == '@';
}

AnsiString RewriteLogicWord(const AnsiString& word, bool operandBefore, bool operandAfter,
                            const TNameIndex& names) {
    AnsiString out;
    bool afterOperator = false;
    for (std::size_t k = 0; k < word.size();) {
        if (const std::size_t name = names.LongestAt(word, k)) {
            out += word.substr(k, name);
            k += name;
            afterOperator = false;
            continue;
        }
        bool rewritten = false;
        for (const char* op : {"AND", "OR"}) {
            const std::size_t length = std::strlen(op);
            if (!StartsWithNoCase(word, k, op)) continue;
            const bool left = k == 0 ? operandBefore : !afterOperator;
            const bool right = k + length < word.size() || operandAfter;
            if (left && right) {
                out += op[0] == 'A' ? '&' : '|';
                k += length;
                rewritten = true;
            }
            break;
        }
        afterOperator = rewritten;
        if (!rewritten) out += word[k++];
    }
    return out;
}

} // namespace

bool HoldsLogicLetters(const AnsiString& text) {
    for (std::size_t k = 0; k + 1 < text.size(); ++k) {
        const char c = UpCase(text[k]);
        const char n = UpCase(text[k + 1]);
        if ((c == 'O' && n == 'R') ||
            (c == 'A' && n == 'N' && k + 2 < text.size() && UpCase(text[k + 2]) == 'D'))
            return true;
    }
    return false;
}

AnsiString PreparseLogic(const AnsiString& text, const std::vector<AnsiString>& names,
                         const TRewriteLog& log) {
    Trace(log, [&] { return "Before logic preparsing: " + text; });
    // Without the letters AND or OR anywhere no word can change.
    if (!HoldsLogicLetters(text)) {
        Trace(log, [&] { return "After logic preparsing: " + text; });
        return text;
    }
    const TNameIndex index(names);
    const std::vector<bool> mask = StringMask(text);
    AnsiString out;
    for (std::size_t i = 0; i < text.size();) {
        if (mask[i] || !IsWordChar(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !mask[end] && IsWordChar(text[end]))
            ++end;
        const bool before = i > 0 && InSet(text[i - 1], ")]}!\"'");
        const bool after = end < text.size() && InSet(text[end], "([{-\"'");
        out += RewriteLogicWord(text.substr(i, end - i), before, after, index);
        i = end;
    }
    Trace(log, [&] { return "After logic preparsing: " + out; });
    return out;
}

namespace {

// The end of the number that starts at p: digits and points, then an
// exponent when a digit, or a sign and a digit, follows its letter.
std::size_t NumberEnd(const AnsiString& text, std::size_t p) {
    while (p < text.size() && (IsDigit(text[p]) || text[p] == '.'))
        ++p;
    if (p + 1 >= text.size() || UpCase(text[p]) != 'E') return p;
    std::size_t q = p + 1;
    if ((text[q] == '+' || text[q] == '-') && q + 1 < text.size()) ++q;
    if (!IsDigit(text[q])) return p;
    while (q < text.size() && IsDigit(text[q]))
        ++q;
    return q;
}

// A number too large even for the reader's long double (1E99999) becomes
// one beyond the double range only, which the engine takes as an infinity,
// as it does for a long digit string; else it would read as a name.
AnsiString CapHugeNumbers(const AnsiString& text) {
    // Without an exponent a number needs thousands of digits to overflow a
    // long double (its largest value is about 1.19E4932).
    if (text.size() < 4900 && text.find_first_of("eE") == AnsiString::npos) return text;
    const std::vector<bool> mask = StringMask(text);
    AnsiString out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!mask[i] && c == '#') { // a based number (#1E99999H) stays as it is
            do
                out += text[i++];
            while (i < text.size() && IsNameChar(text[i]));
            continue;
        }
        const bool starts =
            !mask[i] && (IsDigit(c) || c == '.') && (i == 0 || !IsNameChar(text[i - 1]));
        if (!starts) {
            out += text[i++];
            continue;
        }
        const std::size_t end = NumberEnd(text, i);
        const AnsiString number = text.substr(i, end - i);
        char* stop = nullptr;
        const long double v = std::strtold(number.c_str(), &stop);
        const bool huge = stop == number.c_str() + number.size() && std::isinf(v);
        out += huge ? AnsiString("1E4000") : number;
        i = end;
    }
    return out;
}

} // namespace

AnsiString PreparseE(const AnsiString& text, const TRewriteLog& log) {
    Trace(log, [&] { return "Before EEX preparsing: " + text; });
    const AnsiString out = ReplaceLoneLetter(CapHugeNumbers(text), 'E', "EVar");
    Trace(log, [&] { return "After EEX preparsing: " + out; });
    return out;
}

AnsiString PreparseI(const AnsiString& text, const TRewriteLog& log) {
    Trace(log, [&] { return "Before I preparsing: " + text; });
    const AnsiString out = ReplaceLoneLetter(text, 'I', "IVar");
    Trace(log, [&] { return "After I preparsing: " + out; });
    return out;
}

namespace {

// End of the argument that starts at from: the first "," or ")" outside
// quotes and outside brackets of any kind opened within it, or the end of
// the text.
std::size_t ArgumentEnd(const AnsiString& call, const std::vector<bool>& mask, std::size_t from) {
    int depth = 0;
    for (std::size_t p = from; p < call.size(); ++p) {
        if (mask[p]) continue;
        const char c = call[p];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) return p;
            --depth;
        } else if (c == ',' && depth == 0) {
            return p;
        }
    }
    return call.size();
}

// An argument that is one single-quoted part already.
bool IsSingleQuoted(const AnsiString& argument) {
    return argument.size() >= 2 && argument.front() == '\'' && argument.back() == '\'';
}

AnsiString SingleQuoted(const AnsiString& argument) {
    return IsSingleQuoted(argument) ? argument : "'" + argument + "'";
}

} // namespace

AnsiString PrepIntSimp(const AnsiString& call) {
    if (!StartsWithNoCase(call, 0, "INTS(")) return call;
    const std::vector<bool> mask = StringMask(call);
    const std::size_t first = 5;
    const std::size_t firstEnd = ArgumentEnd(call, mask, first);
    const AnsiString expression = call.substr(first, firstEnd - first);
    // An empty argument list has nothing to quote.
    if (expression.empty() && (firstEnd >= call.size() || call[firstEnd] == ')')) return call;
    AnsiString out = call.substr(0, first) + SingleQuoted(expression);
    if (firstEnd >= call.size() || call[firstEnd] != ',') return out + call.substr(firstEnd);
    const std::size_t second = firstEnd + 1;
    const std::size_t secondEnd = ArgumentEnd(call, mask, second);
    out += "," + SingleQuoted(call.substr(second, secondEnd - second));
    return out + call.substr(secondEnd);
}

AnsiString PreparseIntS(const AnsiString& text, const TRewriteLog& log) {
    Trace(log, [&] { return "Before IntS() preparsing: " + text; });
    bool any = false;
    for (std::size_t p = 0; p + 5 <= text.size() && !any; ++p)
        any = StartsWithNoCase(text, p, "INTS(");
    if (!any) {
        Trace(log, [&] { return "After IntS() preparsing: " + text; });
        return text;
    }
    AnsiString result = text;
    std::size_t from = 0;
    for (;;) {
        // An IntS call: "INTS(" in any case, outside quotes, not the tail of
        // a longer name (2IntS(...) is a product and still counts).
        const std::vector<bool> mask = StringMask(result);
        std::size_t start = AnsiString::npos;
        for (std::size_t p = from; p + 5 <= result.size(); ++p)
            if (!mask[p] && StartsWithNoCase(result, p, "INTS(") &&
                (p == 0 || !(IsLetter(result[p - 1]) || result[p - 1] == '_'))) {
                start = p;
                break;
            }
        if (start == AnsiString::npos) break;
        from = start + 5; // calls within the bounds are rewritten in their turn
        const std::size_t close = MatchingBracket(result, mask, start + 4);
        if (close == AnsiString::npos) continue; // left for the bracket check
        const AnsiString call = result.substr(start, close - start + 1);
        Trace(log, [&] { return "IntS() before convertion: " + call; });
        const AnsiString converted = PrepIntSimp(call);
        Trace(log, [&] { return "IntS() after convertion: " + converted; });
        result = result.substr(0, start) + converted + result.substr(close + 1);
        Trace(log, [&] {
            return "Rest of expression before convertion: " +
                   result.substr(start + converted.size());
        });
    }
    Trace(log, [&] { return "After IntS() preparsing: " + result; });
    return result;
}

AnsiString PreparseFormula(const AnsiString& text, const std::vector<AnsiString>& names,
                           const TRewriteLog& log) {
    AnsiString s = PreparseCommas(text);
    s = RemoveSpaces(s, log);
    s = PreparseComplex(s, log);
    s = PreparseMatrix(s, log);
    s = PreparseVector(s, log);
    s = PreparseAbs(s, log);
    s = PreparseLogic(s, names, log);
    s = PreparseE(s, log);
    s = PreparseI(s, log);
    return PreparseIntS(s, log);
}

} // namespace MathRewrite

#include "formula/Utokens.h"

#include <algorithm>
#include <cstring>

namespace {

// Character classes of the tokenizer. Only ASCII letters and digits count:
// bytes 128 to 255 are never letters or digits.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsSymbol(char c) {
    return c != '\0' && std::strchr("+-*/^&|!%()[]{}$<>=;,", c) != nullptr;
}

// An exponent letter belongs to a number only when a digit, or a sign and a
// digit, follows it: 1E-5 and 2.5E+3 are one number each (the engine writes
// numbers so and reads them back), while 2EXP(1) is 2 and EXP(1). Returns how
// many characters the exponent mark takes (1 or 2), 0 when it is no exponent.
std::size_t ExponentLength(const AnsiString& text, std::size_t p) {
    const char c = text[p];
    if (c != 'E' && c != 'e') return 0;
    if (p + 1 < text.size() && IsDigit(text[p + 1])) return 1;
    if (p + 2 < text.size() && (text[p + 1] == '+' || text[p + 1] == '-') && IsDigit(text[p + 2]))
        return 2;
    return 0;
}

} // namespace

std::unique_ptr<TMathToken> TMathToken::Clone() const {
    auto copy = std::make_unique<TMathToken>(Kind);
    copy->Value = Value;
    copy->Text = Text;
    return copy;
}

TMathToken* TMathTokenList::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

void TMathTokenList::Add(std::unique_ptr<TMathToken> token) {
    if (token) FItems.push_back(std::move(token));
}

bool TMathTokenList::Insert(int index, std::unique_ptr<TMathToken> token) {
    if (!token || index < 0 || index >= Count()) return false;
    FItems.insert(FItems.begin() + index, std::move(token));
    return true;
}

std::unique_ptr<TMathToken> TMathTokenList::Delete(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    auto token = std::move(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    return token;
}

std::unique_ptr<TMathToken> TMathTokenList::Remove(const TMathToken* token) {
    return Delete(IndexOf(token));
}

void TMathTokenList::Clear() {
    FItems.clear();
}

int TMathTokenList::IndexOf(const TMathToken* token) const {
    if (!token) return -1;
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)].get() == token) return i;
    return -1;
}

TMathToken* TMathTokenList::Next(const TMathToken* token) const {
    const int i = IndexOf(token);
    return i < 0 ? nullptr : Items(i + 1);
}

TMathToken* TMathTokenList::Prev(const TMathToken* token) const {
    const int i = IndexOf(token);
    return i < 0 ? nullptr : Items(i - 1);
}

int TMathTokenList::Find(int from, int to, bool caseSensitive, const AnsiString& text) const {
    if (from < 0 || to < 0 || from >= Count() || to >= Count() || to < from) return -1;
    const AnsiString wanted = caseSensitive ? text : UpperCase(text);
    for (int p = from; p <= to; ++p) {
        const AnsiString& t = FItems[static_cast<std::size_t>(p)]->Text;
        if ((caseSensitive ? t : UpperCase(t)) == wanted) return p;
    }
    return -1;
}

AnsiString TMathTokenList::Join(int from, int count, const AnsiString& separator) const {
    if (from < 0) from = 0;
    const int end = count < 0 ? Count() : std::min(Count(), from + count);
    AnsiString result;
    for (int p = from; p < end; ++p) {
        if (p > from) result += separator;
        result += FItems[static_cast<std::size_t>(p)]->Text;
    }
    return result;
}

// The state machine: each token starts in state 0, whose character picks the
// token's kind; characters of no class ("other") stay in state 0 and so glue
// onto the front of the token that follows them (":=" is one symbol token).
void TMathTokenList::Tokenize(const AnsiString& text) {
    Clear();
    const std::size_t n = text.size();
    std::size_t start = 0;
    while (start < n) {
        std::uint8_t state = tkUnclassified;
        std::size_t p = start;
        bool stop = false;
        while (!stop) {
            const char c = text[p];
            std::size_t take = 1;
            // A zero byte is a token of its own that no function takes, so
            // that it is a syntax error wherever it stands, strings included.
            if (c == '\0' && state != tkUnclassified) break;
            if (c == '\0') {
                state = tkSymbol;
                p += take;
                stop = true;
                break;
            }
            switch (state) {
            case tkUnclassified:
                if (IsDigit(c) || c == '.')
                    state = tkNumber;
                else if (IsLetter(c) || c == '_' || c == '@')
                    state = tkIdent;
                else if (c == '"')
                    state = tkString;
                else if (c == '\'')
                    state = tkExpression;
                else if (c == '#')
                    state = tkBased;
                else if (IsSymbol(c))
                    state = tkSymbol;
                break;
            case tkSymbol:
                stop = true;
                break;
            case tkIdent:
                stop = !(IsLetter(c) || IsDigit(c) || c == '_');
                break;
            case tkNumber:
                if (const std::size_t e = ExponentLength(text, p))
                    take = e;
                else
                    stop = !(IsDigit(c) || c == '.');
                break;
            case tkString:
            case tkExpression:
                if (c == (state == tkString ? '"' : '\'')) {
                    ++p; // the closing quote belongs to the token
                    stop = true;
                }
                break;
            case tkBased:
                stop = !(IsLetter(c) || IsDigit(c));
                break;
            }
            if (!stop) {
                p += take;
                if (p >= n) stop = true;
            }
        }
        auto token = std::make_unique<TMathToken>(state);
        token->Text = text.substr(start, p - start);
        Add(std::move(token));
        start = p;
    }
}

#pragma once
// Tokens of a formula text and the owning token list the compiler edits in
// place: it merges two-character operators, splits glued identifiers, inserts
// implicit multiplications and replaces each bound application by one
// node-reference token. Every parse-tree node keeps such a list of copies of
// its operand tokens.

#include "platform/SysUtils.h"

#include <cstdint>
#include <memory>
#include <vector>

// Token kinds: the final state of the tokenizer.
constexpr std::uint8_t tkUnclassified = 0; // only characters that begin no token
constexpr std::uint8_t tkSymbol = 1;       // one of the 21 symbol characters
constexpr std::uint8_t tkIdent = 2;        // letter, "_" or "@", then letters, digits, "_"
constexpr std::uint8_t tkNumber = 3;       // digit or ".", then digits, "." and exponents
constexpr std::uint8_t tkString = 4;       // double-quoted, quotes included
constexpr std::uint8_t tkExpression = 5;   // single-quoted, quotes included
constexpr std::uint8_t tkBased = 6;        // "#" followed by digits and letters

// Sub-codes the compiler gives identifier tokens.
constexpr std::int32_t tvFunction = 101; // the name of a function of the table
constexpr std::int32_t tvVariable = 102; // the name of a variable
constexpr std::int32_t tvNode = 103;     // a node reference "@N" + number

class TMathToken {
public:
    explicit TMathToken(std::uint8_t kind = tkUnclassified) : Kind(kind) {}
    // A new token with the same kind, sub-code and text; the caller owns it.
    std::unique_ptr<TMathToken> Clone() const;

    std::uint8_t Kind;
    std::int32_t Value = 0;
    AnsiString Text; // as it stands in the formula, quotes and "#" included
};

class TMathTokenList {
public:
    TMathTokenList() = default;
    TMathTokenList(const TMathTokenList&) = delete;
    TMathTokenList& operator=(const TMathTokenList&) = delete;
    ~TMathTokenList() { Clear(); }

    int Count() const { return static_cast<int>(FItems.size()); }
    // The token at index (0-based), borrowed; null outside the list.
    TMathToken* Items(int index) const;

    // Appends; a null token is ignored.
    void Add(std::unique_ptr<TMathToken> token);
    // Inserts before index. A null token or an index outside 0..Count()-1
    // leaves the list unchanged (Insert never appends) and the refused token
    // is destroyed; returns whether it went in.
    bool Insert(int index, std::unique_ptr<TMathToken> token);
    // Takes the entry at index out and hands it to the caller; null (and no
    // change) for an index outside the list.
    std::unique_ptr<TMathToken> Delete(int index);
    // Takes out the first entry that is this very token (identity, not text);
    // null when the token is not in the list.
    std::unique_ptr<TMathToken> Remove(const TMathToken* token);
    // Destroys every token.
    void Clear();

    // The token after / before the given one (found by identity); null when it
    // is the last / first one or not in the list.
    TMathToken* Next(const TMathToken* token) const;
    TMathToken* Prev(const TMathToken* token) const;

    // First position p, from <= p <= to, whose text equals text (compared
    // after upper-casing both unless caseSensitive); -1 when there is none or
    // the range does not lie within the list.
    int Find(int from, int to, bool caseSensitive, const AnsiString& text) const;
    // The texts of count tokens from position from, separated by separator.
    // from = -1 means 0, count = -1 the whole rest; the range stops at the end.
    AnsiString Join(int from, int count, const AnsiString& separator) const;

    // Clears the list and fills it with the tokens of text.
    void Tokenize(const AnsiString& text);

private:
    int IndexOf(const TMathToken* token) const;

    std::vector<std::unique_ptr<TMathToken>> FItems;
};

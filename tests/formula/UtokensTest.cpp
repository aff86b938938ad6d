/*
 * Tests the formula tokenizer and its token list. Tokenize replaces the list's contents with the
 * tokens cut from a text, each with a kind number and its text. The list owns its tokens and hands
 * them to the caller as unique_ptr on Delete and Remove. Next, Prev and Remove match tokens by
 * pointer identity, while Find searches an index range by text and Join concatenates a range with
 * a separator. Tokens and TThreeTokens turn a list into comparable pairs and give a fixed "a+b"
 * list.
 */
#include "formula/Utokens.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TTokens = std::vector<std::pair<AnsiString, int>>;

// Tokenizes the text and returns its tokens as (text, kind) pairs, which gtest can compare and
// print as a whole.
TTokens Tokens(const AnsiString& text) {
    TMathTokenList list;
    list.Tokenize(text);
    TTokens result;
    for (int i = 0; i < list.Count(); ++i)
        result.emplace_back(list.Items(i)->Text, list.Items(i)->Kind);
    return result;
}

// Makes a lone token with the given text, of kind tkIdent unless another is given, for Insert and
// Add, which take ownership.
std::unique_ptr<TMathToken> Token(const AnsiString& text, std::uint8_t kind = tkIdent) {
    auto token = std::make_unique<TMathToken>(kind);
    token->Text = text;
    return token;
}

// a, +, b as a list, with borrowed pointers to its tokens.
struct TThreeTokens {
    // The pointers borrow from list, which owns the tokens; they stay valid only while those
    // tokens remain in it.
    TThreeTokens() {
        list.Tokenize("a+b");
        a = list.Items(0);
        plus = list.Items(1);
        b = list.Items(2);
    }
    TMathTokenList list;
    TMathToken* a;
    TMathToken* plus;
    TMathToken* b;
};

} // namespace

TEST(Tokenizer, CutsTextIntoTokensOfEachKind) {
    struct TCase {
        AnsiString text;
        TTokens tokens;
    };
    const std::vector<TCase> cases = {
        {"", {}},
        {"R_s_l_t(2*x)", {{"R_s_l_t", 2}, {"(", 1}, {"2", 3}, {"*", 1}, {"x", 2}, {")", 1}}},
        {"'a+b'", {{"'a+b'", 5}}},
        {"#FFH", {{"#FFH", 6}}},
        {"#1a.5", {{"#1a", 6}, {".5", 3}}},
        {"\"abc\"d", {{"\"abc\"", 4}, {"d", 2}}},
        // quotes of the other kind do not close a quoted part
        {"\"a'b\"c", {{"\"a'b\"", 4}, {"c", 2}}},
        {"'a\"b'", {{"'a\"b'", 5}}},
        // a missing closing quote runs to the end
        {"\"abc+1", {{"\"abc+1", 4}}},
        {"'x", {{"'x", 5}}},
        // "other" characters glue onto the front of the next token
        {"x:=1", {{"x", 2}, {":=", 1}, {"1", 3}}},
        {"x?y", {{"x", 2}, {"?y", 2}}},
        {"\xE9"
         "5",
         {{"\xE9"
           "5",
           3}}},
        {" a", {{" a", 2}}},
        // only a run of them at the very end is a token of kind 0
        {"a \t", {{"a", 2}, {" \t", 0}}},
        {"x\x7F", {{"x", 2}, {"\x7F", 0}}},
        // every symbol is a token of its own
        {"+-*/^&|!%()[]{}$<>=;,",
         {{"+", 1}, {"-", 1}, {"*", 1}, {"/", 1}, {"^", 1}, {"&", 1}, {"|", 1},
          {"!", 1}, {"%", 1}, {"(", 1}, {")", 1}, {"[", 1}, {"]", 1}, {"{", 1},
          {"}", 1}, {"$", 1}, {"<", 1}, {">", 1}, {"=", 1}, {";", 1}, {",", 1}}},
        // identifiers: one leading "@" at most
        {"@N12", {{"@N12", 2}}},
        {"@N1@2", {{"@N1", 2}, {"@2", 2}}},
        {"_a1", {{"_a1", 2}}},
        {"1_a", {{"1", 3}, {"_a", 2}}},
        {"a.b", {{"a", 2}, {".", 3}, {"b", 2}}},
        {"2.5.1", {{"2.5.1", 3}}},
        // an exponent needs a digit, or a sign and a digit, after its letter
        {"1E-5", {{"1E-5", 3}}},
        {"2.5E+3*x", {{"2.5E+3", 3}, {"*", 1}, {"x", 2}}},
        {"1e5x", {{"1e5", 3}, {"x", 2}}},
        {"2EXP(1)", {{"2", 3}, {"EXP", 2}, {"(", 1}, {"1", 3}, {")", 1}}},
        {"2e", {{"2", 3}, {"e", 2}}},
        {"1E+", {{"1", 3}, {"E", 2}, {"+", 1}}},
        {"1E-x", {{"1", 3}, {"E", 2}, {"-", 1}, {"x", 2}}},
        {"1E5E3", {{"1E5E3", 3}}},
    };
    // Each failure prints its input text, so the failing case is named.
    for (const TCase& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(Tokenizer, TokenizeReplacesTheListAndTokensStartUnclassified) {
    TMathTokenList list;
    list.Tokenize("a+b");
    list.Tokenize("x");
    ASSERT_EQ(list.Count(), 1);
    // A token from Tokenize has Value 0 until something classifies it.
    EXPECT_EQ(list.Items(0)->Value, 0);
    list.Tokenize("");
    EXPECT_EQ(list.Count(), 0);
}

TEST(TokenList, CloneCopiesKindValueAndText) {
    TMathToken token(tkIdent);
    EXPECT_EQ(token.Value, 0);
    EXPECT_EQ(token.Text, "");
    token.Value = tvVariable;
    token.Text = "x";
    const auto copy = token.Clone();
    EXPECT_EQ(copy->Kind, tkIdent);
    EXPECT_EQ(copy->Value, tvVariable);
    EXPECT_EQ(copy->Text, "x");
}

TEST(TokenList, AddAppendsAndInsertNeverDoes) {
    TThreeTokens t;
    // A null token is ignored, so the count stays 3.
    t.list.Add(nullptr);
    EXPECT_EQ(t.list.Count(), 3);
    // Insert only puts a token before an existing one: index 3 of a three-token list, -1 and a
    // null token are all refused, which leaves appending to Add.
    EXPECT_FALSE(t.list.Insert(3, Token("c")));
    EXPECT_FALSE(t.list.Insert(-1, Token("c")));
    EXPECT_FALSE(t.list.Insert(0, nullptr));
    EXPECT_EQ(t.list.Join(-1, -1, " "), "a + b");
    // Index 2 holds "b", so "c" lands between "+" and "b".
    EXPECT_TRUE(t.list.Insert(2, Token("c")));
    EXPECT_TRUE(t.list.Insert(0, Token("d")));
    t.list.Add(Token("e"));
    EXPECT_EQ(t.list.Join(-1, -1, " "), "d a + c b e");
    // The list now holds six tokens, so index 6 is one past the end.
    EXPECT_EQ(t.list.Items(6), nullptr);
    EXPECT_EQ(t.list.Items(-1), nullptr);
}

TEST(TokenList, DeleteAndRemoveHandOverTheToken) {
    TThreeTokens t;
    // Delete hands over the very token the list held, now owned by the caller; afterwards the list
    // is "a", "b", so index 2 is out of range.
    std::unique_ptr<TMathToken> plus = t.list.Delete(1);
    EXPECT_EQ(plus.get(), t.plus);
    EXPECT_EQ(plus->Text, "+");
    EXPECT_EQ(t.list.Delete(2), nullptr);
    EXPECT_EQ(t.list.Delete(-1), nullptr);
    // Remove compares pointers, so a token no longer in the list is not found.
    EXPECT_EQ(t.list.Remove(plus.get()), nullptr); // no longer in the list
    EXPECT_EQ(t.list.Remove(nullptr), nullptr);

    // identity, not text: the second "a" goes
    t.list.Add(Token("a"));
    TMathToken* second = t.list.Items(2);
    std::unique_ptr<TMathToken> removed = t.list.Remove(second);
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(t.list.Items(0), t.a);
    EXPECT_EQ(t.list.Join(-1, -1, ","), "a,b");

    t.list.Clear();
    EXPECT_EQ(t.list.Count(), 0);
    EXPECT_EQ(removed->Text, "a"); // a token taken out outlives the list's Clear
}

TEST(TokenList, NextAndPrevFollowIdentity) {
    TThreeTokens t;
    EXPECT_EQ(t.list.Next(t.a), t.plus);
    EXPECT_EQ(t.list.Next(t.plus), t.b);
    EXPECT_EQ(t.list.Next(t.b), nullptr);
    EXPECT_EQ(t.list.Prev(t.b), t.plus);
    EXPECT_EQ(t.list.Prev(t.a), nullptr);
    // A token with the same text as "a" but not in the list has no neighbours, because the lookup
    // is by pointer.
    TMathToken stranger(tkIdent);
    stranger.Text = "a";
    EXPECT_EQ(t.list.Next(&stranger), nullptr);
    EXPECT_EQ(t.list.Prev(&stranger), nullptr);
    EXPECT_EQ(t.list.Next(nullptr), nullptr);
}

// The tokens are SIN(0) ((1) x(2) )(3) +(4) sin(5) ((6) y(7) )(8), nine in all; true makes the
// match case-sensitive and both range ends are included, so Find(5, 5) finds 5 and Find(0, 4,
// true) stops before it.
TEST(TokenList, FindSearchesARangeWithOrWithoutCase) {
    TMathTokenList list;
    list.Tokenize("SIN(x)+sin(y)");
    EXPECT_EQ(list.Find(0, 8, false, "sin"), 0);
    EXPECT_EQ(list.Find(1, 8, false, "sin"), 5);
    EXPECT_EQ(list.Find(0, 8, true, "sin"), 5);
    EXPECT_EQ(list.Find(0, 4, true, "sin"), -1);
    EXPECT_EQ(list.Find(5, 5, true, "sin"), 5);
    // A reversed range finds nothing.
    EXPECT_EQ(list.Find(2, 1, false, "x"), -1);
    // An end equal to Count is one past the last index, and the whole search then gives -1 even
    // though "x" is at 2.
    EXPECT_EQ(list.Find(0, list.Count(), false, "x"), -1);
    EXPECT_EQ(list.Find(-1, 3, false, "x"), -1);
    EXPECT_EQ(list.Find(0, 8, false, "z"), -1);
    TMathTokenList empty;
    EXPECT_EQ(empty.Find(0, 0, false, "x"), -1);
}

TEST(TokenList, JoinTakesARangeAndDropsTheLastSeparator) {
    TThreeTokens t;
    const AnsiString dot = "\xB7"; // the trace's "·" in the system's code page
    EXPECT_EQ(t.list.Join(-1, -1, dot), "a\xB7+\xB7"
                                        "b");
    // An end of -1 runs to the last token, and an empty separator joins "+" and "b" directly.
    EXPECT_EQ(t.list.Join(1, -1, ""), "+b");
    EXPECT_EQ(t.list.Join(1, 1, ", "), "+");
    // An end past the last index is cut back to it, giving "+, b".
    EXPECT_EQ(t.list.Join(1, 10, ", "), "+, b");
    EXPECT_EQ(t.list.Join(0, 0, ", "), "");
    // A start past the last token gives the empty string.
    EXPECT_EQ(t.list.Join(3, -1, ", "), "");
    EXPECT_EQ(TMathTokenList().Join(-1, -1, dot), "");
}

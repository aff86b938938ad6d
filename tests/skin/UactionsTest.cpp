/*
 * Checks the skin action tables against text copies written in the form skin authors see. The name
 * table and the function catalogue must hold each pair in the same order, followed by a closing
 * entry. Name lookup must ignore letter case but accept only exact names, and the editor's list
 * must leave out three names. ParsePairs turns each text copy into pairs, and both table tests
 * compare those pairs entry by entry.
 */
#include "skin/Uactions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

// The published vocabulary, as written for skin authors: "name" code; ...
static const char* const kActionNames =
    R"tbl("btn0" 0; "btn1" 1; "btn2" 2; "btn3" 3; "btn4" 4; "btn5" 5; "btn6" 6; "btn7" 7; "btn8" 8; "btn9" 9; "btnDot" 10; "btnSeparator" 140; "btnEnter" 26; "btnCancel" 31; "btnBackSpace" 27; "btnDel" 28; "btnClear" 29; "btnClose" 30; "btnAdd" 13; "btn+" 13; "btnSub" 14; "btn-" 14; "btnMul" 15; "btn*" 15; "btnDiv" 16; "btn/" 16; "btnPerc" 142; "btn%" 142; "btnFactorial" 143; "btn!" 143; "btnSet" 141; "btn=" 141; "btnF1" 82; "btnF2" 83; "btnF3" 84; "btnF4" 85; "btnF5" 86; "btnF6" 87; "btnApps" 68; "btnMode" 69; "btnTool" 70; "btnVar" 71; "btnSto" 72; "btnNxt" 73; "btnPlot" 151; "btnHist" 63; "btnCmd" 64; "btnCat" 65; "btnEqw" 66; "btnSymb" 67; "btnPlusMinus" 11; "btnX" 12; "btn1perX" 32; "btnYpowX" 60; "btnExp" 37; "btnLn" 36; "btnSqrt" 33; "btnXpow2" 91; "btnXRoot" 34; "btnSin" 40; "btnASin" 44; "btnSinH" 48; "btnArgSH" 52; "btnCos" 41; "btnACos" 45; "btnCosH" 49; "btnArgCH" 53; "btnTan" 42; "btnATan" 46; "btnTahH" 50; "btnArgTH" 54; "btnIntegral" 115; "btnCTan" 43; "btnACTan" 47; "btnCTanH" 51; "btnArgCTH" 55; "btnEex" 61; "btnALog" 38; "btnLog" 35; "btnArg" 17; "btnConj" 18; "btnInv" 20; "btnNorm" 19; "btnAbs" 39; "btnRoLBrace" 94; "btn(" 94; "btnRoRBrace" 95; "btn)" 95; "btnSqLBrace" 97; "btn[" 97; "btnSqRBrace" 98; "btn]" 98; "btnRndBracket" 96; "btnRndBraces" 96; "btn()" 96; "btnSqrBracket" 99; "btnSqrBraces" 99; "btn[]" 99; "btnKlamry" 102; "btn{}" 102; "btnAbsBracket" 101; "btn||" 101; "btnAbsBrace" 100; "btn|" 100; "btnQuotas" 103; "btnExpression" 104; "btnEq" 105; "btnNEq" 106; "btnLess" 107; "btnLessEq" 108; "btnGreat" 109; "btnGreatEq" 110; "btnSum" 21; "btnAvg" 23; "btnMax" 25; "btnMin" 24; "btnSpace" 62; "btnPi" 121; "btnE" 122; "btnI" 123; "btnRe" 124; "btnIm" 125; "btnHash" 126; "btn2Hex" 127; "btn2Oct" 128; "btn2Bin" 129; "btn2Dec" 130; "btnBase" 92; "btnDeg2Rad" 131; "btnRad2Deg" 132; "btnDeg" 133; "btnRad" 134; "btnDegRad" 135; "btnDefVar" 116; "btnDelVar" 117; "btnDefAssign" 118; "btnEdit" 138; "btnCopy" 146; "btnPaste" 147; "btnUndo" 148; "btnEcho" 144; "btnDrop" 145; "btnSwap" 149; "btn2Top" 150; "btnAns" 93; "btnMode1" 89; "btnMode2" 90; "btnAlpha" 88; "btnUp" 74; "btnDown" 75; "btnLeft" 76; "btnRight" 77; "btnHome" 78; "btnEnd" 79; "btnMinimize" 139; "btnUser" 153; "btnEntry" 154.)tbl";
// The function catalogue in the same notation. A name here may contain blanks, a dash or even a
// semicolon, because only the closing quote ends a name.
static const char* const kCatalogue =
    R"tbl("!" 143; "#" 126; "%" 142; "^" 60; "=" 141; ":=" 118; "==" 105; "<>" 106; "<=" 108; ">=" 110; "<" 107; ">" 109; "+" 13; "-" 14; "*" 15; "/" 16; "ACOS()" 45; "ACTAN()" 47; "ALOG()" 38; "AND" 111; "ANS()" 93; "ARG()" 17; "ARGCH()" 53; "ARGCTH()" 55; "ARGSH()" 52; "ARGTH()" 54; "ASIN()" 44; "ATAN()" 46; "AVG()" 23; "BIN()" 129; "CONJ()" 18; "COS()" 41; "COSH()" 49; "CROSS()" 120; "CSEC()" 57; "CSECH()" 59; "CTAN()" 43; "CTANH()" 51; "DEC()" 130; "DEFVAR()" 116; "DEG2RAD()" 131; "DELVAR()" 117; "DIV()" 113; "DOT()" 119; "EXP()" 37; "HEX()" 127; "IM()" 125; "INTS() - Simpson Integr" 115; "INV()" 20; "LOG()" 35; "LN()" 36; "MAX()" 25; "MIN()" 24; "MOD()" 114; "NORM()" 19; "OCT()" 128; "OR" 112; "PROD()" 22; "RAD2DEG()" 132; "RE()" 124; "SEC()" 56; "SECH()" 58; "SIN()" 40; "SINH()" 48; "SQRT()" 33; "SUM()" 21; "TAN()" 42; "TANH()" 50; "XROOT(;)" 34.)tbl";

// The pairs "name" code of a table, each ended by ";" or ".".
static std::vector<std::pair<std::string, int>> ParsePairs(const std::string& text) {
    std::vector<std::pair<std::string, int>> pairs;
    // A pair is an opening quote, the name up to the next quote, one blank, then the code up to
    // the next ";" or ".". For "btn0" 0; the quote is at 0, close is 5, the code starts at 7 and
    // end is 8, giving ("btn0", 0).
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        // The search for the end mark starts after the closing quote and its blank, so the ";"
        // inside a name such as "XROOT(;)" is not taken for it.
        const std::size_t end = text.find_first_of(";.", close + 2);
        pairs.emplace_back(text.substr(open + 1, close - open - 1),
                           std::stoi(text.substr(close + 2, end - close - 2)));
        // The next pair begins at the first quote after the end mark; when no quote is left, npos
        // ends the loop.
        open = text.find('"', end);
    }
    return pairs;
}

TEST(Actions, NameTableHoldsEveryNameInOrder) {
    const auto expected = ParsePairs(kActionNames);
    // 157 is the number of pairs in kActionNames. The table has one more entry, at index 157, with
    // the name "?" and code acNone, which closes it.
    ASSERT_EQ(expected.size(), 157u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ActionNameTable[i].Name, expected[i].first) << i;
        EXPECT_EQ(ActionNameTable[i].Code, expected[i].second) << expected[i].first;
    }
    EXPECT_STREQ(ActionNameTable[157].Name, "?");
    EXPECT_EQ(ActionNameTable[157].Code, acNone);
}

TEST(Actions, CatalogueHoldsEveryEntryInOrder) {
    const auto expected = ParsePairs(kCatalogue);
    ASSERT_EQ(expected.size(), 69u);
    // FunctionCatalogueCount does not include the closing entry: it returns 69 while index 69
    // still exists and holds acNone.
    ASSERT_EQ(FunctionCatalogueCount(), 69);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(FunctionCatalogueTable[i].Name, expected[i].first) << i;
        EXPECT_EQ(FunctionCatalogueTable[i].Code, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(FunctionCatalogueTable[69].Code, acNone);
}

TEST(Actions, LookupIgnoresCase) {
    // Any letter case matches, but only the exact name does. A trailing blank, the empty name, the
    // closing "?" and an unknown name all give 155, a code that no name in kActionNames carries.
    const std::pair<const char*, int> cases[] = {
        {"btnAdd", 13}, {"BTNADD", 13},      {"bTnAdD", 13},   {"btn+", 13},
        {"btnF1", 82},  {"btnEntry", 154},   {"BTN0", 0},      {"?", 155},
        {"", 155},      {"btnNothing", 155}, {"btnAdd ", 155},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionCodeOf(c.first), c.second) << c.first;
    // 'R' has the character code 82, the same value as the btnF1 entry above.
    EXPECT_EQ(ActionCodeOf("btnF1"), 'R');
}

TEST(Actions, EditorOffersTheNamesLessThree) {
    // 154 is the 157 names less the three left out. The first and last names show that the order
    // of kActionNames is kept at both ends.
    const auto names = EditorActionNames();
    EXPECT_EQ(names.size(), 154u);
    for (const char* only : {"btn2Dec", "btnDelVar", "btnDefAssign"})
        EXPECT_EQ(std::find(names.begin(), names.end(), only), names.end()) << only;
    EXPECT_EQ(names.front(), "btn0");
    EXPECT_EQ(names.back(), "btnEntry");
}

/*
 * Holds two tables that map names to action codes, and the lookups over them. ActionNameTable maps
 * skin button names, often with several aliases for one action, and ends at the "?" record;
 * FunctionCatalogueTable lists operators and function entries with their actions and ends at an
 * empty name with acNone. ActionCodeOf builds a case-insensitive map from the first table once.
 * EditorActionNames lists that table's names, and TypedCharAction maps a typed character to a
 * button name and resolves it through ActionCodeOf, so it follows any change to those names.
 */
#include "skin/Uactions.h"

#include <cstring>
#include <unordered_map>

// clang-format off
const TActionRecord ActionNameTable[158] = {
    {"btn0", ac0},
    {"btn1", ac1},
    {"btn2", ac2},
    {"btn3", ac3},
    {"btn4", ac4},
    {"btn5", ac5},
    {"btn6", ac6},
    {"btn7", ac7},
    {"btn8", ac8},
    {"btn9", ac9},
    {"btnDot", acDot},
    {"btnSeparator", acSeparator},
    {"btnEnter", acEnter},
    {"btnCancel", acCancel},
    {"btnBackSpace", acBackSpace},
    {"btnDel", acDel},
    {"btnClear", acClear},
    {"btnClose", acClose},
    {"btnAdd", acAdd},
    {"btn+", acAdd},
    {"btnSub", acSub},
    {"btn-", acSub},
    {"btnMul", acMul},
    {"btn*", acMul},
    {"btnDiv", acDiv},
    {"btn/", acDiv},
    {"btnPerc", acPerc},
    {"btn%", acPerc},
    {"btnFactorial", acFactorial},
    {"btn!", acFactorial},
    {"btnSet", acSet},
    {"btn=", acSet},
    {"btnF1", acF1},
    {"btnF2", acF2},
    {"btnF3", acF3},
    {"btnF4", acF4},
    {"btnF5", acF5},
    {"btnF6", acF6},
    {"btnApps", acApps},
    {"btnMode", acMode},
    {"btnTool", acTool},
    {"btnVar", acVar},
    {"btnSto", acSto},
    {"btnNxt", acNxt},
    {"btnPlot", acPlot},
    {"btnHist", acHist},
    {"btnCmd", acCmd},
    {"btnCat", acCat},
    {"btnEqw", acEqw},
    {"btnSymb", acSymb},
    {"btnPlusMinus", acChangeSign},
    {"btnX", acX},
    {"btn1perX", acOnePerX},
    {"btnYpowX", acYPowX},
    {"btnExp", acExp},
    {"btnLn", acLn},
    {"btnSqrt", acSqrt},
    {"btnXpow2", acXPow2},
    {"btnXRoot", acXRoot},
    {"btnSin", acSin},
    {"btnASin", acASin},
    {"btnSinH", acSinH},
    {"btnArgSH", acArgSH},
    {"btnCos", acCos},
    {"btnACos", acACos},
    {"btnCosH", acCosH},
    {"btnArgCH", acArgCH},
    {"btnTan", acTan},
    {"btnATan", acATan},
    {"btnTahH", acTanH},
    {"btnArgTH", acArgTH},
    {"btnIntegral", acIntegral},
    {"btnCTan", acCTan},
    {"btnACTan", acACTan},
    {"btnCTanH", acCTanH},
    {"btnArgCTH", acArgCTH},
    {"btnEex", acEex},
    {"btnALog", acALog},
    {"btnLog", acLog},
    {"btnArg", acArg},
    {"btnConj", acConj},
    {"btnInv", acInv},
    {"btnNorm", acNorm},
    {"btnAbs", acAbs},
    {"btnRoLBrace", acRoLBrace},
    {"btn(", acRoLBrace},
    {"btnRoRBrace", acRoRBrace},
    {"btn)", acRoRBrace},
    {"btnSqLBrace", acSqLBrace},
    {"btn[", acSqLBrace},
    {"btnSqRBrace", acSqRBrace},
    {"btn]", acSqRBrace},
    {"btnRndBracket", acRndBracket},
    {"btnRndBraces", acRndBracket},
    {"btn()", acRndBracket},
    {"btnSqrBracket", acSqrBracket},
    {"btnSqrBraces", acSqrBracket},
    {"btn[]", acSqrBracket},
    {"btnKlamry", acKlamry},
    {"btn{}", acKlamry},
    {"btnAbsBracket", acAbsBracket},
    {"btn||", acAbsBracket},
    {"btnAbsBrace", acAbsBrace},
    {"btn|", acAbsBrace},
    {"btnQuotas", acQuotas},
    {"btnExpression", acExpression},
    {"btnEq", acEq},
    {"btnNEq", acNEq},
    {"btnLess", acLess},
    {"btnLessEq", acLessEq},
    {"btnGreat", acGreat},
    {"btnGreatEq", acGreatEq},
    {"btnSum", acSum},
    {"btnAvg", acAvg},
    {"btnMax", acMax},
    {"btnMin", acMin},
    {"btnSpace", acSpace},
    {"btnPi", acPi},
    {"btnE", acE},
    {"btnI", acI},
    {"btnRe", acRe},
    {"btnIm", acIm},
    {"btnHash", acHash},
    {"btn2Hex", acToHex},
    {"btn2Oct", acToOct},
    {"btn2Bin", acToBin},
    {"btn2Dec", acToDec},
    {"btnBase", acBase},
    {"btnDeg2Rad", acDeg2Rad},
    {"btnRad2Deg", acRad2Deg},
    {"btnDeg", acDeg},
    {"btnRad", acRad},
    {"btnDegRad", acDegRad},
    {"btnDefVar", acDefVar},
    {"btnDelVar", acDelVar},
    {"btnDefAssign", acDefAssign},
    {"btnEdit", acEdit},
    {"btnCopy", acCopy},
    {"btnPaste", acPaste},
    {"btnUndo", acUndo},
    {"btnEcho", acEcho},
    {"btnDrop", acDrop},
    {"btnSwap", acSwap},
    {"btn2Top", acToTop},
    {"btnAns", acAns},
    {"btnMode1", acShift1},
    {"btnMode2", acShift2},
    {"btnAlpha", acAlpha},
    {"btnUp", acUp},
    {"btnDown", acDown},
    {"btnLeft", acLeft},
    {"btnRight", acRight},
    {"btnHome", acHome},
    {"btnEnd", acEnd},
    {"btnMinimize", acMinimize},
    {"btnUser", acUser},
    {"btnEntry", acEntry},
    {"?", acNone},
};

// FunctionCatalogueCount stops at the first acNone code, so only the final terminator may carry
// it.
const TActionRecord FunctionCatalogueTable[70] = {
    {"!", acFactorial},
    {"#", acHash},
    {"%", acPerc},
    {"^", acYPowX},
    {"=", acSet},
    {":=", acDefAssign},
    {"==", acEq},
    {"<>", acNEq},
    {"<=", acLessEq},
    {">=", acGreatEq},
    {"<", acLess},
    {">", acGreat},
    {"+", acAdd},
    {"-", acSub},
    {"*", acMul},
    {"/", acDiv},
    {"ACOS()", acACos},
    {"ACTAN()", acACTan},
    {"ALOG()", acALog},
    {"AND", acAnd},
    {"ANS()", acAns},
    {"ARG()", acArg},
    {"ARGCH()", acArgCH},
    {"ARGCTH()", acArgCTH},
    {"ARGSH()", acArgSH},
    {"ARGTH()", acArgTH},
    {"ASIN()", acASin},
    {"ATAN()", acATan},
    {"AVG()", acAvg},
    {"BIN()", acToBin},
    {"CONJ()", acConj},
    {"COS()", acCos},
    {"COSH()", acCosH},
    {"CROSS()", acCrossProduct},
    {"CSEC()", acCSec},
    {"CSECH()", acCSecH},
    {"CTAN()", acCTan},
    {"CTANH()", acCTanH},
    {"DEC()", acToDec},
    {"DEFVAR()", acDefVar},
    {"DEG2RAD()", acDeg2Rad},
    {"DELVAR()", acDelVar},
    {"DIV()", acIntDiv},
    {"DOT()", acDotProduct},
    {"EXP()", acExp},
    {"HEX()", acToHex},
    {"IM()", acIm},
    {"INTS() - Simpson Integr", acIntegral},
    {"INV()", acInv},
    {"LOG()", acLog},
    {"LN()", acLn},
    {"MAX()", acMax},
    {"MIN()", acMin},
    {"MOD()", acMod},
    {"NORM()", acNorm},
    {"OCT()", acToOct},
    {"OR", acOr},
    {"PROD()", acProd},
    {"RAD2DEG()", acRad2Deg},
    {"RE()", acRe},
    {"SEC()", acSec},
    {"SECH()", acSecH},
    {"SIN()", acSin},
    {"SINH()", acSinH},
    {"SQRT()", acSqrt},
    {"SUM()", acSum},
    {"TAN()", acTan},
    {"TANH()", acTanH},
    {"XROOT(;)", acXRoot},
    {"", acNone},
};
// clang-format on

// A skin names an action for each of its buttons' three: the names are
// looked up by their capitals, not compared with the table's one by one.
std::uint8_t ActionCodeOf(const AnsiString& name) {
    // Built on the first call and then shared; C++ runs the initialization of a local static once,
    // even with concurrent callers.
    static const std::unordered_map<AnsiString, std::uint8_t> codes = [] {
        std::unordered_map<AnsiString, std::uint8_t> byName;
        // The loop stops at the "?" record, so that terminator never becomes a name to look up.
        for (const TActionRecord* r = ActionNameTable; std::strcmp(r->Name, "?") != 0; ++r)
            byName.emplace(UpperCase(r->Name), r->Code); // the first of a name counts
        return byName;
    }();
    // Example: "btnadd" and "BTNADD" both find btnAdd and give acAdd, "btn+" gives acAdd through
    // its alias, and a name not in the table gives acNone.
    const auto it = codes.find(UpperCase(name));
    return it == codes.end() ? std::uint8_t(acNone) : it->second;
}

// Returns the names of ActionNameTable in table order, aliases included, leaving out the three
// listed below and the "?" terminator.
std::vector<AnsiString> EditorActionNames() {
    // Names only the calculator's own table carries.
    static const char* const kCalculatorOnly[] = {"btn2Dec", "btnDelVar", "btnDefAssign"};
    std::vector<AnsiString> names;
    for (const TActionRecord* r = ActionNameTable; std::strcmp(r->Name, "?") != 0; ++r) {
        bool skip = false;
        // A plain scan of the three names, enough for a list this short.
        for (const char* only : kCalculatorOnly)
            skip = skip || std::strcmp(r->Name, only) == 0;
        // Names keep the table's spelling and case, not the capitals that ActionCodeOf compares.
        if (!skip) names.emplace_back(r->Name);
    }
    return names;
}

int FunctionCatalogueCount() {
    int n = 0;
    // Counts the entries before the {"", acNone} terminator, which is itself not counted.
    while (FunctionCatalogueTable[n].Code != acNone)
        ++n;
    return n;
}

// Returns acNone for any character not listed, digits and letters included.
std::uint8_t TypedCharAction(int ch) {
    // "=" ends a calculation as Enter does; "," is the decimal key as on the
    // numeric pad, so ";" is the argument separator. A sign that only a
    // template enters goes to the template's key ("{" and "}" to "{;}").
    static const struct {
        char Char;
        const char* Action;
    } kTypedChars[] = {
        {'+', "btnAdd"},       {'-', "btnSub"},      {'*', "btnMul"},         {'/', "btnDiv"},
        {'%', "btnPerc"},      {'^', "btnYpowX"},    {'(', "btnRoLBrace"},    {')', "btnRoRBrace"},
        {'!', "btnFactorial"}, {'=', "btnEnter"},    {'.', "btnDot"},         {',', "btnDot"},
        {'[', "btnSqLBrace"},  {']', "btnSqRBrace"}, {'{', "btnKlamry"},      {'}', "btnKlamry"},
        {'|', "btnAbsBrace"},  {'"', "btnQuotas"},   {'\'', "btnExpression"}, {';', "btnSeparator"},
        {'<', "btnLess"},      {'>', "btnGreat"},
    };
    for (const auto& entry : kTypedChars)
        if (ch == static_cast<unsigned char>(entry.Char)) return ActionCodeOf(entry.Action);
    return acNone;
}

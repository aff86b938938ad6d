#pragma once
// Action codes: everything a user does becomes a one-byte code. Skins bind
// action names to buttons; the function catalogue menu produces codes too.
// Both programs share these tables (the skin editor offers the names less
// three that only the calculator knows).

#include "platform/SysUtils.h"

#include <cstdint>
#include <vector>

// The action codes by name. The numbers are the skins' vocabulary (the
// name table below binds names to them) and the state file's: never
// renumber them.
enum TActionCode : std::uint8_t {
    ac0 = 0, // digits 0 to 9
    ac1,
    ac2,
    ac3,
    ac4,
    ac5,
    ac6,
    ac7,
    ac8,
    ac9,
    acDot = 10, // the decimal point
    acChangeSign = 11,
    acX = 12, // the variable X
    acAdd = 13,
    acSub = 14,
    acMul = 15,
    acDiv = 16,
    acArg = 17,
    acConj = 18,
    acNorm = 19,
    acInv = 20,
    acSum = 21,
    acProd = 22,
    acAvg = 23,
    acMin = 24,
    acMax = 25,
    acEnter = 26,
    acBackSpace = 27,
    acDel = 28,
    acClear = 29,
    acClose = 30, // ends the program when no screen consumes it
    acCancel = 31,
    acOnePerX = 32,
    acSqrt = 33,
    acXRoot = 34,
    acLog = 35,
    acLn = 36,
    acExp = 37,
    acALog = 38,
    acAbs = 39,
    acSin = 40,
    acCos = 41,
    acTan = 42,
    acCTan = 43,
    acASin = 44,
    acACos = 45,
    acATan = 46,
    acACTan = 47,
    acSinH = 48,
    acCosH = 49,
    acTanH = 50,
    acCTanH = 51,
    acArgSH = 52,
    acArgCH = 53,
    acArgTH = 54,
    acArgCTH = 55,
    acSec = 56,
    acCSec = 57,
    acSecH = 58,
    acCSecH = 59,
    acYPowX = 60,
    acEex = 61, // exponent entry
    acSpace = 62,
    acHist = 63,
    acCmd = 64,
    acCat = 65, // the function catalogue menu
    acEqw = 66,
    acSymb = 67,
    acApps = 68,
    acMode = 69, // the mode dialog
    acTool = 70,
    acVar = 71, // the variables menu
    acSto = 72,
    acNxt = 73,
    acUp = 74,
    acDown = 75,
    acLeft = 76,
    acRight = 77,
    acHome = 78,
    acEnd = 79,
    acFirstControl = 80, // of an LCD dialog
    acLastControl = 81,
    acF1 = 82, // soft keys 1 to 6: the character codes of "R" to "W"
    acF2 = 83,
    acF3 = 84,
    acF4 = 85,
    acF5 = 86,
    acF6 = 87,
    acAlpha = 88, // the ALPHA shift
    acShift1 = 89,
    acShift2 = 90,
    acXPow2 = 91,
    acBase = 92, // the base functions menu
    acAns = 93,
    acRoLBrace = 94,    // "("
    acRoRBrace = 95,    // ")"
    acRndBracket = 96,  // "()"
    acSqLBrace = 97,    // "["
    acSqRBrace = 98,    // "]"
    acSqrBracket = 99,  // "[]"
    acAbsBrace = 100,   // "|"
    acAbsBracket = 101, // "||"
    acKlamry = 102,     // "{}"
    acQuotas = 103,
    acExpression = 104,
    acEq = 105,  // "=="
    acNEq = 106, // "<>"
    acLess = 107,
    acLessEq = 108,
    acGreat = 109,
    acGreatEq = 110,
    acAnd = 111,
    acOr = 112,
    acIntDiv = 113, // DIV
    acMod = 114,
    acIntegral = 115, // Simpson integral
    acDefVar = 116,
    acDelVar = 117,
    acDefAssign = 118, // ":="
    acDotProduct = 119,
    acCrossProduct = 120,
    acPi = 121,
    acE = 122,
    acI = 123,
    acRe = 124,
    acIm = 125,
    acHash = 126, // "#"
    acToHex = 127,
    acToOct = 128,
    acToBin = 129,
    acToDec = 130,
    acDeg2Rad = 131,
    acRad2Deg = 132,
    acDeg = 133,
    acRad = 134,
    acDegRad = 135, // the angle measure menu
    acOK = 136,     // soft key OK
    acSelect = 137, // a dialog's soft key SELCT
    acEdit = 138,
    acMinimize = 139,
    acSeparator = 140, // between function arguments
    acSet = 141,       // "="
    acPerc = 142,
    acFactorial = 143,
    acEcho = 144,
    acDrop = 145,
    acCopy = 146,
    acPaste = 147,
    acUndo = 148,
    acSwap = 149,
    acToTop = 150,
    acPlot = 151,     // the plot dialog
    acNoAction = 152, // accepted silently
    acUser = 153,
    acEntry = 154,
    acNone = 155, // no action, or a code a screen has consumed
};

// The calculating modes (the status row, the mode dialog, a skin's start
// mode and the state file): 0 changes no screen.
enum : std::uint8_t { mdClear = 0, mdRPN = 1, mdAlgebraic = 3, mdStandard = 5 };
// The number bases the status row shows.
enum : std::uint8_t { nbDEC = 0, nbBIN = 1, nbOCT = 2, nbHEX = 3 };

// One record of a table: a zero-terminated name in a 30-byte zero-padded
// field, then the code.
struct TActionRecord {
    char Name[30];
    std::uint8_t Code;
};
static_assert(sizeof(TActionRecord) == 31, "records are 31 bytes");

// 157 action names, then the end record "?" with code 155.
extern const TActionRecord ActionNameTable[158];
// 69 catalogue entries (menu text and code), then an end record with code 155.
extern const TActionRecord FunctionCatalogueTable[70];

// The code of an action name, compared without regard to case; 155 for a
// name not in the table (and for "?").
std::uint8_t ActionCodeOf(const AnsiString& name);
// The action a typed character enters (+ - * / % ^ ( ) ! = . , [ ] { } | "
// ' ; < >): keys that type one of them go to the button with that action.
// 155 for others.
std::uint8_t TypedCharAction(int ch);
// The names the skin editor offers, in table order.
std::vector<AnsiString> EditorActionNames();
// Number of catalogue entries before the end record.
int FunctionCatalogueCount();

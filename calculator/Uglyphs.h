#pragma once
// The LCD draws a few formula signs as single glyphs (code page bytes the
// input line holds): the square, the root, pi, the sum and the integral.
// The formula component knows them only by name; RewriteGlyphs turns a line
// with glyphs into the text it reads. The algebraic screen and the plot
// dialog both hand typed lines through it.

#include "platform/SysUtils.h"

// The glyph bytes of the LCD's font.
constexpr char glSquare = '\xB2';
constexpr char glRoot = '\x83';
constexpr char glPi = '\x87';
constexpr char glSum = '\x85';
constexpr char glIntegral = '\x84';

// The glyphs outside quoted parts become names: the square "^2", pi "pi",
// the sum "SUM", the integral "INTS", and the root "sqrt" around its
// operand. The operand is what follows the root, after an optional "-": a
// bracket group (round, square, braces or bars), or a number or name
// (letters, digits, "_", ".") with the bracket group of a call after it, or
// another root. A root before "(" takes that group as its own brackets.
// Quoted parts are left as typed.
AnsiString RewriteGlyphs(const AnsiString& text);

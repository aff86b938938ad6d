#pragma once
// The Adobe Symbol encoding: text written in the "Symbol" face is bytes of
// this encoding, not of code page 1250. 0xD7 is the dot operator, 0x2D the
// minus sign, 0xE5 the summation sign, 0xF3/0xF4/0xF5 the top, extender and
// bottom of a tall integral, and the letters are Greek.

#include "platform/SysUtils.h"

// The Unicode code point of a byte of the Symbol encoding; 0 for the bytes
// the encoding leaves undefined. The pieces of tall brackets and integrals
// (Adobe's private-use code points) map to their standard Unicode forms.
char32_t SymbolCharToUnicode(unsigned char c);

// The text as UTF-8, undefined bytes as blanks.
std::string SymbolToUtf8(const AnsiString& s);

#pragma once
// Conversion between system text (Windows code page 1250 bytes) and Unicode.
// Text becomes Unicode only at the platform boundary: window titles, message
// boxes, file names. A source literal with characters above 127 is UTF-8 and
// goes through Utf8ToAnsi once.

#include "platform/SysUtils.h"

// Unicode code point of a code page 1250 byte; 0 for the five unassigned bytes.
char32_t AnsiCharToUnicode(unsigned char c);
// Code page 1250 byte of a code point; false when the page has none.
bool UnicodeToAnsiChar(char32_t u, unsigned char& c);

std::string AnsiToUtf8(const AnsiString& s);
// Characters the code page lacks become '?'; malformed UTF-8 bytes too.
AnsiString Utf8ToAnsi(const std::string& utf8);

#pragma once
// Text and exceptions with the semantics the system's code was written for.
//
// System text (AnsiString) is a std::string of single-byte characters of the
// Windows code page 1250. Positions count from 1, as the algorithms that use
// these helpers do; 0 means "not found".

#include <exception>
#include <string>

using AnsiString = std::string;

// Base of every error the system raises; carries the message text.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    AnsiString Message;
};

// Position (from 1) of the first occurrence of sub in s, 0 when absent or empty.
int Pos(const AnsiString& sub, const AnsiString& s);
// count characters of s from position index (from 1); clipped to s.
AnsiString Copy(const AnsiString& s, int index, int count);
// Removes count characters of s from position index (from 1); clipped to s.
void Delete(AnsiString& s, int index, int count);
// Inserts sub into s before position index (from 1); clipped to s.
void Insert(const AnsiString& sub, AnsiString& s, int index);

// Trimming removes bytes up to 0x20 (blanks and control characters).
AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

// Case by the fixed code page 1250 table, never the user's locale.
char UpCase(char c);
char LoCase(char c);
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
// Comparison without regard to case (by the same table).
int CompareText(const AnsiString& a, const AnsiString& b);
bool SameText(const AnsiString& a, const AnsiString& b);

AnsiString IntToStr(long long value);
// Base-10 integer with an optional sign and surrounding blanks; raises
// Exception "'text' is not a valid integer value" otherwise.
int StrToInt(const AnsiString& text);
int StrToIntDef(const AnsiString& text, int defaultValue);

// printf-style formatting into system text.
AnsiString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

#pragma once
// Number text independent of the user's locale: numbers are always written
// with "." and read with "." or ",".

#include "platform/SysUtils.h"

// The user locale's decimal separator.
AnsiString GetLocaleDecimalSeparator();

// Reads optional blanks, an optional sign, digits with at most one decimal
// separator ("." or ","; at least one digit), an optional exponent and
// optional blanks. Raises Exception "Error converting [text] to double!" for
// anything else and for a value beyond the long double range.
long double StrToDouble(const AnsiString& text);

// The general form with 15 significant digits and "."; fixed-point for
// decimal exponents -3 .. 15 of 0.d1d2..., scientific ("1E15", "-2E-5")
// otherwise; "INF", "-INF", "NAN". A negative zero is written "0".
AnsiString DoubleToStr(long double x);

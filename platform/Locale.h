#pragma once
// The user's number conventions. LC_NUMERIC stays "C" in every process; the
// decimal separator comes from here only, so tests can choose it.

#include "platform/SysUtils.h"

// The user locale's decimal separator (system text), or the override.
AnsiString UserDecimalSeparator();
// Tests set a separator here; an empty text returns to the user's locale.
void SetUserDecimalSeparator(const AnsiString& separator);

#pragma once
// Action codes: everything a user does becomes a one-byte code. Skins bind
// action names to buttons; the function catalogue menu produces codes too.
// Both programs share these tables (the skin editor offers the names less
// three that only the calculator knows).

#include "platform/SysUtils.h"

#include <cstdint>
#include <vector>

// 155: no action, or a code a screen has consumed.
constexpr std::uint8_t acNone = 155;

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
// The action a typed character enters (+ - * / % ^ ( ) ! = . ,): keys that
// type one of them go to the button with that action. 155 for others.
std::uint8_t TypedCharAction(int ch);
// The names the skin editor offers, in table order.
std::vector<AnsiString> EditorActionNames();
// Number of catalogue entries before the end record.
int FunctionCatalogueCount();

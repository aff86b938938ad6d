#pragma once
// The four LCD menus: the function catalogue, the variables, the angle
// measure and the base functions. Each fills its items and title and makes
// its base current; the base is added to the number of the chosen item
// (from 1), and the stored result tells what the choice asks for. Opening
// the menu on the LCD and acting on the choice are the dispatcher's.

#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "skin/Uactions.h"
#include "values/Umathtypes.h"

#include <cstdint>
#include <utility>
#include <vector>

// Menu bases: added to the item number (from 1) an LCD menu returns.
enum : int { mbAngle = 20, mbBaseFunctions = 30, mbCatalogue = 100, mbVariables = 2000 };

// What a choice asks for.
struct TMenuChoice {
    enum TKind { mcNothing, mcDispatch, mcAngle, mcInsertName };
    TKind Kind = mcNothing;
    std::uint8_t Code = acNone;     // mcDispatch: the code, as if its key was pressed
    TAngleMeasure Angle = amRadian; // mcAngle
    AnsiString Name;                // mcInsertName: a variable's name, in capitals
};

class TLCDMenus {
public:
    // The catalogue's names in table order; "Select function (Total=n)".
    void FunctionMenu();
    // "Degrees", "Radians"; "Angle measure".
    void AngleMenu();
    // "#", "BIN()", "DEC()", "HEX()", "OCT()"; "Base functions menu".
    void BaseMenu();
    // Each variable (name, value text) as NAME=value; "Variables menu".
    void VariablesMenu(const std::vector<std::pair<AnsiString, AnsiString>>& variables);

    const AnsiString& Title() const { return FTitle; }
    const TStrings& Items() const { return FItems; }

    // The menu closed on item (from 1): the result is item + base.
    void Choose(int item);
    // What the stored result asks for; the result is 65000 afterwards.
    TMenuChoice TakeChoice();
    int Result() const { return FResult; }
    int Base() const { return FBase; }

private:
    void Start(const AnsiString& title, int base);

    AnsiString FTitle;
    TStringList FItems;
    std::vector<AnsiString> FNames; // of the variables menu's items
    int FResult = 0;
    int FBase = 0;
    int FCatalogueCount = 0;
};

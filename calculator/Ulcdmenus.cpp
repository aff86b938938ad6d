/*
 * Fills the item list of one of four LCD menus and records its title and a base number that
 * identifies the menu. Choose stores the picked item plus that base. TakeChoice decodes the stored
 * number back into a dispatch code, a variable name or an angle mode, then resets it. The
 * catalogue and variables menus index their own lists by item, while the angle and base-function
 * menus compare the result against fixed offsets from their bases.
 */
#include "calculator/Ulcdmenus.h"

namespace {

// The base functions menu's items and the codes they dispatch.
const struct {
    const char* Item;
    std::uint8_t Code;
} kBaseFunctions[] = {
    {"#", acHash}, {"BIN()", acToBin}, {"DEC()", acToDec}, {"HEX()", acToHex}, {"OCT()", acToOct},
};

// The result left after each take, so that a stale choice is not decoded twice.
constexpr int kNoResult = 65000;

} // namespace

void TLCDMenus::Start(const AnsiString& title, int base) {
    FTitle = title;
    FBase = base;
}

void TLCDMenus::FunctionMenu() {
    FItems.Clear();
    for (const TActionRecord& r : FunctionCatalogueTable) {
        // The catalogue ends at its first acNone entry, and the count in the title is the number
        // of entries before it.
        if (r.Code == acNone) break;
        FItems.Add(r.Name);
    }
    FCatalogueCount = FItems.Count();
    Start("Select function (Total=" + IntToStr(FCatalogueCount) + ")", mbCatalogue);
}

void TLCDMenus::AngleMenu() {
    FItems.Clear();
    FItems.Add("Degrees");
    FItems.Add("Radians");
    Start("Angle measure", mbAngle);
}

void TLCDMenus::BaseMenu() {
    FItems.Clear();
    for (const auto& f : kBaseFunctions)
        FItems.Add(f.Item);
    Start("Base functions menu", mbBaseFunctions);
}

void TLCDMenus::VariablesMenu(const std::vector<std::pair<AnsiString, AnsiString>>& variables) {
    FItems.Clear();
    FNames.clear();
    for (const auto& v : variables) {
        // Names are upper-cased once and kept in item order, so item k both shows "NAME=value" and
        // inserts FNames[k].
        FNames.push_back(UpperCase(v.first));
        FItems.Add(FNames.back() + "=" + v.second);
    }
    Start("Variables menu", mbVariables);
}

void TLCDMenus::Choose(int item) {
    // Items count from 1: item 1 of the angle menu gives mbAngle + 1, which TakeChoice reads as
    // degrees.
    FResult = item + FBase;
}

TMenuChoice TLCDMenus::TakeChoice() {
    TMenuChoice choice;
    // For example, catalogue item 3 stores mbCatalogue + 3, so k is 2 and the code comes from
    // table entry 2.
    const int k = FResult - FBase - 1; // the item from 0
    if (FBase == mbCatalogue) {
        if (k >= 0 && k < FCatalogueCount) {
            choice.Kind = TMenuChoice::mcDispatch;
            choice.Code = FunctionCatalogueTable[k].Code;
        }
    } else if (FBase == mbVariables) {
        if (k >= 0 && k < static_cast<int>(FNames.size())) {
            choice.Kind = TMenuChoice::mcInsertName;
            choice.Name = FNames[k];
        }
    } else if (FResult == mbAngle + 1 || FResult == mbAngle + 2) {
        choice.Kind = TMenuChoice::mcAngle;
        choice.Angle = FResult == mbAngle + 1 ? amDegree : amRadian;
    } else if (FResult > mbBaseFunctions && FResult <= mbBaseFunctions + 5) {
        choice.Kind = TMenuChoice::mcDispatch;
        choice.Code = kBaseFunctions[FResult - mbBaseFunctions - 1].Code;
    }
    FResult = kNoResult;
    return choice;
}

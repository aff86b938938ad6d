/*
 * Keeps a project's buttons as owned pointers; Items checks the index and throws, and Delete calls
 * it first so a bad index erases nothing.
 */
#include "skineditor/Ubuttons.h"

#include <utility>

TCalcButton* TCalcButtonList::Items(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<std::size_t>(index)].get();
}

void TCalcButtonList::Add(std::unique_ptr<TCalcButton> button) {
    if (button) FItems.push_back(std::move(button));
}

void TCalcButtonList::Delete(int index) {
    Items(index); // checks the index
    FItems.erase(FItems.begin() + index);
}

/*
 * Keeps the stack in a fixed-size vector, with FTop as the index of the top item. Each push counts
 * FTop down from FCapacity. Push and Pop check the stack's state before touching the vector and
 * record any failure through Fail.
 */
#include "calculator/Ustack.h"

TCalcStack::TCalcStack(int capacity) : FCapacity(capacity < 1 ? 0 : capacity) {
    if (capacity < 1) {
        FTop = -1;
        Fail("Stack not initialized!");
        return;
    }
    FItems.assign(FCapacity, TStackItem());
    // Empty means FTop == capacity. With capacity 3, one push makes FTop 2 and Depth 1.
    FTop = FCapacity;
}

void TCalcStack::Fail(const AnsiString& text) {
    FError = true;
    FErrorText = text;
}

void TCalcStack::ClearError() {
    FError = false;
    FErrorText.clear();
}

void TCalcStack::Push(std::uint8_t op, const TQComplex& value) {
    if (FTop == -1) return Fail("Stack not initialized!");
    if (FItems.empty()) return Fail("Stack items not initialized!");
    // FTop 0 means every slot holds an item.
    if (FTop <= 0) return Fail("Stack is full!");
    --FTop;
    FItems[FTop] = TStackItem{value, op};
    ClearError();
}

TQComplex TCalcStack::Pop(TStackItem* out) {
    if (FTop < 0 || FTop >= FCapacity || FItems.empty()) {
        Fail("Empty Stack");
        return TQComplex();
    }
    const TStackItem item = FItems[FTop];
    if (out) *out = item;
    // The freed slot goes back to (0, 0), which keeps the rule stated for free items.
    FItems[FTop] = TStackItem();
    ++FTop;
    ClearError();
    return item.value;
}

const TStackItem* TCalcStack::Peek() const {
    return IsEmpty() ? nullptr : &FItems[FTop];
}

void TCalcStack::Reset() {
    if (FTop == -1 || FItems.empty()) return;
    FItems.assign(FCapacity, TStackItem());
    FTop = FCapacity;
    ClearError();
}

int TCalcStack::Depth() const {
    return FTop < 0 ? 0 : FCapacity - FTop;
}

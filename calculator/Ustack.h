#pragma once
// The standard screen's pending operations: a stack of (value, operation)
// pairs of fixed capacity that grows downward in its array. Failures do not
// raise; the last Push or Pop records them (GetError, GetErrorText) and a
// successful one clears them.

#include "platform/SysUtils.h"
#include "values/Ucomplex.h"

#include <cstdint>
#include <vector>

struct TStackItem {
    TQComplex value;
    // The operation that waits for the next operand; 0 none (or Enter).
    std::uint8_t op = 0;
};

class TCalcStack {
public:
    // A capacity below 1 gives a stack that refuses everything ("Stack not
    // initialized!").
    explicit TCalcStack(int capacity);

    // Puts (value, op) on top; refused on an unusable or full stack.
    void Push(std::uint8_t op, const TQComplex& value);
    // Takes the top item (into out, when given) and returns its value; an
    // empty stack gives 0 and "Empty Stack".
    TQComplex Pop(TStackItem* out = nullptr);
    // The top item, or null on an empty stack; nothing changes.
    const TStackItem* Peek() const;

    bool IsEmpty() const { return Depth() == 0; }
    bool GetError() const { return FError; }
    const AnsiString& GetErrorText() const { return FErrorText; }
    void ClearError();
    // Empties a usable stack and clears the error.
    void Reset();
    int Depth() const;
    int Capacity() const { return FCapacity; }

private:
    void Fail(const AnsiString& text);

    int FCapacity;
    std::vector<TStackItem> FItems; // every free item holds (0, 0)
    int FTop;                       // FCapacity when empty; -1 when unusable
    bool FError = false;
    AnsiString FErrorText;
};

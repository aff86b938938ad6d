#pragma once
// The RPN stack: a bounded stack of owned math objects with the status of
// every operation in Error and ErrorMsg ("(PUSH): OK!"), nine events, the
// display text of every item, its saved form and the 45 stack commands.
//
// Depth counts from the top: depth 0 is the top item. In the array the
// bottom item sits at index 0 and the top at Ptr, so depth d is index Ptr - d.
//
// Saved form, little-endian: int32 item count, then that many object
// records, the bottom item first and the top item last.

#include "platform/ByteStream.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "values/Ucomplex.h"
#include "values/Umathobj.h"
#include "values/Umathtypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Code of a stack command: 0 .. 44; 45 and above name no command.
using TMathStackOp = uint8_t;
constexpr TMathStackOp kMathStackOpCount = 45;

// Arity of the commands that take every item of the stack.
constexpr int32_t kAllItems = 9999;

// What a command computes from: the values of its arguments, the former top
// first, and the stack's angle measure.
struct TMathStackArgs {
    const std::vector<TQComplex>& Values;
    TAngleMeasure Angle;

    const TQComplex& X() const { return Values[0]; } // the former top
    const TQComplex& Y() const { return Values[1]; } // the item below it
};

// One row of the command table.
struct TMathStackCommand {
    const char* Name;
    TMathStackOp Op;
    int32_t Arity; // kAllItems: every item; -1 in the end row
    // Computes the value; raises on any failure. Null in the end row.
    TQComplex (*Handler)(const TMathStackArgs& args);
};

// The 45 commands in the order of their codes (row i has op i), then the
// end row ("?", 45, -1).
extern const std::array<TMathStackCommand, kMathStackOpCount + 1> MathStackCommands;

// Codes of Calculate.
enum : int {
    mscDone = 0,        // computed, or nothing to compute
    mscInvalidArgs = 1, // an argument is not a number
    mscCaught = 2,      // the computation raised
    mscNoResult = 99,   // Eval: done without a result
};

// Codes of Save and Load.
enum : int {
    mssOk = 0,
    mssNoStream = -1,
    mssShortWrite = 1,
    mssNoCount = 4,     // the count is missing or negative
    mssBadRecord = 5,   // a record cannot be read; the items before it stay
    mssRefused = 6,     // the stack was full: the refused items are freed
    mssMissingItem = 7, // an item could not be taken; nothing is written
};

class TMathStack {
public:
    // Every event gets the stack itself.
    using TNotifyEvent = std::function<void(TMathStack* sender)>;

    TMathStack();
    ~TMathStack() = default;
    TMathStack(const TMathStack&) = delete;
    TMathStack& operator=(const TMathStack&) = delete;

    // ---- Properties
    const AnsiString& ErrorMsg() const { return FErrorMsg; }
    // Whether the last operation that reports one failed.
    bool Error() const { return FError; }
    int Count() const { return FCount; }
    // Index of the top item: Count - 1.
    int Ptr() const { return FPtr; }
    // One display text per item, the top first.
    const TStringList& Lines() const { return FLines; }
    // True only inside Eval.
    bool Evaluating() const { return FEvaluating; }

    int Size() const { return FSize; }
    // Keeps the items below n and frees the others; a negative n changes
    // nothing. No events.
    void SetSize(int n);
    // 0 .. 9, kept for the owner; other values show a message and are ignored.
    int Precision() const { return FPrecision; }
    void SetPrecision(int p);
    TAngleMeasure AngleMeasure() const { return FAngleMeasure; }
    void SetAngleMeasure(TAngleMeasure a) { FAngleMeasure = a; }

    // ---- Operations, each with its status text and events
    // Error true, ErrorMsg text, OnError.
    void SetError(const AnsiString& text);
    void Clear();
    // Takes obj and returns null; a refused object (full stack) comes back
    // to the caller, who may drop it.
    std::unique_ptr<TMathObject> Push(std::unique_ptr<TMathObject> obj);
    void Push(long double x);
    void Push(const TQComplex& z);
    void Push(const AnsiString& s);
    // A copy of the top item, which is removed; null when empty.
    std::unique_ptr<TMathObject> Pop();
    // The item at depth d (-1 is the top), kept by the stack; null out of range.
    TMathObject* Get(int d = -1);
    // Moves the item at depth d (1 ..) to the top.
    void ToTop(int d);
    // Exchanges the items at depths i and j; j = -1 is i - 1.
    void Swap(int i, int j = -1);
    // Removes and frees the item at depth d.
    void Drop(int d);

    // The item at depth d, kept by the stack; null out of range. No status
    // text, no events: for those who only look.
    const TMathObject* Item(int d) const;
    // Display text of the item at depth d; "" out of range. No events.
    AnsiString GetString(int d) const;
    // Refills Lines.
    void GetStrings();
    void Update() { GetStrings(); }

    // ---- Commands
    // Runs command op on the top items: the outcome is in Error and ErrorMsg.
    void Eval(TMathStackOp op);
    // Computes op on args (args[0] the former top) into the result field;
    // returns mscDone, mscInvalidArgs or mscCaught. The caller keeps args.
    int Calculate(TMathStackOp op, TMathObjectList* args);
    // What the last Calculate's computation raised, other than a zero
    // divisor (whose text is the code's own); empty when nothing was.
    const AnsiString& CaughtText() const { return FCaughtText; }
    // The value the last Calculate made, until Eval pushes or drops it.
    const TMathObject* Result() const { return FResult.get(); }

    // ---- Saved form (the stack block of the state file)
    // Writes the block in one piece; returns mssOk, mssNoStream, mssShortWrite,
    // mssMissingItem or the code of an item's record writer.
    int Save(TByteStream* stream);
    // Pushes the block's items on top of those already held; returns mssOk,
    // mssNoStream, mssNoCount, mssBadRecord or mssRefused.
    int Load(TByteStream* stream);

    // ---- Events, called only when set
    TNotifyEvent BeforeUpdate;
    TNotifyEvent AfterUpdate;
    TNotifyEvent OnPush;
    TNotifyEvent OnPop;
    TNotifyEvent BeforeEval;
    TNotifyEvent OnEval;
    TNotifyEvent AfterEval;
    TNotifyEvent OnError;
    TNotifyEvent OnSuccess;

private:
    void Fire(const TNotifyEvent& event) {
        if (event) event(this);
    }
    void SetStatus(const AnsiString& text);
    // Index of depth d, or -1 when no item is there.
    int IndexOf(int d) const;
    // Eval's steps 3 to 7 for one row of the table.
    void RunCommand(const TMathStackCommand& row);

    std::unique_ptr<TMathObject> FResult;
    std::vector<std::unique_ptr<TMathObject>> FItems; // FSize slots, bottom first
    int FCount = 0;
    int FSize = 256;
    int FPtr = -1;
    int FPrecision = 6;
    bool FError = false;
    bool FEvaluating = false;
    TAngleMeasure FAngleMeasure = amRadian;
    AnsiString FErrorMsg;
    AnsiString FCaughtText;
    TStringList FLines;
};

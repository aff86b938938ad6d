#pragma once
// The standard mode: a pocket calculator with a number line at the bottom of
// the LCD and a paper tape above it, newest line first.
//
// Operators act in the order they are keyed, without precedence: a
// two-operand operator completes the operation waiting before it and then
// waits itself; Enter completes the waiting operation. The waiting
// (value, operation) pair lives on a TCalcStack. Every completed operation
// writes a tape line such as "2+3=5".
//
// The number line keeps its value as a number; its text is for display
// only, with the user's decimal separator, so every result can be used
// again whatever the separator. Results are rounded to 6 decimals, whatever
// the main window's precision.

#include "calculator/Ucalcobj.h"
#include "calculator/Ustack.h"
#include "platform/Classes.h"
#include "values/Ucomplex.h"

#include <cstdint>
#include <memory>

class TStandardCalc : public TCalcObject {
public:
    explicit TStandardCalc(TCalcWindow* owner);
    ~TStandardCalc() override;

    // Soft key 6 "CLEAR", the others empty; the number line and the tape.
    void Activate() override;
    // The tape from FFirstLine on lines 1 and up, the number line on line 0;
    // nothing while the LCD shows a message window or a menu.
    void Redraw() override;
    void InsertChar(int ch) override;
    void KeyPress(std::uint8_t& code) override;
    void MenuCommand(int result) override;

    // Pushes the number line's value with op; completes the waiting
    // operation (arity 2) or computes op itself (arity 1).
    void Operate(std::uint8_t op, int arity);
    // Keys one digit ('0' to '9') into the number line.
    void EnterDigit(char digit);
    // Takes the last keyed character off the number line.
    void BackSpace();

    // ------------------------------------------------------------- state
    const TStrings& GetTape() const { return FTape; }
    const AnsiString& GetNumber() const { return FNumber; }
    const TQComplex& GetValue() const { return FValue; }
    const TCalcStack& GetCalcStack() const { return *FCalcStack; }
    int GetFirstLine() const { return FFirstLine; }
    bool IsDecimal() const { return FDecimal; }
    bool IsNewNumber() const { return FNewNumber; }

private:
    // Handles a translated code; false for a code the screen leaves alone.
    bool Act(std::uint8_t code);
    void DecimalKey();
    void ClearNumber();
    void Delete();
    void ClearEntry();
    void ScrollUp();
    void ScrollDown();
    void EnterPi();
    // A keyed text becomes the number line when it reads as a number;
    // false (and nothing changes) when it does not.
    bool SetKeyedNumber(const AnsiString& text);
    // A result becomes the number line.
    void SetResult(const TQComplex& r);
    void ShowNumber();
    bool Covered() const;
    TAngleMeasure Angle() const;
    AnsiString ZeroNumber() const { return "0" + FDecimalSeparator; }

    std::unique_ptr<TCalcStack> FCalcStack;
    TStringList FTape; // newest first, no limit
    AnsiString FNumber;
    TQComplex FValue;
    int FFirstLine = 0;
    int FPrecision = 6;
    bool FDecimal = false;
    bool FNewNumber = false;
    bool FOperated = false;
};

#pragma once
// The algebraic evaluator: a typed line becomes a formula of the formula
// component, is compiled and executed, and a success goes into the history
// with the typed line, the result and their pictures.
//
// The line is rewritten first, outside quoted parts:
// 1. a "." that follows no letter, digit or "_" gets a "0" before it
//    (.5 is 0.5; DIV(X,.5) is DIV(X,0.5); x.5 and DOT(a,b) stay);
// 2. ans(n) (any case; not the end of a longer name) becomes the n-th
//    newest result as a bracketed text the formula component reads back as
//    the same value;
// 3. the LCD's glyphs become names (RewriteGlyphs).
// A failure leaves the history as it was: "Ans(): Parsing error!" for a
// reference that is no 1..count, the component's message for a formula it
// rejects, "#ERROR: Invalid operation!" for anything that throws.

#include "calculator/Ucalchist.h"
#include "platform/SysUtils.h"
#include "values/Umathtypes.h"

#include <memory>

class TMathParser;

class TCalcParser {
public:
    TCalcParser();
    ~TCalcParser();
    TCalcParser(const TCalcParser&) = delete;
    TCalcParser& operator=(const TCalcParser&) = delete;

    void Evaluate(const AnsiString& line);
    bool HasError() const { return FError; }
    const AnsiString& ErrorText() const { return FErrorText; }

    // The user's separator. Numbers the decimal key types use "." whatever
    // it is, and the leading zero goes before "." only: a "," is also the
    // separator of arguments.
    void SetDecimalSeparator(const AnsiString& separator) { FDecimalSeparator = separator; }
    const AnsiString& GetDecimalSeparator() const { return FDecimalSeparator; }
    // 0..9 decimals of the result texts; loaded history texts are rounded
    // with the first precision set after a load.
    void SetPrecision(int precision);
    void SetAngleMeasure(TAngleMeasure angle);

    TMathParser* GetParser() const { return FParser.get(); }
    TCalcHistory* GetHistory() const { return FHistory.get(); }

    // The text the formula component evaluates for line; false with the
    // error text set when an answer reference is wrong.
    bool Rewrite(const AnsiString& line, AnsiString& formula);
    // The formula's picture that Evaluate draws for line, with the history
    // and the variables as they are, without executing it (an assignment
    // assigns nothing); null when the line does not compile. The outcome
    // of the last Evaluate stays as it was.
    std::unique_ptr<TQBitmap> FormulaImage(const AnsiString& line);

private:
    // The rewritten formula compiled as Evaluate compiles it.
    void Compile(const AnsiString& formula);

    bool FError = false;
    AnsiString FDecimalSeparator = ".";
    AnsiString FErrorText;
    std::unique_ptr<TCalcHistory> FHistory;
    std::unique_ptr<TMathParser> FParser;
};

// The text of a result that the formula component reads back as the same
// value, in brackets: a number with every digit, a string in double quotes,
// a truth value as a comparison, a vector or matrix as its text.
AnsiString AnswerText(const TMathObject& result);

#include "calculator/Ucalcstd.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "platform/Dialogs.h"
#include "values/Uangle.h"
#include "values/Umathcnv.h"

namespace {

using Z = TQComplex;
using M = TAngleMeasure;

// The operations as they wait on the stack; 0 is a bare Enter.
enum : std::uint8_t {
    soEnter = 0,
    soAdd = 3,
    soSub,
    soMul,
    soDiv,
    soPerc,
    soChangeSign,
    soOnePerX,
    soSqrt,
    soXRoot,
    soXPow2,
    soYPowX,
    soLog,
    soLn,
    soExp,
    soALog,
    soSin,
    soCos,
    soTan,
    soASin = 22,
    soACos,
    soATan,
};

constexpr double kPiValue = 3.141592653589793;
constexpr char kMark = '\x7F'; // the value on the tape was rounded

// Refusals compare real parts, so a complex value is judged by its real
// part as a real one would be.
const char* NonZero(const Z& a0) {
    return !a0 ? "Divide by zero!!!" : nullptr;
}
const char* NotNegative(const Z& a0) {
    return a0.GetRe() < 0 ? "Argument less than zero!!!" : nullptr;
}
const char* Positive(const Z& a0) {
    return a0.GetRe() <= 0 ? "Argument less or equal zero!!!" : nullptr;
}
const char* WithinOne(const Z& a0) {
    return a0.GetRe() < -1 || a0.GetRe() > 1 ? "Argument out of range!!!" : nullptr;
}
const char* NonZeroPower(const Z& a0) {
    return !a0 ? "Square power is equal zero!" : nullptr;
}

// One operation: the key that starts it, its code on the stack, its arity,
// the parts of its tape line, when it is refused and what it computes (a1
// is the left operand). Enter computes nothing of its own.
struct TStdOperation {
    std::uint8_t Key;
    std::uint8_t Op;
    int Arity;
    const char* Prefix;
    const char* Operator;
    const char* Suffix;
    const char* (*Refusal)(const Z& a0);
    Z (*Compute)(const Z& a1, const Z& a0, M angle);
};

// clang-format off
const TStdOperation kOperations[] = {
    {acEnter, soEnter, 2, "", "", "", nullptr, nullptr},
    {acAdd, soAdd, 2, "", "+", "", nullptr, [](const Z& a1, const Z& a0, M) { return a1 + a0; }},
    {acSub, soSub, 2, "", "-", "", nullptr, [](const Z& a1, const Z& a0, M) { return a1 - a0; }},
    {acMul, soMul, 2, "", "*", "", nullptr, [](const Z& a1, const Z& a0, M) { return a1 * a0; }},
    {acDiv, soDiv, 2, "", "/", "", NonZero, [](const Z& a1, const Z& a0, M) { return a1 / a0; }},
    {acPerc, soPerc, 2, "", "%", "", nullptr,
     [](const Z& a1, const Z& a0, M) { return (a1 / Z(100, 0)) * a0; }},
    {acChangeSign, soChangeSign, 1, "", "-", "", nullptr,
     [](const Z&, const Z& a0, M) { return Z(-1, 0) * a0; }},
    {acOnePerX, soOnePerX, 1, "", "1/", "", NonZero,
     [](const Z&, const Z& a0, M) { return Z(1, 0) / a0; }},
    {acSqrt, soSqrt, 1, "", "\x83", "", NotNegative,
     [](const Z&, const Z& a0, M) { return a0.Sqrt(); }},
    {acXRoot, soXRoot, 2, "XRoot(", ";", ")", NonZeroPower,
     [](const Z& a1, const Z& a0, M) { return a1.Pow(Z(1, 0) / a0); }},
    {acXPow2, soXPow2, 1, "", "(", ")\xB2", nullptr,
     [](const Z&, const Z& a0, M) { return a0.Pow(Z(2, 0)); }},
    {acYPowX, soYPowX, 2, "", "^", "", nullptr,
     [](const Z& a1, const Z& a0, M) { return a1.Pow(a0); }},
    {acLog, soLog, 1, "", "Log(", ")", Positive, [](const Z&, const Z& a0, M) { return a0.Log(); }},
    {acLn, soLn, 1, "", "Ln(", ")", Positive, [](const Z&, const Z& a0, M) { return a0.Ln(); }},
    {acExp, soExp, 1, "", "Exp(", ")", nullptr, [](const Z&, const Z& a0, M) { return a0.Exp(); }},
    {acALog, soALog, 1, "", "ALog(", ")", nullptr,
     [](const Z&, const Z& a0, M) { return Z(10, 0).Pow(a0); }},
    {acSin, soSin, 1, "", "Sin(", ")", nullptr,
     [](const Z&, const Z& a0, M angle) { return AngleArgument(a0, angle).Sin(); }},
    {acCos, soCos, 1, "", "Cos(", ")", nullptr,
     [](const Z&, const Z& a0, M angle) { return AngleArgument(a0, angle).Cos(); }},
    {acTan, soTan, 1, "", "Tan(", ")", nullptr,
     [](const Z&, const Z& a0, M angle) { return AngleArgument(a0, angle).Tan(); }},
    {acASin, soASin, 1, "", "ASin(", ")", WithinOne,
     [](const Z&, const Z& a0, M angle) { return AngleResult(a0.ASin(), angle); }},
    {acACos, soACos, 1, "", "ACos(", ")", WithinOne,
     [](const Z&, const Z& a0, M angle) { return AngleResult(a0.ACos(), angle); }},
    // Arc tangent is defined for every real argument.
    {acATan, soATan, 1, "", "ATan(", ")", nullptr,
     [](const Z&, const Z& a0, M angle) { return AngleResult(a0.ATan(), angle); }},
};
// clang-format on

const TStdOperation* OperationOfKey(std::uint8_t key) {
    for (const TStdOperation& op : kOperations)
        if (op.Key == key) return &op;
    return nullptr;
}

const TStdOperation* OperationOfCode(std::uint8_t code) {
    for (const TStdOperation& op : kOperations)
        if (op.Op == code) return &op;
    return nullptr;
}

// A number text with the user's separator in place of ".".
AnsiString Localized(const AnsiString& text, const AnsiString& separator) {
    AnsiString out;
    for (char c : text)
        out += c == '.' ? separator : AnsiString(1, c);
    return out;
}

// An optional minus and digits only: a whole number written out.
bool IsWholeNumber(const AnsiString& text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The text BackSpace edits: an optional minus, digits, the separator and
// digits; an exponent or a complex result is no such text.
bool IsPlainNumber(const AnsiString& text, const AnsiString& separator) {
    const int p = Pos(separator, text);
    if (p == 0) return false;
    const AnsiString digits = Copy(text, 1, p - 1) + Copy(text, p + separator.size(), text.size());
    return digits == "-" || IsWholeNumber(digits);
}

} // namespace

TStandardCalc::TStandardCalc(TCalcWindow* owner)
    : TCalcObject(owner), FCalcStack(std::make_unique<TCalcStack>(1024)), FNumber(ZeroNumber()) {}

TStandardCalc::~TStandardCalc() = default;

// ----------------------------------------------------- virtual operations

void TStandardCalc::Activate() {
    for (int i = 1; i <= 5; ++i)
        ClearSoftKey(i);
    SetSoftKey(6, "CLEAR", acClear);
    ShowNumber();
    Redraw();
}

void TStandardCalc::Redraw() {
    if (!FLCD || Covered()) return;
    for (int i = 0; i < FLCD->LineCount() - 1; ++i) {
        const int line = FFirstLine + i;
        FLCD->SetLine(i + 1, line < FTape.Count() ? FTape[line] : AnsiString(), taRightJustify, 0);
    }
    ShowNumber();
}

void TStandardCalc::InsertChar(int) {}

void TStandardCalc::MenuCommand(int) {}

void TStandardCalc::KeyPress(std::uint8_t& code) {
    FOperated = false;
    if (code == acNone) return;
    if (!Act(TranslateSoftKey(code))) return;
    if (FOperated) {
        FDecimal = false;
        FNewNumber = true;
    }
    ConsumeKey(code);
}

bool TStandardCalc::Act(std::uint8_t code) {
    if (code <= ac9) {
        EnterDigit(char('0' + code));
        return true;
    }
    if (const TStdOperation* op = OperationOfKey(code)) {
        Operate(op->Op, op->Arity);
        FOperated = true;
        return true;
    }
    switch (code) {
    case acDot:
        DecimalKey();
        return true;
    case acBackSpace:
        BackSpace();
        return true;
    case acDel:
        Delete();
        return true;
    case acClear:
        ClearEntry();
        return true;
    case acUp:
        ScrollUp();
        return true;
    case acDown:
        ScrollDown();
        return true;
    case acPi:
        EnterPi();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- number

void TStandardCalc::EnterDigit(char digit) {
    const AnsiString& s = FDecimalSeparator;
    const AnsiString d(1, digit);
    AnsiString text;
    if (FNewNumber)
        text = FDecimal ? "0" + s + d : d + s;
    else if (FNumber == ZeroNumber())
        text = FDecimal ? FNumber + d : d + s;
    else if (FDecimal)
        text = FNumber + d;
    else
        text = FNumber.substr(0, FNumber.size() - s.size()) + d + s;
    // A number too long to read is refused; the line keeps what it had.
    if (!SetKeyedNumber(text)) return Beep(1500, 30);
    FNewNumber = false;
    ShowNumber();
}

void TStandardCalc::BackSpace() {
    const AnsiString& s = FDecimalSeparator;
    if (FNumber == ZeroNumber()) return;
    // A result written with an exponent or as a complex number cannot be
    // taken apart character by character.
    if (!IsPlainNumber(FNumber, s)) return Beep(1500, 30);
    const bool endsWithSeparator =
        FNumber.size() >= s.size() && FNumber.compare(FNumber.size() - s.size(), s.size(), s) == 0;
    AnsiString text = FNumber;
    if (!endsWithSeparator)
        text.pop_back();
    else if (FDecimal)
        FDecimal = false;
    else if (text.size() == 1 + s.size())
        text = ZeroNumber();
    else
        text.erase(text.size() - s.size() - 1, 1);
    // The minus of a negative result alone is no number.
    if (text == "-" + s) text = ZeroNumber();
    SetKeyedNumber(text);
    ShowNumber();
}

bool TStandardCalc::SetKeyedNumber(const AnsiString& text) {
    try {
        FValue = StrToComplex(text);
    } catch (const Exception&) {
        return false;
    }
    FNumber = text;
    return true;
}

void TStandardCalc::SetResult(const TQComplex& r) {
    FValue = r;
    FNumber = Localized(r.GetString(), FDecimalSeparator);
    if (IsWholeNumber(FNumber)) FNumber += FDecimalSeparator;
}

void TStandardCalc::ClearNumber() {
    FNumber = ZeroNumber();
    FValue = TQComplex();
}

void TStandardCalc::DecimalKey() {
    if (FDecimal) return Beep(1500, 30);
    FDecimal = true;
}

void TStandardCalc::EnterPi() {
    FValue = TQComplex(double(RoundTo(FPrecision, kPiValue)), 0);
    FNumber = Localized(DoubleToStr(FValue.GetRe()), FDecimalSeparator);
    FDecimal = false;
    // The next digit starts a number of its own.
    FNewNumber = true;
    ShowNumber();
}

void TStandardCalc::ShowNumber() {
    if (!FLCD || Covered()) return;
    FLCD->SetLine(0, FNumber, taRightJustify, 0);
}

// ------------------------------------------------------------------ tape

void TStandardCalc::Delete() {
    FFirstLine = 0;
    FTape.Clear();
    FTape.Add("DEL");
    FCalcStack->Reset();
    ClearNumber();
    ShowNumber();
    Redraw();
    FDecimal = false;
    FNewNumber = false;
}

void TStandardCalc::ClearEntry() {
    FTape.Insert(0, "CLR");
    FCalcStack->Reset();
    ClearNumber();
    ShowNumber();
    Redraw();
    FDecimal = false;
    FNewNumber = false;
}

void TStandardCalc::ScrollUp() {
    if (FLCD && FFirstLine < FTape.Count() - FLCD->LineCount() + 1) {
        ++FFirstLine;
        Redraw();
    }
}

void TStandardCalc::ScrollDown() {
    if (FFirstLine > 0) {
        --FFirstLine;
        Redraw();
    }
}

// ------------------------------------------------------------- operations

void TStandardCalc::Operate(std::uint8_t op, int arity) {
    // 1. The number line's value.
    const TQComplex x = FValue;
    // 2. A bare Enter left its value waiting with no operation: that value
    //    is done with, and the operator works on the shown one. When it is
    //    that same value, the tape has it already.
    bool onTape = false;
    const TStackItem* waiting = FCalcStack->Peek();
    if (arity == 2 && waiting && waiting->op == soEnter) {
        onTape = FNewNumber && waiting->value == x;
        FCalcStack->Pop();
    }
    // 3. Push; with too few operands the number goes on the tape and waits.
    FCalcStack->Push(op, x);
    if (FCalcStack->Depth() < arity) {
        if (!onTape) FTape.Insert(0, FNumber);
        return;
    }
    // 4. Pop the operands; the operation to perform is the last one's.
    TStackItem item0;
    TStackItem item1;
    FCalcStack->Pop(&item0);
    if (FCalcStack->GetError()) return;
    std::uint8_t perform = item0.op;
    if (arity == 2) {
        FCalcStack->Pop(&item1);
        if (FCalcStack->GetError()) return;
        perform = item1.op;
    }
    // 5. A one-operand operation leaves nothing waiting.
    const std::uint8_t newOp = arity == 1 ? std::uint8_t(soEnter) : op;
    // 6. Compute, or refuse with a message.
    const TStdOperation* operation = OperationOfCode(perform);
    if (!operation || !operation->Compute) return;
    const TQComplex& a0 = item0.value;
    const TQComplex& a1 = item1.value;
    if (operation->Refusal)
        if (const char* message = operation->Refusal(a0)) return ShowError(message);
    const TQComplex result = operation->Compute(a1, a0, Angle());
    // 7. Round, let it wait for the next operand, show it and write the tape.
    const TQComplex r = result.Round(FPrecision);
    if (newOp != soEnter) FCalcStack->Push(newOp, r);
    SetResult(r);
    auto marked = [this](const TQComplex& v) {
        const TQComplex shown = v.Round(3);
        return Localized(shown.GetString(), FDecimalSeparator) +
               (shown == v ? AnsiString() : AnsiString(1, kMark));
    };
    AnsiString line = operation->Prefix;
    if (arity == 2) line += marked(a1);
    line += AnsiString(operation->Operator) + marked(a0) + operation->Suffix + "=" + marked(r);
    FTape.Insert(0, line);
    ShowNumber();
}

// ---------------------------------------------------------------- helpers

bool TStandardCalc::Covered() const {
    return FLCD->LCDMode() == lcdMessage || FLCD->LCDMode() == lcdMenu;
}

TAngleMeasure TStandardCalc::Angle() const {
    return FOwner ? FOwner->GetAngle() : amRadian;
}

// The stack commands: the command table, Eval and Calculate.

#include "values/MathStack.h"

#include "platform/FloatGuard.h"
#include "values/Uangle.h"

#include <exception>

namespace {

using A = TMathStackArgs;

TQComplex DegIn(const A& a) {
    return AngleArgument(a.X(), a.Angle);
}

TQComplex DegOut(const A& a, const TQComplex& z) {
    return AngleResult(z, a.Angle);
}

TQComplex Real(long double x) {
    return TQComplex(double(x), 0);
}

TQComplex Sum(const A& a) {
    TQComplex total;
    for (const TQComplex& v : a.Values)
        total = total + v;
    return total;
}

TQComplex Average(const A& a) {
    return Sum(a) / Real(a.Values.size());
}

// The largest (or smallest) item in one order for all of them (ExtremeIndex):
// MAX of -5 and 3 is 3; ties keep the item nearer the top.
template <bool Largest>
TQComplex Extreme(const A& a) {
    return a.Values[ExtremeIndex(a.Values, Largest)];
}

} // namespace

// Hyperbolic functions and their inverses take and give plain numbers.
const std::array<TMathStackCommand, kMathStackOpCount + 1> MathStackCommands = {{
    {"+", 0, 2, [](const A& a) { return a.Y() + a.X(); }},
    {"-", 1, 2, [](const A& a) { return a.Y() - a.X(); }},
    {"*", 2, 2, [](const A& a) { return a.Y() * a.X(); }},
    {"/", 3, 2, [](const A& a) { return a.Y() / a.X(); }},
    {"^", 4, 2, [](const A& a) { return a.Y().Pow(a.X()); }},
    {"SQ", 5, 1, [](const A& a) { return a.X().Pow(Real(2)); }},
    {"SQRT", 6, 1, [](const A& a) { return a.X().Sqrt(); }},
    {"XROOT", 7, 2, [](const A& a) { return a.Y().Pow(Real(1) / a.X()); }},
    {"LN", 8, 1, [](const A& a) { return a.X().Ln(); }},
    {"LOG", 9, 1, [](const A& a) { return a.X().Log(); }},
    {"EXP", 10, 1, [](const A& a) { return a.X().Exp(); }},
    {"ALOG", 11, 1, [](const A& a) { return Real(10).Pow(a.X()); }},
    {"DEG2RAD", 12, 1, [](const A& a) { return a.X().Deg2Rad(); }},
    {"RAD2DEG", 13, 1, [](const A& a) { return a.X().Rad2Deg(); }},
    {"SIN", 14, 1, [](const A& a) { return DegIn(a).Sin(); }},
    {"COS", 15, 1, [](const A& a) { return DegIn(a).Cos(); }},
    {"TAN", 16, 1, [](const A& a) { return DegIn(a).Tan(); }},
    {"COTAN", 17, 1, [](const A& a) { return DegIn(a).Cotan(); }},
    {"SEC", 18, 1, [](const A& a) { return DegIn(a).Sec(); }},
    {"COSEC", 19, 1, [](const A& a) { return DegIn(a).Cosec(); }},
    {"ASIN", 20, 1, [](const A& a) { return DegOut(a, a.X().ASin()); }},
    {"ACOS", 21, 1, [](const A& a) { return DegOut(a, a.X().ACos()); }},
    {"ATAN", 22, 1, [](const A& a) { return DegOut(a, a.X().ATan()); }},
    {"ACOTAN", 23, 1, [](const A& a) { return DegOut(a, a.X().ACotan()); }},
    {"SINH", 24, 1, [](const A& a) { return a.X().Sinh(); }},
    {"COSH", 25, 1, [](const A& a) { return a.X().Cosh(); }},
    {"TANH", 26, 1, [](const A& a) { return a.X().Tanh(); }},
    {"COTANH", 27, 1, [](const A& a) { return a.X().Cotanh(); }},
    {"SECH", 28, 1, [](const A& a) { return a.X().Sech(); }},
    {"COSECH", 29, 1, [](const A& a) { return a.X().Cosech(); }},
    {"ARGSINH", 30, 1, [](const A& a) { return a.X().ArgSH(); }},
    {"ARGCOSH", 31, 1, [](const A& a) { return a.X().ArgCH(); }},
    {"ARGTANH", 32, 1, [](const A& a) { return a.X().ArgTH(); }},
    {"ARGCOTANH", 33, 1, [](const A& a) { return a.X().ArgCTH(); }},
    {"ARG", 34, 1, [](const A& a) { return Real(a.X().Arg()); }}, // radians in every measure
    {"CONJ", 35, 1, [](const A& a) { return a.X().Conj(); }},
    {"NORM", 36, 1, [](const A& a) { return Real(a.X().Norm()); }},
    {"ABS", 37, 1, [](const A& a) { return Real(a.X().Abs()); }},
    {"INV", 38, 1, [](const A& a) { return a.X().Inv(); }},
    {"SIGN", 39, 1, [](const A& a) { return a.X().Neg(); }},
    // Radius x, angle y in radians; only the real parts count.
    {"POLAR", 40, 2,
     [](const A& a) { return PolarToComplex(double(a.X().GetRe()), double(a.Y().GetRe())); }},
    {"SUM", 41, kAllItems, Sum},
    {"AVG", 42, kAllItems, Average},
    {"MIN", 43, kAllItems, Extreme<false>},
    {"MAX", 44, kAllItems, Extreme<true>},
    {"?", kMathStackOpCount, -1, nullptr},
}};

namespace {

// The row of op; none for the end marker and beyond.
const TMathStackCommand* FindCommand(TMathStackOp op) {
    for (const TMathStackCommand& row : MathStackCommands) {
        if (row.Op == kMathStackOpCount) return nullptr;
        if (row.Op == op) return &row;
    }
    return nullptr;
}

AnsiString CodeText(int code) {
    switch (code) {
    case mscInvalidArgs:
        return "Invalid arguments!";
    case mscCaught:
        return " Arguments decriminant is equal zero!";
    case mscNoResult:
        return "Result is NULL!";
    default:
        return "Unknown error!";
    }
}

} // namespace

void TMathStack::Eval(TMathStackOp op) {
    // 1. A fresh status.
    Fire(BeforeEval);
    FEvaluating = true;
    FError = false;
    FErrorMsg.clear();
    FResult.reset();
    // 2. to 7. An unknown op does nothing.
    if (const TMathStackCommand* row = FindCommand(op)) RunCommand(*row);
    // 8. to 10. A failed command has dropped its result.
    FEvaluating = false;
    if (FResult && !FError) Push(std::move(FResult));
    Fire(AfterEval);
}

void TMathStack::RunCommand(const TMathStackCommand& row) {
    const AnsiString name = row.Name;
    // 3. and 4. Enough items; a command on every item needs at least one.
    int need = row.Arity;
    if (need == kAllItems && FCount > 0) need = FCount;
    if (FCount < need) {
        SetError("(" + name + "): Too few arguments!");
        return;
    }
    // 5. The former top becomes args[0].
    TMathObjectList args;
    for (int i = 0; i < need; ++i)
        args.Add(Pop());
    Fire(OnEval);
    // 6. and 7.
    int code = Calculate(row.Op, &args);
    if (code == mscDone && FResult) {
        Fire(OnSuccess);
        return;
    }
    // The arguments go back in their former order, the lowest first.
    for (int i = args.FCount - 1; i >= 0; --i)
        Push(CloneMathObject(args.Get(i)));
    FResult.reset();
    if (code == mscDone) code = mscNoResult;
    // A failure the computation raised says what it was, as the formula
    // engine's functions do; only a zero divisor keeps the code's text.
    const bool raised = code == mscCaught && !FCaughtText.empty();
    SetError("(" + name + "): " + (raised ? FCaughtText : CodeText(code)));
}

int TMathStack::Calculate(TMathStackOp op, TMathObjectList* args) {
    FResult.reset();
    FCaughtText.clear();
    const TMathStackCommand* row = FindCommand(op);
    if (!row) return mscDone;
    // 1. Every argument the command takes must be a number.
    const int n = row->Arity == kAllItems ? (args ? args->FCount : 0) : row->Arity;
    if (!args || n < 1 || args->FCount < n) return mscInvalidArgs;
    std::vector<TQComplex> values;
    for (int i = 0; i < n; ++i) {
        const auto* single = dynamic_cast<const TMathSingle*>(args->Get(i));
        if (!single) return mscInvalidArgs;
        values.push_back(single->GetValue());
    }
    // 2. The result, (0, 0) until computed.
    auto result = std::make_unique<TMathSingle>(TQComplex());
    TMathSingle* single = result.get();
    FResult = std::move(result);
    // 3. and 4. Whatever the computation raises is the command's failure,
    // so that Eval can give the arguments back.
    try {
        const TMathStackArgs a{values, FAngleMeasure};
        single->SetValue(FloatChecked([&] { return row->Handler(a); }));
    } catch (const EZeroDivide&) {
        return mscCaught;
    } catch (const std::exception& e) {
        FCaughtText = e.what();
        return mscCaught;
    }
    return mscDone;
}

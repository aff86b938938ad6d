#pragma once
// Pieces the calculations of the function families share: reading scalar
// arguments, making results, and turning the value classes' exceptions into
// a function's message.

#include "formula/Umathfnc.h"
#include "platform/SysUtils.h"
#include "values/Ucomplex.h"
#include "values/Umathobj.h"

#include <memory>

// What a family's shared steps write into the function object: its calc
// text and its error. A class's Calc passes its own fields:
// TCalcState{FOwner, FCalcText, FError, FErrorMsg}.
struct TCalcState {
    const TMathParser* Owner;
    AnsiString& CalcText;
    bool& Error;
    AnsiString& ErrorMsg;

    // Whether the calc text is wanted (see TMathFunc::CalcTextWanted).
    bool WantsText() const { return CalcTextsLogged(Owner); }

    void SetError(const AnsiString& message) {
        Error = true;
        ErrorMsg = message;
    }
};

// The value of argument i, which must be a moSingle.
inline TQComplex ScalarArg(const TMathObjectList& args, int i) {
    return static_cast<const TMathSingle*>(args.Get(i))->GetValue();
}

// Whether the list holds exactly count arguments, all moSingle.
inline bool ScalarArgs(const TMathObjectList& args, int count) {
    if (args.FCount != count) return false;
    for (int i = 0; i < count; ++i)
        if (args.Get(i)->FType != moSingle) return false;
    return true;
}

// A new scalar in the plain real format.
inline std::unique_ptr<TMathObject> NewScalar(const TQComplex& value) {
    auto result = std::make_unique<TMathSingle>(TQComplex());
    result->SetValue(value);
    return result;
}

// The two parts through the zero rule: residues below 1e-10 become 0.
inline TQComplex ZeroRuled(long double re, long double im) {
    return TQComplex(static_cast<double>(re), static_cast<double>(im));
}

// Runs compute and returns its result. An exception of the value classes
// (a zero divisor, an invalid tangent, a floating-point fault) gives no
// result and the exception's text as the function's message, so that the function reports it
// instead of the formula failing unexplained.
template <class F>
std::unique_ptr<TMathObject> CatchValueErrors(TCalcState state, F&& compute) {
    try {
        return compute();
    } catch (const Exception& e) {
        state.SetError(e.Message);
        return nullptr;
    }
}

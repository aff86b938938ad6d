// Complex parts: Inv, Conj, Arg, Norm, Polar, Complex, Re, Im. Angles are
// radians whatever the angle measure. A failure of the value classes (the
// reciprocal of 0) becomes the function's message.
#include "formula/Umathfnc.h"
#include "formula/Umathfnc_calc.h"

namespace {

// A function of one scalar: calc text prefix + argument + " )", then value.
template <class F>
std::unique_ptr<TMathObject> OfOneScalar(TCalcState state, const TMathObjectList& args,
                                         const char* prefix, F&& value) {
    if (!ScalarArgs(args, 1)) return nullptr;
    const TQComplex z = ScalarArg(args, 0);
    return CatchValueErrors(state, [&] {
        if (state.WantsText()) state.CalcText = prefix + z.GetString() + " )";
        return NewScalar(value(z));
    });
}

} // namespace

std::unique_ptr<TMathObject> TInvFunc::Calc(const TMathObjectList& args) {
    const TCalcState state{FOwner, FCalcText, FError, FErrorMsg};
    if (args.FCount == 1 && args.Get(0)->FType == moMatrix) {
        const TQMatrix m = static_cast<const TMathMatrix*>(args.Get(0))->GetValue();
        if (m.IsEmpty()) {
            SetError("Empty matrix!");
            return nullptr;
        }
        if (m.GetCols() != m.GetRows()) {
            SetError("Not square matrix!");
            return nullptr;
        }
        return CatchValueErrors(state, [&]() -> std::unique_ptr<TMathObject> {
            if (!m.Det()) {
                SetError("Determinant is equal zero!");
                return nullptr;
            }
            if (CalcTextWanted()) FCalcText = "INV( " + m.GetString() + " )";
            auto result = std::make_unique<TMathMatrix>();
            result->SetValue(m.Inverse());
            return result;
        });
    }
    return OfOneScalar(state, args, "1/( ", [](const TQComplex& z) { return z.Inv(); });
}

std::unique_ptr<TMathObject> TConjFunc::Calc(const TMathObjectList& args) {
    return OfOneScalar({FOwner, FCalcText, FError, FErrorMsg}, args, "CONJ( ",
                       [](const TQComplex& z) { return z.Conj(); });
}

std::unique_ptr<TMathObject> TArgFunc::Calc(const TMathObjectList& args) {
    return OfOneScalar({FOwner, FCalcText, FError, FErrorMsg}, args, "ARG( ",
                       [](const TQComplex& z) { return ZeroRuled(z.Arg(), 0); });
}

// The squared modulus, not the modulus.
std::unique_ptr<TMathObject> TNormFunc::Calc(const TMathObjectList& args) {
    return OfOneScalar({FOwner, FCalcText, FError, FErrorMsg}, args, "NORM( ",
                       [](const TQComplex& z) { return ZeroRuled(z.Norm(), 0); });
}

std::unique_ptr<TMathObject> TReFunc::Calc(const TMathObjectList& args) {
    return OfOneScalar({FOwner, FCalcText, FError, FErrorMsg}, args, "RE( ",
                       [](const TQComplex& z) { return ZeroRuled(z.GetRe(), 0); });
}

std::unique_ptr<TMathObject> TImFunc::Calc(const TMathObjectList& args) {
    return OfOneScalar({FOwner, FCalcText, FError, FErrorMsg}, args, "IM( ",
                       [](const TQComplex& z) { return ZeroRuled(z.GetIm(), 0); });
}

// From the real parts of modulus and angle. The parts pass the zero rule, so
// that Polar(1, Pi) is exactly -1 and not -1 with a residue of 1.2e-16i.
std::unique_ptr<TMathObject> TPolarFunc::Calc(const TMathObjectList& args) {
    if (!ScalarArgs(args, 2)) return nullptr;
    const TQComplex r = ScalarArg(args, 0);
    const TQComplex angle = ScalarArg(args, 1);
    return CatchValueErrors({FOwner, FCalcText, FError, FErrorMsg}, [&] {
        if (CalcTextWanted())
            FCalcText = "POLAR( " + r.GetString() + ", " + angle.GetString() + " )";
        const TQComplex z =
            PolarToComplex(static_cast<double>(r.GetRe()), static_cast<double>(angle.GetRe()));
        return NewScalar(ZeroRuled(z.GetRe(), z.GetIm()));
    });
}

// The brace notation {re;im} comes here; imaginary parts of the arguments
// are ignored. No calc text.
std::unique_ptr<TMathObject> TComplexFunc::Calc(const TMathObjectList& args) {
    if (ScalarArgs(args, 2))
        return NewScalar(ZeroRuled(ScalarArg(args, 0).GetRe(), ScalarArg(args, 1).GetRe()));
    if (ScalarArgs(args, 1)) return NewScalar(ZeroRuled(ScalarArg(args, 0).GetRe(), 0));
    return nullptr;
}

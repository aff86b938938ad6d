// Comparisons (==, <>, <=, >=, <, >) and conversions (Length, Hex, Oct, Bin,
// Dec, Deg2Rad, Rad2Deg).
//
// "==" and "<>" compare any two values of one type by value: scalars and
// matrices cell by cell, vectors by size and elements, texts, truth values,
// results and formulas by their values. The orderings compare scalars in the
// complex numbers' order (real values as reals, others by squared moduli)
// and vectors by their norms; other types have no order. Values of different
// types are unequal and unordered.
#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathfnc_calc.h"
#include "values/Umakegrph.h"

#include <cmath>

namespace {

enum TComparison { cpEqual, cpNotEqual, cpLessEqual, cpGreaterEqual, cpLess, cpGreater };

template <class T>
const T& As(const TMathObject* o) {
    return *static_cast<const T*>(o);
}

bool SameElements(const TQVector& a, const TQVector& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a.Get(i) != b.Get(i)) return false;
    return true;
}

// Equality of two values of the same type.
bool EqualValues(const TMathObject* a, const TMathObject* b) {
    switch (a->FType) {
    case moSingle:
        return As<TMathSingle>(a).GetValue() == As<TMathSingle>(b).GetValue();
    case moVector:
        return SameElements(As<TMathVector>(a).GetValue(), As<TMathVector>(b).GetValue());
    case moMatrix:
        return As<TMathMatrix>(a).GetValue().IsEqual(As<TMathMatrix>(b).GetValue());
    case moString:
        return As<TMathString>(a).GetValue() == As<TMathString>(b).GetValue();
    case moBool:
        return As<TMathBool>(a).GetValue() == As<TMathBool>(b).GetValue();
    case moResult:
        return As<TMathResult>(a).GetValue() == As<TMathResult>(b).GetValue();
    case moExpression:
        return As<TMathExpression>(a).GetValue() == As<TMathExpression>(b).GetValue();
    default:
        return false;
    }
}

template <class T>
bool Ordered(TComparison op, const T& a, const T& b) {
    switch (op) {
    case cpLessEqual:
        return a <= b;
    case cpGreaterEqual:
        return a >= b;
    case cpLess:
        return a < b;
    case cpGreater:
        return a > b;
    default:
        return false;
    }
}

// The order of two values of the same type; false for a type without one.
bool OrderedValues(TComparison op, const TMathObject* a, const TMathObject* b) {
    if (a->FType == moSingle)
        return Ordered(op, As<TMathSingle>(a).GetValue(), As<TMathSingle>(b).GetValue());
    if (a->FType == moVector)
        return Ordered(op, As<TMathVector>(a).GetValue(), As<TMathVector>(b).GetValue());
    return false;
}

// 1. Two operands. 2-3. Different types: unequal and unordered. 4. By type.
// No calc text.
std::unique_ptr<TMathObject> Compare(TComparison op, const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    const TMathObject* a = args.Get(0);
    const TMathObject* b = args.Get(1);
    bool value = op == cpNotEqual;
    if (a->FType == b->FType) {
        if (op == cpEqual)
            value = EqualValues(a, b);
        else if (op == cpNotEqual)
            value = !EqualValues(a, b);
        else
            value = OrderedValues(op, a, b);
    }
    return std::make_unique<TMathBool>(value);
}

// A copy of the one scalar argument, name included, in another display format.
std::unique_ptr<TMathObject> InFormat(const TMathObjectList& args, TMathFormat format) {
    if (!ScalarArgs(args, 1)) return nullptr;
    auto result = CloneMathObject(args.Get(0));
    result->SetFormat(format);
    return result;
}

// The integer forms show the real part as a 32-bit integer, which NaN and
// the infinities have none of.
std::unique_ptr<TMathObject> InIntegerFormat(const TMathObjectList& args, TMathFormat format) {
    if (!ScalarArgs(args, 1) || !std::isfinite(ScalarArg(args, 0).GetRe())) return nullptr;
    return InFormat(args, format);
}

} // namespace

std::unique_ptr<TMathObject> TEqualFunc::Calc(const TMathObjectList& args) {
    return Compare(cpEqual, args);
}

std::unique_ptr<TMathObject> TNEqualFunc::Calc(const TMathObjectList& args) {
    return Compare(cpNotEqual, args);
}

std::unique_ptr<TMathObject> TLEqualFunc::Calc(const TMathObjectList& args) {
    return Compare(cpLessEqual, args);
}

std::unique_ptr<TMathObject> TGEqualFunc::Calc(const TMathObjectList& args) {
    return Compare(cpGreaterEqual, args);
}

std::unique_ptr<TMathObject> TLessFunc::Calc(const TMathObjectList& args) {
    return Compare(cpLess, args);
}

std::unique_ptr<TMathObject> TGreatFunc::Calc(const TMathObjectList& args) {
    return Compare(cpGreater, args);
}

// The one comparison drawn as an infix operator; the others are drawn as calls.
std::unique_ptr<TQBitmap> TGreatFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                           TMathArgNames names, int count, int size) {
    return MakeInfixOperatorImage(">", objects, nodes, names, FOwner, count, size);
}

// The number of characters of a text; arguments after the first are ignored.
std::unique_ptr<TMathObject> TStrLenFunc::Calc(const TMathObjectList& args) {
    if (args.FCount < 1 || args.Get(0)->FType != moString) return nullptr;
    auto result = std::make_unique<TMathSingle>(TQComplex());
    result->SetValue(static_cast<long double>(As<TMathString>(args.Get(0)).GetValue().size()));
    return result;
}

std::unique_ptr<TMathObject> T2HexFunc::Calc(const TMathObjectList& args) {
    return InIntegerFormat(args, mfHexadecimal);
}

std::unique_ptr<TMathObject> T2OctFunc::Calc(const TMathObjectList& args) {
    return InIntegerFormat(args, mfOctal);
}

std::unique_ptr<TMathObject> T2BinFunc::Calc(const TMathObjectList& args) {
    return InIntegerFormat(args, mfBinary);
}

// Back to the plain real form.
std::unique_ptr<TMathObject> T2DecFunc::Calc(const TMathObjectList& args) {
    return InFormat(args, mfReal);
}

// Both convert both parts whatever the angle measure.
std::unique_ptr<TMathObject> TDeg2RadFunc::Calc(const TMathObjectList& args) {
    if (!ScalarArgs(args, 1)) return nullptr;
    const TQComplex z = ScalarArg(args, 0);
    return CatchValueErrors({FOwner, FCalcText, FError, FErrorMsg}, [&] {
        if (CalcTextWanted()) FCalcText = "DEG2RAD( " + z.GetString() + " )";
        return NewScalar(z.Deg2Rad());
    });
}

std::unique_ptr<TMathObject> TRad2DegFunc::Calc(const TMathObjectList& args) {
    if (!ScalarArgs(args, 1)) return nullptr;
    const TQComplex z = ScalarArg(args, 0);
    return CatchValueErrors({FOwner, FCalcText, FError, FErrorMsg}, [&] {
        if (CalcTextWanted()) FCalcText = "RAD2DEG( " + z.GetString() + " )";
        return NewScalar(z.Rad2Deg());
    });
}

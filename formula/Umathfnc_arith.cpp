// Arithmetic operators: "!", "±", "+", "-", "*", "/", INT, DIV, MOD, "%", "^",
// "&", "|". They choose the operation by the operands' types and leave the
// arithmetic to the value classes. Scalar results start from (0, 0) and take
// their value through SetValue, so they are shown in the plain real format
// whatever the operands' formats were.
//
// Computed and drawn so far: "+", "*" (a centred dot) and the unary minus;
// the others give no result and draw the function-call notation.
#include "formula/Umathfnc.h"

#include "formula/MathParser.h"

namespace {

std::unique_ptr<TMathObject> NewSingle(const TQComplex& value) {
    auto result = std::make_unique<TMathSingle>(TQComplex());
    result->SetValue(value);
    return result;
}

std::unique_ptr<TMathObject> NewVector(const TQVector& value) {
    auto result = std::make_unique<TMathVector>(0);
    result->SetValue(value);
    return result;
}

std::unique_ptr<TMathObject> NewMatrix(const TQMatrix& value) {
    auto result = std::make_unique<TMathMatrix>();
    result->SetValue(value);
    return result;
}

TQComplex ScalarOf(const TMathObject* o) {
    return static_cast<const TMathSingle*>(o)->GetValue();
}
TQVector VectorOf(const TMathObject* o) {
    return static_cast<const TMathVector*>(o)->GetValue();
}
TQMatrix MatrixOf(const TMathObject* o) {
    return static_cast<const TMathMatrix*>(o)->GetValue();
}

// A vector scales by the real part of a scalar only.
TQComplex RealPart(const TQComplex& s) {
    return TQComplex(double(s.GetRe()), 0);
}

AnsiString Infix(const AnsiString& left, const char* op, const AnsiString& right) {
    return left + op + right;
}

} // namespace

// ---- "+"

std::unique_ptr<TMathObject> TAddFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    const TMathObject* a = args.Get(0);
    const TMathObject* b = args.Get(1);
    if (a->FType == moSingle && b->FType == moSingle) {
        FCalcText = Infix(ScalarOf(a).GetString(), " + ", ScalarOf(b).GetString());
        return NewSingle(ScalarOf(a) + ScalarOf(b));
    }
    if (a->FType == moVector) {
        if (b->FType != moVector) return nullptr;
        FCalcText = Infix(VectorOf(a).GetString(), " + ", VectorOf(b).GetString());
        return NewVector(VectorOf(a) + VectorOf(b));
    }
    if (a->FType == moMatrix) {
        if (b->FType != moMatrix) return nullptr;
        const TQMatrix m = MatrixOf(a);
        const TQMatrix n = MatrixOf(b);
        if (m.GetRows() != n.GetRows() || m.GetCols() != n.GetCols() || m.IsEmpty() ||
            n.IsEmpty()) {
            SetError("Invalid dimensions!");
            return nullptr;
        }
        FCalcText = Infix(m.GetString(), " + ", n.GetString());
        return NewMatrix(m.Add(n));
    }
    return nullptr;
}

std::unique_ptr<TQBitmap> TAddFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return MakeInfixOperatorImage(FName, objects, nodes, names, FOwner, count, size);
}

// ---- "*"

namespace {

// The product of the accepted pairs; null for a pair the operator refuses,
// with dimensions set when the shapes do not fit.
std::unique_ptr<TMathObject> Multiply(const TMathObject* a, const TMathObject* b,
                                      AnsiString& calcText, bool& dimensions) {
    const TMathObjectType ta = a->FType;
    const TMathObjectType tb = b->FType;
    if (ta == moSingle && tb == moSingle) {
        calcText = Infix(ScalarOf(a).GetString(), " * ", ScalarOf(b).GetString());
        return NewSingle(ScalarOf(a) * ScalarOf(b));
    }
    if (ta == moSingle && tb == moVector) {
        calcText = Infix(ScalarOf(a).GetString(), " * ", VectorOf(b).GetString());
        return NewVector(RealPart(ScalarOf(a)) * VectorOf(b));
    }
    if (ta == moSingle && tb == moMatrix) {
        calcText = Infix(ScalarOf(a).GetString(), " * ", MatrixOf(b).GetString());
        return NewMatrix(ScalarMulMatrix(ScalarOf(a), MatrixOf(b)));
    }
    if (ta == moVector && tb == moSingle) {
        calcText = Infix(VectorOf(a).GetString(), " * ", ScalarOf(b).GetString());
        return NewVector(VectorOf(a) * RealPart(ScalarOf(b)));
    }
    if (ta == moMatrix && tb == moSingle) {
        calcText = Infix(MatrixOf(a).GetString(), " * ", ScalarOf(b).GetString());
        return NewMatrix(MatrixOf(a).MulScalar(ScalarOf(b)));
    }
    if (ta == moVector && tb == moMatrix) {
        const TQVector v = VectorOf(a);
        const TQMatrix m = MatrixOf(b);
        dimensions = m.IsEmpty() || v.GetSize() != m.GetRows();
        if (dimensions) return nullptr;
        calcText = Infix(v.GetString(), " * ", m.GetString());
        return NewMatrix(TQMatrix(v).Mul(m));
    }
    if (ta == moMatrix && tb == moVector) {
        const TQMatrix m = MatrixOf(a);
        const TQMatrix row(VectorOf(b));
        dimensions = m.IsEmpty() || m.GetCols() != 1;
        if (dimensions) return nullptr;
        calcText = Infix(m.GetString(), " * ", row.GetString());
        return NewMatrix(m.Mul(row));
    }
    if (ta == moMatrix && tb == moMatrix) {
        const TQMatrix m = MatrixOf(a);
        const TQMatrix n = MatrixOf(b);
        dimensions = m.IsEmpty() || n.IsEmpty() || m.GetCols() != n.GetRows();
        if (dimensions) return nullptr;
        calcText = Infix(m.GetString(), " * ", n.GetString());
        return NewMatrix(m.Mul(n));
    }
    return nullptr;
}

} // namespace

std::unique_ptr<TMathObject> TMulFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    bool dimensions = false;
    auto result = Multiply(args.Get(0), args.Get(1), FCalcText, dimensions);
    if (dimensions) SetError("Invalid dimensions!");
    return result;
}

std::unique_ptr<TQBitmap> TMulFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return MakeInfixOperatorImage("\xD7", objects, nodes, names, FOwner, count, size);
}

// ---- "±", the unary minus

std::unique_ptr<TMathObject> TSignFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    const TMathObject* a = args.Get(0);
    if (a->FType != moSingle) {
        SetError("Invalid argument!");
        return nullptr;
    }
    FCalcText = "-" + ScalarOf(a).GetString();
    return NewSingle(TQComplex() - ScalarOf(a));
}

std::unique_ptr<TQBitmap> TSignFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, int count, int size) {
    return MakePrefixOperatorImage("-", objects, nodes, names, FOwner, count, size);
}

// ---- Not computed yet.

std::unique_ptr<TMathObject> TSilFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TSubFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TSubFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TDivFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TDivFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TIntFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TIDivFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TIDivFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TModFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TModFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TPercFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TPowFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TPowFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TAndFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TAndFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TOrFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TOrFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                        TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

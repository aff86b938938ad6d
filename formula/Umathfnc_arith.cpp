// Arithmetic operators: "!", "±", "+", "-", "*", "/", INT, DIV, MOD, "%", "^",
// "&", "|". They choose the operation by the operands' types and leave the
// arithmetic to the value classes. Scalar results start from (0, 0) and take
// their value through SetValue, so they are shown in the plain real format
// whatever the operands' formats were. Exceptions of the value classes pass
// through to the caller of Execute.
//
// The integer operations work on the integer value of a real part: truncated
// toward zero, the low 32 bits as a signed integer (TruncInt32). Quotients
// and remainders of two such integers are formed in 64 bits, so that even
// -2147483648 DIV -1 has its value.
#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathnode.h"
#include "platform/FloatGuard.h"
#include "values/Umakegrph.h"
#include "values/Umathcnv.h"
#include "values/uMathParserFonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// ---- Operands and results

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

std::unique_ptr<TMathObject> NewBool(bool value) {
    return std::make_unique<TMathBool>(value);
}

bool IsSingle(const TMathObject* o) {
    return o->FType == moSingle;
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
bool BoolOf(const TMathObject* o) {
    return static_cast<const TMathBool*>(o)->GetValue();
}

// A scalar whose imaginary part is exactly 0.
bool IsReal(const TMathObject* o) {
    return IsSingle(o) && ScalarOf(o).GetIm() == 0;
}

// The integer value of a real part.
int32_t IntegerValue(long double x) {
    return TruncInt32(x);
}

AnsiString Infix(const AnsiString& left, const char* op, const AnsiString& right) {
    return left + op + right;
}

// ---- Pictures

const TMathImageSource* Look(const TMathFunc& func) {
    return func.GetOwner();
}

std::unique_ptr<TQBitmap> InfixPicture(const TMathFunc& func, const AnsiString& op,
                                       TMathArgValues objects, TMathArgNodes nodes,
                                       TMathArgNames names, int count, int size) {
    return MakeInfixOperatorImage(op, objects, nodes, names, Look(func), count, size);
}

// The white "?" on red that stands for an argument without a picture.
std::unique_ptr<TQBitmap> Missing(const AnsiString& text, int size) {
    return MakeTextImage(text, size, clWhite, clRed);
}

// Argument i of a fraction or a power: the constant's picture, the sub-node's
// picture, the variable's name, or else the "?" placeholder. Never null.
std::unique_ptr<TQBitmap> OperandPicture(const TMathImageSource* look, TMathArgValues objects,
                                         TMathArgNodes nodes, TMathArgNames names, int i,
                                         int size) {
    std::unique_ptr<TQBitmap> picture;
    if (objects != nullptr && objects[i] != nullptr) {
        picture = objects[i]->GetImage(look, size);
    } else if (nodes != nullptr && nodes[i] != nullptr) {
        picture = nodes[i]->GetImage(size);
    } else if (names != nullptr && i < names->Count() && !names->Get(i).empty()) {
        picture =
            MakeTextImage(names->Get(i), size, look->GetFonts().Color(), look->GetBackColor());
    }
    return picture ? std::move(picture) : Missing("?", size);
}

// The function of argument i when it is a sub-node.
const TMathFunc* NodeFunc(TMathArgValues objects, TMathArgNodes nodes, int i) {
    if (objects != nullptr && objects[i] != nullptr) return nullptr;
    if (nodes == nullptr || nodes[i] == nullptr) return nullptr;
    const TMathNode* node = dynamic_cast<const TMathNode*>(nodes[i]);
    return node ? node->GetFunc() : nullptr;
}

bool IsSumNode(TMathArgValues objects, TMathArgNodes nodes, int i) {
    const TMathFunc* f = NodeFunc(objects, nodes, i);
    return f != nullptr && (f->GetName() == "+" || f->GetName() == "-");
}

// An operator drawn in a layout of its own (infix, prefix, fraction, power),
// whose picture would run into an exponent: (-2)^2, (a*b)^2, (a/b)^2. The
// operators drawn as function calls ("!", "%", the comparisons) close
// themselves with their brackets.
bool IsOperatorNode(TMathArgValues objects, TMathArgNodes nodes, int i) {
    const TMathFunc* f = NodeFunc(objects, nodes, i);
    if (f == nullptr || !f->HasOwnPicture()) return false;
    const AnsiString& name = f->GetName();
    return f->GetLeftCount() > 0 || name == "\xB1" || name == "DIV" || name == "MOD";
}

// A new piece w x h on the parser's paper.
std::unique_ptr<TQBitmap> NewPiece(const TMathImageSource* look, int w, int h) {
    auto piece = std::make_unique<TQBitmap>(look->GetBackColor());
    piece->SetHeight(h);
    piece->SetWidth(w);
    TCanvas* canvas = piece->Canvas();
    canvas->Brush.SetColor(look->GetBackColor());
    canvas->FillRect(TRect(0, 0, w, h));
    return piece;
}

// ---- The factorial

// The double nearest to the integer held in limbs (32 bits each, least
// significant first): the top 64 bits, with the lowest of them standing for
// every bit below, round once to 53 bits.
double NearestDouble(std::vector<uint32_t> limbs) {
    while (limbs.size() > 1 && limbs.back() == 0)
        limbs.pop_back();
    int bits = int(limbs.size() - 1) * 32;
    for (uint32_t top = limbs.back(); top != 0; top >>= 1)
        ++bits;
    if (bits <= 64) {
        uint64_t value = 0;
        for (size_t i = limbs.size(); i-- > 0;)
            value = (value << 32) | limbs[i];
        return double(value);
    }
    const int shift = bits - 64;
    uint64_t top = 0;
    bool sticky = false;
    for (int b = bits - 1; b >= 0; --b) {
        const bool bit = (limbs[size_t(b / 32)] >> (b % 32)) & 1u;
        if (b >= shift)
            top = (top << 1) | uint64_t(bit);
        else
            sticky = sticky || bit;
    }
    if (sticky) top |= 1;
    return std::ldexp(double(top), shift);
}

// n! for 0 <= n <= 170: formed exactly, then rounded once (exact up to 22!).
double Factorial(int n) {
    std::vector<uint32_t> limbs{1};
    for (uint32_t k = 2; k <= uint32_t(n); ++k) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs) {
            const uint64_t product = uint64_t(limb) * k + carry;
            limb = uint32_t(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs.push_back(uint32_t(carry));
    }
    return NearestDouble(limbs);
}

// The largest n whose factorial a double holds.
constexpr int kLargestFactorial = 170;

// ---- "*"

// The product of the accepted pairs; null for a pair the operator refuses,
// with dimensions set when the shapes do not fit.
std::unique_ptr<TMathObject> Multiply(const TMathObject* a, const TMathObject* b,
                                      AnsiString* calcText, bool& dimensions) {
    const TMathObjectType ta = a->FType;
    const TMathObjectType tb = b->FType;
    if (ta == moSingle && tb == moSingle) {
        if (calcText) *calcText = Infix(ScalarOf(a).GetString(), " * ", ScalarOf(b).GetString());
        return NewSingle(ScalarOf(a) * ScalarOf(b));
    }
    // A scalar scales a vector or a matrix with its whole complex value.
    if (ta == moSingle && tb == moVector) {
        if (calcText) *calcText = Infix(ScalarOf(a).GetString(), " * ", VectorOf(b).GetString());
        return NewVector(ScalarOf(a) * VectorOf(b));
    }
    if (ta == moSingle && tb == moMatrix) {
        if (calcText) *calcText = Infix(ScalarOf(a).GetString(), " * ", MatrixOf(b).GetString());
        return NewMatrix(ScalarMulMatrix(ScalarOf(a), MatrixOf(b)));
    }
    if (ta == moVector && tb == moSingle) {
        if (calcText) *calcText = Infix(VectorOf(a).GetString(), " * ", ScalarOf(b).GetString());
        return NewVector(VectorOf(a) * ScalarOf(b));
    }
    if (ta == moMatrix && tb == moSingle) {
        if (calcText) *calcText = Infix(MatrixOf(a).GetString(), " * ", ScalarOf(b).GetString());
        return NewMatrix(MatrixOf(a).MulScalar(ScalarOf(b)));
    }
    // A vector is a one-row matrix: v * M needs as many rows in M as v has
    // elements, M * v a single column in M.
    if (ta == moVector && tb == moMatrix) {
        const TQVector v = VectorOf(a);
        const TQMatrix m = MatrixOf(b);
        dimensions = m.IsEmpty() || v.GetSize() != m.GetRows();
        if (dimensions) return nullptr;
        if (calcText) *calcText = Infix(v.GetString(), " * ", m.GetString());
        return NewMatrix(TQMatrix(v).Mul(m));
    }
    if (ta == moMatrix && tb == moVector) {
        const TQMatrix m = MatrixOf(a);
        const TQMatrix row(VectorOf(b));
        dimensions = m.IsEmpty() || m.GetCols() != 1;
        if (dimensions) return nullptr;
        if (calcText) *calcText = Infix(m.GetString(), " * ", row.GetString());
        return NewMatrix(m.Mul(row));
    }
    if (ta == moMatrix && tb == moMatrix) {
        const TQMatrix m = MatrixOf(a);
        const TQMatrix n = MatrixOf(b);
        dimensions = m.IsEmpty() || n.IsEmpty() || m.GetCols() != n.GetRows();
        if (dimensions) return nullptr;
        if (calcText) *calcText = Infix(m.GetString(), " * ", n.GetString());
        return NewMatrix(m.Mul(n));
    }
    return nullptr;
}

// ---- "&" and "|"

// The truth of a scalar beside a truth value: anything but exactly (0, 0).
bool TruthOf(const TMathObject* o) {
    return ScalarOf(o) != TQComplex();
}

AnsiString TruthText(const TMathObject* o) {
    return IsSingle(o) ? ScalarOf(o).GetString() : o->GetString();
}

// The bitwise or logical operation over the accepted pairs; null otherwise.
std::unique_ptr<TMathObject> Logic(const TMathObjectList& args, bool isAnd, AnsiString* calcText) {
    if (args.FCount != 2) return nullptr;
    const TMathObject* a = args.Get(0);
    const TMathObject* b = args.Get(1);
    const char* op = isAnd ? " AND " : " OR ";
    if (IsSingle(a) && IsSingle(b)) {
        if (!IsReal(a) || !IsReal(b)) return nullptr;
        const int32_t x = IntegerValue(ScalarOf(a).GetRe());
        const int32_t y = IntegerValue(ScalarOf(b).GetRe());
        if (calcText) *calcText = Infix(IntToStr(x), op, IntToStr(y));
        return NewSingle(TQComplex(double(isAnd ? (x & y) : (x | y)), 0));
    }
    const bool aFits = IsSingle(a) || a->FType == moBool;
    const bool bFits = IsSingle(b) || b->FType == moBool;
    if (!aFits || !bFits) return nullptr;
    const bool f = IsSingle(a) ? TruthOf(a) : BoolOf(a);
    const bool g = IsSingle(b) ? TruthOf(b) : BoolOf(b);
    if (calcText) *calcText = Infix(TruthText(a), op, TruthText(b));
    return NewBool(isAnd ? (f && g) : (f || g));
}

// ---- DIV and MOD

// The two integer values of a DIV or MOD; false when they do not qualify
// (an imaginary part, or a divisor whose integer value is 0).
bool IntegerPair(const TMathObjectList& args, int64_t& a, int64_t& b) {
    if (args.FCount != 2) return false;
    if (!IsReal(args.Get(0)) || !IsReal(args.Get(1))) return false;
    a = IntegerValue(ScalarOf(args.Get(0)).GetRe());
    b = IntegerValue(ScalarOf(args.Get(1)).GetRe());
    return b != 0;
}

} // namespace

// ---- "!"

std::unique_ptr<TMathObject> TSilFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    const TMathObject* a = args.Get(0);
    if (!IsReal(a)) return nullptr;
    const long double x = ScalarOf(a).GetRe();
    // Negative, not a number, or beyond the largest factorial: no result.
    if (!(x >= 0) || !(x < kLargestFactorial + 1)) return nullptr;
    const int n = int(x);
    if (CalcTextWanted()) FCalcText = IntToStr(n) + "!";
    return NewSingle(TQComplex(Factorial(n), 0));
}

// ---- "±", the unary minus

std::unique_ptr<TMathObject> TSignFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    const TMathObject* a = args.Get(0);
    if (!IsSingle(a)) {
        SetError("Invalid argument!");
        return nullptr;
    }
    if (CalcTextWanted()) FCalcText = "-" + ScalarOf(a).GetString();
    return NewSingle(TQComplex() - ScalarOf(a));
}

std::unique_ptr<TQBitmap> TSignFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, int count, int size) {
    return MakePrefixOperatorImage("-", objects, nodes, names, Look(*this), count, size);
}

// ---- "+" and "-"

namespace {

// The sum or difference of two scalars, vectors or matrices of one size.
std::unique_ptr<TMathObject> AddOrSub(const TMathObjectList& args, bool add, AnsiString* calcText,
                                      AnsiString& message) {
    if (args.FCount != 2) return nullptr;
    const TMathObject* a = args.Get(0);
    const TMathObject* b = args.Get(1);
    const char* op = add ? " + " : " - ";
    if (IsSingle(a) && IsSingle(b)) {
        if (calcText) *calcText = Infix(ScalarOf(a).GetString(), op, ScalarOf(b).GetString());
        return NewSingle(add ? ScalarOf(a) + ScalarOf(b) : ScalarOf(a) - ScalarOf(b));
    }
    if (a->FType == moVector) {
        if (b->FType != moVector) return nullptr;
        const TQVector v = VectorOf(a);
        const TQVector w = VectorOf(b);
        if (v.GetSize() != w.GetSize()) {
            message = "Invalid dimensions!";
            return nullptr;
        }
        if (calcText) *calcText = Infix(v.GetString(), op, w.GetString());
        return NewVector(add ? v + w : v - w);
    }
    if (a->FType == moMatrix) {
        if (b->FType != moMatrix) return nullptr;
        const TQMatrix m = MatrixOf(a);
        const TQMatrix n = MatrixOf(b);
        if (m.GetRows() != n.GetRows() || m.GetCols() != n.GetCols() || m.IsEmpty() ||
            n.IsEmpty()) {
            message = "Invalid dimensions!";
            return nullptr;
        }
        if (calcText) *calcText = Infix(m.GetString(), op, n.GetString());
        return NewMatrix(add ? m.Add(n) : m.Sub(n));
    }
    return nullptr;
}

} // namespace

std::unique_ptr<TMathObject> TAddFunc::Calc(const TMathObjectList& args) {
    AnsiString message;
    auto result = AddOrSub(args, true, CalcTextOut(), message);
    if (!message.empty()) SetError(message);
    return result;
}

std::unique_ptr<TQBitmap> TAddFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return InfixPicture(*this, FName, objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TSubFunc::Calc(const TMathObjectList& args) {
    AnsiString message;
    auto result = AddOrSub(args, false, CalcTextOut(), message);
    if (!message.empty()) SetError(message);
    return result;
}

std::unique_ptr<TQBitmap> TSubFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return InfixPicture(*this, FName, objects, nodes, names, count, size);
}

// ---- "*"

std::unique_ptr<TMathObject> TMulFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    bool dimensions = false;
    auto result = Multiply(args.Get(0), args.Get(1), CalcTextOut(), dimensions);
    if (dimensions) SetError("Invalid dimensions!");
    return result;
}

std::unique_ptr<TQBitmap> TMulFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return InfixPicture(*this, "\xD7", objects, nodes, names, count, size);
}

// ---- "/"

std::unique_ptr<TMathObject> TDivFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    const TMathObject* a = args.Get(0);
    const TMathObject* b = args.Get(1);
    if (!IsSingle(b)) return nullptr;
    const TQComplex t = ScalarOf(b);
    const TMathObjectType ta = a->FType;
    if (ta != moSingle && ta != moVector && ta != moMatrix) return nullptr;
    // Only an exact zero is refused here; a divisor too small to divide by
    // raises the value classes' own error.
    if (t == TQComplex()) {
        SetError("Divide by zero!");
        return nullptr;
    }
    if (ta == moSingle) {
        if (CalcTextWanted()) FCalcText = Infix(ScalarOf(a).GetString(), " / ", t.GetString());
        return NewSingle(ScalarOf(a) / t);
    }
    if (ta == moVector) {
        if (CalcTextWanted()) FCalcText = Infix(VectorOf(a).GetString(), " / ", t.GetString());
        return NewVector(VectorOf(a) / t);
    }
    if (CalcTextWanted()) FCalcText = Infix(MatrixOf(a).GetString(), " / ", t.GetString());
    return NewMatrix(MatrixOf(a).DivScalar(t));
}

// The fraction: the numerator centred over the denominator, 4 columns wider
// than the wider of the two, with the bar on the axis between them.
std::unique_ptr<TQBitmap> TDivFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    const TMathImageSource* look = Look(*this);
    // 1. Anything but two arguments.
    if (count != 2) return Missing("?/?", size);
    // 2. Numerator and denominator.
    const auto n = OperandPicture(look, objects, nodes, names, 0, size);
    const auto d = OperandPicture(look, objects, nodes, names, 1, size);
    // 3. On the paper.
    const int h = n->GetHeight() + d->GetHeight() + 3;
    const int w = std::max(n->GetWidth(), d->GetWidth()) + 4;
    auto piece = NewPiece(look, w, h);
    TCanvas* canvas = piece->Canvas();
    // 4-5. Numerator at the top, denominator at the bottom, both centred.
    DrawPicture(canvas, (w - n->GetWidth()) / 2, 0, n.get());
    DrawPicture(canvas, (w - d->GetWidth()) / 2, h - d->GetHeight(), d.get());
    // 6. The bar, columns 1 to w - 2.
    const int y = n->GetHeight() + 2;
    canvas->Pen.SetColor(look->GetFonts().Color());
    canvas->MoveTo(1, y);
    canvas->LineTo(w - 1, y);
    // 7. The bar lies on the axis of the surrounding formula.
    piece->SetPoint(w / 2, y);
    return piece;
}

// ---- "^"

namespace {

// The exponents a matrix power takes: integers from -1 up.
bool IsMatrixExponent(const TQComplex& e) {
    const long double x = e.GetRe();
    return e.GetIm() == 0 && x >= -1 && x <= INT32_MAX && x == std::trunc(x);
}

} // namespace

std::unique_ptr<TMathObject> TPowFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    const TMathObject* a = args.Get(0);
    const TMathObject* b = args.Get(1);
    if (!IsSingle(b)) return nullptr;
    const TQComplex e = ScalarOf(b);
    if (IsSingle(a)) {
        if (CalcTextWanted()) FCalcText = Infix(ScalarOf(a).GetString(), " ^ ", e.GetString());
        return NewSingle(ScalarOf(a).Pow(e));
    }
    if (a->FType != moMatrix) return nullptr;
    // A non-integer power of a matrix has no meaning here: M^0.5 is refused
    // rather than taken as M^0.
    if (!IsMatrixExponent(e)) {
        SetError("Invalid power value!");
        return nullptr;
    }
    const TQMatrix m = MatrixOf(a);
    if (CalcTextWanted()) FCalcText = Infix(m.GetString(), " ^ ", e.GetString());
    return NewMatrix(m.Power(int(e.GetRe())));
}

// The power: the base at the bottom, the exponent 2 points smaller at its
// top right, on the axis of the base. A base that is an operator is
// bracketed, so the picture reads as the value is computed.
std::unique_ptr<TQBitmap> TPowFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    const TMathImageSource* look = Look(*this);
    // 1. Anything but two arguments.
    if (count != 2)
        return MakeTextImage("?^?", size, look->GetFonts().Color(), look->GetBackColor());
    // 2. Base and exponent; nested exponents shrink to 1 point at least.
    const int exponentSize = std::max(size - 2, 1);
    const auto b = OperandPicture(look, objects, nodes, names, 0, size);
    const auto e = OperandPicture(look, objects, nodes, names, 1, exponentSize);
    const bool bracketBase = IsOperatorNode(objects, nodes, 0);
    const bool bracketExponent = IsSumNode(objects, nodes, 1);
    // 3. On the paper, spare columns to the right.
    const int h = std::max(b->GetHeight(), e->GetHeight()) + size / 2;
    auto piece = NewPiece(look, b->GetWidth() + e->GetWidth() + 100, h);
    TCanvas* canvas = piece->Canvas();
    int x = 0;
    // 4-6. The base at the bottom.
    const int baseTop = h - b->GetHeight();
    if (bracketBase) x += DrawLeftBracket(canvas, look, b->GetHeight(), x, baseTop - 1);
    DrawPicture(canvas, x, baseTop, b.get());
    x += b->GetWidth();
    if (bracketBase) x += DrawRightBracket(canvas, look, b->GetHeight(), x, baseTop - 1);
    // 7-9. The exponent at the top.
    if (bracketExponent) x += DrawLeftBracket(canvas, look, e->GetHeight(), x, 0);
    DrawPicture(canvas, x, 0, e.get());
    x += e->GetWidth();
    if (bracketExponent) x += DrawRightBracket(canvas, look, e->GetHeight(), x, 0);
    // 10. Cut the spare columns; the axis is the base's.
    piece->SetWidth(x + 1);
    piece->SetPoint(piece->GetWidth() / 2, baseTop + b->Y());
    return piece;
}

// ---- "%"

std::unique_ptr<TMathObject> TPercFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    if (!IsReal(args.Get(0)) || !IsReal(args.Get(1))) return nullptr;
    const long double a = ScalarOf(args.Get(0)).GetRe();
    const long double b = ScalarOf(args.Get(1)).GetRe();
    if (CalcTextWanted()) FCalcText = DoubleToStr(a) + "% From " + DoubleToStr(b);
    return NewSingle(FloatChecked([&] { return TQComplex(double(a * b * 0.01L), 0); }));
}

// ---- INT

std::unique_ptr<TMathObject> TIntFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1 || !IsSingle(args.Get(0))) return nullptr;
    const TQComplex a = ScalarOf(args.Get(0));
    if (CalcTextWanted()) FCalcText = "INT( " + a.GetString() + " )";
    return NewSingle(TQComplex(double(IntegerValue(a.GetRe())), double(IntegerValue(a.GetIm()))));
}

// ---- DIV and MOD

std::unique_ptr<TMathObject> TIDivFunc::Calc(const TMathObjectList& args) {
    int64_t a = 0;
    int64_t b = 0;
    if (!IntegerPair(args, a, b)) return nullptr;
    if (CalcTextWanted()) FCalcText = Infix(IntToStr(a), " DIV ", IntToStr(b));
    return NewSingle(TQComplex(double(a / b), 0));
}

std::unique_ptr<TQBitmap> TIDivFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, int count, int size) {
    return InfixPicture(*this, FName, objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TModFunc::Calc(const TMathObjectList& args) {
    int64_t a = 0;
    int64_t b = 0;
    if (!IntegerPair(args, a, b)) return nullptr;
    if (CalcTextWanted()) FCalcText = Infix(IntToStr(a), " MOD ", IntToStr(b));
    return NewSingle(TQComplex(double(a % b), 0));
}

std::unique_ptr<TQBitmap> TModFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return InfixPicture(*this, FName, objects, nodes, names, count, size);
}

// ---- "&" and "|"

std::unique_ptr<TMathObject> TAndFunc::Calc(const TMathObjectList& args) {
    return Logic(args, true, CalcTextOut());
}

std::unique_ptr<TQBitmap> TAndFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return InfixPicture(*this, " AND ", objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TOrFunc::Calc(const TMathObjectList& args) {
    return Logic(args, false, CalcTextOut());
}

std::unique_ptr<TQBitmap> TOrFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                        TMathArgNames names, int count, int size) {
    return InfixPicture(*this, " OR ", objects, nodes, names, count, size);
}

// Vectors and matrices: Len, the literals __Vect and __Matrix, Dot, Cross,
// Det, Trans.
// Computed so far: the two literals; the other functions give no result.
// Every picture is the function-call notation.
#include "formula/Umathfnc.h"

#include <algorithm>
#include <cstdint>

std::unique_ptr<TMathObject> TLengthFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TVectorFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TQBitmap> TMatrixFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TVDotFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TVCrossFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TMDetFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TMTransFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

// ---- The literals: [a, b, ...] and [[a, b], [c, d]]

namespace {

bool AllOfType(const TMathObjectList& args, int from, int to, TMathObjectType type) {
    for (int i = from; i < to; ++i)
        if (args.Get(i)->FType != type) return false;
    return true;
}

} // namespace

// A vector of the numbers' real parts, or a matrix whose rows are the
// vectors (shorter rows filled with 0).
std::unique_ptr<TMathObject> TVectorFunc::Calc(const TMathObjectList& args) {
    const int n = args.FCount;
    if (n == 0) return nullptr;
    FCalcText.clear();
    const TMathObjectType kind = args.Get(0)->FType;
    if ((kind != moSingle && kind != moVector) || !AllOfType(args, 0, n, kind)) return nullptr;
    if (kind == moSingle) {
        TQVector v;
        v.SetSize(n);
        for (int i = 0; i < n; ++i)
            v.Set(i,
                  TQComplex(
                      double(static_cast<const TMathSingle*>(args.Get(i))->GetValue().GetRe()), 0));
        FCalcText = v.GetString();
        return std::make_unique<TMathVector>(v);
    }
    int cols = 0;
    for (int i = 0; i < n; ++i)
        cols = std::max(cols, static_cast<const TMathVector*>(args.Get(i))->GetValue().GetSize());
    TQMatrix m(n, cols);
    FCalcText = "[";
    for (int r = 0; r < n; ++r) {
        const TQVector row = static_cast<const TMathVector*>(args.Get(r))->GetValue();
        for (int c = 0; c < row.GetSize(); ++c)
            m.SetCell(r, c, row.Get(c));
        FCalcText += row.GetString();
    }
    FCalcText += "]";
    return std::make_unique<TMathMatrix>(m);
}

// The cells row by row, then the row count and the column count.
std::unique_ptr<TMathObject> TMatrixFunc::Calc(const TMathObjectList& args) {
    const int n = args.FCount;
    if (n <= 2) return nullptr;
    // Every cell must be a number as well as the two counts.
    if (!AllOfType(args, 0, n, moSingle)) {
        SetError("Invalid arguments!");
        return nullptr;
    }
    const int32_t rows =
        TruncInt32(static_cast<const TMathSingle*>(args.Get(n - 2))->GetValue().GetRe());
    const int32_t cols =
        TruncInt32(static_cast<const TMathSingle*>(args.Get(n - 1))->GetValue().GetRe());
    if (rows <= 0 || cols <= 0 || int64_t(rows) * cols + 2 != n) {
        SetError("Invalid dimension:[" + IntToStr(rows) + "][" + IntToStr(cols) + "]!");
        return nullptr;
    }
    TQMatrix m(rows, cols);
    for (int s = 0; s < n - 2; ++s)
        m.SetCell(s / cols, s % cols, static_cast<const TMathSingle*>(args.Get(s))->GetValue());
    return std::make_unique<TMathMatrix>(m);
}

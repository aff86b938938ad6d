/*
 * Holds FSize elements in FItems: SetSize and copying are the only code shown that changes either.
 * Operations needing matching sizes return the empty vector or (0, 0) instead of raising. Only
 * operator[] and division by zero raise. Every comparison goes through Norm, so different vectors
 * with equal norms compare equal.
 */
#include "values/Uvector.h"

void TQVector::SetSize(int n) {
    FItems.clear();
    FSize = n > 0 ? n : 0;
    FItems.resize(size_t(FSize));
}

TQComplex TQVector::Get(int i) const {
    return i >= 0 && i < FSize ? FItems[size_t(i)] : TQComplex();
}

void TQVector::Set(int i, const TQComplex& value) {
    if (i >= 0 && i < FSize) FItems[size_t(i)] = value;
}

TQComplex& TQVector::operator[](int i) {
    // Reuses the const overload's range check; casting the const away is allowed because the
    // object itself is not const.
    return const_cast<TQComplex&>(static_cast<const TQVector&>(*this)[i]);
}

const TQComplex& TQVector::operator[](int i) const {
    if (i < 0 || i >= FSize)
        throw Exception("TQVector: Index [" + IntToStr(i) +
                        "] is out of range!\n(Vector Size=" + IntToStr(FSize) + ")");
    return FItems[size_t(i)];
}

TQVector TQVector::operator+(const TQVector& b) const {
    TQVector r;
    // Sizes differ, so the default-constructed r, the empty vector, is returned.
    if (FSize != b.FSize) return r;
    r.SetSize(FSize);
    for (size_t i = 0; i < FItems.size(); ++i)
        r.FItems[i] = FItems[i] + b.FItems[i];
    return r;
}

TQVector TQVector::operator-(const TQVector& b) const {
    TQVector r;
    if (FSize != b.FSize) return r;
    r.SetSize(FSize);
    for (size_t i = 0; i < FItems.size(); ++i)
        r.FItems[i] = FItems[i] - b.FItems[i];
    return r;
}

TQVector TQVector::operator*(const TQComplex& s) const {
    TQVector r(*this);
    for (TQComplex& x : r.FItems)
        x = x * s;
    return r;
}

// Goes through operator[], which cannot raise here because i stays below the size; the product
// keeps s on the left.
TQVector operator*(const TQComplex& s, const TQVector& a) {
    TQVector r;
    r.SetSize(a.GetSize());
    for (int i = 0; i < a.GetSize(); ++i)
        r[i] = s * a[i];
    return r;
}

TQVector TQVector::operator/(const TQComplex& s) const {
    // The empty vector returns before the zero test, so an empty vector divided by 0 gives the
    // empty vector and raises nothing.
    if (FSize == 0) return TQVector();
    if (!s) throw Exception("Vector div by 0!");
    TQVector r(*this);
    for (TQComplex& x : r.FItems)
        x = x / s;
    return r;
}

TQComplex TQVector::Norm() const {
    if (FSize == 0) return TQComplex();
    TQComplex sum;
    for (const TQComplex& x : FItems)
        sum = sum + x * x;
    return sum.Sqrt();
}

bool TQVector::operator==(const TQVector& b) const {
    // Compares only norms, e.g. [(3,0),(4,0)] equals [(5,0)] since both sums are 25.
    return Norm() == b.Norm();
}
bool TQVector::operator<(const TQVector& b) const {
    return Norm() < b.Norm();
}
bool TQVector::operator>(const TQVector& b) const {
    return Norm() > b.Norm();
}
bool TQVector::operator<=(const TQVector& b) const {
    return Norm() <= b.Norm();
}
bool TQVector::operator>=(const TQVector& b) const {
    return Norm() >= b.Norm();
}

TQVector TQVector::Cross(const TQVector& b) const {
    TQVector r;
    if (FSize == 3 && b.FSize == 3) {
        const std::vector<TQComplex>& a = FItems;
        const std::vector<TQComplex>& c = b.FItems;
        r.SetSize(3);
        r.FItems[0] = a[1] * c[2] - a[2] * c[1];
        r.FItems[1] = a[2] * c[0] - a[0] * c[2];
        r.FItems[2] = a[0] * c[1] - a[1] * c[0];
    } else if (FSize == 2 && b.FSize == 2) {
        // SetSize leaves elements 0 and 1 at (0, 0); e.g. (1,0) and (0,1) give (0, 0, 1).
        r.SetSize(3);
        r.FItems[2] = FItems[0] * b.FItems[1] - FItems[1] * b.FItems[0];
    }
    return r;
}

TQComplex TQVector::Dot(const TQVector& b) const {
    TQComplex sum;
    // Mismatched sizes return (0, 0); two empty vectors skip the loop and return it too.
    if (FSize != b.FSize) return sum;
    for (size_t i = 0; i < FItems.size(); ++i)
        sum = sum + FItems[i] * b.FItems[i];
    return sum;
}

TQVector TQVector::Round(int digits) const {
    TQVector r(*this);
    for (TQComplex& x : r.FItems)
        x = x.Round(digits);
    return r;
}

AnsiString TQVector::GetString() const {
    AnsiString text = "[";
    for (size_t i = 0; i < FItems.size(); ++i) {
        // A comma goes before every element but the first, so an empty vector prints "[]".
        if (i > 0) text += ",";
        text += FItems[i].GetString();
    }
    return text + "]";
}

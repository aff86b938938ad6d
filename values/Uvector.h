#pragma once
// TQVector: a vector of complex numbers. Products and the norm work without
// conjugation, and vectors compare by their norms, as the formula language
// defines them.

#include "platform/SysUtils.h"
#include "values/Ucomplex.h"

#include <vector>

class TQVector {
public:
    TQVector() = default;

    int GetSize() const { return FSize; }
    // n <= 0 gives the empty vector; otherwise n elements of (0, 0).
    void SetSize(int n);
    // Copy of element i; (0, 0) out of range.
    TQComplex Get(int i) const;
    // Ignored out of range.
    void Set(int i, const TQComplex& value);
    // Element i; raises out of range.
    TQComplex& operator[](int i);
    const TQComplex& operator[](int i) const;

    // Element by element; vectors of different sizes give the empty vector.
    TQVector operator+(const TQVector& b) const;
    TQVector operator-(const TQVector& b) const;
    TQVector operator*(const TQComplex& s) const;
    // Raises "Vector div by 0!" for s = 0, unless the vector is empty.
    TQVector operator/(const TQComplex& s) const;

    // Square root of the sum of the squared elements; (0, 0) when empty.
    TQComplex Norm() const;
    bool operator==(const TQVector& b) const;
    bool operator!=(const TQVector& b) const { return !(*this == b); }
    bool operator<(const TQVector& b) const;
    bool operator>(const TQVector& b) const;
    bool operator<=(const TQVector& b) const;
    bool operator>=(const TQVector& b) const;

    // Sizes 3 and 3: the cross product; 2 and 2: (0, 0, a0·b1 - a1·b0);
    // otherwise the empty vector.
    TQVector Cross(const TQVector& b) const;
    // Sum of ai·bi; (0, 0) unless the sizes are equal and not 0.
    TQComplex Dot(const TQVector& b) const;
    TQVector Round(int digits) const;
    // "[" elements joined by "," "]".
    AnsiString GetString() const;

private:
    int FSize = 0;
    std::vector<TQComplex> FItems;
};

// Every element of a multiplied by s, s first.
TQVector operator*(const TQComplex& s, const TQVector& a);

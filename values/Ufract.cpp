/*
 * Reduces fractions of two ints by their greatest common divisor, computed in 64 bits. Assignment
 * reduces; the constructors store the values as given.
 */
#include "values/Ufract.h"

#include "platform/SysUtils.h"

#include <climits>

TQFraction& TQFraction::operator=(const TQFraction& other) {
    FDenominator = other.FDenominator;
    FNumerator = other.FNumerator;
    Normalize();
    return *this;
}

long long TQFraction::Gcd(int a, int b) {
    long long x = a < 0 ? -(long long)a : a;
    long long y = b < 0 ? -(long long)b : b;
    while (y != 0) {
        const long long r = x % y;
        x = y;
        y = r;
    }
    return x;
}

void TQFraction::Normalize() {
    const long long g = Gcd(FNumerator, FDenominator);
    // When both fields are 0, g is 0 and they stay as they are. (INT_MIN, INT_MIN) divides by 2^31
    // to (-1, -1) and then becomes (1, 1).
    if (g != 0) {
        FNumerator = int(FNumerator / g);
        FDenominator = int(FDenominator / g);
    }
    // The most negative int has no positive counterpart: such a fraction
    // keeps its two signs.
    if (FNumerator < 0 && FDenominator < 0 && FNumerator != INT_MIN && FDenominator != INT_MIN) {
        FNumerator = -FNumerator;
        FDenominator = -FDenominator;
    }
}

long double TQFraction::GetValue() const {
    if (FDenominator == 0) throw Exception("Lowest part of fraction is equal Zero!");
    return (long double)FNumerator / FDenominator;
}

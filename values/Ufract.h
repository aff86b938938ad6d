#pragma once
// TQFraction: a fraction of two 32-bit integers, reduced by Normalize.

class TQFraction {
public:
    TQFraction() = default;
    // Stored as given; Normalize reduces it.
    TQFraction(int numerator, int denominator) : FDenominator(denominator), FNumerator(numerator) {}
    TQFraction(const TQFraction& other) = default;
    // Copies both fields, then reduces.
    TQFraction& operator=(const TQFraction& other);

    // Greatest common divisor of abs(a) and abs(b); abs(a) when b = 0. In 64
    // bits, since abs of the most negative int does not fit an int.
    static long long Gcd(int a, int b);
    // Divides both fields by their greatest common divisor; two negative
    // fields both change sign.
    void Normalize();
    int GetNumerator() const { return FNumerator; }
    int GetDenominator() const { return FDenominator; }
    // Raises "Lowest part of fraction is equal Zero!" for a denominator of 0.
    long double GetValue() const;

private:
    int FDenominator = 0;
    int FNumerator = 0;
};

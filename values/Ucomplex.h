#pragma once
// The scalar of every calculation: a complex number of two doubles.
//
// The zero rule: construction from two parts stores a part strictly between
// -1e-10 and 1e-10 as exactly 0, so that rounding residues of the elementary
// functions vanish. Intermediate arithmetic runs in long double.
//
// Failures raise Exception with the system's message texts (an invalid
// tangent argument, unreadable text); a divisor of modulus 0 and
// floating-point division by zero raise EZeroDivide, overflow and invalid
// operations the other math errors of platform/FloatGuard.h (EOverflow,
// EInvalidOp).

#include "platform/SysUtils.h"
#include "values/Umathtypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TQComplex {
public:
    TQComplex() : re(0), im(0) {}
    // With the zero rule.
    TQComplex(double re, double im);
    TQComplex(const TQComplex&) = default;
    TQComplex& operator=(const TQComplex&) = default;
    // Both parts exactly as given, without the zero rule (texts, records).
    static TQComplex Exact(double re, double im);

    long double GetRe() const { return re; }
    long double GetIm() const { return im; }
    // Both parts within [-1e-10, 1e-10], bounds included.
    bool IsZero() const;

    // The results of +, -, * and / pass the zero rule; / raises the quotient
    // error for a divisor whose squared modulus is 0 as a double.
    TQComplex operator+(const TQComplex& b) const;
    TQComplex operator-(const TQComplex& b) const;
    TQComplex operator*(const TQComplex& b) const;
    TQComplex operator/(const TQComplex& b) const;
    // Without the zero rule.
    TQComplex& operator+=(const TQComplex& b);
    TQComplex& operator-=(const TQComplex& b);
    TQComplex& operator*=(const TQComplex& b);
    // Both parts exactly 0.
    bool operator!() const;
    // Exact comparison of both parts.
    bool operator==(const TQComplex& b) const;
    bool operator!=(const TQComplex& b) const;
    // Two real values (both imaginary parts exactly 0) compare as real
    // numbers, any other pair by squared moduli.
    bool operator<(const TQComplex& b) const;
    bool operator>(const TQComplex& b) const;
    bool operator<=(const TQComplex& b) const;
    bool operator>=(const TQComplex& b) const;

    TQComplex Inv() const;
    TQComplex Conj() const;
    TQComplex Neg() const;
    TQComplex MulI() const;   // i*z
    TQComplex DivI() const;   // z/i
    long double Norm() const; // squared modulus
    long double Abs() const;
    long double Arg() const;
    TQComplex Sqr() const;
    TQComplex Sqrt() const;
    TQComplex Exp() const;
    TQComplex Ln() const;
    TQComplex Log() const;
    TQComplex Pow(const TQComplex& w) const;
    TQComplex Sin() const;
    TQComplex Cos() const;
    TQComplex Tan() const; // raises "Invalid tangent argument: ... rad"
    TQComplex Cotan() const;
    TQComplex Sec() const;
    TQComplex Cosec() const;
    TQComplex Sinh() const;
    TQComplex Cosh() const;
    TQComplex Tanh() const;
    TQComplex Cotanh() const;
    TQComplex Sech() const;
    TQComplex Cosech() const;
    TQComplex ArgSH() const;
    TQComplex ArgCH() const;
    TQComplex ArgTH() const;
    TQComplex ArgCTH() const;
    TQComplex ASin() const;
    TQComplex ACos() const;
    TQComplex ATan() const;
    TQComplex ACotan() const;
    // Both parts to digits (0..9) decimals, half away from zero (RoundPart).
    TQComplex Round(int digits) const;
    TQComplex Deg2Rad() const;
    TQComplex Rad2Deg() const;

    // The real part alone when the imaginary part is 0, else "{x;yi}".
    AnsiString GetString() const;
    // Always "{x;yi}".
    AnsiString GetFullString() const;
    // By the display format: mfReal as GetString(), the integer forms
    // (mfDecimal, mfHexadecimal "#FFh", mfOctal "#17o", mfBinary "#101b") of
    // TruncInt32 of the real part, "?" for any other format.
    AnsiString GetString(TMathFormat format) const;

private:
    double re;
    double im;
};

// Parses "{re;im}" or "{re;imi}" (text around the braces ignored) or a plain
// number; raises Exception with the reason otherwise. Parts are stored as
// read, without the zero rule.
TQComplex StrToComplex(const AnsiString& text);

// (r*cos angle, r*sin angle), angle in radians.
TQComplex PolarToComplex(double r, double angle);

// v rounded to digits decimals (digits taken as 0..9), half away from zero:
// the product with 10^digits is rounded to double and its fraction decides.
// A value whose product is not finite or is 2^52 or more in size has no such
// fraction digits and comes back unchanged.
long double RoundPart(long double v, int digits);

// The integer value of the integer operations and forms: v truncated toward
// zero, the low 32 bits as a signed integer; 0 for NaN and infinities.
int32_t TruncInt32(long double v);

// The position of the largest (largest true) or smallest of values in one
// order for the whole list: as reals when every value is real, otherwise by
// squared modulus for all of them; the first of equal keys wins. The pairwise
// comparisons mix the two orders and are not transitive on mixed lists, so
// a running extreme with them would depend on the order of the values.
// 0 for an empty list.
std::size_t ExtremeIndex(const std::vector<TQComplex>& values, bool largest);

/*
 * Implements the complex scalar: arithmetic, elementary and inverse functions, text forms, and the
 * rounding, truncation and extreme-search helpers. Long double results are narrowed to double
 * inside FloatChecked, together with the arithmetic that produced them. operator/ and Inv first
 * test whether the divisor's squared modulus would round to 0 as a double. The operators and most
 * functions store results through the zero-rule constructor. The compound assignments, Exp, Sinh,
 * Cosh, the degree conversions, PolarToComplex and parsed text use Exact instead, and so keep
 * small residues. The inverse functions are logarithms of algebraic expressions, so their branches
 * follow Ln and Sqrt.
 */
#include "values/Ucomplex.h"

#include "platform/FloatGuard.h"
#include "values/Umathcnv.h"

#include <algorithm>
#include <cmath>
#include <limits>

using LD = long double;

namespace {

// Constructed parts strictly inside this bound become 0, but IsZero includes the bound itself, so
// a part of exactly 1e-10 is stored and still tested as zero.
constexpr double kZeroBound = 1e-10;
constexpr LD kPi = 3.141592653589793238462643383279502884L;
constexpr LD kHalfLn2 = 0.346573590279972654708616060729088284L; // ln 2 / 2
constexpr LD kTwoPow52 = 4503599627370496.0L;
constexpr LD kTwoPow32 = 4294967296.0L;

// Quiet comparisons: a part that is not a number passes unchanged and
// raises no invalid-operation flag (it can come from a damaged record).
double ZeroRuled(double x) {
    return std::isgreater(x, -kZeroBound) && std::isless(x, kZeroBound) ? 0.0 : x;
}

bool WithinZeroBound(double x) {
    return std::isgreaterequal(x, -kZeroBound) && std::islessequal(x, kZeroBound);
}

// Whether a squared modulus is 0 once stored as a double; tested without
// the conversion, which would raise the overflow flag for a huge modulus.
bool RoundsToZero(LD n) {
    // Under round-to-nearest, any magnitude up to half the smallest subnormal double becomes 0,
    // and anything larger becomes at least that subnormal. For a divisor (1e-170, 0) the squared
    // modulus 1e-340 falls under the bound, so the quotient error is raised.
    return std::fabs(n) <= LD(std::numeric_limits<double>::denorm_min()) / 2;
}

[[noreturn]] void QuotientError(const TQComplex& divisor) {
    throw EZeroDivide("Evaluating Can't Complete Because Descriminant of " +
                      divisor.GetFullString() + " Equal Zero!");
}

[[noreturn]] void DividingError() {
    throw Exception("Evaluating Can't Complete Because Dividing By Zero");
}

// Built on use: other units' static initialisers may compute with them.
TQComplex One() {
    return TQComplex(1, 0);
}

// cosh and sinh of y from one exponential, as the trigonometric parts use them.
struct THyperbolic {
    LD ch, sh;
};
THyperbolic FromExp(LD y) {
    const LD c = std::exp(y);
    // e^-y is taken as 1/c, so y = 0 gives exactly 1 and 0.
    return {c / 2 + 1 / (2 * c), c / 2 - 1 / (2 * c)};
}

} // namespace

// Each part goes through ZeroRuled, so (1e-11, 2) is stored as (0, 2).
TQComplex::TQComplex(double re, double im) : re(ZeroRuled(re)), im(ZeroRuled(im)) {}

TQComplex TQComplex::Exact(double re, double im) {
    TQComplex z;
    z.re = re;
    z.im = im;
    return z;
}

bool TQComplex::IsZero() const {
    return WithinZeroBound(re) && WithinZeroBound(im);
}

TQComplex TQComplex::operator+(const TQComplex& b) const {
    // The constructor narrows the long double sum to double inside the lambda, so that narrowing
    // is checked along with the addition before the zero rule applies.
    return FloatChecked([&] { return TQComplex(LD(re) + b.re, LD(im) + b.im); });
}

TQComplex TQComplex::operator-(const TQComplex& b) const {
    return FloatChecked([&] { return TQComplex(LD(re) - b.re, LD(im) - b.im); });
}

TQComplex TQComplex::operator*(const TQComplex& b) const {
    return FloatChecked(
        [&] { return TQComplex(LD(re) * b.re - LD(im) * b.im, LD(re) * b.im + LD(im) * b.re); });
}

TQComplex TQComplex::operator/(const TQComplex& b) const {
    // The quotient multiplies by the conjugate and divides by the squared modulus, which is tested
    // first. For (1,0)/(0,2): n = 4, the parts are (0+0)/4 and (0-2)/4, giving (0, -0.5).
    const LD n = b.Norm();
    if (RoundsToZero(n)) QuotientError(b);
    return FloatChecked([&] {
        return TQComplex((LD(re) * b.re + LD(im) * b.im) / n, (LD(im) * b.re - LD(re) * b.im) / n);
    });
}

TQComplex& TQComplex::operator+=(const TQComplex& b) {
    *this = FloatChecked([&] { return Exact(LD(re) + b.re, LD(im) + b.im); });
    return *this;
}

TQComplex& TQComplex::operator-=(const TQComplex& b) {
    *this = FloatChecked([&] { return Exact(LD(re) - b.re, LD(im) - b.im); });
    return *this;
}

TQComplex& TQComplex::operator*=(const TQComplex& b) {
    *this = FloatChecked(
        [&] { return Exact(LD(re) * b.re - LD(im) * b.im, LD(re) * b.im + LD(im) * b.re); });
    return *this;
}

bool TQComplex::operator!() const {
    return re == 0 && im == 0;
}

bool TQComplex::operator==(const TQComplex& b) const {
    return re == b.re && im == b.im;
}

bool TQComplex::operator!=(const TQComplex& b) const {
    return !(*this == b);
}

bool TQComplex::operator<(const TQComplex& b) const {
    // (-3,0) < (2,0) compares them as reals, but against (2,1) the squared moduli 9 and 5 decide,
    // so (-3,0) is not less.
    if (im == 0 && b.im == 0) return re < b.re;
    return Norm() < b.Norm();
}

bool TQComplex::operator<=(const TQComplex& b) const {
    if (im == 0 && b.im == 0) return re <= b.re;
    return Norm() <= b.Norm();
}

bool TQComplex::operator>(const TQComplex& b) const {
    return b < *this;
}

bool TQComplex::operator>=(const TQComplex& b) const {
    return b <= *this;
}

TQComplex TQComplex::Inv() const {
    const LD n = Norm();
    if (RoundsToZero(n)) QuotientError(*this);
    return FloatChecked([&] { return TQComplex(re / n, -im / n); });
}

TQComplex TQComplex::Conj() const {
    return TQComplex(re, -im);
}

TQComplex TQComplex::Neg() const {
    return TQComplex(-re, -im);
}

TQComplex TQComplex::MulI() const {
    // i(a+bi) = -b + ai; DivI below is the reverse, (a+bi)/i = b - ai.
    return TQComplex(-im, re);
}

TQComplex TQComplex::DivI() const {
    return TQComplex(im, -re);
}

long double TQComplex::Norm() const {
    return LD(re) * re + LD(im) * im;
}

long double TQComplex::Abs() const {
    return std::sqrt(Norm());
}

long double TQComplex::Arg() const {
    return std::atan2(LD(im), LD(re));
}

TQComplex TQComplex::Sqr() const {
    return FloatChecked([&] { return TQComplex(LD(re) * re - LD(im) * im, 2 * LD(re) * im); });
}

TQComplex TQComplex::Sqrt() const {
    return FloatChecked([&] {
        const LD m = Abs();
        // This is the principal root, with the imaginary sign taken from im and fabs keeping
        // rounding from going below zero. (3,4) gives m = 5 and the root (2,1). (-4,0) gives
        // (0,2), since im = 0 takes the sign +1.
        const LD s = im < 0 ? -1 : 1;
        return TQComplex(std::sqrt(std::fabs(re + m) / 2), s * std::sqrt(std::fabs(re - m) / 2));
    });
}

TQComplex TQComplex::Exp() const {
    return FloatChecked([&] {
        const double ex = std::exp(LD(re)); // stored as a double first: overflows here
        // With Exact, exp of (0, pi) keeps the tiny sine of the double pi as its imaginary part.
        return Exact(ex * std::cos(LD(im)), ex * std::sin(LD(im)));
    });
}

TQComplex TQComplex::Ln() const {
    const LD n = Norm();
    if (RoundsToZero(n)) QuotientError(*this);
    return FloatChecked(
        [&] { return TQComplex(kHalfLn2 * std::log2(n), std::atan2(LD(im), LD(re))); });
}

TQComplex TQComplex::Log() const {
    return Ln() * TQComplex(0.4342944819032518, 0);
}

namespace {

// x^n by repeated squaring, exact where the product is; a negative n takes
// the reciprocal of the power.
TQComplex IntegerPower(double x, long long n) {
    return FloatChecked([&] {
        LD power = 1, base = x;
        // For x = 3, n = 5 (binary 101): power becomes 3, base becomes 9 then 81, and power ends
        // at 243. The final squaring is skipped. Negating n fits because Pow passes only |n| <
        // 2^31.
        for (unsigned long long m = n < 0 ? -n : n; m != 0;) {
            if (m & 1) power *= base;
            m >>= 1;
            if (m != 0) base *= base;
        }
        if (n < 0) {
            // A zero power with a negative n, as in 0 to the -2, raises the quotient error with
            // the zero value.
            if (RoundsToZero(power)) QuotientError(TQComplex());
            power = 1 / power;
        }
        return TQComplex(power, 0);
    });
}

} // namespace

TQComplex TQComplex::Pow(const TQComplex& w) const {
    // IsZero uses the inclusive bound, so a base within 1e-10 of 0 with a positive real exponent
    // gives 0. 0^0 fails this test and gives 1 on the next line.
    if (IsZero() && w.re > 0) return TQComplex();
    if (w.re == 0 && w.im == 0) return TQComplex(1, 0);
    // A real base with a real integer exponent under 2^31 in size takes the exact path, so (-2)^3
    // gives -8 with no imaginary residue from the logarithm.
    if (im == 0 && w.im == 0 && w.re == std::trunc(w.re) && std::fabs(w.re) < 2147483648.0)
        return IntegerPower(re, static_cast<long long>(w.re));
    // Otherwise the result is exp(w ln z) on the principal branch, rebuilt to apply the zero rule
    // that Exp skips. For example, (-8)^(1/3) gives (1, 1.732).
    const TQComplex p = (w * Ln()).Exp();
    return TQComplex(p.re, p.im);
}

// Of a real argument exp(0) gives cosh 1 and sinh 0 exactly, so the other
// part is a signed zero, which the zero rule stores as +0: the same value
// without the exponential and the second trigonometric function.
TQComplex TQComplex::Sin() const {
    if (im == 0 && std::isfinite(re))
        return FloatChecked([&] { return TQComplex(std::sin(LD(re)), 0.0); });
    return FloatChecked([&] {
        const THyperbolic h = FromExp(im);
        // sin(x+iy) = sin x cosh y + i cos x sinh y. A NaN or infinite real part also takes this
        // path.
        return TQComplex(std::sin(LD(re)) * h.ch, std::cos(LD(re)) * h.sh);
    });
}

TQComplex TQComplex::Cos() const {
    if (im == 0 && std::isfinite(re))
        return FloatChecked([&] { return TQComplex(std::cos(LD(re)), 0.0); });
    return FloatChecked([&] {
        const THyperbolic h = FromExp(im);
        return TQComplex(std::cos(LD(re)) * h.ch, -std::sin(LD(re)) * h.sh);
    });
}

TQComplex TQComplex::Tan() const {
    try {
        return FloatChecked([&] {
            // tan(x+iy) = (sin 2x + i sinh 2y) / (cos 2x + cosh 2y).
            const THyperbolic h = FromExp(2 * LD(im));
            const LD d = std::cos(2 * LD(re)) + h.ch;
            return TQComplex(std::sin(2 * LD(re)) / d, h.sh / d);
        });
    } catch (const Exception&) {
        throw Exception("Invalid tangent argument: " + GetString() + " rad");
    }
}

TQComplex TQComplex::Cotan() const {
    return FloatChecked([&] {
        const THyperbolic h = FromExp(2 * LD(im));
        // cot(x+iy) = (sin 2x - i sinh 2y) / (cosh 2y - cos 2x). At z = 0 the denominator is 0 and
        // both parts are 0/0, which is left to FloatChecked.
        const LD d = h.ch - std::cos(2 * LD(re));
        return TQComplex(std::sin(2 * LD(re)) / d, -h.sh / d);
    });
}

TQComplex TQComplex::Sec() const {
    return Cos().Inv();
}

TQComplex TQComplex::Cosec() const {
    return Sin().Inv();
}

TQComplex TQComplex::Sinh() const {
    return FloatChecked([&] {
        return Exact(std::sinh(LD(re)) * std::cos(LD(im)), std::cosh(LD(re)) * std::sin(LD(im)));
    });
}

TQComplex TQComplex::Cosh() const {
    return FloatChecked([&] {
        return Exact(std::cosh(LD(re)) * std::cos(LD(im)), std::sinh(LD(re)) * std::sin(LD(im)));
    });
}

TQComplex TQComplex::Tanh() const {
    // Going through operator/ gives the quotient the zero rule, and a zero Cosh raises the
    // quotient error.
    return Sinh() / Cosh();
}

TQComplex TQComplex::Cotanh() const {
    return Tanh().Inv();
}

TQComplex TQComplex::Sech() const {
    return Cosh().Inv();
}

TQComplex TQComplex::Cosech() const {
    return Sinh().Inv();
}

TQComplex TQComplex::ArgSH() const {
    return (*this + (*this * *this + One()).Sqrt()).Ln();
}

TQComplex TQComplex::ArgCH() const {
    // For z = 2: sqrt(-3) is (0, 1.732), times i gives (-1.732, 0), and ln 0.268 = -1.317, so the
    // negated result is 1.317.
    return (*this + (One() - *this * *this).Sqrt().MulI()).Ln().Neg();
}

TQComplex TQComplex::ArgTH() const {
    const TQComplex d = One() - *this;
    // A value within 1e-10 of 1 raises the plain division error. At -1 the numerator is 0, and Ln
    // raises the quotient error instead.
    if (d.IsZero()) DividingError();
    return ((One() + *this) / d).Ln() / TQComplex(2, 0);
}

// The inverse cotangents go through the reciprocal argument; at 0, where it
// has none, they take their limits.
TQComplex TQComplex::ArgCTH() const {
    // This is the same zero test Inv uses, so Inv below never raises.
    if (RoundsToZero(Norm())) return TQComplex(0, double(kPi / 2));
    return Inv().ArgTH();
}

TQComplex TQComplex::ASin() const {
    return MulI().ArgSH().DivI();
}

TQComplex TQComplex::ACos() const {
    // For z = 0: ln i = (0, pi/2), and dividing by i gives (pi/2, 0).
    return (*this + (One() - Sqr()).Sqrt().MulI()).Ln().DivI();
}

TQComplex TQComplex::ATan() const {
    // A non-real argument goes through atanh(iz)/i. For z = -i, iz = 1 raises the division error;
    // for z = i, iz = -1 raises the quotient error in Ln.
    if (im != 0) return MulI().ArgTH().DivI();
    return TQComplex(std::atan(LD(re)), 0);
}

TQComplex TQComplex::ACotan() const {
    if (RoundsToZero(Norm())) return TQComplex(double(kPi / 2), 0);
    return Inv().ATan();
}

TQComplex TQComplex::Round(int digits) const {
    return FloatChecked([&] { return TQComplex(RoundPart(re, digits), RoundPart(im, digits)); });
}

TQComplex TQComplex::Deg2Rad() const {
    return FloatChecked([&] {
        const LD k = 3.141592653589793L;
        return Exact(re * k * (1 / 180.0L), im * k * (1 / 180.0L));
    });
}

TQComplex TQComplex::Rad2Deg() const {
    return FloatChecked([&] { return Exact(re * 180.0L * (1 / kPi), im * 180.0L * (1 / kPi)); });
}

AnsiString TQComplex::GetString() const {
    if (im == 0) return DoubleToStr(re);
    return GetFullString();
}

AnsiString TQComplex::GetFullString() const {
    return "{" + DoubleToStr(re) + ";" + DoubleToStr(im) + "i}";
}

namespace {

AnsiString BinaryText(uint32_t n) {
    if (n == 0) return "#0b";
    AnsiString digits;
    for (; n != 0; n >>= 1)
        digits.insert(digits.begin(), char('0' + (n & 1)));
    return "#" + digits + "b";
}

} // namespace

AnsiString TQComplex::GetString(TMathFormat format) const {
    const int32_t n = TruncInt32(re);
    // The same 32 bits are read unsigned for the radix forms. re = -1 gives decimal -1 and
    // #FFFFFFFFh; 255.9 gives 255, #FFh and #377o. The imaginary part is not shown.
    const auto bits = static_cast<uint32_t>(n);
    switch (format) {
    case mfReal:
        return GetString();
    case mfDecimal:
        return IntToStr(n);
    case mfHexadecimal:
        return Format("#%Xh", bits);
    case mfOctal:
        return Format("#%o%c", bits, 'o');
    case mfBinary:
        return BinaryText(bits);
    default:
        return "?";
    }
}

TQComplex StrToComplex(const AnsiString& text) {
    auto readPart = [](const AnsiString& part, const AnsiString& shown, const AnsiString& tail) {
        try {
            return StrToDouble(part);
        } catch (const Exception&) {
            throw Exception(shown + tail);
        }
    };
    const AnsiString tail = " is not valid floating point number!";
    const int open = Pos("{", text);
    if (open > 0) {
        const int separator = Pos(";", text);
        if (separator <= open) throw Exception("Can't find complex number parts separator ';'!");
        // "i}" is looked for first, so the i stays out of the imaginary part; a bare "}" ends the
        // number otherwise.
        int close = Pos("i}", text);
        if (close == 0) close = Pos("}", text);
        if (close <= separator) throw Exception("Cant find closing brace!");
        // The real part lies between the brace and ';', the imaginary part between ';' and the
        // closing mark, both trimmed. Text outside the braces is not read.
        const AnsiString rePart = Trim(Copy(text, open + 1, separator - open - 1));
        const AnsiString imPart = Trim(Copy(text, separator + 1, close - separator - 1));
        const LD re = readPart(rePart, rePart, tail);
        const LD im = readPart(imPart, imPart, tail);
        return FloatChecked([&] { return TQComplex::Exact(re, im); });
    }
    const AnsiString trimmed = Trim(text);
    // Without a brace, nonempty text with neither '}' nor ';' is read as a real number and shown
    // in parentheses if that fails. Everything else, including empty text, reaches the exception
    // below.
    if (!text.empty() && Pos("}", text) == 0 && Pos(";", text) == 0) {
        const LD re = readPart(trimmed, "(" + trimmed + ")", tail);
        return FloatChecked([&] { return TQComplex::Exact(re, 0); });
    }
    throw Exception("[" + trimmed + "] - cannot convert to complex number...");
}

TQComplex PolarToComplex(double r, double angle) {
    return FloatChecked(
        [&] { return TQComplex::Exact(r * std::cos(LD(angle)), r * std::sin(LD(angle))); });
}

long double RoundPart(long double v, int digits) {
    // At most 9 digits, so f = 10^9 still fits int32_t.
    digits = std::clamp(digits, 0, 9);
    int32_t f = 1;
    for (int i = 0; i < digits; ++i)
        f *= 10;
    if (!std::isfinite(v)) return v;
    const LD product = f * v;
    // From 2^52 on, a double has no fraction bits left to round.
    if (std::fabs(product) >= kTwoPow52) return v; // no fraction digits to round
    const double d = double(product);
    // The fraction e carries the sign of d. For v = -1.25 and digits 1: d = -12.5, e = -0.5, a =
    // -13.5, and (a - e)/10 = -1.3, half away from zero.
    const double e = std::fmod(d, 1.0);
    LD a = d;
    if (v > 0 && e >= 0.5) a += 1;
    if (v <= 0 && e <= -0.5) a -= 1;
    return (a - e) / f;
}

int32_t TruncInt32(long double v) {
    if (!std::isfinite(v)) return 0;
    // This keeps the low 32 bits. 4294967297.7 gives 1; -1.5 truncates to -1, becomes 4294967295
    // below, and reads as -1; 2^31 reads as -2147483648.
    LD low = std::fmod(std::trunc(v), kTwoPow32); // exact
    if (low < 0) low += kTwoPow32;
    return static_cast<int32_t>(static_cast<uint32_t>(low));
}

std::size_t ExtremeIndex(const std::vector<TQComplex>& values, bool largest) {
    // For (3,0) and (-5,0), all values are real, so the largest is at index 0. Adding (0,1)
    // switches to squared moduli 9, 25 and 1, and the largest moves to index 1.
    const bool allReal = std::all_of(values.begin(), values.end(),
                                     [](const TQComplex& z) { return z.GetIm() == 0; });
    const auto key = [allReal](const TQComplex& z) { return allReal ? z.GetRe() : z.Norm(); };
    std::size_t best = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const long double k = key(values[i]), b = key(values[best]);
        if (largest ? k > b : k < b) best = i;
    }
    return best;
}

/*
 * Checks the complex number type TQComplex and its helper functions under GoogleTest. ErrorOf
 * turns a raised Exception into its message so that error texts compare as strings. ExpectExact
 * checks parts by exact equality and ExpectNear by an absolute tolerance of 1e-12. The parsing
 * test changes the user decimal separator, which later calls share, and sets it back to the empty
 * string before it ends.
 */
#include "values/Ucomplex.h"

#include "platform/FloatGuard.h"
#include "platform/Locale.h"
#include "values/Umathcnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>

namespace {

const double kPi = 3.141592653589793;

// The message of the Exception f raises, "" when it raises none.
AnsiString ErrorOf(const std::function<void()>& f) {
    // Only Exception and its subclasses are caught here, so anything else thrown by f escapes and
    // fails the test. A call that throws nothing yields the empty string, which differs from every
    // expected message.
    try {
        f();
    } catch (const Exception& e) {
        return e.Message;
    }
    return "";
}

// Exact parts.
void ExpectExact(const TQComplex& z, double re, double im) {
    // Exact equality with == cannot tell 0 from -0, so a test that cares about the sign of a zero
    // part checks signbit on its own.
    EXPECT_EQ(z.GetRe(), re) << z.GetFullString();
    EXPECT_EQ(z.GetIm(), im) << z.GetFullString();
}

void ExpectNear(const TQComplex& z, double re, double im) {
    EXPECT_NEAR(double(z.GetRe()), re, 1e-12) << z.GetFullString();
    EXPECT_NEAR(double(z.GetIm()), im, 1e-12) << z.GetFullString();
}

// Raised for a zero divisor. The braces hold the divisor as GetFullString writes it, so a
// different divisor changes the text, as the 1e-200 case shows.
const AnsiString kQuotientZero =
    "Evaluating Can't Complete Because Descriminant of {0;0i} Equal Zero!";

} // namespace

// Under the zero rule a part whose magnitude is below 1e-10 is stored as 0, so (1e-11, 5) becomes
// (0, 5). Exact skips the rule, and operator ! reports Exact(1e-11, 0) as nonzero, so a stored
// tiny part is enough to make it nonzero.
TEST(Ucomplex, ConstructionAppliesTheZeroRule) {
    ExpectExact(TQComplex(), 0, 0);
    ExpectExact(TQComplex(1e-11, 5), 0, 5);
    ExpectExact(TQComplex(-9.9e-11, -1e-11), 0, 0);
    ExpectExact(TQComplex(1e-10, 0), 1e-10, 0);     // the bound itself survives...
    EXPECT_TRUE(TQComplex(1e-10, -1e-10).IsZero()); // ...and still counts as zero
    EXPECT_FALSE(TQComplex(1.1e-10, 0).IsZero());
    ExpectExact(TQComplex::Exact(1e-11, -1e-12), 1e-11, -1e-12);
    EXPECT_TRUE(!TQComplex(0, 0));
    EXPECT_FALSE(!TQComplex::Exact(1e-11, 0));
    // A zero-ruled part is a positive zero: no "-0" anywhere.
    EXPECT_FALSE(std::signbit(double(TQComplex(1, 0).Neg().GetIm())));
}

// Worked example: (1+2i)(3+4i) = 3 + 4i + 6i + 8i² = -5 + 10i.
TEST(Ucomplex, ArithmeticAndCompoundAssignment) {
    const TQComplex a(1, 2), b(3, 4);
    ExpectExact(a + b, 4, 6);
    ExpectExact(a - b, -2, -2);
    ExpectExact(a * b, -5, 10);
    ExpectNear(a / b, 0.44, 0.08);
    // In binary, 0.1 + 0.2 - 0.3 leaves a residue of about 5.6e-17, which the zero rule clears to
    // an exact 0.
    ExpectExact(TQComplex(0.1, 0) + TQComplex(0.2, 0) - TQComplex(0.3, 0), 0, 0);

    // The compound forms keep tiny parts; the plain operators drop them.
    const TQComplex tiny = TQComplex::Exact(1e-11, 0);
    TQComplex sum = tiny;
    sum += tiny;
    ExpectExact(sum, 2e-11, 0);
    ExpectExact(tiny + tiny, 0, 0);
    TQComplex product = TQComplex(1e-6, 0);
    product *= TQComplex(1e-6, 0);
    ExpectExact(product, 1e-6 * 1e-6, 0);
    ExpectExact(TQComplex(1e-6, 0) * TQComplex(1e-6, 0), 0, 0);
    TQComplex difference(5, 5);
    EXPECT_EQ(&(difference -= TQComplex(2, 1)), &difference);
    ExpectExact(difference, 3, 4);
}

TEST(Ucomplex, ZeroDivisorsRaiseTheQuotientError) {
    EXPECT_EQ(ErrorOf([] { TQComplex(1, 1) / TQComplex(0, 0); }), kQuotientZero);
    EXPECT_EQ(ErrorOf([] { TQComplex(0, 0).Inv(); }), kQuotientZero);
    EXPECT_EQ(ErrorOf([] { TQComplex(0, 0).Ln(); }), kQuotientZero);
    // A divisor whose squared modulus is 0 as a double is zero too.
    EXPECT_EQ(ErrorOf([] { TQComplex(1, 0) / TQComplex::Exact(1e-200, 0); }),
              "Evaluating Can't Complete Because Descriminant of {1E-200;0i} Equal Zero!");
    ExpectExact(TQComplex(0, 2).Inv(), 0, -0.5);
}

// When both values are real they compare as numbers, so -3 < 2. Otherwise the squared moduli
// compare, so 3+4i < 6i because 25 < 36. Equality compares the parts, so for i and 1 both < and >
// are false, both <= and >= are true, and == is still false.
TEST(Ucomplex, OrderingComparesRealsAsNumbersAndOthersByModulus) {
    const TQComplex m3(-3, 0), p2(2, 0), i(0, 1), one(1, 0);
    EXPECT_TRUE(m3 < p2);
    EXPECT_FALSE(m3 > p2);
    EXPECT_TRUE(m3 <= p2);
    EXPECT_FALSE(m3 >= p2);
    EXPECT_TRUE(p2 >= p2);
    // i and 1: equal moduli, not equal values.
    EXPECT_FALSE(i == one);
    EXPECT_TRUE(i != one);
    EXPECT_FALSE(i < one);
    EXPECT_FALSE(i > one);
    EXPECT_TRUE(i <= one);
    EXPECT_TRUE(i >= one);
    EXPECT_TRUE(TQComplex(-5, 0) > TQComplex(0, 4)); // 25 > 16
    EXPECT_TRUE(TQComplex(3, 4) < TQComplex(0, 6));
    EXPECT_TRUE(TQComplex(1, 2) == TQComplex(1, 2));
}

// Each row holds a member function pointer, an argument and the expected parts. The loop below
// calls every row through its pointer, so a new case needs only a new row.
TEST(Ucomplex, ElementaryFunctions) {
    using F = TQComplex (TQComplex::*)() const;
    const struct {
        const char* name;
        F f;
        TQComplex z;
        double re, im;
    } cases[] = {
        {"Conj", &TQComplex::Conj, {1, 2}, 1, -2},
        {"Neg", &TQComplex::Neg, {1, 2}, -1, -2},
        {"MulI", &TQComplex::MulI, {1, 2}, -2, 1},
        {"DivI", &TQComplex::DivI, {1, 2}, 2, -1},
        {"Sqr", &TQComplex::Sqr, {1, 2}, -3, 4},
        {"Sqrt", &TQComplex::Sqrt, {-4, 0}, 0, 2},
        {"Sqrt", &TQComplex::Sqrt, {0, -2}, 1, -1},
        {"Sqrt", &TQComplex::Sqrt, {9, 0}, 3, 0},
        {"Exp", &TQComplex::Exp, {1, 0}, std::exp(1.0), 0},
        {"Ln", &TQComplex::Ln, {-1, 0}, 0, kPi},
        {"Ln", &TQComplex::Ln, {std::exp(2.0), 0}, 2, 0},
        {"Log", &TQComplex::Log, {1000, 0}, 3, 0},
        {"Sin", &TQComplex::Sin, {kPi / 6, 0}, 0.5, 0},
        {"Sin", &TQComplex::Sin, {0, 1}, 0, std::sinh(1.0)},
        {"Cos", &TQComplex::Cos, {kPi / 3, 0}, 0.5, 0},
        {"Cos", &TQComplex::Cos, {0, 1}, std::cosh(1.0), 0},
        {"Tan", &TQComplex::Tan, {kPi / 4, 0}, 1, 0},
        {"Tan", &TQComplex::Tan, {0, 1}, 0, std::tanh(1.0)},
        {"Cotan", &TQComplex::Cotan, {kPi / 4, 0}, 1, 0},
        {"Sec", &TQComplex::Sec, {0, 0}, 1, 0},
        {"Cosec", &TQComplex::Cosec, {kPi / 2, 0}, 1, 0},
        {"Sinh", &TQComplex::Sinh, {1, 0}, std::sinh(1.0), 0},
        {"Cosh", &TQComplex::Cosh, {0, kPi}, -1, 0},
        {"Tanh", &TQComplex::Tanh, {1, 0}, std::tanh(1.0), 0},
        {"Cotanh", &TQComplex::Cotanh, {1, 0}, 1.3130352854993315, 0},
        {"Sech", &TQComplex::Sech, {0, 0}, 1, 0},
        {"Cosech", &TQComplex::Cosech, {1, 0}, 0.8509181282393216, 0},
        {"ArgSH", &TQComplex::ArgSH, {1, 0}, 0.881373587019543, 0},
        {"ArgCH", &TQComplex::ArgCH, {2, 0}, 1.3169578969248166, 0},
        {"ArgTH", &TQComplex::ArgTH, {0.5, 0}, 0.5493061443340548, 0},
        {"ArgCTH", &TQComplex::ArgCTH, {2, 0}, 0.5493061443340548, 0}, // artanh(1/2)
        {"ArgCTH", &TQComplex::ArgCTH, {0, 0}, 0, kPi / 2},
        {"ASin", &TQComplex::ASin, {0.5, 0}, kPi / 6, 0},
        {"ASin", &TQComplex::ASin, {1, 0}, kPi / 2, 0},
        {"ACos", &TQComplex::ACos, {0, 0}, kPi / 2, 0},
        {"ACos", &TQComplex::ACos, {0.5, 0}, kPi / 3, 0},
        {"ATan", &TQComplex::ATan, {1, 0}, kPi / 4, 0},
        {"ATan", &TQComplex::ATan, {0, 0.5}, 0, 0.5493061443340548},
        {"ACotan", &TQComplex::ACotan, {1, 0}, kPi / 4, 0}, // atan(1/1), not 1/atan(1)
        {"ACotan", &TQComplex::ACotan, {-1, 0}, -kPi / 4, 0},
        {"ACotan", &TQComplex::ACotan, {0, 0}, kPi / 2, 0},
        {"ACotan", &TQComplex::ACotan, {0, 2}, 0, -0.5493061443340548},
        {"Deg2Rad", &TQComplex::Deg2Rad, {180, 90}, kPi, kPi / 2},
        {"Rad2Deg", &TQComplex::Rad2Deg, {kPi, -kPi / 2}, 180, -90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AnsiString(c.name) + " " + c.z.GetFullString());
        ExpectNear((c.z.*c.f)(), c.re, c.im);
    }
    EXPECT_EQ(TQComplex(3, 4).Norm(), 25);
    EXPECT_EQ(TQComplex(3, 4).Abs(), 5);
    EXPECT_NEAR(double(TQComplex(0, 1).Arg()), kPi / 2, 1e-15);
}

// Sin and Cos (and Sec and Cosec through them) take a shortcut for a real
// argument: on every side of the real axis, and with a real part that is no
// finite number, they give what the complex formulas give.
TEST(Ucomplex, SineAndCosineOnEverySideOfTheRealAxis) {
    using F = TQComplex (TQComplex::*)() const;
    using C = std::complex<long double>;
    // The reference values come from std::complex<long double>, and Sec and Cosec are checked
    // against 1/cos and 1/sin of the same argument.
    const struct {
        const char* name;
        F f;
        C (*reference)(const C&);
    } functions[] = {
        {"Sin", &TQComplex::Sin, [](const C& z) { return std::sin(z); }},
        {"Cos", &TQComplex::Cos, [](const C& z) { return std::cos(z); }},
        {"Sec", &TQComplex::Sec, [](const C& z) { return C(1) / std::cos(z); }},
        {"Cosec", &TQComplex::Cosec, [](const C& z) { return C(1) / std::sin(z); }},
    };
    // Five real parts times seven imaginary parts give 35 points per function. They include the
    // real axis itself and points 1e-3 above and below it, where the real-argument shortcut must
    // agree with the complex formulas.
    for (const auto& f : functions)
        for (const double re : {1.0, -1.0, 0.5, -2.5, 100.0})
            for (const double im : {-2.0, -0.5, -1e-3, 0.0, 1e-3, 0.5, 2.0}) {
                const TQComplex z(re, im);
                SCOPED_TRACE(AnsiString(f.name) + " " + z.GetFullString());
                const C expected = f.reference(C(re, im));
                const TQComplex got = (z.*f.f)();
                // The bound becomes relative once a part exceeds 1. At im = ±2 the parts scale
                // with cosh 2, about 3.76, so the allowed error grows to about 3.8e-12.
                EXPECT_NEAR(double(got.GetRe()), double(expected.real()),
                            1e-12 * std::max(1.0L, std::abs(expected.real())));
                EXPECT_NEAR(double(got.GetIm()), double(expected.imag()),
                            1e-12 * std::max(1.0L, std::abs(expected.imag())));
            }
    // The sine of 1-2i keeps its negative imaginary part; of -2i, all of it.
    ExpectNear(TQComplex(1, -2).Sin(), 3.165778513216168, -1.959601041421606);
    ExpectNear(TQComplex(0, -2).Sin(), 0, -3.626860407847019);
    // This cosine has a positive imaginary part, sin 1 · sinh 2, because cos(a - bi) = cos a cosh
    // b + i sin a sinh b.
    ExpectNear(TQComplex(1, -2).Cos(), 2.032723007019666, 3.051897799151800);

    // An infinite real part is an invalid operation on either side of the
    // axis; one that is no number gives no number in both parts, as the
    // complex formulas give it.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const F f : {F(&TQComplex::Sin), F(&TQComplex::Cos)})
        for (const double im : {-2.0, 0.0, 2.0}) {
            SCOPED_TRACE(im);
            EXPECT_THROW((TQComplex(inf, im).*f)(), EInvalidOp);
            EXPECT_THROW((TQComplex(-inf, im).*f)(), EInvalidOp);
            const TQComplex n = (TQComplex(nan, im).*f)();
            EXPECT_TRUE(std::isnan(double(n.GetRe())));
            EXPECT_TRUE(std::isnan(double(n.GetIm())));
        }
}

TEST(Ucomplex, ZeroRuleAndExactParts) {
    // The zero rule clears the residue of Sin; Exp keeps its tiny part.
    ExpectExact(TQComplex(kPi, 0).Sin(), 0, 0);
    const TQComplex e = TQComplex(0, kPi).Exp();
    EXPECT_EQ(e.GetRe(), -1);
    EXPECT_NEAR(double(e.GetIm()), 1.2246e-16, 1e-19);
    EXPECT_NE(e.GetIm(), 0);
    // PolarToComplex(2, pi/2) also keeps its tiny real part, 2·cos(pi/2). The square root of 3+4i
    // comes out exactly as 2+i, since (2+i)² = 3+4i.
    const TQComplex p = PolarToComplex(2, kPi / 2);
    EXPECT_NE(p.GetRe(), 0);
    EXPECT_EQ(p.GetIm(), 2);
    ExpectExact(TQComplex(3, 4).Sqrt(), 2, 1);
}

// A real base raised to a real integer exponent must match within EXPECT_DOUBLE_EQ, with an
// imaginary part of exactly 0. This covers negative bases and exponents, 0^0 = 1, and the exponent
// 2147483647, the largest 32-bit int.
TEST(Ucomplex, PowerOfRealIntegersIsExact) {
    const struct {
        TQComplex z, w;
        double re, im;
    } exact[] = {
        {{-3, 0}, {2, 0}, 9, 0},        {{2, 0}, {3, 0}, 8, 0},
        {{-2, 0}, {3, 0}, -8, 0},       {{2, 0}, {-2, 0}, 0.25, 0},
        {{10, 0}, {15, 0}, 1e15, 0},    {{1.5, 0}, {2, 0}, 2.25, 0},
        {{0, 0}, {2, 0}, 0, 0},         {{0, 0}, {0, 0}, 1, 0},
        {{5, 0}, {0, 0}, 1, 0},         {{0, 1}, {2, 0}, -1, 0}, // i^2 through Exp, zero rule
        {{0.001, 0}, {-4, 0}, 1e12, 0}, {{-1, 0}, {2147483647, 0}, -1, 0},
    };
    for (const auto& c : exact) {
        SCOPED_TRACE(c.z.GetFullString() + " ^ " + c.w.GetFullString());
        const TQComplex r = c.z.Pow(c.w);
        EXPECT_DOUBLE_EQ(double(r.GetRe()), c.re);
        EXPECT_EQ(r.GetIm(), c.im);
    }
    ExpectExact(TQComplex(2, 0).Pow(TQComplex(3, 0)), 8, 0);
    ExpectExact(TQComplex(-3, 0).Pow(TQComplex(2, 0)), 9, 0);
    // Repeated squaring stays within a few ulps: 0.1 is not exact in binary.
    EXPECT_NEAR(double(TQComplex(0.1, 0).Pow(TQComplex(-200, 0)).GetRe()) / 1e200, 1, 1e-13);
    // Worked example: 2^i = e^(i ln 2) = cos(ln 2) + i sin(ln 2), about 0.769 + 0.639i.
    ExpectNear(TQComplex(2, 0).Pow(TQComplex(0, 1)), 0.7692389013639721, 0.6389612763136348);
    // Off the real axis on either side the integer shortcut is not taken.
    ExpectNear(TQComplex(1, -2).Pow(TQComplex(2, 0)), -3, -4);
    ExpectNear(TQComplex(1, 2).Pow(TQComplex(2, 0)), -3, 4);
    ExpectNear(TQComplex(2, 0).Pow(TQComplex(2, -1)), 3.0769556054558884, -2.5558451052545392);
    ExpectNear(TQComplex(4, 0).Pow(TQComplex(0.5, 0)), 2, 0);
    // A fractional exponent of a negative base gives the principal root 2·e^(iπ/3) = 1 + i√3, not
    // the real root -2.
    ExpectNear(TQComplex(-8, 0).Pow(TQComplex(1.0 / 3, 0)), 1, std::sqrt(3.0));
    EXPECT_EQ(ErrorOf([] { TQComplex(0, 0).Pow(TQComplex(-1, 0)); }), kQuotientZero);
    EXPECT_EQ(ErrorOf([] { TQComplex(0, 0).Pow(TQComplex(-0.5, 0)); }), kQuotientZero);
    EXPECT_THROW(TQComplex(1e300, 0).Pow(TQComplex(2, 0)), EOverflow);
    EXPECT_THROW(TQComplex(2, 0).Pow(TQComplex(2147483648.0, 0)), EOverflow);
}

// Floating-point faults surface as exceptions. For example, e^710 exceeds the largest double,
// about e^709.78, and sin(1000i) contains sinh 1000. The tangent message writes a real argument as
// a plain number and a complex one in braces.
TEST(Ucomplex, FloatingPointFaultsAndTheirMessages) {
    EXPECT_THROW(TQComplex(0, 0).Cotan(), EMathError);
    EXPECT_THROW(TQComplex(710, 0).Exp(), EOverflow);
    EXPECT_THROW(TQComplex(0, 1000).Sin(), EOverflow);
    EXPECT_THROW(TQComplex(1e300, 0) * TQComplex(1e300, 0), EOverflow);
    EXPECT_THROW(TQComplex(1e308, 0).Rad2Deg(), EOverflow);
    EXPECT_EQ(ErrorOf([] { TQComplex(kPi / 2, 0).Tan(); }),
              "Invalid tangent argument: 1.5707963267949 rad");
    EXPECT_EQ(ErrorOf([] { TQComplex(0, 6000).Tan(); }), "Invalid tangent argument: {0;6000i} rad");
    const AnsiString dividing = "Evaluating Can't Complete Because Dividing By Zero";
    EXPECT_EQ(ErrorOf([] { TQComplex(1, 0).ArgTH(); }), dividing);
    // An argument 1e-11 away from 1 raises the same error as 1 itself.
    EXPECT_EQ(ErrorOf([] { TQComplex(1 + 1e-11, 0).ArgTH(); }), dividing);
    EXPECT_EQ(ErrorOf([] { TQComplex(1, 0).ArgCTH(); }), dividing);
    EXPECT_EQ(ErrorOf([] { TQComplex(0, -1).ATan(); }), dividing);
    // A caught fault leaves no flag behind for the next guard.
    ExpectExact(TQComplex(1, 0) + TQComplex(2, 0), 3, 0);
}

// Halves go away from zero on both signs: 0.125 at two digits gives 0.13 and -0.125 gives -0.13,
// where rounding half to even would give 0.12.
TEST(Ucomplex, RoundHalfAwayFromZero) {
    const struct {
        double v;
        int digits;
        double rounded;
    } cases[] = {
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.4999, 0, 2},
        {-2.4999, 0, -2},
        {1.23456, 3, 1.235},
        {3.141592653589793, 6, 3.141593},
        {3.141592653589793, 9, 3.141592654},
        {2.5, -1, 3},                                // digits below 0 count as 0
        {0.12345678912345, 12, 0.123456789},         // and above 9 as 9
        {1e300, 2, 1e300},                           // 10^digits times it overflows: unchanged
        {4503599627370497.0, 0, 4503599627370497.0}, // 2^52 + 1: no fraction digits
        {-9007199254740993.0, 5, -9007199254740993.0},
        {12345678.123456789, 9, 12345678.123456789}, // the product exceeds 2^52
        {0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DoubleToStr(c.v) + " at " + IntToStr(c.digits));
        EXPECT_EQ(double(RoundPart(c.v, c.digits)), c.rounded);
        // Each row is checked twice, through RoundPart and through Round on (v, -v), so both parts
        // must round alike with opposite signs.
        ExpectExact(TQComplex(c.v, -c.v).Round(c.digits), c.rounded, -c.rounded);
    }
    EXPECT_EQ(RoundPart(std::numeric_limits<long double>::infinity(), 2),
              std::numeric_limits<long double>::infinity());
    // The parts round independently, so 0.4 and 1e-9 at zero digits each become 0.
    ExpectExact(TQComplex(0.4, 1e-9).Round(0), 0, 0);
}

// mfReal writes a real value as a plain number and any other as {re;imi}. The integer formats drop
// the imaginary part, truncate the real part toward zero and print its low 32 bits, so 255.9 gives
// #FFh and -1 gives all ones in hex and octal. mfDecimal reads those bits as signed. Infinite and
// NaN parts print as 0, while mfScientific, mfString and an unknown format print ?.
TEST(Ucomplex, TextForms) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        TQComplex z;
        TMathFormat format;
        const char* text;
    } cases[] = {
        {{3, 0}, mfReal, "3"},
        {{3, -0.5}, mfReal, "{3;-0.5i}"},
        {{1.5, -2}, mfReal, "{1.5;-2i}"},
        {TQComplex::Exact(-0.0, -0.0), mfReal, "0"}, // a negative zero is written 0
        {{255.9, 7}, mfHexadecimal, "#FFh"},
        {{-1, 0}, mfHexadecimal, "#FFFFFFFFh"},
        {{3e9, 0}, mfHexadecimal, "#B2D05E00h"},
        {{0, 0}, mfHexadecimal, "#0h"},
        {{8, 0}, mfOctal, "#10o"},
        {{-1, 0}, mfOctal, "#37777777777o"},
        {{5, 0}, mfBinary, "#101b"},
        {{0, 0}, mfBinary, "#0b"},
        {{0.9, 0}, mfBinary, "#0b"},
        {{-3, 0}, mfBinary, "#11111111111111111111111111111101b"},
        {{-2.7, 0}, mfDecimal, "-2"},
        {{2.7, 5}, mfDecimal, "2"},
        // The low 32 bits of the truncated value, exactly.
        {{4294967297.0, 0}, mfDecimal, "1"},
        {{2147483648.0, 0}, mfDecimal, "-2147483648"},
        {{-2147483649.0, 0}, mfDecimal, "2147483647"},
        {{1e20, 0}, mfDecimal, "1661992960"},
        {TQComplex::Exact(inf, 0), mfDecimal, "0"},
        {TQComplex::Exact(-inf, 0), mfHexadecimal, "#0h"},
        {TQComplex::Exact(std::nan(""), 0), mfBinary, "#0b"},
        {{3, 0}, mfScientific, "?"},
        {{3, 0}, mfString, "?"},
        {{3, 0}, TMathFormat(42), "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.z.GetString(c.format), c.text) << c.z.GetFullString() << " " << c.format;
    EXPECT_EQ(TQComplex(3, 0).GetString(), "3");
    EXPECT_EQ(TQComplex(0, 0).GetFullString(), "{0;0i}");
    EXPECT_EQ(TQComplex(1e20, -1e-5).GetFullString(), "{1E20;-1E-5i}");
    EXPECT_EQ(TruncInt32(3.7), 3);
    EXPECT_EQ(TruncInt32(-3.7), -3);
}

// With braces, the text between them splits at ';' into a real and an imaginary part, and the
// trailing i is optional. Without braces, the whole trimmed text is one real number. Both '.' and
// ',' are read as the decimal point.
TEST(Ucomplex, StrToComplexReadsComplexAndPlainText) {
    const struct {
        const char* text;
        double re, im;
    } cases[] = {
        {"{1;2i}", 1, 2},           {" { 1.5 ; -2 } ", 1.5, -2}, {"3,5", 3.5, 0}, {"  7  ", 7, 0},
        {"x{1;2i}y", 1, 2},                                  // text around the braces is ignored
        {"{1,5;2,5i}", 1.5, 2.5},   {"{1e-11;0}", 1e-11, 0}, // parts as read, no zero rule
        {"{-.5;1E3i}", -0.5, 1000},
    };
    for (const auto& c : cases)
        ExpectExact(StrToComplex(c.text), c.re, c.im);
    // With ',' set as the user separator, '.' is still read, as the second call shows.
    SetUserDecimalSeparator(",");
    ExpectExact(StrToComplex("3,5"), 3.5, 0);
    ExpectExact(StrToComplex("{1.5;2,5i}"), 1.5, 2.5);
    SetUserDecimalSeparator("");
}

// A ';' before the opening brace does not count, so ';{1,2}' reports a missing separator. A '}'
// before the '{' does not close it, so '}{1;2' reports the brace. Without a '{', empty text or
// text holding ';' or '}' cannot convert, and the message shows it trimmed in square brackets. A
// bad number is quoted in parentheses when it stands alone and bare inside braces.
TEST(Ucomplex, StrToComplexFailures) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{1,2}", "Can't find complex number parts separator ';'!"},
        {";{1,2}", "Can't find complex number parts separator ';'!"},
        {"{1;2", "Cant find closing brace!"},
        {"}{1;2", "Cant find closing brace!"},
        {"1;2", "[1;2] - cannot convert to complex number..."},
        {"", "[] - cannot convert to complex number..."},
        {" 1} ", "[1}] - cannot convert to complex number..."},
        {"abc", "(abc) is not valid floating point number!"},
        {" . ", "(.) is not valid floating point number!"},
        {"{x;1}", "x is not valid floating point number!"},
        {"{1; y i}", "y is not valid floating point number!"},
        {"{1;-.}", "-. is not valid floating point number!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { StrToComplex(c.text); }), c.message) << c.text;
    // A part beyond the double range overflows when it is stored.
    EXPECT_THROW(StrToComplex("{1;1e999}"), EOverflow);
}

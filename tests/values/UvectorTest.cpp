/*
 * Checks the complex vector type: sizing and element access, checked indexing, element and scalar
 * arithmetic, the norm and the comparisons, cross and dot products, and independent copies. Get
 * and Set ignore bad indices or return zero, while operator[] raises with the index and the size
 * in its message. The norm and dot take no complex conjugate, and equality matches vectors of
 * equal norm.
 */
#include "values/Uvector.h"

#include "tests/values/ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The imaginary unit, used where a conjugate would change the result.
const TQComplex I(0, 1);

} // namespace

TEST(Uvector, SizeAndElementAccess) {
    TQVector v;
    EXPECT_EQ(v.GetSize(), 0);
    // SetSize fills the vector with zeros.
    v.SetSize(3);
    EXPECT_EQ(v.GetString(), "[0,0,0]");
    v.Set(1, Re(5));
    v.Set(3, Re(9)); // out of range: ignored
    v.Set(-1, Re(9));
    EXPECT_EQ(v.GetString(), "[0,5,0]");
    EXPECT_EQ(v.Get(1), Re(5));
    // Get out of range returns zero instead of raising.
    EXPECT_EQ(v.Get(7), TQComplex());
    v[2] = Re(4);
    EXPECT_EQ(v.Get(2), Re(4));
    v.SetSize(2); // the old elements go
    EXPECT_EQ(v.GetString(), "[0,0]");
    v.SetSize(-4);
    EXPECT_EQ(v.GetSize(), 0);
    EXPECT_EQ(v.GetString(), "[]");
}

TEST(Uvector, IndexOutOfRangeRaises) {
    TQVector v = Vec({Re(1), Re(2), Re(3)});
    // Both a too-large and a negative index raise, and so does the const overload.
    EXPECT_EQ(ErrorOf([&] { v[5]; }), "TQVector: Index [5] is out of range!\n(Vector Size=3)");
    EXPECT_EQ(ErrorOf([&] { v[-1]; }), "TQVector: Index [-1] is out of range!\n(Vector Size=3)");
    const TQVector& c = v;
    EXPECT_EQ(ErrorOf([&] { c[3]; }), "TQVector: Index [3] is out of range!\n(Vector Size=3)");
}

TEST(Uvector, Arithmetic) {
    const TQVector a = Vec({Re(1), Re(2)}), b = Vec({Re(3), TQComplex(0, 4)});
    // Mismatched sizes give the empty vector for + and -. Division by zero returns empty for the
    // empty vector but raises for a non-empty one. Round at 1 digit takes 1.25 to 1.3 and drops
    // the imaginary 0.004.
    const struct {
        const char* what;
        TQVector result;
        const char* text;
    } cases[] = {
        {"a + b", a + b, "[4,{2;4i}]"},
        {"a - b", a - b, "[-2,{2;-4i}]"},
        {"sizes differ", a + Vec({Re(1), Re(2), Re(3)}), "[]"},
        {"sizes differ", a - Vec({Re(1)}), "[]"},
        {"a * s", a * TQComplex(0, 2), "[{0;2i},{0;4i}]"},
        {"s * a", TQComplex(2, 0) * a, "[2,4]"},
        {"empty * s", TQVector() * Re(3), "[]"},
        {"a / s", a / Re(4), "[0.25,0.5]"},
        {"empty / 0", TQVector() / TQComplex(), "[]"},
        {"round", Vec({Re(1.25), TQComplex(-2.5, 0.004)}).Round(1), "[1.3,-2.5]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result.GetString(), c.text) << c.what;
    EXPECT_EQ(ErrorOf([&] { a / TQComplex(); }), "Vector div by 0!");
}

TEST(Uvector, NormAndComparisonsWithoutConjugation) {
    // sqrt(3*3 + 4*4) = 5.
    EXPECT_EQ(Vec({Re(3), Re(4)}).Norm(), Re(5));
    EXPECT_EQ(TQVector().Norm(), TQComplex());
    // 1 + i·i = 0: the norm of [1, i] is 0, so it equals the empty vector.
    EXPECT_EQ(Vec({Re(1), I}).Norm(), TQComplex());
    // == compares norms, not elements: [1,0] and [0,1] both have norm 1, so they are equal.
    EXPECT_TRUE(Vec({Re(1), I}) == TQVector());
    EXPECT_TRUE(Vec({Re(1), Re(0)}) == Vec({Re(0), Re(1)}));
    EXPECT_FALSE(Vec({Re(1), Re(0)}) != Vec({Re(0), Re(1)}));
    // The norms are sqrt(2) and 5, and each ordering result agrees with comparing them.
    const TQVector small = Vec({Re(1), Re(1)}), big = Vec({Re(3), Re(4)});
    EXPECT_TRUE(small < big);
    EXPECT_TRUE(big > small);
    EXPECT_TRUE(small <= small);
    EXPECT_TRUE(big >= small);
    EXPECT_FALSE(big < small);
    EXPECT_FALSE(small >= big);
}

TEST(Uvector, CrossAndDot) {
    // Two-element vectors get a zero third part: [1,2] x [3,4] = [0, 0, 1*4 - 2*3] = [0,0,-2].
    // Mismatched sizes and length 1 give the empty vector.
    const struct {
        TQVector a, b;
        const char* cross;
    } cases[] = {
        {Vec({Re(1), Re(0), Re(0)}), Vec({Re(0), Re(1), Re(0)}), "[0,0,1]"},
        {Vec({Re(1), Re(2), Re(3)}), Vec({Re(4), Re(5), Re(6)}), "[-3,6,-3]"},
        {Vec({Re(1), Re(2)}), Vec({Re(3), Re(4)}), "[0,0,-2]"},
        {Vec({Re(1), Re(2)}), Vec({Re(1), Re(2), Re(3)}), "[]"},
        {Vec({Re(1)}), Vec({Re(2)}), "[]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.Cross(c.b).GetString(), c.cross) << c.a.GetString() << c.b.GetString();

    EXPECT_EQ(Vec({Re(1), Re(2)}).Dot(Vec({Re(3), Re(4)})), Re(11));
    EXPECT_EQ(Vec({I}).Dot(Vec({I})), Re(-1)); // no conjugation
    // Mismatched sizes and empty vectors give a dot product of zero instead of raising.
    EXPECT_EQ(Vec({Re(1), Re(2)}).Dot(Vec({Re(1), Re(2), Re(3)})), TQComplex());
    EXPECT_EQ(TQVector().Dot(TQVector()), TQComplex());
}

TEST(Uvector, CopiesAreIndependent) {
    TQVector a = Vec({Re(1), Re(2)});
    TQVector b(a);
    TQVector c;
    c = a;
    // After a changes, both b and c still read [1,2], so neither the copy nor the assignment
    // shares storage.
    a.Set(0, Re(9));
    EXPECT_EQ(b.GetString(), "[1,2]");
    EXPECT_EQ(c.GetString(), "[1,2]");
    // Complex elements print as {re;imi}, and real ones print plainly.
    EXPECT_EQ(Vec({TQComplex(1.5, -2), Re(0)}).GetString(), "[{1.5;-2i},0]");
}

/*
 * Tests for TQFraction: Gcd works on absolute values and returns long long, so the magnitude of
 * INT_MIN fits. Normalize divides both parts by their gcd and clears a pair of minus signs. The
 * constructor and a copy keep the parts exactly as given, while assignment stores them reduced.
 * GetValue divides as long double and raises an error when the denominator is zero. Each
 * table-driven case streams its inputs, so a failure names the case.
 */
#include "values/Ufract.h"

#include "tests/values/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

// gcd(0, 0) is 0. INT_MIN with 0 or with itself gives 2147483648, one more than INT_MAX, which is
// why the column is long long.
TEST(Ufract, GcdOfAbsoluteValues) {
    const struct {
        int a, b;
        long long gcd;
    } cases[] = {
        {12, 18, 6},
        {-12, 18, 6},
        {12, -18, 6},
        {5, 0, 5},
        {-5, 0, 5},
        {0, 7, 7},
        {0, 0, 0},
        {7, 13, 1},
        {INT_MIN, 0, 2147483648LL},
        {INT_MIN, INT_MIN, 2147483648LL},
        {INT_MIN, 6, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQFraction::Gcd(c.a, c.b), c.gcd) << c.a << "," << c.b;
}

// Worked example: -2/-4 has gcd 2, giving -1/-2, and the two signs cancel to 1/2. For 0/5, gcd(0,
// 5) = 5, so the result is 0/1. For 0/0 the gcd is 0, and the fraction stays 0/0.
TEST(Ufract, NormalizeReducesAndMovesTwoMinusSigns) {
    const struct {
        int num, den, expectNum, expectDen;
    } cases[] = {
        {-2, -4, 1, 2},
        {2, -4, 1, -2}, // a negative denominator keeps its sign
        {-2, 4, -1, 2},
        {6, 9, 2, 3},
        {0, 5, 0, 1},
        {0, 0, 0, 0},
        {INT_MIN, INT_MIN, 1, 1},
        {INT_MIN, 0, -1, 0},
        // No positive counterpart of the most negative int: both signs stay.
        {INT_MIN, -1, INT_MIN, -1},
    };
    for (const auto& c : cases) {
        TQFraction f(c.num, c.den);
        f.Normalize();
        EXPECT_EQ(f.GetNumerator(), c.expectNum) << c.num << "/" << c.den;
        EXPECT_EQ(f.GetDenominator(), c.expectDen) << c.num << "/" << c.den;
    }
}

TEST(Ufract, ConstructionCopyAndAssignment) {
    const TQFraction zero;
    EXPECT_EQ(zero.GetNumerator(), 0);
    EXPECT_EQ(zero.GetDenominator(), 0);
    const TQFraction raw(-2, -4); // stored as given
    EXPECT_EQ(raw.GetNumerator(), -2);
    const TQFraction copy(raw); // a copy is not reduced
    EXPECT_EQ(copy.GetDenominator(), -4);
    TQFraction assigned;
    assigned = raw; // an assignment is
    EXPECT_EQ(assigned.GetNumerator(), 1);
    EXPECT_EQ(assigned.GetDenominator(), 2);
}

TEST(Ufract, Value) {
    EXPECT_EQ(TQFraction(1, 4).GetValue(), 0.25L);
    EXPECT_EQ(TQFraction(3, -2).GetValue(), -1.5L);
    EXPECT_EQ(ErrorOf([] { TQFraction(1, 0).GetValue(); }),
              "Lowest part of fraction is equal Zero!");
    EXPECT_EQ(ErrorOf([] { TQFraction().GetValue(); }), "Lowest part of fraction is equal Zero!");
}

/*
 * Exercises the complex matrix type: sizing and the empty matrix, cell access and its messages,
 * sub-matrices, arithmetic, exact equality, the determinant, the inverse and integer powers. Most
 * results are compared as printed text: rows are bracketed, cells are comma-separated and complex
 * cells read {re;imi}. The inverse results go through a tolerance helper instead. Expected
 * failures are compared by the message text that ErrorOf yields for the call.
 */
#include "values/Umatrix.h"

#include "tests/values/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

// Sizes are asserted first because the loop walks rows*cols linear indices of both matrices. Real
// and imaginary parts are checked separately within eps, and the printed matrix is attached to
// each failure.
void ExpectNearMatrix(const TQMatrix& m, const TQMatrix& expected, double eps = 1e-12) {
    ASSERT_EQ(m.GetRows(), expected.GetRows()) << m.GetString();
    ASSERT_EQ(m.GetCols(), expected.GetCols()) << m.GetString();
    for (int i = 0; i < m.GetRows() * m.GetCols(); ++i) {
        EXPECT_NEAR(double(m.GetCell(i).GetRe()), double(expected.GetCell(i).GetRe()), eps)
            << m.GetString();
        EXPECT_NEAR(double(m.GetCell(i).GetIm()), double(expected.GetCell(i).GetIm()), eps)
            << m.GetString();
    }
}

// A permutation matrix with a zero leading entry, determinant -1, that is its own inverse. It
// makes Det and Inverse exchange rows.
const TQMatrix kSwap = Mat({{Re(0), Re(1)}, {Re(1), Re(0)}});

} // namespace

TEST(Umatrix, SizesAndTheEmptyMatrix) {
    const struct {
        int rows, cols, expectRows, expectCols;
    } cases[] = {{2, 3, 2, 3}, {0, 3, 0, 0}, {3, 0, 0, 0}, {-1, 4, 0, 0}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        TQMatrix m(c.rows, c.cols);
        EXPECT_EQ(m.GetRows(), c.expectRows) << c.rows << "x" << c.cols;
        EXPECT_EQ(m.GetCols(), c.expectCols) << c.rows << "x" << c.cols;
        EXPECT_EQ(m.IsEmpty(), c.expectRows == 0);
    }
    EXPECT_TRUE(TQMatrix().IsEmpty());
    EXPECT_EQ(TQMatrix(2, 2).GetString(), "[[0,0],[0,0]]");
    EXPECT_EQ(TQMatrix().GetString(), "[]");
    // More cells than an int numbers: refused, not wrapped around.
    EXPECT_EQ(ErrorOf([] { TQMatrix(65536, 65536); }), "Matrix too large!");

    // A vector becomes a single-row matrix, and an empty vector gives the empty matrix.
    const TQMatrix row(Vec({Re(1), Re(2), Re(3)}));
    EXPECT_EQ(row.GetRows(), 1);
    EXPECT_EQ(row.GetString(), "[[1,2,3]]");
    EXPECT_TRUE(TQMatrix(TQVector()).IsEmpty());
}

TEST(Umatrix, CellsAndTheirMessages) {
    TQMatrix m(2, 3);
    // The setters return false on bad indices, while the getters raise with the indices in the
    // message. The linear index runs row by row, so 1 is [0][1] and 5 is [1][2].
    EXPECT_TRUE(m.SetCell(1, 2, Re(7)));
    EXPECT_TRUE(m.SetCell(1, TQComplex(1, 2)));
    EXPECT_FALSE(m.SetCell(2, 0, Re(9)));
    EXPECT_FALSE(m.SetCell(0, -1, Re(9)));
    EXPECT_FALSE(m.SetCell(6, Re(9)));
    EXPECT_EQ(m.GetCell(5), Re(7));
    EXPECT_EQ(m.GetCell(0, 1), TQComplex(1, 2));
    EXPECT_EQ(m.GetString(), "[[0,{1;2i},0],[0,0,7]]");
    EXPECT_EQ(ErrorOf([&] { m.GetCell(2, 0); }), "Invalid cell: [2][0]!");
    EXPECT_EQ(ErrorOf([&] { m.GetCell(0, -1); }), "Invalid cell: [0][-1]!");
    EXPECT_EQ(ErrorOf([&] { m.GetCell(6); }), "Invalid cell number: [6]!");
    EXPECT_EQ(ErrorOf([&] { m.GetCell(-1); }), "Invalid cell number: [-1]!");
}

TEST(Umatrix, SubMatrix) {
    const TQMatrix m = Mat({{Re(1), Re(2), Re(3)}, {Re(4), Re(5), Re(6)}});
    // The arguments are firstCol, firstRow, lastCol, lastRow, all inclusive: (1,0,2,1) takes
    // columns 1 to 2 of both rows.
    EXPECT_EQ(m.SubMatrix(1, 0, 2, 1).GetString(), "[[2,3],[5,6]]");
    EXPECT_EQ(m.SubMatrix(0, 1, 0, 1).GetString(), "[[4]]");
    // Refused cases: a negative start, a last column of 3 with only 3 columns, a start after the
    // end in columns and then in rows, and a last row of 2 with only 2 rows.
    const struct {
        int firstCol, firstRow, lastCol, lastRow;
    } refused[] = {{-1, 0, 1, 1}, {0, 0, 3, 1}, {2, 0, 1, 1}, {0, 1, 1, 0}, {0, 0, 1, 2}};
    for (const auto& r : refused)
        EXPECT_EQ(ErrorOf([&] { m.SubMatrix(r.firstCol, r.firstRow, r.lastCol, r.lastRow); }),
                  "Invalid range!")
            << r.firstCol << r.firstRow << r.lastCol << r.lastRow;
}

TEST(Umatrix, Arithmetic) {
    const TQMatrix a = Mat({{Re(1), Re(2)}, {Re(3), Re(4)}});
    const TQMatrix b = Mat({{Re(0), Re(1)}, {TQComplex(0, 1), Re(2)}});
    const TQMatrix wide(2, 3);
    // Add and Sub give the empty matrix for mismatched sizes, while Mul raises. Mul worked: row
    // [1,2] by column [0,i] gives 0 + 2i. Round takes -0.125 to -0.13.
    const struct {
        const char* what;
        TQMatrix result;
        const char* text;
    } cases[] = {
        {"add", a.Add(b), "[[1,3],[{3;1i},6]]"},
        {"sub", a.Sub(b), "[[1,1],[{3;-1i},2]]"},
        {"add sizes differ", a.Add(wide), "[]"},
        {"sub sizes differ", wide.Sub(a), "[]"},
        {"mul", a.Mul(b), "[[{0;2i},5],[{0;4i},11]]"},
        {"mul 2x2 by 2x3", a.Mul(Mat({{Re(1), Re(0), Re(2)}, {Re(0), Re(1), Re(3)}})),
         "[[1,2,8],[3,4,18]]"},
        {"mul empty", TQMatrix().Mul(TQMatrix()), "[]"},
        {"mul scalar", a.MulScalar(TQComplex(0, 1)), "[[{0;1i},{0;2i}],[{0;3i},{0;4i}]]"},
        {"scalar mul", ScalarMulMatrix(Re(2), a), "[[2,4],[6,8]]"},
        {"mul scalar empty", TQMatrix().MulScalar(Re(2)), "[]"},
        {"div scalar", a.DivScalar(Re(4)), "[[0.25,0.5],[0.75,1]]"},
        {"round", Mat({{Re(1.25), Re(-0.125)}}).Round(2), "[[1.25,-0.13]]"},
        {"transpose", Mat({{Re(1), Re(2), Re(3)}}).Transpose(), "[[1],[2],[3]]"},
        {"identity", TQMatrix(3, 3).Identity(), "[[1,0,0],[0,1,0],[0,0,1]]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result.GetString(), c.text) << c.what;

    // Mul needs the left column count to equal the right row count, so 2x3 by 2x3 fails. Division
    // by zero raises even for the empty matrix, and so does transposing it.
    EXPECT_EQ(ErrorOf([&] { wide.Mul(wide); }), "Dimensions of arguments not passed!");
    EXPECT_EQ(ErrorOf([&] { a.DivScalar(TQComplex()); }), "Divide by zero!");
    EXPECT_EQ(ErrorOf([] { TQMatrix().DivScalar(TQComplex()); }), "Divide by zero!");
    EXPECT_EQ(ErrorOf([] { TQMatrix().Transpose(); }), "Zero matrix!");
    EXPECT_EQ(ErrorOf([&] { wide.Identity(); }), "Not square matrix!");
}

TEST(Umatrix, EqualityIsExactAndCopiesAreIndependent) {
    TQMatrix a = Mat({{Re(1), Re(2)}});
    const TQMatrix copy(a);
    EXPECT_TRUE(a.IsEqual(copy));
    // A change of 1e-7 already breaks IsEqual, so there is no tolerance. The copy still holds 1,
    // so it does not share cells with a.
    a.SetCell(0, Re(1.0000001));
    EXPECT_FALSE(a.IsEqual(copy));
    EXPECT_FALSE(copy.IsEqual(Mat({{Re(1)}, {Re(2)}})));
    // Empty matrices are equal whatever size was asked for, because 0x5 collapses to 0x0.
    EXPECT_TRUE(TQMatrix().IsEqual(TQMatrix(0, 5)));
}

TEST(Umatrix, Determinant) {
    // The empty matrix has determinant 1. The 3x3 case expanded along its first row: 0*(3-1) -
    // 2*(3-2) + 1*(1-2) = -3. The complex case: i*i - 1*1 = -2.
    const struct {
        const char* what;
        TQMatrix m;
        TQComplex det;
    } cases[] = {
        {"diagonal", Mat({{Re(2), Re(0)}, {Re(0), Re(3)}}), Re(6)},
        {"2x2", Mat({{Re(1), Re(2)}, {Re(3), Re(4)}}), Re(-2)},
        {"empty", TQMatrix(), Re(1)},
        {"1x1", Mat({{TQComplex(0, 2)}}), TQComplex(0, 2)},
        // A zero leading pivot: the rows are exchanged and the sign changes.
        {"zero pivot", kSwap, Re(-1)},
        {"zero pivot 3x3",
         Mat({{Re(0), Re(2), Re(1)}, {Re(1), Re(1), Re(1)}, {Re(2), Re(1), Re(3)}}), Re(-3)},
        // A column of zeros is singular, not a division by zero.
        {"zero column", Mat({{Re(0), Re(1)}, {Re(0), Re(2)}}), TQComplex()},
        {"dependent rows", Mat({{Re(1), Re(2)}, {Re(2), Re(4)}}), TQComplex()},
        {"complex", Mat({{TQComplex(0, 1), Re(1)}, {Re(1), TQComplex(0, 1)}}), Re(-2)},
    };
    // Compared within 1e-12 because the results come from elimination with divisions.
    for (const auto& c : cases) {
        const TQComplex det = c.m.Det();
        EXPECT_NEAR(double(det.GetRe()), double(c.det.GetRe()), 1e-12) << c.what;
        EXPECT_NEAR(double(det.GetIm()), double(c.det.GetIm()), 1e-12) << c.what;
    }
    EXPECT_EQ(ErrorOf([] { TQMatrix(2, 3).Det(); }), "Not square matrix!");
}

TEST(Umatrix, Inverse) {
    // The determinant is 4*6 - 7*2 = 10, so the inverse is [[6,-7],[-2,4]] / 10.
    ExpectNearMatrix(Mat({{Re(4), Re(7)}, {Re(2), Re(6)}}).Inverse(),
                     Mat({{Re(0.6), Re(-0.7)}, {Re(-0.2), Re(0.4)}}));
    // Regular matrices with a zero leading pivot have an inverse.
    ExpectNearMatrix(kSwap.Inverse(), kSwap);
    // The complex entry makes the inverse complex, and both product orders must give the identity.
    const TQMatrix a =
        Mat({{Re(0), Re(2), Re(1)}, {Re(1), Re(1), Re(1)}, {TQComplex(2, 1), Re(1), Re(3)}});
    ExpectNearMatrix(a.Mul(a.Inverse()), TQMatrix(3, 3).Identity());
    ExpectNearMatrix(a.Inverse().Mul(a), TQMatrix(3, 3).Identity());
    // The empty matrix inverts to an empty matrix instead of raising.
    EXPECT_TRUE(TQMatrix().Inverse().IsEmpty());

    EXPECT_EQ(ErrorOf([] { Mat({{Re(1), Re(2)}, {Re(2), Re(4)}}).Inverse(); }), "Cannot inverse!");
    EXPECT_EQ(ErrorOf([] { TQMatrix(2, 2).Inverse(); }), "Cannot inverse!");
    EXPECT_EQ(ErrorOf([] { TQMatrix(2, 3).Inverse(); }), "Not square matrix!");
}

TEST(Umatrix, Power) {
    const TQMatrix shear = Mat({{Re(1), Re(1)}, {Re(0), Re(1)}});
    // Shear to the n is [[1,n],[0,1]]. Exponent 0 gives the identity, and negative exponents go
    // through the inverse, so a singular matrix raises "Cannot inverse!".
    EXPECT_EQ(shear.Power(0).GetString(), "[[1,0],[0,1]]");
    EXPECT_TRUE(shear.Power(1).IsEqual(shear));
    EXPECT_EQ(shear.Power(3).GetString(), "[[1,3],[0,1]]");
    EXPECT_EQ(shear.Power(-1).GetString(), "[[1,-1],[0,1]]");
    EXPECT_EQ(shear.Power(-3).GetString(), "[[1,-3],[0,1]]");
    const TQMatrix two = Mat({{Re(2), Re(0)}, {Re(0), Re(1)}});
    EXPECT_EQ(two.Power(10).GetString(), "[[1024,0],[0,1]]");
    // The empty matrix stays empty for every exponent, including 0 and -1.
    EXPECT_TRUE(TQMatrix().Power(-1).IsEmpty());
    EXPECT_TRUE(TQMatrix().Power(0).IsEmpty());
    EXPECT_TRUE(TQMatrix().Power(5).IsEmpty());

    // Repeated squaring: the largest exponent costs some 60 products.
    const auto start = std::chrono::steady_clock::now();
    // The corner must hold the full exponent exactly, and the two-second bound fails if powers are
    // built by one product per step.
    EXPECT_EQ(shear.Power(2147483647).GetString(), "[[1,2147483647],[0,1]]");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    // A non-square matrix is refused even for exponent 0.
    EXPECT_EQ(ErrorOf([] { TQMatrix(2, 3).Power(0); }), "Not square matrix!");
    EXPECT_EQ(ErrorOf([] { TQMatrix(2, 3).Power(2); }), "Not square matrix!");
    EXPECT_EQ(ErrorOf([] { TQMatrix(2, 2).Power(-1); }), "Cannot inverse!");
}

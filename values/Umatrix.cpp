/*
 * Holds a rectangular grid of complex cells, addressed by row and column through At or by a single
 * flat index into FCells. Every operation except SetSize, SetCell and SwapRows works on a copy and
 * returns a new matrix. Det and Inverse share one approach: Gaussian elimination that picks each
 * pivot with PivotRow and exchanges rows with SwapRows. Power builds on Mul, Identity and Inverse.
 * Shape errors are handled differently: Add and Sub return an empty matrix, while Mul, Transpose
 * and the square-only methods throw.
 */
#include "values/Umatrix.h"

#include <climits>
#include <cstdint>
#include <utility>

TQMatrix::TQMatrix(int rows, int cols) {
    SetSize(rows, cols);
}

TQMatrix::TQMatrix(const TQVector& v) {
    SetSize(1, v.GetSize());
    for (int c = 0; c < FCols; ++c)
        At(0, c) = v.Get(c);
}

// The old cells are always dropped. If either dimension is zero or negative, the matrix becomes
// 0×0, so SetSize(3, 0) leaves both FRows and FCols at 0.
void TQMatrix::SetSize(int rows, int cols) {
    FCells.clear();
    FRows = 0;
    FCols = 0;
    if (rows <= 0 || cols <= 0) return;
    // Cells are numbered by an int: a larger matrix could not be addressed.
    if (int64_t(rows) * cols > INT_MAX) throw Exception("Matrix too large!");
    FCells.resize(size_t(rows) * size_t(cols));
    FRows = rows;
    FCols = cols;
}

TQComplex TQMatrix::GetCell(int row, int col) const {
    if (row < 0 || row >= FRows || col < 0 || col >= FCols)
        throw Exception("Invalid cell: [" + IntToStr(row) + "][" + IntToStr(col) + "]!");
    return At(row, col);
}

// The flat index is checked against the number of stored cells, so it covers every cell without
// splitting it into a row and a column.
TQComplex TQMatrix::GetCell(int index) const {
    if (index < 0 || size_t(index) >= FCells.size())
        throw Exception("Invalid cell number: [" + IntToStr(index) + "]!");
    return FCells[size_t(index)];
}

// Both SetCell overloads report a bad position by returning false, whereas GetCell throws.
bool TQMatrix::SetCell(int row, int col, const TQComplex& value) {
    if (row < 0 || row >= FRows || col < 0 || col >= FCols) return false;
    At(row, col) = value;
    return true;
}

bool TQMatrix::SetCell(int index, const TQComplex& value) {
    if (index < 0 || size_t(index) >= FCells.size()) return false;
    FCells[size_t(index)] = value;
    return true;
}

// Columns come before rows in the arguments. On a 3×3 matrix, SubMatrix(1, 0, 2, 1) takes rows 0–1
// and columns 1–2 and returns a 2×2 matrix.
TQMatrix TQMatrix::SubMatrix(int firstCol, int firstRow, int lastCol, int lastRow) const {
    if (firstCol < 0 || firstCol > lastCol || lastCol >= FCols || firstRow < 0 ||
        firstRow > lastRow || lastRow >= FRows)
        throw Exception("Invalid range!");
    TQMatrix r(lastRow - firstRow + 1, lastCol - firstCol + 1);
    for (int i = 0; i < r.FRows; ++i)
        for (int j = 0; j < r.FCols; ++j)
            r.At(i, j) = At(firstRow + i, firstCol + j);
    return r;
}

TQMatrix TQMatrix::Add(const TQMatrix& other) const {
    // Operands of different shapes give an empty 0×0 matrix instead of an exception, so callers
    // must check the size of the result.
    if (FRows != other.FRows || FCols != other.FCols) return TQMatrix();
    TQMatrix r(*this);
    for (size_t i = 0; i < FCells.size(); ++i)
        r.FCells[i] = FCells[i] + other.FCells[i];
    return r;
}

TQMatrix TQMatrix::Sub(const TQMatrix& other) const {
    if (FRows != other.FRows || FCols != other.FCols) return TQMatrix();
    TQMatrix r(*this);
    for (size_t i = 0; i < FCells.size(); ++i)
        r.FCells[i] = FCells[i] - other.FCells[i];
    return r;
}

TQMatrix TQMatrix::Mul(const TQMatrix& other) const {
    if (FCols != other.FRows) throw Exception("Dimensions of arguments not passed!");
    TQMatrix r(FRows, other.FCols);
    for (int i = 0; i < r.FRows; ++i)
        for (int j = 0; j < r.FCols; ++j) {
            TQComplex sum;
            for (int k = 0; k < FCols; ++k)
                sum += At(i, k) * other.At(k, j);
            r.At(i, j) = sum;
        }
    return r;
}

TQMatrix TQMatrix::MulScalar(const TQComplex& s) const {
    TQMatrix r(*this);
    for (TQComplex& x : r.FCells)
        x = x * s;
    return r;
}

TQMatrix ScalarMulMatrix(const TQComplex& s, const TQMatrix& m) {
    return m.MulScalar(s);
}

TQMatrix TQMatrix::DivScalar(const TQComplex& s) const {
    if (!s) throw Exception("Divide by zero!");
    TQMatrix r(*this);
    for (TQComplex& x : r.FCells)
        x = x / s;
    return r;
}

namespace {

// Repeated squaring: about log2(e) products instead of e.
TQMatrix PowerBySquaring(TQMatrix base, unsigned long long e) {
    // The flag lets the first odd bit take base directly, so no identity matrix is needed. For e =
    // 5 (binary 101): result = A, then base becomes A², then A⁴, and the last bit gives result =
    // A·A⁴ = A⁵. With e = 0 the result stays empty, which is why Power handles n = 0 itself.
    TQMatrix result;
    bool first = true;
    while (e > 0) {
        if (e & 1) {
            result = first ? base : result.Mul(base);
            first = false;
        }
        e >>= 1;
        if (e > 0) base = base.Mul(base);
    }
    return result;
}

} // namespace

TQMatrix TQMatrix::Power(int n) const {
    CheckSquare();
    // Negating n as a long long keeps INT_MIN from overflowing before the cast to unsigned.
    if (n == -1) return Inverse();
    if (n == 0) return Identity();
    if (n > 0) return PowerBySquaring(*this, (unsigned long long)n);
    // Below -1: the power of the inverse.
    return PowerBySquaring(Inverse(), (unsigned long long)(-(long long)n));
}

bool TQMatrix::IsEqual(const TQMatrix& other) const {
    // The cells must match exactly, with no tolerance for rounding.
    return FRows == other.FRows && FCols == other.FCols && FCells == other.FCells;
}

TQMatrix TQMatrix::Identity() const {
    CheckSquare();
    TQMatrix r(FRows, FCols);
    for (int i = 0; i < FRows; ++i)
        r.At(i, i) = TQComplex(1, 0);
    return r;
}

TQMatrix TQMatrix::Transpose() const {
    // This throws for a 0×0 matrix, although SetSize produces one for any non-positive size.
    if (FRows == 0 || FCols == 0) throw Exception("Zero matrix!");
    TQMatrix r(FCols, FRows);
    for (int i = 0; i < r.FRows; ++i)
        for (int j = 0; j < r.FCols; ++j)
            r.At(i, j) = At(j, i);
    return r;
}

void TQMatrix::CheckSquare() const {
    if (FRows != FCols) throw Exception("Not square matrix!");
}

void TQMatrix::SwapRows(int a, int b) {
    for (int c = 0; c < FCols; ++c)
        std::swap(At(a, c), At(b, c));
}

// The row from col down whose cell in column col has the largest modulus;
// the first of equals, so a pivot that is as good as any stays in place.
int TQMatrix::PivotRow(int col) const {
    int best = col;
    for (int k = col + 1; k < FRows; ++k)
        if (At(k, col).Norm() > At(best, col).Norm()) best = k;
    return best;
}

// For a 0×0 matrix the loops do nothing and the result is 1. For a 1×1 matrix it is the single
// cell.
TQComplex TQMatrix::Det() const {
    // 1. Gaussian elimination on a copy, with row exchanges.
    CheckSquare();
    const int n = FRows;
    TQMatrix q(*this);
    bool negate = false;
    for (int j = 0; j + 1 < n; ++j) {
        // 2. A column that is 0 from the diagonal down makes the matrix singular.
        const int p = q.PivotRow(j);
        // Once the largest candidate is zero, no row exchange can help, so the determinant is
        // returned as a default TQComplex at once.
        if (!q.At(p, j)) return TQComplex();
        if (p != j) {
            q.SwapRows(p, j);
            negate = !negate;
        }
        // 3. Clear the column below the pivot.
        for (int k = j + 1; k < n; ++k) {
            // The factor is read before the loop changes the row. The loop starts at column j
            // because the columns to its left are already zero in rows below j.
            const TQComplex f = q.At(k, j);
            for (int l = j; l < n; ++l)
                q.At(k, l) = q.At(k, l) - (q.At(j, l) * f) / q.At(j, j);
        }
    }
    // 4. The product of the diagonal, its sign changed by each exchange.
    TQComplex det(1, 0);
    for (int i = 0; i < n; ++i)
        det *= q.At(i, i);
    // Each row exchange flips the sign, so an odd number of exchanges negates the product.
    return negate ? det.Neg() : det;
}

TQMatrix TQMatrix::Inverse() const {
    // 1. Square and regular; the empty matrix is its own inverse.
    CheckSquare();
    const int n = FRows;
    if (n == 0) return TQMatrix();
    // A nonzero determinant guarantees that every pivot in step 3 is nonzero, so the divisions
    // there do not divide by zero.
    if (!Det()) throw Exception("Cannot inverse!");
    // 2. [A | I].
    TQMatrix r(n, 2 * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            r.At(i, j) = At(i, j);
        r.At(i, n + i) = TQComplex(1, 0);
    }
    // 3. Forward elimination with row exchanges, each pivot row scaled to 1.
    const TQComplex minusOne(-1, 0);
    for (int p = 0; p < n; ++p) {
        const int best = r.PivotRow(p);
        if (best != p) r.SwapRows(best, p);
        const TQComplex piv = r.At(p, p);
        for (int i = p; i < 2 * n; ++i)
            r.At(p, i) = r.At(p, i) / piv;
        for (int i = p + 1; i < n; ++i) {
            const TQComplex f = r.At(i, p);
            // Each row below p becomes row_i − f·row_p, which makes its cell in column p zero.
            for (int j = p; j < 2 * n; ++j)
                r.At(i, j) = (minusOne * r.At(p, j)) * f + r.At(i, j);
        }
    }
    // 4. Back substitution in the right half.
    for (int j = n; j < 2 * n; ++j)
        for (int p = n - 1; p >= 0; --p) {
            // The left half is now unit upper triangular. For each right-hand column, rows are
            // finished from the bottom up, and each one subtracts the already finished rows below
            // it. The left half is never updated, because only the right half is returned.
            TQComplex s = r.At(p, j);
            for (int i = p + 1; i < n; ++i)
                s -= r.At(p, i) * r.At(i, j);
            r.At(p, j) = s;
        }
    // 5. The right half is the inverse.
    return r.SubMatrix(n, 0, 2 * n - 1, n - 1);
}

// Each cell is rounded with TQComplex::Round.
TQMatrix TQMatrix::Round(int digits) const {
    TQMatrix r(*this);
    for (TQComplex& x : r.FCells)
        x = x.Round(digits);
    return r;
}

// A 2×2 matrix gives "[[a,b],[c,d]]", and a 0×0 matrix gives "[]".
AnsiString TQMatrix::GetString() const {
    AnsiString text = "[";
    for (int i = 0; i < FRows; ++i) {
        if (i > 0) text += ",";
        text += "[";
        for (int j = 0; j < FCols; ++j) {
            if (j > 0) text += ",";
            text += At(i, j).GetString();
        }
        text += "]";
    }
    return text + "]";
}

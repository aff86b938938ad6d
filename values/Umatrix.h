#pragma once
// TQMatrix: a matrix of complex numbers, cells row by row. A size with a row
// or column count of 0 or less is the empty matrix (0 x 0, no cells).

#include "platform/SysUtils.h"
#include "values/Ucomplex.h"
#include "values/Uvector.h"

#include <vector>

class TQMatrix {
public:
    TQMatrix() = default;
    // rows x cols cells of (0, 0).
    TQMatrix(int rows, int cols);
    // One row holding v's elements.
    explicit TQMatrix(const TQVector& v);

    int GetRows() const { return FRows; }
    int GetCols() const { return FCols; }
    bool IsEmpty() const { return FRows == 0 && FCols == 0; }
    // Drops the cells; raises "Matrix too large!" for more cells than an int
    // can number.
    void SetSize(int rows, int cols);

    // Raise "Invalid cell: [r][c]!" and "Invalid cell number: [i]!" out of range.
    TQComplex GetCell(int row, int col) const;
    TQComplex GetCell(int index) const;
    // False, and nothing changed, out of range.
    bool SetCell(int row, int col, const TQComplex& value);
    bool SetCell(int index, const TQComplex& value);

    // Rows firstRow..lastRow and columns firstCol..lastCol, both ends
    // included; raises "Invalid range!" unless they lie inside.
    TQMatrix SubMatrix(int firstCol, int firstRow, int lastCol, int lastRow) const;

    // Cell by cell; matrices of different sizes give the empty matrix.
    TQMatrix Add(const TQMatrix& other) const;
    TQMatrix Sub(const TQMatrix& other) const;
    // this x other; raises "Dimensions of arguments not passed!".
    TQMatrix Mul(const TQMatrix& other) const;
    TQMatrix MulScalar(const TQComplex& s) const;
    // Raises "Divide by zero!" for s = 0, also for the empty matrix.
    TQMatrix DivScalar(const TQComplex& s) const;
    // -1: the inverse; 0: the identity; n >= 1: n factors. Raises "Not square matrix!".
    TQMatrix Power(int n) const;
    bool IsEqual(const TQMatrix& other) const;
    TQMatrix Identity() const;
    // Raises "Zero matrix!" without rows or columns.
    TQMatrix Transpose() const;
    // Both raise "Not square matrix!"; Inverse raises "Cannot inverse!" for a
    // determinant of 0.
    TQComplex Det() const;
    TQMatrix Inverse() const;
    TQMatrix Round(int digits) const;
    // "[" rows joined by "," "]", each row "[" cells joined by "," "]".
    AnsiString GetString() const;

private:
    void CheckSquare() const;
    TQComplex& At(int row, int col) { return FCells[size_t(row) * size_t(FCols) + size_t(col)]; }
    const TQComplex& At(int row, int col) const {
        return FCells[size_t(row) * size_t(FCols) + size_t(col)];
    }
    void SwapRows(int a, int b);
    int PivotRow(int col) const;

    std::vector<TQComplex> FCells;
    int FCols = 0;
    int FRows = 0;
};

// Every cell of m multiplied by s (cell first).
TQMatrix ScalarMulMatrix(const TQComplex& s, const TQMatrix& m);

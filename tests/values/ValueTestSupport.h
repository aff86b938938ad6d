#pragma once
// Builders and checks shared by the tests of vectors, matrices and math objects.

#include "platform/SysUtils.h"
#include "values/Ucomplex.h"
#include "values/Umatrix.h"
#include "values/Uvector.h"

#include <functional>
#include <initializer_list>

// The message of the Exception f raises, "" when it raises none.
inline AnsiString ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message;
    }
    return "";
}

inline TQVector Vec(std::initializer_list<TQComplex> items) {
    TQVector v;
    v.SetSize(int(items.size()));
    int i = 0;
    for (const TQComplex& x : items)
        v.Set(i++, x);
    return v;
}

// Rows of equal length.
inline TQMatrix Mat(std::initializer_list<std::initializer_list<TQComplex>> rows) {
    const int cols = rows.size() ? int(rows.begin()->size()) : 0;
    TQMatrix m(int(rows.size()), cols);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const TQComplex& x : row)
            m.SetCell(r, c++, x);
        ++r;
    }
    return m;
}

inline TQComplex Re(double x) {
    return TQComplex(x, 0);
}

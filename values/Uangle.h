#pragma once
// The angle measure of the circular functions, applied in one place: in
// degrees the argument of a circular function is converted to radians
// before it is computed, and the result of an inverse circular function
// back to degrees after. Every other measure is radians.

#include "values/Ucomplex.h"
#include "values/Umathtypes.h"

// The argument as the functions take it (radians).
TQComplex AngleArgument(const TQComplex& z, TAngleMeasure measure);
// A result in radians as the measure gives it.
TQComplex AngleResult(const TQComplex& z, TAngleMeasure measure);

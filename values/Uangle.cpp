/*
 * Converts circular-function arguments from degrees to radians and inverse results back to
 * degrees.
 */
#include "values/Uangle.h"

TQComplex AngleArgument(const TQComplex& z, TAngleMeasure measure) {
    return measure == amDegree ? z.Deg2Rad() : z;
}

TQComplex AngleResult(const TQComplex& z, TAngleMeasure measure) {
    return measure == amDegree ? z.Rad2Deg() : z;
}

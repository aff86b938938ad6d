/*
 * Checks that AngleArgument and AngleResult convert only for the degree measure, the first from
 * degrees to radians and the second from radians to degrees, while radian and grad values pass
 * through both unchanged, within 1e-9.
 */
#include "values/Uangle.h"

#include <gtest/gtest.h>

// Only degrees convert, both ways; the other measures are radians as they stand.
TEST(Angle, OnlyDegreesConvert) {
    struct Case {
        TAngleMeasure Measure;
        double In, Argument, Result;
    };
    const double pi = 3.141592653589793;
    const Case cases[] = {
        {amDegree, 180, pi, 180 * 180 / pi},
        {amDegree, 0, 0, 0},
        {amRadian, 180, 180, 180},
        {amGrad, 180, 180, 180},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleArgument(TQComplex(c.In, 0), c.Measure).GetRe(), c.Argument, 1e-9)
            << c.Measure;
        EXPECT_NEAR(AngleResult(TQComplex(c.In, 0), c.Measure).GetRe(), c.Result, 1e-9)
            << c.Measure;
    }
}

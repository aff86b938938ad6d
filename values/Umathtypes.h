#pragma once
// Enumerations shared by the math values, the formula engine and the
// calculator. Their numbers are stored in records and state files: never
// renumber them. Each holds any int32 (a record may carry an unknown value).

#include <cstdint>

// Type tag of a math object (the first field of its binary record).
enum TMathObjectType : int32_t {
    moSingle = 0,
    moReal = 1,
    moComplex = 2,
    moString = 3,
    moBool = 4,
    moResult = 5,
    moVector = 6,
    moMatrix = 7,
    moVariable = 8,
    moExpression = 9,
    moFraction = 10,
    moUnknown = 11
};

// Display format of a value's text.
enum TMathFormat : int32_t {
    mfReal = 0,
    mfString = 1,
    mfDecimal = 2,
    mfHexadecimal = 3,
    mfOctal = 4,
    mfBinary = 5,
    mfScientific = 6
};

// Angle measure of the trigonometric functions; only amDegree converts,
// amRadian and amGrad both mean radians.
enum TAngleMeasure : int32_t { amDegree = 0, amRadian = 1, amGrad = 2 };

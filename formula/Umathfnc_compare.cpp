// Comparisons (==, <>, <=, >=, <, >) and conversions (Length, Hex, Oct, Bin,
// Dec, Deg2Rad, Rad2Deg).
// Not computed yet: every Calc gives no result, every picture is the
// function-call notation.
#include "formula/Umathfnc.h"

std::unique_ptr<TMathObject> TEqualFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TNEqualFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TLEqualFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TGEqualFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TLessFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TGreatFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TGreatFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                           TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TStrLenFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> T2HexFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> T2OctFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> T2BinFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> T2DecFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TDeg2RadFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TRad2DegFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

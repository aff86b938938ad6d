// Vectors and matrices: Len, the literals __Vect and __Matrix, Dot, Cross,
// Det, Trans.
// Not computed yet: every Calc gives no result, every picture is the
// function-call notation.
#include "formula/Umathfnc.h"

std::unique_ptr<TMathObject> TLengthFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TVectorFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TVectorFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TMatrixFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TMatrixFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TVDotFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TVCrossFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TMDetFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TMTransFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

// Complex parts: Inv, Conj, Arg, Norm, Polar, Complex, Re, Im.
// Not computed yet: every Calc gives no result, every picture is the
// function-call notation.
#include "formula/Umathfnc.h"

std::unique_ptr<TMathObject> TInvFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TConjFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TArgFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TNormFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TPolarFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TComplexFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TReFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TImFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

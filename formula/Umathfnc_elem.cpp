// Elementary functions of complex scalars: roots, trigonometric, hyperbolic,
// logarithmic and exponential functions.
// Not computed yet: every Calc gives no result, every picture is the
// function-call notation.
#include "formula/Umathfnc.h"

std::unique_ptr<TMathObject> TSqrtFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TSqrtFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TSinFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TCosFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TTanFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TCotanFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TSecFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TCosecFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TASinFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TACosFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TATanFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TACotanFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TLnFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TLogFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TExpFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TALogFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TXRootFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TSinhFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TCoshFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TTanhFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TCotanhFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TSechFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TCosechFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TArgSHFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TArgCHFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TArgTHFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TArgCTHFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

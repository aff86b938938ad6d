// Constants and variable functions: Pi, IVar, EVar, "=", DefVar, ":=", DelVar.
// Not computed yet: every Calc gives no result, every picture is the
// function-call notation.
#include "formula/Umathfnc.h"

std::unique_ptr<TMathObject> TPIFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TPIFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                        TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> T_I_Func::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> T_I_Func::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> T_E_Func::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> T_E_Func::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TSetFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TSetFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TDefVarFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TMathObject> TDefAssignVarFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

std::unique_ptr<TQBitmap> TDefAssignVarFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                                  TMathArgNames names, int count, int size) {
    return TMathFunc::Draw(objects, nodes, names, count, size);
}

std::unique_ptr<TMathObject> TDelVarFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

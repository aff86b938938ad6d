// The result wrapper "R_s_l_t": the compiler wraps every formula F as
// R_s_l_t(F), so each formula has one root call whose value is the formula's
// result. It keeps the display format of the formula's top value (Hex(255)
// stays hexadecimal) and never appears in the evaluation log.
#include "formula/Umathfnc.h"

TResultFunc::TResultFunc(TMathParser* owner, const TMathFuncRow& row) : TMathFunc(owner, row) {
    FLogFlag = false;
}

std::unique_ptr<TMathObject> TResultFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    const TMathObject* arg = args.Get(0);
    std::unique_ptr<TMathObject> result;
    if (arg->FType == moSingle)
        result = std::make_unique<TMathSingle>(static_cast<const TMathSingle*>(arg)->GetValue());
    else if (arg->FType == moVector)
        result = std::make_unique<TMathVector>(static_cast<const TMathVector*>(arg)->GetValue());
    else
        result = CloneMathObject(arg);
    if (result) result->SetFormat(arg->GetFormat());
    return result;
}

std::unique_ptr<TQBitmap> TResultFunc::Draw(TMathObject** objects, TMathNode** nodes,
                                            TStrings* names, int count, int size) {
    return nullptr;
}

// The result wrapper "R_s_l_t": the compiler wraps every formula F as
// R_s_l_t(F), so each formula has one root call whose value is the formula's
// result. It keeps the display format of the formula's top value (Hex(255)
// stays hexadecimal) and never appears in the evaluation log.
#include "formula/Umathfnc.h"

#include "formula/MathParser.h"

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

// The wrapper leaves no mark: the picture of a formula is the picture of
// its top-level call.
std::unique_ptr<TQBitmap> TResultFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, int count, int size) {
    if (count != 1 || !FOwner) return nullptr;
    if (objects && objects[0]) return objects[0]->GetImage(FOwner, size);
    if (nodes && nodes[0]) return nodes[0]->GetImage(size);
    const AnsiString name = names && names->Count() > 0 ? names->Get(0) : AnsiString();
    return MakeTextImage(name.empty() ? AnsiString("???") : name, size, FOwner->GetFonts().Color(),
                         FOwner->GetBackColor());
}

/*
 * Builds the function table and the shared behaviour of every built-in function. Each table row
 * pairs a name with its operand counts, its picture flag and a factory made from Make;
 * CreateMathFunc finds a row by exact name and calls that row's factory. The factory passes the
 * row to the constructor, which copies the row's fields into the new object. The base class draws
 * the plain function-call notation, fails every Calc, and keeps the error flag and message that
 * SetError, ClearError and GetError share.
 */
#include "formula/Umathfnc.h"

#include "formula/MathParser.h"

namespace {

// One instantiation per class, so every row's Create pointer builds its own class from the owner
// and the row it was found in.
template <class T>
std::unique_ptr<TMathFunc> Make(TMathParser* owner, const TMathFuncRow& row) {
    return std::make_unique<T>(owner, row);
}

} // namespace

// Binding order. "/" stands before "*" so that 8/2*2 is (8/2)*2; a longer
// name stands before every name that begins it (SinH before Sin, IntS before
// INT), since the identifier split takes the first entry that begins a name;
// two-character operators stand before the one-character ones they begin with.
const TMathFuncRow MathFuncTable[MathFuncCount] = {
    {"R_s_l_t", 0, 1, true, Make<TResultFunc>},
    {"DefVar", 0, 2, false, Make<TDefVarFunc>},
    {"DelVar", 0, 1, false, Make<TDelVarFunc>},
    {"Hex", 0, 1, false, Make<T2HexFunc>},
    {"Oct", 0, 1, false, Make<T2OctFunc>},
    {"Bin", 0, 1, false, Make<T2BinFunc>},
    {"Dec", 0, 1, false, Make<T2DecFunc>},
    {"Complex", 0, 2, false, Make<TComplexFunc>},
    {"__Vect", 0, 999, true, Make<TVectorFunc>},
    {"__Matrix", 0, 999, true, Make<TMatrixFunc>},
    {"Length", 0, 1, false, Make<TStrLenFunc>},
    {"Len", 0, 1, false, Make<TLengthFunc>},
    {"Re", 0, 1, false, Make<TReFunc>},
    {"Im", 0, 1, false, Make<TImFunc>},
    {"Pi", 0, 0, true, Make<TPIFunc>},
    {"IntS", 0, 5, true, Make<TIntSimpFunc>},
    {"XRoot", 0, 2, false, Make<TXRootFunc>},
    {"Abs", 0, 99, true, Make<TAbsFunc>},
    {"Max", 0, 99, false, Make<TMaxFunc>},
    {"Min", 0, 99, false, Make<TMinFunc>},
    {"Avg", 0, 99, false, Make<TAvgFunc>},
    {"Sum", 0, 99, true, Make<TSumFunc>},
    {"Prod", 0, 99, false, Make<TProdFunc>},
    {"ArgSH", 0, 1, false, Make<TArgSHFunc>},
    {"ArgCH", 0, 1, false, Make<TArgCHFunc>},
    {"ArgCTH", 0, 1, false, Make<TArgCTHFunc>},
    {"ArgTH", 0, 1, false, Make<TArgTHFunc>},
    {"ASin", 0, 1, false, Make<TASinFunc>},
    {"ACos", 0, 1, false, Make<TACosFunc>},
    {"ACTan", 0, 1, false, Make<TACotanFunc>},
    {"ATan", 0, 1, false, Make<TATanFunc>},
    {"SinH", 0, 1, false, Make<TSinhFunc>},
    {"CosH", 0, 1, false, Make<TCoshFunc>},
    {"CTanH", 0, 1, false, Make<TCotanhFunc>},
    {"TanH", 0, 1, false, Make<TTanhFunc>},
    {"CSecH", 0, 1, false, Make<TCosechFunc>},
    {"SecH", 0, 1, false, Make<TSechFunc>},
    {"Sin", 0, 1, false, Make<TSinFunc>},
    {"Cos", 0, 1, false, Make<TCosFunc>},
    {"CTan", 0, 1, false, Make<TCotanFunc>},
    {"Tan", 0, 1, false, Make<TTanFunc>},
    {"CSec", 0, 1, false, Make<TCosecFunc>},
    {"Sec", 0, 1, false, Make<TSecFunc>},
    {"Arg", 0, 1, false, Make<TArgFunc>},
    {"Norm", 0, 1, false, Make<TNormFunc>},
    {"Conj", 0, 1, false, Make<TConjFunc>},
    {"Inv", 0, 1, false, Make<TInvFunc>},
    {"Polar", 0, 2, false, Make<TPolarFunc>},
    {"Exp", 0, 1, false, Make<TExpFunc>},
    {"ALog", 0, 1, false, Make<TALogFunc>},
    {"Ln", 0, 1, false, Make<TLnFunc>},
    {"Log", 0, 1, false, Make<TLogFunc>},
    {"Sqrt", 0, 1, true, Make<TSqrtFunc>},
    {"IVar", 0, 0, true, Make<T_I_Func>},
    {"EVar", 0, 0, true, Make<T_E_Func>},
    {"Deg2Rad", 0, 1, false, Make<TDeg2RadFunc>},
    {"Rad2Deg", 0, 1, false, Make<TRad2DegFunc>},
    {"Det", 0, 1, false, Make<TMDetFunc>},
    {"Trans", 0, 1, false, Make<TMTransFunc>},
    {"Dot", 0, 2, false, Make<TVDotFunc>},
    {"Cross", 0, 2, false, Make<TVCrossFunc>},
    {"INT", 0, 1, false, Make<TIntFunc>},
    {"MOD", 0, 2, true, Make<TModFunc>},
    {"DIV", 0, 2, true, Make<TIDivFunc>},
    {"|", 1, 1, true, Make<TOrFunc>},
    {"&", 1, 1, true, Make<TAndFunc>},
    {"\xB1", 0, 1, true, Make<TSignFunc>},
    {"!", 1, 0, false, Make<TSilFunc>},
    {"^", 1, 1, true, Make<TPowFunc>},
    {"%", 1, 1, false, Make<TPercFunc>},
    {"/", 1, 1, true, Make<TDivFunc>},
    {"*", 1, 1, true, Make<TMulFunc>},
    {"-", 1, 1, true, Make<TSubFunc>},
    {"+", 1, 1, true, Make<TAddFunc>},
    {":=", 1, 1, true, Make<TDefAssignVarFunc>},
    {"<=", 1, 1, false, Make<TLEqualFunc>},
    {">=", 1, 1, false, Make<TGEqualFunc>},
    {"<>", 1, 1, false, Make<TNEqualFunc>},
    {"<", 1, 1, false, Make<TLessFunc>},
    {">", 1, 1, true, Make<TGreatFunc>},
    {"==", 1, 1, false, Make<TEqualFunc>},
    {"=", 1, 1, true, Make<TSetFunc>},
};

// Linear search in table order with whole-name equality: "Sin" matches only the Sin row, never
// SinH, because a prefix does not count here.
std::unique_ptr<TMathFunc> CreateMathFunc(TMathParser* owner, const AnsiString& name) {
    for (const TMathFuncRow& row : MathFuncTable)
        if (name == row.Name) return row.Create(owner, row);
    // No row carries this name; the caller gets null and creates nothing.
    return nullptr;
}

// The row's fields are copied, name included, so the object does not need the row afterwards.
TMathFunc::TMathFunc(TMathParser* owner, const TMathFuncRow& row)
    : FOwner(owner), FLeftCount(row.LeftCount), FRightCount(row.RightCount), FName(row.Name),
      FOwnPicture(row.OwnPicture) {}

std::unique_ptr<TQBitmap> TMathFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, int count, int size) {
    // With no owner there is nothing to pass to the image builder, so the caller receives no
    // picture.
    if (!FOwner) return nullptr;
    return MakeFunctionCallImage(FName, objects, nodes, names, FOwner, count, size);
}

// A class that does not override Calc always fails here; the node then asks GetError, which gives
// name + ":ERROR!" because no message was set.
std::unique_ptr<TMathObject> TMathFunc::Calc(const TMathObjectList&) {
    return nullptr;
}

AnsiString TMathFunc::GetError() const {
    // For example, a function named Sqrt with the message "negative" reports "Sqrt:negative".
    if (!FErrorMsg.empty()) return FName + ":" + FErrorMsg;
    return FName + ":ERROR!";
}

bool CalcTextsLogged(const TMathParser* owner) {
    // A null owner ends the test before GetLog is called, so functions built without a parser
    // never produce calc texts.
    return owner != nullptr && owner->GetLog() != nullptr && owner->GetShowCalc();
}

// Clears the message as well as the flag, so a later GetError without a new message falls back to
// the generic text.
void TMathFunc::ClearError() {
    FError = false;
    FErrorMsg.clear();
}

// A new message replaces any earlier one, and the flag makes GetErrorFlag true until the next
// ClearError.
void TMathFunc::SetError(const AnsiString& message) {
    FError = true;
    FErrorMsg = message;
}

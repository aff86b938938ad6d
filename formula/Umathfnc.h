#pragma once
// The function protocol of the formula engine and its table of 82 functions
// and operators.
//
// Every built-in function is an object of a class derived from TMathFunc.
// The formula component creates one object of each class, in the order of
// MathFuncTable, and shares them among all the formulas it compiles. That
// order is the binding order of the compiler and so the precedence of the
// formula language: within one bracket level every occurrence of an entry
// binds before any occurrence of the next one.
//
// A parse-tree node holds a pointer to its function object and calls Draw
// for the typeset picture, Calc for the value and, after a failed Calc,
// GetError for the message.
//
// The classes of each family live in a source of their own:
//   Umathfnc_result.cpp  R_s_l_t
//   Umathfnc_arith.cpp   ! ± + - * / INT DIV MOD % ^ & |
//   Umathfnc_const.cpp   Pi IVar EVar = DefVar := DelVar
//   Umathfnc_compare.cpp == <> <= >= < > Length Hex Oct Bin Dec Deg2Rad Rad2Deg
//   Umathfnc_elem.cpp    Sqrt, the trigonometric, hyperbolic and logarithmic functions
//   Umathfnc_complex.cpp Inv Conj Arg Norm Polar Complex Re Im
//   Umathfnc_aggr.cpp    Abs Max Min Sum Prod Avg
//   Umathfnc_ints.cpp    IntS
//   Umathfnc_vector.cpp  Len __Vect __Matrix Dot Cross Det Trans

#include "platform/SysUtils.h"
#include "values/Umakegrph.h"
#include "values/Umathobj.h"
#include "values/uQBitmap.h"

#include <memory>
#include <vector>

class TMathParser;
class TMathNode;
class TMathFunc;
class TMathImageNode;

// One row of the function table. Names are system text: "±" (the unary minus
// the compiler writes for a "-" without left operand) is the byte 0xB1.
struct TMathFuncRow {
    const char* Name; // as the formula writes it
    int LeftCount;    // operands taken from the left of the name: 0 or 1
    int RightCount;   // from the right: 0, 1, 2, 5, 99 (up to 99) or 999 (up to 999)
    bool OwnPicture;  // the class draws a picture of its own (overrides Draw)
    std::unique_ptr<TMathFunc> (*Create)(TMathParser* owner, const TMathFuncRow& row);
};

constexpr int MathFuncCount = 82;
// The table in binding order.
extern const TMathFuncRow MathFuncTable[MathFuncCount];

// A new object of the function that the table names so (exact name); null
// when there is none. The caller owns it.
std::unique_ptr<TMathFunc> CreateMathFunc(TMathParser* owner, const AnsiString& name);

// Whether owner's evaluation log records calculations (a log is set and
// ShowCalc is on).
bool CalcTextsLogged(const TMathParser* owner);

class TMathFunc {
public:
    TMathFunc(TMathParser* owner, const TMathFuncRow& row);
    virtual ~TMathFunc() = default;
    TMathFunc(const TMathFunc&) = delete;
    TMathFunc& operator=(const TMathFunc&) = delete;

    // Slot 0. The typeset picture of one application: per argument i either
    // objects[i] (a constant value), nodes[i] (a sub-node) or line i of names
    // (a variable name) is set; count arguments; size is a font size in
    // points. A new picture owned by the caller, or null. The base draws the
    // function-call notation: the name, then the bracketed arguments.
    virtual std::unique_ptr<TQBitmap> Draw(TMathArgValues objects, TMathArgNodes nodes,
                                           TMathArgNames names, int count, int size);
    // Slot 1. The value of one application to copies of the argument values,
    // in argument order (from 0 up to the node's capacity of them: each class
    // checks the number and the types itself). A new object owned by the
    // caller, or null for a failure, after which the node asks GetError. A
    // class may first set the error message with SetError. The node clears
    // the error before each call, so a failure never reports the message of
    // an earlier one. Exceptions of the value classes pass through.
    virtual std::unique_ptr<TMathObject> Calc(const TMathObjectList& args);
    // Slot 2; nothing calls it.
    virtual bool Reserved1() { return true; }
    // Slot 3. Name + ":" + message, or name + ":ERROR!" without a message.
    virtual AnsiString GetError() const;
    // Slot 4; nothing calls it.
    virtual int Reserved2() { return 1; }

    TMathParser* GetOwner() const { return FOwner; }
    const AnsiString& GetName() const { return FName; }
    int GetLeftCount() const { return FLeftCount; }
    int GetRightCount() const { return FRightCount; }
    bool HasOwnPicture() const { return FOwnPicture; }
    // A readable form of the last calculation, for the evaluation log.
    const AnsiString& GetCalcText() const { return FCalcText; }
    // Whether the evaluation log shows this function's calculations.
    bool GetLogFlag() const { return FLogFlag; }
    bool GetErrorFlag() const { return FError; }
    const AnsiString& GetErrorMsg() const { return FErrorMsg; }
    void ClearError();
    // The node whose calculation runs, set by the node around Calc (null
    // otherwise), for a function that must know how an argument was written.
    void SetCaller(const TMathNode* node) { FCaller = node; }

protected:
    // Sets the error flag and the message that GetError reports.
    void SetError(const AnsiString& message);
    // Whether this calculation's calc text would reach the evaluation log;
    // the text is built only then, since formatting its numbers costs more
    // than the calculation itself.
    bool CalcTextWanted() const { return FLogFlag && CalcTextsLogged(FOwner); }
    // The calc text to write when it is wanted, else null.
    AnsiString* CalcTextOut() { return CalcTextWanted() ? &FCalcText : nullptr; }

    TMathParser* FOwner;
    int FLeftCount;
    int FRightCount;
    AnsiString FName;
    AnsiString FCalcText;
    bool FLogFlag = true;
    bool FError = false;
    AnsiString FErrorMsg;
    const TMathNode* FCaller = nullptr;

private:
    bool FOwnPicture;
};

// ---- The result wrapper: the root call of every formula.

class TResultFunc : public TMathFunc {
public:
    TResultFunc(TMathParser* owner, const TMathFuncRow& row);
    std::unique_ptr<TQBitmap> Draw(TMathArgValues objects, TMathArgNodes nodes, TMathArgNames names,
                                   int count, int size) override;
    std::unique_ptr<TMathObject> Calc(const TMathObjectList& args) override;
};

// The families below declare Calc for every class and Draw for the classes
// that draw themselves.
#define VQ_MATH_FUNC_CALC                                                                          \
    using TMathFunc::TMathFunc;                                                                    \
    std::unique_ptr<TMathObject> Calc(const TMathObjectList& args) override;
#define VQ_MATH_FUNC_DRAW                                                                          \
    std::unique_ptr<TQBitmap> Draw(TMathArgValues objects, TMathArgNodes nodes,                    \
                                   TMathArgNames names, int count, int size) override;

// ---- Arithmetic operators.
class TSilFunc : public TMathFunc { // "!"
public:
    VQ_MATH_FUNC_CALC
};
class TSignFunc : public TMathFunc { // "±", the unary minus
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TAddFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TSubFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TMulFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TDivFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TIntFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TIDivFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TModFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TPercFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TPowFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TAndFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TOrFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};

// ---- Constants and variable functions.
class TPIFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class T_I_Func : public TMathFunc { // "IVar"
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class T_E_Func : public TMathFunc { // "EVar"
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TSetFunc : public TMathFunc { // "="
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TDefVarFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TDefAssignVarFunc : public TMathFunc { // ":="
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TDelVarFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};

// ---- Comparisons and conversions.
class TEqualFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TNEqualFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TLEqualFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TGEqualFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TLessFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TGreatFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TStrLenFunc : public TMathFunc { // "Length"
public:
    VQ_MATH_FUNC_CALC
};
class T2HexFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class T2OctFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class T2BinFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class T2DecFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TDeg2RadFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TRad2DegFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};

// ---- Elementary functions.
class TSqrtFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TSinFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TCosFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TTanFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TCotanFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TSecFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TCosecFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TASinFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TACosFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TATanFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TACotanFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TLnFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TLogFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TExpFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TALogFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TXRootFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TSinhFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TCoshFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TTanhFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TCotanhFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TSechFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TCosechFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TArgSHFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TArgCHFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TArgTHFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TArgCTHFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};

// ---- Complex parts.
class TInvFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TConjFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TArgFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TNormFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TPolarFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TComplexFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TReFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TImFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};

// ---- Aggregates.
class TAbsFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TMaxFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TMinFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TAvgFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TSumFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
    TQComplex FAccumulator; // the running sum of a series
};
class TProdFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
    TQComplex FAccumulator; // the running product of a series
};

// ---- Simpson integration.
class TIntSimpFunc : public TMathFunc { // "IntS"
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW

private:
    // The calculation between the first and the last log line; failure
    // receives the message of a failure that has one.
    std::unique_ptr<TMathObject> Integrate(const TMathObjectList& args, bool logging, bool testing,
                                           AnsiString& failure);
};

// ---- Vectors and matrices.
class TLengthFunc : public TMathFunc { // "Len"
public:
    VQ_MATH_FUNC_CALC
};
class TVectorFunc : public TMathFunc { // "__Vect"
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TMatrixFunc : public TMathFunc { // "__Matrix"
public:
    VQ_MATH_FUNC_CALC
    VQ_MATH_FUNC_DRAW
};
class TVDotFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TVCrossFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TMDetFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};
class TMTransFunc : public TMathFunc {
public:
    VQ_MATH_FUNC_CALC
};

#undef VQ_MATH_FUNC_CALC
#undef VQ_MATH_FUNC_DRAW

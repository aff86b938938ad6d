// Elementary functions of complex scalars: roots, trigonometric, hyperbolic,
// logarithmic and exponential functions.
//
// Only the circular functions follow the angle measure: in degrees Sin, Cos,
// Tan, CTan, Sec and CSec take their argument in degrees and ASin, ACos,
// ATan and ACTan give their result in degrees. The hyperbolic functions and
// their inverses work on plain numbers in every measure.
//
// A failure of the value classes becomes the function's message: the
// exception's own text, or "Not allowed argument value!" for Ln and Log.
#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathfnc_calc.h"
#include "formula/Umathnode.h"
#include "values/Uangle.h"
#include "values/Umakegrph.h"
#include "values/uMathParserFonts.h"

namespace {

enum TAngleRule {
    arNone,     // no conversion
    arArgument, // the argument from degrees to radians
    arResult,   // the result from radians to degrees
};

// One function of one scalar argument.
struct TElementary {
    TQComplex (TQComplex::*Op)() const;
    TAngleRule Rule;
    const char* Prefix; // of the calc text, which ends in " )"
    // The message of any failure instead of the exception's text; null for that text.
    const char* FixedMessage = nullptr;
};

TAngleMeasure MeasureOf(const TMathParser* owner) {
    return owner != nullptr ? owner->GetAngleMeasure() : amRadian;
}

// 1. One scalar argument. 2-3. Its value, converted as the rule says.
// 4. The calc text. 5. The result, converted as the rule says.
std::unique_ptr<TMathObject> Elementary(TCalcState state, const TMathObjectList& args,
                                        const TElementary& f) {
    if (!ScalarArgs(args, 1)) return nullptr;
    const TAngleMeasure measure = MeasureOf(state.Owner);
    auto result = CatchValueErrors(state, [&] {
        TQComplex z = ScalarArg(args, 0);
        if (f.Rule == arArgument) z = AngleArgument(z, measure);
        if (state.WantsText()) state.CalcText = f.Prefix + z.GetString() + " )";
        TQComplex value = (z.*f.Op)();
        if (f.Rule == arResult) value = AngleResult(value, measure);
        return NewScalar(value);
    });
    if (!result && state.Error && f.FixedMessage != nullptr) state.SetError(f.FixedMessage);
    return result;
}

} // namespace

std::unique_ptr<TMathObject> TSqrtFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Sqrt, arNone, "SQRT( "});
}

std::unique_ptr<TMathObject> TSinFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Sin, arArgument, "SIN( "});
}

std::unique_ptr<TMathObject> TCosFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Cos, arArgument, "COS( "});
}

std::unique_ptr<TMathObject> TTanFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Tan, arArgument, "TAN( "});
}

std::unique_ptr<TMathObject> TCotanFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Cotan, arArgument, "COTAN( "});
}

std::unique_ptr<TMathObject> TSecFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Sec, arArgument, "SEC( "});
}

std::unique_ptr<TMathObject> TCosecFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Cosec, arArgument, "COSEC( "});
}

std::unique_ptr<TMathObject> TASinFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ASin, arResult, "ASIN( "});
}

std::unique_ptr<TMathObject> TACosFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ACos, arResult, "ACOS( "});
}

std::unique_ptr<TMathObject> TATanFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ATan, arResult, "ATAN( "});
}

std::unique_ptr<TMathObject> TACotanFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ACotan, arResult, "ACOTAN( "});
}

std::unique_ptr<TMathObject> TLnFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Ln, arNone, "LN( ", "Not allowed argument value!"});
}

std::unique_ptr<TMathObject> TLogFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Log, arNone, "LOG( ", "Not allowed argument value!"});
}

std::unique_ptr<TMathObject> TExpFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Exp, arNone, "EXP( "});
}

// ALog and XRoot are powers: of ten, and of the radicand to 1 / index.
std::unique_ptr<TMathObject> TALogFunc::Calc(const TMathObjectList& args) {
    if (!ScalarArgs(args, 1)) return nullptr;
    return CatchValueErrors({FOwner, FCalcText, FError, FErrorMsg}, [&] {
        const TQComplex z = ScalarArg(args, 0);
        if (CalcTextWanted()) FCalcText = "10^( " + z.GetString() + " )";
        return NewScalar(TQComplex(10, 0).Pow(z));
    });
}

std::unique_ptr<TMathObject> TXRootFunc::Calc(const TMathObjectList& args) {
    if (!ScalarArgs(args, 2)) return nullptr;
    const TQComplex x = ScalarArg(args, 0);
    const TQComplex n = ScalarArg(args, 1);
    if (n == TQComplex()) return nullptr; // no root of index 0
    return CatchValueErrors({FOwner, FCalcText, FError, FErrorMsg}, [&] {
        if (CalcTextWanted()) FCalcText = "XROOT( " + x.GetString() + ", " + n.GetString() + " )";
        return NewScalar(x.Pow(TQComplex(1, 0) / n));
    });
}

std::unique_ptr<TMathObject> TSinhFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Sinh, arNone, "SINH( "});
}

std::unique_ptr<TMathObject> TCoshFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Cosh, arNone, "COSH( "});
}

std::unique_ptr<TMathObject> TTanhFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Tanh, arNone, "TANH( "});
}

std::unique_ptr<TMathObject> TCotanhFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Cotanh, arNone, "COTANH( "});
}

std::unique_ptr<TMathObject> TSechFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Sech, arNone, "SECH( "});
}

std::unique_ptr<TMathObject> TCosechFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::Cosech, arNone, "COSECH( "});
}

std::unique_ptr<TMathObject> TArgSHFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ArgSH, arNone, "ARGSINH( "});
}

std::unique_ptr<TMathObject> TArgCHFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ArgCH, arNone, "ARGCOSH( "});
}

std::unique_ptr<TMathObject> TArgTHFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ArgTH, arNone, "ARGTANH( "});
}

std::unique_ptr<TMathObject> TArgCTHFunc::Calc(const TMathObjectList& args) {
    return Elementary({FOwner, FCalcText, FError, FErrorMsg}, args,
                      {&TQComplex::ArgCTH, arNone, "ARGCOTANH( "});
}

// ---- The picture of Sqrt: a radical sign before the argument and a bar
// over it, ending in a tick at the right edge.

namespace {

// The argument's own picture: its value's, its node's, or its name (or "?")
// as text.
std::unique_ptr<TQBitmap> ArgumentPicture(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, const TMathParser& parser,
                                          int size) {
    std::unique_ptr<TQBitmap> picture;
    if (objects != nullptr && objects[0] != nullptr)
        picture = objects[0]->GetImage(&parser, size);
    else if (nodes != nullptr && nodes[0] != nullptr)
        picture = nodes[0]->GetImage(size);
    if (picture) return picture;
    AnsiString name = names != nullptr && names->Count() > 0 ? names->Get(0) : AnsiString();
    if (name.empty()) name = "?";
    return MakeTextImage(name, size, parser.GetFonts().Color(), parser.GetBackColor());
}

} // namespace

std::unique_ptr<TQBitmap> TSqrtFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                          TMathArgNames names, int count, int size) {
    if (FOwner == nullptr) return nullptr;
    const TMathParser& parser = *FOwner;
    const TColor ink = parser.GetFonts().Color();
    const TColor paper = parser.GetBackColor();
    // 1. Not one argument.
    if (count != 1) return MakeTextImage("sqrt(?)", size, ink, paper);
    // 2. The argument.
    const std::unique_ptr<TQBitmap> arg = ArgumentPicture(objects, nodes, names, parser, size);
    // 3. The radical sign of the Symbol face, as tall as the argument + 2.
    // The piece starts as the empty copy (type moUnknown) and keeps the
    // paper it is painted on.
    auto piece = std::make_unique<TQBitmap>(static_cast<const TQBitmap*>(nullptr));
    piece->SetBackColor(paper);
    TCanvas* canvas = piece->Canvas();
    canvas->Font.SetName("Symbol");
    canvas->Font.SetColor(ink);
    canvas->Font.SetHeight(arg->GetHeight() + 2);
    canvas->Brush.SetColor(paper);
    const char* const radical = "\xD6";
    const int w = canvas->TextWidth(radical);
    // 4-6. Sign and argument on the paper.
    piece->SetHeight(arg->GetHeight() + 2);
    piece->SetWidth(arg->GetWidth() + w + 20);
    canvas->FillRect(TRect(0, 0, piece->GetWidth(), piece->GetHeight()));
    canvas->TextOut(0, 0, radical);
    DrawPicture(canvas, w, 2, arg.get());
    // 7. Cut the spare columns.
    piece->SetWidth(w + arg->GetWidth() + 3);
    // 8. The bar and its tick.
    const int width = piece->GetWidth();
    canvas->Pen.SetColor(ink);
    canvas->MoveTo(w, 0);
    canvas->LineTo(width - 1, 0);
    canvas->LineTo(width - 1, 3);
    // 9. The axis is the argument's.
    piece->SetPoint(width / 2, arg->Y() + 2);
    return piece;
}

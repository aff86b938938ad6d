// Constants and variable functions: Pi, IVar, EVar, "=", DefVar, ":=", DelVar.
//
// The variable functions work on the owner parser's variables. A name they
// define or assign to must be an identifier (a letter or "_", then letters,
// digits or "_") that names no function, so that a formula can use it;
// anything else is refused with the function's "Wrong argument" message.
// "=", DefVar and DelVar report their failures as a false result
// ("Error!") with the message set, not as a failed calculation.
#include "formula/MathParser.h"
#include "formula/Umathfnc.h"
#include "formula/Umathfnc_calc.h"
#include "formula/Umathnode.h"
#include "values/Umakegrph.h"
#include "values/uMathParserFonts.h"

namespace {

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsFunctionName(const AnsiString& name) {
    for (const TMathFuncRow& row : MathFuncTable)
        if (SameText(name, row.Name)) return true;
    return false;
}

// A name a formula can write as a variable.
bool IsVariableName(const AnsiString& name) {
    if (name.empty() || !IsIdentStart(name[0])) return false;
    for (char c : name)
        if (!IsIdentStart(c) && !(c >= '0' && c <= '9')) return false;
    return !IsFunctionName(name);
}

// The variable name an argument in single quotes gives, or "" when it is
// not one: another type, or a text no formula can write as a variable.
AnsiString QuotedName(const TMathObject* arg) {
    if (arg->FType != moExpression) return "";
    const AnsiString name = static_cast<const TMathExpression*>(arg)->GetValue();
    return IsVariableName(name) ? name : AnsiString();
}

// The picture of a constant: letter at size in face and style with the
// fonts' ink on the parser's paper, one column wider than the letter, the
// reference point in the centre.
std::unique_ptr<TQBitmap> LetterPicture(std::unique_ptr<TQBitmap> piece, const TMathParser* parser,
                                        const char* face, TFontStyles style, const char* letter,
                                        int size) {
    if (parser == nullptr) return nullptr;
    TCanvas* canvas = piece->Canvas();
    canvas->Font.SetName(face);
    canvas->Font.SetStyle(style);
    canvas->Font.SetSize(size);
    canvas->Font.SetColor(parser->GetFonts().Color());
    canvas->Brush.SetColor(parser->GetBackColor());
    const int w = canvas->TextWidth(letter) + 1;
    const int h = canvas->TextHeight(letter);
    piece->SetHeight(h);
    piece->SetWidth(w);
    canvas->FillRect(TRect(0, 0, w, h));
    canvas->TextOut(0, 0, letter);
    piece->SetPoint(w / 2, h / 2);
    return piece;
}

// The letters i and e on a piece that starts as the empty copy (type
// moUnknown) but is painted on, and so keeps, the parser's paper.
std::unique_ptr<TQBitmap> ItalicLetter(const TMathParser* parser, const char* letter, int size) {
    if (parser == nullptr) return nullptr;
    auto piece = std::make_unique<TQBitmap>(static_cast<const TQBitmap*>(nullptr));
    piece->SetBackColor(parser->GetBackColor());
    return LetterPicture(std::move(piece), parser, "Arial", TFontStyles{fsItalic}, letter, size);
}

} // namespace

// ---- The constants

std::unique_ptr<TMathObject> TPIFunc::Calc(const TMathObjectList&) {
    if (CalcTextWanted()) FCalcText = "PI";
    return NewScalar(TQComplex(3.141592653589793, 0));
}

std::unique_ptr<TMathObject> T_I_Func::Calc(const TMathObjectList&) {
    if (CalcTextWanted()) FCalcText = "i";
    return NewScalar(TQComplex(0, 1));
}

// e to full double precision, so that EVar == Exp(1) and Ln(EVar) is 1.
std::unique_ptr<TMathObject> T_E_Func::Calc(const TMathObjectList&) {
    if (CalcTextWanted()) FCalcText = "e";
    return NewScalar(TQComplex(2.718281828459045, 0));
}

// "p" is pi in the Symbol face.
std::unique_ptr<TQBitmap> TPIFunc::Draw(TMathArgValues, TMathArgNodes, TMathArgNames, int,
                                        int size) {
    if (FOwner == nullptr) return nullptr;
    return LetterPicture(std::make_unique<TQBitmap>(FOwner->GetBackColor()), FOwner, "Symbol",
                         TFontStyles(), "p", size);
}

std::unique_ptr<TQBitmap> T_I_Func::Draw(TMathArgValues, TMathArgNodes, TMathArgNames, int,
                                         int size) {
    return ItalicLetter(FOwner, "i", size);
}

std::unique_ptr<TQBitmap> T_E_Func::Draw(TMathArgValues, TMathArgNodes, TMathArgNames, int,
                                         int size) {
    return ItalicLetter(FOwner, "e", size);
}

// ---- "=": assignment to an existing variable

// Only an operand written as a variable is a target: a value that merely
// carries a name (Hex(x) keeps x's) is not.
std::unique_ptr<TMathObject> TSetFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    auto result = std::make_unique<TMathResult>(false);
    const TMathObject* target = args.Get(0);
    const TMathObject* value = args.Get(1);
    const AnsiString name = target->FName;
    if (FOwner == nullptr) {
        SetError("SET(): No owner!");
        return result;
    }
    const bool written = FCaller == nullptr ||
                         (FCaller->GetArgValue(0) == nullptr && FCaller->GetArgNode(0) == nullptr);
    if (!written || !IsVariableName(name)) {
        SetError("SET(): Wrong argument: [" + target->GetString() + "]");
        return result;
    }
    TMathObject* variable = FOwner->GetObjectA(name);
    if (variable == nullptr) {
        SetError("SET(): No such object - [" + name + "]!");
        return result;
    }
    if (value->FType != variable->FType) {
        SetError("SET(): Types missmatch!");
        return result;
    }
    if (AssignMathObject(variable, value)) {
        if (CalcTextWanted()) FCalcText = value->GetString();
        result->SetValue(true);
    }
    return result;
}

std::unique_ptr<TQBitmap> TSetFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    return MakeInfixOperatorImage("=", objects, nodes, names, FOwner, count, size);
}

// ---- DefVar('name') or DefVar('name', value)

std::unique_ptr<TMathObject> TDefVarFunc::Calc(const TMathObjectList& args) {
    if (args.FCount < 1) return nullptr;
    auto result = std::make_unique<TMathResult>(true);
    const TMathObject* value = args.FCount >= 2 ? args.Get(1) : nullptr;
    const TMathObjectType type = value != nullptr ? value->FType : moSingle;
    const AnsiString name = QuotedName(args.Get(0));
    if (name.empty() || FOwner == nullptr) {
        SetError("DEFVAR() : Wrong argument: [" + args.Get(0)->GetString() + "]");
        result->SetValue(false);
        return result;
    }
    if (FOwner->ObjectExists(name)) {
        SetError("DEFVAR() : Variable exists: [" + name + "]");
        result->SetValue(false);
        return result;
    }
    FOwner->AddObject(name, type);
    if (value != nullptr) FOwner->SetObject(name, value);
    return result;
}

// ---- ":=": define when needed, then assign

// The compiler hands over the name in front of ":=" in single quotes.
std::unique_ptr<TMathObject> TDefAssignVarFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 2) return nullptr;
    const TMathObject* value = args.Get(1);
    const AnsiString name = QuotedName(args.Get(0));
    if (name.empty() || FOwner == nullptr) {
        SetError("Wrong argument: [" + args.Get(0)->GetString() + "]");
        return std::make_unique<TMathResult>(false);
    }
    if (!FOwner->ObjectExists(name)) FOwner->AddObject(name, value->FType);
    const TMathObject* variable = FOwner->GetObjectA(name);
    if (variable == nullptr || variable->FType != value->FType) {
        SetError("Assignment type mismatch!");
        return nullptr;
    }
    FOwner->SetObject(name, value);
    return CloneMathObject(variable);
}

std::unique_ptr<TQBitmap> TDefAssignVarFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                                  TMathArgNames names, int count, int size) {
    return MakeInfixOperatorImage(":=", objects, nodes, names, FOwner, count, size);
}

// ---- DelVar('name')

std::unique_ptr<TMathObject> TDelVarFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    auto result = std::make_unique<TMathResult>(true);
    const TMathObject* arg = args.Get(0);
    if (arg->FType != moExpression || FOwner == nullptr) {
        SetError("DELVAR() : Wrong argument: [" + arg->GetString() + "]");
        result->SetValue(false);
        return result;
    }
    const AnsiString name = static_cast<const TMathExpression*>(arg)->GetValue();
    if (!FOwner->ObjectExists(name)) {
        SetError("DELVAR() : Variable not exists: [" + name + "]");
        result->SetValue(false);
        return result;
    }
    FOwner->DeleteObject(name);
    return result;
}

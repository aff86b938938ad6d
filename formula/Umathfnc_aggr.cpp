// Aggregates: Abs, Max, Min, Avg, and Sum and Prod over a list, a vector or
// a series.
#include "formula/Umathfnc.h"

#include "formula/MathParser.h"
#include "formula/Umathfnc_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Longest series a formula may ask for: about a second of work for the
// simplest term; beyond it the window would freeze.
constexpr int64_t MaxSeriesTerms = 300000;

TQComplex ScalarOf(const TMathObjectList& args, int i) {
    return static_cast<const TMathSingle*>(args.Get(i))->GetValue();
}

// At least one argument, every one a number.
bool AllScalars(const TMathObjectList& args) {
    if (args.FCount < 1) return false;
    for (int i = 0; i < args.FCount; ++i)
        if (args.Get(i)->FType != moSingle) return false;
    return true;
}

// The four arguments of a series: index name, two bounds, formula.
bool IsSeriesForm(const TMathObjectList& args) {
    return args.FCount == 4 && args.Get(0)->FType == moExpression &&
           args.Get(1)->FType == moSingle && args.Get(2)->FType == moSingle &&
           args.Get(3)->FType == moExpression;
}

AnsiString ExpressionOf(const TMathObjectList& args, int i) {
    return static_cast<const TMathExpression*>(args.Get(i))->GetValue();
}

// A bound truncated toward zero; false unless it is finite and a 32-bit
// integer.
bool SeriesBound(const TQComplex& z, int64_t& bound) {
    const long double v = std::trunc(z.GetRe());
    if (!std::isfinite(v) || v < INT32_MIN || v > INT32_MAX) return false;
    bound = int64_t(v);
    return true;
}

struct TSeries {
    AnsiString Index;
    int64_t Lower = 0;
    int64_t Upper = 0;
    AnsiString Formula;
};

const char* const kTooManyTerms = " too many terms!"; // after the name and ":"

enum TSeriesRead { srOk, srBadBounds, srTooLong };

TSeriesRead ReadSeries(const TMathObjectList& args, TSeries& series) {
    series.Index = ExpressionOf(args, 0);
    series.Formula = ExpressionOf(args, 3);
    if (!SeriesBound(ScalarOf(args, 1), series.Lower)) return srBadBounds;
    if (!SeriesBound(ScalarOf(args, 2), series.Upper)) return srBadBounds;
    return series.Upper - series.Lower + 1 <= MaxSeriesTerms ? srOk : srTooLong;
}

// Runs the series in a private parser, folding each number it gives into
// accumulator with step; false when the formula fails to compile or a term
// fails. Exceptions of a term leave the function.
template <class Step>
bool RunSeries(TMathParser* owner, const TSeries& series, TQComplex& accumulator, Step step) {
    const std::unique_ptr<TMathParser> parser = MakePrivateParser(owner);
    MakeScalarVariable(*parser, series.Index);
    parser->SetFormula(series.Formula);
    parser->Compile();
    if (parser->GetError() != 0) return false;
    // The index is set in place (an index that is no identifier makes no
    // variable and sets nothing); a scalar term runs as the parser's flat
    // program, its Execute taking over wherever the program stops.
    auto* index = static_cast<TMathSingle*>(parser->GetObjectA(series.Index));
    for (int64_t j = series.Lower; j <= series.Upper; ++j) {
        if (index != nullptr) index->SetValue(TQComplex(double(j), 0));
        TQComplex value;
        if (parser->ExecuteValue(value)) {
            step(accumulator, value);
            continue;
        }
        parser->Execute();
        if (parser->GetError() != 0) return false;
        const TMathObject* term = parser->GetResultObject();
        if (term != nullptr && term->FType == moSingle)
            step(accumulator, static_cast<const TMathSingle*>(term)->GetValue());
    }
    return true;
}

void AddTerm(TQComplex& sum, const TQComplex& z) {
    sum = sum + z;
}

void MulTerm(TQComplex& product, const TQComplex& z) {
    product = product * z;
}

// The largest (or smallest) number in one order for all of them
// (ExtremeIndex); the first of equal keys wins.
std::unique_ptr<TMathObject> Extreme(const TMathObjectList& args, bool largest) {
    if (!AllScalars(args)) return nullptr;
    std::vector<TQComplex> values;
    for (int i = 0; i < args.FCount; ++i)
        values.push_back(ScalarOf(args, i));
    return std::make_unique<TMathSingle>(values[ExtremeIndex(values, largest)]);
}

// Sum or product of the elements of a vector, from element 0; null when empty.
template <class Step>
std::unique_ptr<TMathObject> FoldVector(const TQVector& v, Step step) {
    if (v.GetSize() == 0) return nullptr;
    TQComplex result = v.Get(0);
    for (int i = 1; i < v.GetSize(); ++i)
        step(result, v.Get(i));
    return std::make_unique<TMathSingle>(result);
}

// Sum or product of a list of numbers, from the first.
template <class Step>
std::unique_ptr<TMathObject> FoldList(const TMathObjectList& args, Step step) {
    TQComplex result = ScalarOf(args, 0);
    for (int i = 1; i < args.FCount; ++i)
        step(result, ScalarOf(args, i));
    return std::make_unique<TMathSingle>(result);
}

bool SameTypes(const TMathObjectList& args) {
    for (int i = 1; i < args.FCount; ++i)
        if (args.Get(i)->FType != args.Get(0)->FType) return false;
    return true;
}

const TQVector& VectorOf(const TMathObjectList& args, int i) {
    return static_cast<const TMathVector*>(args.Get(i))->FValue;
}

} // namespace

// ---- Abs, Max, Min, Avg

std::unique_ptr<TMathObject> TAbsFunc::Calc(const TMathObjectList& args) {
    if (args.FCount != 1) return nullptr;
    const TMathObject* arg = args.Get(0);
    if (arg->FType == moSingle) {
        const TQComplex z = ScalarOf(args, 0);
        FCalcText = "| " + z.GetString() + " |";
        return std::make_unique<TMathSingle>(TQComplex(double(z.Abs()), 0));
    }
    if (arg->FType == moVector) {
        const TQVector& v = VectorOf(args, 0);
        FCalcText = "| " + v.GetString() + " |";
        return std::make_unique<TMathSingle>(v.Norm());
    }
    return nullptr;
}

// As reals when every argument is real, otherwise all by modulus.
std::unique_ptr<TMathObject> TMaxFunc::Calc(const TMathObjectList& args) {
    return Extreme(args, true);
}

std::unique_ptr<TMathObject> TMinFunc::Calc(const TMathObjectList& args) {
    return Extreme(args, false);
}

std::unique_ptr<TMathObject> TAvgFunc::Calc(const TMathObjectList& args) {
    if (!AllScalars(args)) return nullptr;
    TQComplex sum;
    for (int i = 0; i < args.FCount; ++i)
        sum = sum + ScalarOf(args, i);
    return std::make_unique<TMathSingle>(sum / TQComplex(double(args.FCount), 0));
}

// ---- Sum and Prod

std::unique_ptr<TMathObject> TSumFunc::Calc(const TMathObjectList& args) {
    if (IsSeriesForm(args)) {
        TSeries series;
        const TSeriesRead read = ReadSeries(args, series);
        if (read == srTooLong) SetError(kTooManyTerms);
        if (read != srOk) return nullptr;
        FCalcText = "Sum of '" + series.Formula + "', " + series.Index + "=" +
                    IntToStr(int(series.Lower)) + " ... " + IntToStr(int(series.Upper));
        FAccumulator = TQComplex();
        if (!RunSeries(FOwner, series, FAccumulator, AddTerm)) return nullptr;
        return std::make_unique<TMathSingle>(FAccumulator);
    }
    if (args.FCount == 1 && args.Get(0)->FType == moVector) {
        FCalcText = "Sum of " + VectorOf(args, 0).GetString();
        return FoldVector(VectorOf(args, 0), AddTerm);
    }
    if (args.FCount < 1 || !SameTypes(args)) return nullptr;
    FCalcText = "Sum of ";
    if (args.Get(0)->FType != moSingle) return nullptr;
    for (int i = 0; i < args.FCount; ++i)
        FCalcText += (i ? ", " : "") + ScalarOf(args, i).GetString();
    return FoldList(args, AddTerm);
}

std::unique_ptr<TMathObject> TProdFunc::Calc(const TMathObjectList& args) {
    if (IsSeriesForm(args)) {
        TSeries series;
        const TSeriesRead read = ReadSeries(args, series);
        if (read == srTooLong) SetError(kTooManyTerms);
        if (read != srOk) return nullptr;
        FAccumulator = TQComplex(1, 0);
        if (!RunSeries(FOwner, series, FAccumulator, MulTerm)) return nullptr;
        return std::make_unique<TMathSingle>(FAccumulator);
    }
    if (args.FCount == 1 && args.Get(0)->FType == moVector)
        return FoldVector(VectorOf(args, 0), MulTerm);
    if (args.FCount < 1 || !SameTypes(args) || args.Get(0)->FType != moSingle) return nullptr;
    return FoldList(args, MulTerm);
}

// ---- Pictures

namespace {

// An empty piece on the parser's paper, width x height, filled.
std::unique_ptr<TQBitmap> NewPiece(TColor paper, int width, int height) {
    auto piece = std::make_unique<TQBitmap>(static_cast<const TQBitmap*>(nullptr));
    piece->SetBackColor(paper);
    piece->SetWidth(width);
    piece->SetHeight(height);
    TCanvas* canvas = piece->Canvas();
    canvas->Brush.SetColor(paper);
    canvas->FillRect(TRect(0, 0, width, height));
    return piece;
}

void SetSymbolFace(TCanvas* canvas, const TMathParser& parser) {
    canvas->Font.SetName("Symbol");
    canvas->Font.SetColor(parser.GetFonts().SymbolFont().Color());
    canvas->Brush.SetColor(parser.GetBackColor());
}

// index "=" lower, on the axis of the two pieces.
std::unique_ptr<TQBitmap> LowerLimit(const TQBitmap& index, const TQBitmap& lower,
                                     const TMathParser& parser, int size) {
    auto piece = NewPiece(parser.GetBackColor(), 0, 0);
    TCanvas* canvas = piece->Canvas();
    SetSymbolFace(canvas, parser);
    canvas->Font.SetSize(size - 2);
    const int eqWidth = canvas->TextWidth("=");
    const int eqHeight = canvas->TextHeight("=");
    piece->SetWidth(index.GetWidth() + eqWidth + lower.GetWidth() + 3);
    piece->SetHeight(MaxImageHeight(&index, &lower));
    canvas->FillRect(TRect(0, 0, piece->GetWidth(), piece->GetHeight()));
    const int axis = std::max(index.Y(), lower.Y());
    canvas->Draw(0, axis - index.Y(), index.Bitmap());
    int x = index.GetWidth();
    canvas->TextOut(x, axis - eqHeight / 2, "=");
    x += eqWidth + 1;
    canvas->Draw(x, axis - lower.Y(), lower.Bitmap());
    piece->SetWidth(x + lower.GetWidth());
    piece->SetFY(axis);
    return piece;
}

} // namespace

std::unique_ptr<TQBitmap> TAbsFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    if (FOwner == nullptr) return nullptr;
    const TMathParser& parser = *FOwner;
    const TColor ink = parser.GetFonts().Color();
    const TColor paper = parser.GetBackColor();
    // 3. Not one argument.
    if (count != 1) return MakeTextImage("abs(?)", size, ink, paper);
    // 1-2. The argument between two bars.
    const auto arg = ArgPicture(objects, nodes, names, parser, 0, size);
    auto piece = NewPiece(paper, arg->GetWidth() + 6, arg->GetHeight() + 4);
    TCanvas* canvas = piece->Canvas();
    DrawPicture(canvas, 3, 2, arg.get());
    const int width = piece->GetWidth();
    const int height = piece->GetHeight();
    canvas->Pen.SetColor(ink);
    for (int column : {1, width - 2}) {
        canvas->MoveTo(column, 0);
        canvas->LineTo(column, height - 2);
    }
    piece->SetPoint(width / 2, arg->Y() + 2);
    return piece;
}

std::unique_ptr<TQBitmap> TSumFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                         TMathArgNames names, int count, int size) {
    if (FOwner == nullptr) return nullptr;
    const TMathParser& parser = *FOwner;
    const TColor paper = parser.GetBackColor();
    // 1. Only a series has the summation layout.
    const bool series = count == 4 && objects != nullptr && objects[0] != nullptr &&
                        objects[0]->FType == moExpression;
    if (!series) return MakeTextImage("Sum(?)", size, parser.GetFonts().Color(), paper);
    // 2. The pieces of the arguments.
    const auto index = ArgPicture(objects, nodes, names, parser, 0, size - 2);
    const auto lower = ArgPicture(objects, nodes, names, parser, 1, size - 2);
    const auto upper = ArgPicture(objects, nodes, names, parser, 2, size - 2);
    const auto formula = ArgPicture(objects, nodes, names, parser, 3, size);
    // 3. index = lower.
    const auto limit = LowerLimit(*index, *lower, parser, size);
    // 4. The sign, as tall as the formula + 2, and the column of the limits.
    auto piece = NewPiece(paper, 0, 0);
    TCanvas* canvas = piece->Canvas();
    SetSymbolFace(canvas, parser);
    canvas->Font.SetHeight(formula->GetHeight() + 2);
    const char* const sign = "\xE5";
    const int signWidth = canvas->TextWidth(sign);
    const int column = std::max({signWidth, limit->GetWidth(), upper->GetWidth()});
    // 5. The paper.
    const int height = upper->GetHeight() + formula->GetHeight() + limit->GetHeight();
    piece->SetWidth(formula->GetWidth() + column + 20);
    piece->SetHeight(height);
    canvas->FillRect(TRect(0, 0, piece->GetWidth(), height));
    const int axis = upper->GetHeight() + formula->Y();
    // 6. Sign, limits and formula.
    canvas->TextOut((column - signWidth) / 2, upper->GetHeight(), sign);
    DrawPicture(canvas, (column - upper->GetWidth()) / 2, 0, upper.get());
    DrawPicture(canvas, (column - limit->GetWidth()) / 2, height - limit->GetHeight(), limit.get());
    DrawPicture(canvas, column, axis - formula->Y(), formula.get());
    piece->SetWidth(column + formula->GetWidth() + 1);
    piece->SetPoint(piece->GetWidth() / 2, axis);
    return piece;
}

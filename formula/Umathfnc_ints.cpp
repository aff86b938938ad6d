// Definite integrals by Simpson's rule: IntS(f, v, x1, x2[, h]).
#include "formula/Umathfnc.h"

#include "formula/MathParser.h"
#include "formula/Umathfnc_pieces.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Most panels an integral may ask for: about a second of work for the
// simplest integrand; beyond it the window would freeze.
constexpr long double MaxPanels = 100000;

// The engine's number text (always a decimal point).
AnsiString NumberText(long double v) {
    return TQComplex(double(v), 0).GetString();
}

// The class library's float text: 15 significant digits, the user's
// decimal separator.
AnsiString FloatText(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
    AnsiString text = buffer;
    const std::size_t point = text.find('.');
    if (point != AnsiString::npos) text.replace(point, 1, UserDecimalSeparator());
    return text;
}

// Whatever way the calculation ends, the owner shows a real result.
struct TRealFormatOnExit {
    TMathParser* Owner;
    ~TRealFormatOnExit() {
        if (Owner != nullptr) Owner->SetResultFormat(mfReal);
    }
};

} // namespace

// The steps of the calculation are numbered as in the description of IntS.
std::unique_ptr<TMathObject> TIntSimpFunc::Calc(const TMathObjectList& args) {
    const TRealFormatOnExit realFormat{FOwner};
    const bool logging = FOwner != nullptr && FOwner->GetLog() != nullptr && FOwner->GetShowCalc();
    const bool testing = logging && FOwner->GetTestMode();
    auto log = [&](bool wanted, const AnsiString& line) {
        if (wanted) FOwner->WriteLog(line);
    };
    log(logging, "----------------Starting integration----------------");
    AnsiString failure;
    std::unique_ptr<TMathObject> result = Integrate(args, logging, testing, failure);
    if (!failure.empty()) {
        SetError(failure);
        log(logging, failure);
    }
    log(logging, "----------------Finishing integration----------------");
    return result;
}

std::unique_ptr<TMathObject> TIntSimpFunc::Integrate(const TMathObjectList& args, bool logging,
                                                     bool testing, AnsiString& failure) {
    auto log = [&](bool wanted, const AnsiString& line) {
        if (wanted) FOwner->WriteLog(line);
    };
    // 2-3. Arguments.
    if (args.FCount < 4) {
        failure = "IntS(): Invalid argument count!";
        return nullptr;
    }
    if (args.Get(0)->FType != moExpression || args.Get(1)->FType != moExpression ||
        args.Get(2)->FType != moSingle || args.Get(3)->FType != moSingle)
        return nullptr;
    // 4. The integrand in a parser of its own.
    const AnsiString f = static_cast<const TMathExpression*>(args.Get(0))->GetValue();
    const AnsiString v = static_cast<const TMathExpression*>(args.Get(1))->GetValue();
    const long double x1 = static_cast<const TMathSingle*>(args.Get(2))->GetValue().GetRe();
    const long double x2 = static_cast<const TMathSingle*>(args.Get(3))->GetValue().GetRe();
    FCalcText = "IntS( " + f + ")d" + v + " [" + NumberText(x1) + "->" + NumberText(x2) + "]";
    if (logging) {
        log(true, "Integrate function = ( " + f + " )d" + v);
        log(true, v + "=[ " + NumberText(x1) + "; " + NumberText(x2) + " ]");
    }
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(double(x2) - double(x1))) {
        failure = "IntS(): Invalid bounds!";
        return nullptr;
    }
    // 5.
    if (x2 <= x1) {
        failure = "IntS(): X2 is less than X1!";
        return nullptr;
    }
    // 6.
    const std::unique_ptr<TMathParser> parser = MakePrivateParser(FOwner);
    MakeScalarVariable(*parser, v);
    parser->SetFormula(f);
    parser->Compile();
    if (parser->GetError() != 0) {
        failure = "IntS(): Error in expression under integral!";
        return nullptr;
    }
    ClearError();
    // 7-8. Step and panels; the step is then fitted so that the panels
    // cover exactly x1 .. x2.
    long double h = (x2 - x1) * 0.0002L;
    if (args.FCount >= 5 && args.Get(4)->FType == moSingle)
        h = static_cast<const TMathSingle*>(args.Get(4))->GetValue().GetRe();
    if (logging) log(true, "Integral h = [" + NumberText(h) + "]");
    if (!std::isfinite(h) || h <= 0) {
        failure = "IntS(): Invalid step!";
        return nullptr;
    }
    const long double panels = std::round((x2 - x1) / (2 * h));
    if (!(panels <= MaxPanels)) {
        failure = "IntS(): Too many steps!";
        return nullptr;
    }
    const int64_t n = std::max<int64_t>(1, int64_t(panels));
    h = (x2 - x1) / (2 * n);
    if (logging) log(true, "Steps from 0 to " + IntToStr(int(n)));
    // 9. Three samples a panel; a sample that is no number keeps the value
    // the point had last (0 at first). A scalar integrand runs as the
    // parser's flat program, the variable set in place, and the last point
    // of a panel, the first of the next, is computed once; the parser's
    // Execute takes over wherever the program stops.
    // (A name that is no identifier makes no variable: the points set nothing.)
    auto* variable = static_cast<TMathSingle*>(parser->GetObjectA(v));
    enum TSampled { smFailed, smProgram, smTree };
    auto sampleAt = [&](long double p, long double& f) {
        if (variable != nullptr) variable->SetValue(TQComplex(double(p), 0));
        TQComplex sample;
        if (parser->ExecuteValue(sample)) {
            f = sample.GetRe();
            return smProgram;
        }
        parser->Execute();
        if (parser->GetError() != 0) return smFailed;
        const TMathObject* value = parser->GetResultObject();
        if (value != nullptr && value->FType == moSingle)
            f = static_cast<const TMathSingle*>(value)->GetValue().GetRe();
        return smTree;
    };
    long double fk[3] = {0, 0, 0};
    long double sum = 0;
    bool failed = false;
    bool shared = false; // fk[2] is the program's value at this panel's first point
    for (int64_t j = 0; j < n && !failed; ++j) {
        AnsiString trace;
        for (int k = 0; k < 3 && !failed; ++k) {
            const long double p = k == 2 && j + 1 == n ? x2 : x1 + (2 * j + k) * h;
            if (k == 0 && shared) {
                fk[0] = fk[2];
            } else {
                const TSampled sampled = sampleAt(p, fk[k]);
                if (sampled == smFailed) {
                    failed = true;
                    break;
                }
                if (k == 2) shared = sampled == smProgram;
            }
            if (testing)
                trace +=
                    "f( x[" + IntToStr(k) + "]=" + FloatText(p) + " )=" + FloatText(fk[k]) + ";";
        }
        // The trace lines are built only for a log that records them.
        if (testing) log(true, "For j=" + IntToStr(int(j)) + ":" + trace);
        if (failed) {
            log(logging, "EXE Error");
            break;
        }
        if (testing) {
            trace = NumberText(fk[0]) + "+4*" + NumberText(fk[1]) + "+" + NumberText(fk[2]) + ";";
            log(true, "Res(Before)=" + FloatText(sum) + "+(" + trace + ")");
        }
        sum = sum + 4 * fk[1] + fk[0] + fk[2];
        if (testing) log(true, "Res(After)=" + FloatText(sum));
    }
    // 10-11.
    if (failed) {
        failure = "IntS(): Execution error!";
        return nullptr;
    }
    if (testing)
        log(true, "Finish Res(Before)=( " + FloatText(sum) + " * " + FloatText(h) + " ) / 3 )");
    const long double integral = sum * h * (1.0L / 3.0L);
    auto value = std::make_unique<TMathSingle>(TQComplex(double(integral), 0));
    value->SetFormat(mfReal);
    if (testing) log(true, "Finish Res(After)=" + NumberText(integral));
    return value;
}

std::unique_ptr<TQBitmap> TIntSimpFunc::Draw(TMathArgValues objects, TMathArgNodes nodes,
                                             TMathArgNames names, int count, int size) {
    if (FOwner == nullptr) return nullptr;
    const TMathParser& parser = *FOwner;
    const TColor ink = parser.GetFonts().Color();
    const TColor paper = parser.GetBackColor();
    // 1.
    if (count < 4) return MakeTextImage("IntS(?)", size, ink, paper);
    // 2. The step is never drawn.
    const auto f = ArgPicture(objects, nodes, names, parser, 0, size);
    const auto v = ArgPicture(objects, nodes, names, parser, 1, size);
    const auto x1 = ArgPicture(objects, nodes, names, parser, 2, size - 2);
    const auto x2 = ArgPicture(objects, nodes, names, parser, 3, size - 2);
    // 3. The paper.
    const int height = f->GetHeight() + x1->GetHeight() + x2->GetHeight();
    auto piece = std::make_unique<TQBitmap>(paper);
    TCanvas* canvas = piece->Canvas();
    canvas->Font.SetName("Symbol");
    canvas->Font.SetColor(parser.GetFonts().SymbolFont().Color());
    canvas->Font.SetHeight(height / 2 + 2);
    canvas->Brush.SetColor(paper);
    const int s = canvas->TextWidth("\xF3");
    piece->SetWidth(f->GetWidth() + s + v->GetWidth() + x1->GetWidth() + x2->GetWidth() + 100);
    piece->SetHeight(height);
    canvas->FillRect(TRect(0, 0, piece->GetWidth(), height));
    const int axis = x2->GetHeight() + f->Y();
    // 4. The sign from its two hooks and the extension between them, each
    // clipped to its part of the column.
    canvas->Brush.SetStyle(bsClear);
    canvas->TextRect(TRect(0, height / 2, s, height), 0, height / 2, "\xF5");
    canvas->TextRect(TRect(0, 0, s, height / 2), 0, 0, "\xF3");
    canvas->TextRect(TRect(0, height / 3, s, 2 * height / 3), 0, height / 4, "\xF4");
    // 5. The limits.
    int x = s;
    DrawPicture(canvas, x, height - x1->GetHeight(), x1.get());
    DrawPicture(canvas, x, 0, x2.get());
    x += std::max(x1->GetWidth(), x2->GetWidth()) / 2;
    // 6. The integrand.
    DrawPicture(canvas, x, axis - f->Y(), f.get());
    x += f->GetWidth() + 3;
    // 7. "d".
    canvas->Font.SetName("Arial");
    canvas->Font.SetStyle(TFontStyles{fsBold});
    canvas->Font.SetSize(size);
    canvas->Font.SetColor(ink);
    canvas->TextOut(x, axis - canvas->TextHeight("d") / 2, "d");
    x += canvas->TextWidth("d") + 1;
    // 8. The variable, centred by its height.
    DrawPicture(canvas, x, axis - v->GetHeight() / 2, v.get());
    x += v->GetWidth();
    // 9.
    piece->SetWidth(x + 1);
    piece->SetPoint(piece->GetWidth() / 2, axis);
    return piece;
}

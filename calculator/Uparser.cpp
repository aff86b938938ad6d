#include "calculator/Uparser.h"

#include "calculator/Uglyphs.h"
#include "formula/MathParser.h"
#include "formula/MathParser_rewrite.h"
#include "values/Umathcnv.h"
#include "values/Umatrix.h"
#include "values/Uvector.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char kAnsError[] = "Ans(): Parsing error!";
const char kInvalidOperation[] = "#ERROR: Invalid operation!";

bool IsWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// 1. "0" before a "." that starts a number.
AnsiString LeadingZeros(const AnsiString& text) {
    const std::vector<bool> quoted = MathRewrite::StringMask(text);
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.' && !quoted[i] && (i == 0 || !IsWordChar(text[i - 1]))) out += '0';
        out += text[i];
    }
    return out;
}

// The shortest text with "." that reads back as x exactly. An infinity is
// a number too large for a double, as typed; the engine has no text for
// NaN, so it reads back as the invalid operation that made it.
AnsiString NumberText(double x) {
    if (std::isinf(x)) return x < 0 ? "-1E4000" : "1E4000";
    if (std::isnan(x)) return "(1E4000-1E4000)";
    char buffer[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*G", digits, x);
        if (std::strtod(buffer, nullptr) == x) break;
    }
    AnsiString text = buffer;
    if (text == "-0") text = "0";
    return text;
}

// True when the text before position i ends a name: a run of letters,
// digits and "_" that is more than digits (2ans(1) multiplies, TRANS( is
// another name).
bool EndsName(const AnsiString& text, size_t i) {
    size_t j = i;
    bool letters = false;
    for (; j > 0 && IsWordChar(text[j - 1]); --j)
        letters = letters || text[j - 1] < '0' || text[j - 1] > '9';
    return letters;
}

// The position (from 0) of the next answer reference at or after from, in
// the text and outside quoted parts; npos when none.
size_t FindReference(const AnsiString& text, size_t from) {
    const AnsiString upper = UpperCase(text);
    const std::vector<bool> quoted = MathRewrite::StringMask(text);
    for (size_t i = upper.find("ANS(", from); i != AnsiString::npos; i = upper.find("ANS(", i + 1))
        if (!quoted[i] && !EndsName(text, i)) return i;
    return AnsiString::npos;
}

// n of "ans(n)": digits only, 1 to count.
int ReferenceNumber(const AnsiString& inside, int count) {
    const AnsiString digits = Trim(inside);
    if (digits.empty() || digits.size() > 9) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    const int n = StrToInt(digits);
    return n >= 1 && n <= count ? n : 0;
}

AnsiString ScalarText(const TQComplex& z) {
    return z.GetIm() == 0
               ? NumberText(double(z.GetRe()))
               : "{" + NumberText(double(z.GetRe())) + ";" + NumberText(double(z.GetIm())) + "}";
}

AnsiString VectorText(const TQVector& v) {
    AnsiString text = "[";
    for (int i = 0; i < v.GetSize(); ++i)
        text += (i ? "," : "") + ScalarText(v.Get(i));
    return text + "]";
}

AnsiString MatrixText(const TQMatrix& m) {
    AnsiString text = "[";
    for (int r = 0; r < m.GetRows(); ++r) {
        text += r ? ",[" : "[";
        for (int c = 0; c < m.GetCols(); ++c)
            text += (c ? "," : "") + ScalarText(m.GetCell(r, c));
        text += "]";
    }
    return text + "]";
}

} // namespace

AnsiString AnswerText(const TMathObject& result) {
    AnsiString text;
    switch (result.FType) {
    case moSingle:
        text = ScalarText(static_cast<const TMathSingle&>(result).GetValue());
        break;
    case moVector:
        text = VectorText(static_cast<const TMathVector&>(result).GetValue());
        break;
    case moMatrix:
        text = MatrixText(static_cast<const TMathMatrix&>(result).GetValue());
        break;
    case moString:
        text = "\"" + static_cast<const TMathString&>(result).GetValue() + "\"";
        break;
    case moBool:
        text = static_cast<const TMathBool&>(result).GetValue() ? "0==0" : "0==1";
        break;
    default:
        text = result.GetString();
        if (!text.empty() && text[0] == ':') text.erase(0, 1);
    }
    return "(" + text + ")";
}

TCalcParser::TCalcParser()
    : FHistory(std::make_unique<TCalcHistory>()), FParser(std::make_unique<TMathParser>()) {
    FHistory->SetParser(FParser.get());
    FHistory->SetFormulaPainter([this](const AnsiString& line) { return FormulaImage(line); });
}

TCalcParser::~TCalcParser() = default;

void TCalcParser::SetPrecision(int precision) {
    FParser->SetPrecision(precision);
    if (FHistory->NeedsReround()) FHistory->Reround(FParser->GetPrecision());
}

void TCalcParser::SetAngleMeasure(TAngleMeasure angle) {
    FParser->SetAngleMeasure(angle);
}

bool TCalcParser::Rewrite(const AnsiString& line, AnsiString& formula) {
    // 1. Leading zeros.
    AnsiString s = LeadingZeros(line);
    // 2. Answer references; the search goes on after the inserted text.
    for (size_t at = FindReference(s, 0); at != AnsiString::npos; at = FindReference(s, at)) {
        const size_t close = s.find(')', at + 4);
        const int n = close == AnsiString::npos ? 0
                                                : ReferenceNumber(s.substr(at + 4, close - at - 4),
                                                                  FHistory->EntryCount());
        if (n == 0) {
            FErrorText = kAnsError;
            return false;
        }
        const AnsiString value = AnswerText(*FHistory->GetResults().Get(n - 1));
        s = s.substr(0, at) + value + s.substr(close + 1);
        at += value.size();
    }
    // 3. Glyphs.
    formula = RewriteGlyphs(s);
    return true;
}

void TCalcParser::Evaluate(const AnsiString& line) {
    FError = false;
    AnsiString formula;
    if (!Rewrite(line, formula)) {
        FError = true;
        return;
    }
    try {
        Compile(formula);
        if (FParser->GetError() == 0) FParser->Execute();
        if (FParser->GetError() != 0) {
            FError = true;
            FErrorText = FParser->GetErrorMsg();
            return;
        }
        const TMathObject* result = FParser->GetResultObject();
        if (!result) throw Exception(kInvalidOperation);
        const std::unique_ptr<TQBitmap> picture =
            result->GetImage(FParser.get(), FParser->GetBaseSize());
        FHistory->Add(result, FParser->GetPrecision(), picture.get(), FParser->GetImage(), line);
    } catch (...) {
        FErrorText = kInvalidOperation;
        FError = true;
    }
}

void TCalcParser::Compile(const AnsiString& formula) {
    FParser->SetFormula("");
    FParser->SetFormula(formula);
    FParser->SetResultFormat(mfReal);
    FParser->Compile();
}

std::unique_ptr<TQBitmap> TCalcParser::FormulaImage(const AnsiString& line) {
    const AnsiString errorText = FErrorText;
    std::unique_ptr<TQBitmap> image;
    AnsiString formula;
    if (Rewrite(line, formula)) {
        try {
            Compile(formula);
            if (FParser->GetError() == 0 && FParser->GetImage())
                image = std::make_unique<TQBitmap>(FParser->GetImage());
        } catch (...) {
            // As Evaluate fails on it: no picture, the caller draws the text.
        }
    }
    // The component holds no formula of the history's.
    FParser->SetFormula("");
    FErrorText = errorText;
    return image;
}

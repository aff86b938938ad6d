// Typeset pictures of the math objects, in the look of the formula
// component that asks for them: its number font, ink, paper and precision.

#include "values/Umathobj.h"

#include "formula/MathParser.h"
#include "values/Umakegrph.h"
#include "values/Umathgraph.h"
#include "values/uMathParserFonts.h"

#include <algorithm>
#include <vector>

namespace {

// A piece on the parser's paper whose canvas font is the number font at size.
std::unique_ptr<TQBitmap> NewValuePiece(const TMathImageSource& parser, int size) {
    auto piece = std::make_unique<TQBitmap>(parser.GetBackColor());
    TCanvas* canvas = piece->Canvas();
    canvas->Font.Assign(parser.GetFonts().NumberFont());
    canvas->Font.SetSize(size);
    canvas->Brush.SetColor(parser.GetBackColor());
    return piece;
}

// text in the number font (in style instead of the font's own when given),
// margin pixels of paper on every side, the reference point in the centre.
// The piece is laid out, not drawn: its text is drawn once, where its
// pixels are first wanted, which for a part of a larger picture is straight
// into that picture.
std::unique_ptr<TQBitmap> TextPicture(const AnsiString& text, const TMathImageSource* parser,
                                      int size, TMathObjectType type, int margin = 0,
                                      const TFontStyles* style = nullptr) {
    if (parser == nullptr) return nullptr;
    auto piece = NewValuePiece(*parser, size);
    piece->SetType(type);
    TCanvas* canvas = piece->Canvas();
    if (style != nullptr) canvas->Font.SetStyle(*style);
    const int w = canvas->TextWidth(text) + 2 * margin;
    const int h = canvas->TextHeight(text) + 2 * margin;
    auto layout = std::make_shared<TQLayout>();
    layout->Width = w;
    layout->Height = h;
    layout->DrawnWidth = w;
    layout->Paper = parser->GetBackColor();
    layout->Font = canvas->Font;
    TQLayoutStep step;
    step.Kind = TQLayoutStep::lsText;
    step.X = margin;
    step.Y = margin;
    step.Text = text;
    step.Font = canvas->Font;
    layout->Steps.push_back(std::move(step));
    piece->SetLayout(std::move(layout));
    piece->SetPoint(w / 2, h / 2);
    return piece;
}

const TFontStyles kBoldItalic{fsBold, fsItalic};

} // namespace

std::unique_ptr<TQBitmap> TMathSingle::GetImage(const TMathImageSource* parser, int size) const {
    if (parser == nullptr) return nullptr;
    return TextPicture(GetRoundedString(parser->GetPrecision()), parser, size, moSingle, 1);
}

std::unique_ptr<TQBitmap> TMathString::GetImage(const TMathImageSource* parser, int size) const {
    return TextPicture(FValue, parser, size, moString);
}

std::unique_ptr<TQBitmap> TMathBool::GetImage(const TMathImageSource* parser, int size) const {
    return TextPicture(GetString(), parser, size, moBool, 0, &kBoldItalic);
}

std::unique_ptr<TQBitmap> TMathResult::GetImage(const TMathImageSource* parser, int size) const {
    return TextPicture(GetString(), parser, size, moResult, 0, &kBoldItalic);
}

std::unique_ptr<TQBitmap> TMathVector::GetImage(const TMathImageSource* parser, int size) const {
    return TextPicture(GetString(), parser, size, moVector);
}

// The cells in a grid of columns as wide as their widest cell + 4 and rows
// as high as their tallest + 3, each cell centred in its slot, between two
// square brackets. The reference point is the centre, so that an operator
// between two matrices sits on their middle.
std::unique_ptr<TQBitmap> TMathMatrix::GetImage(const TMathImageSource* parser, int size) const {
    if (parser == nullptr) return nullptr;
    auto piece = NewValuePiece(*parser, size);
    piece->SetType(moMatrix);
    TCanvas* canvas = piece->Canvas();
    const int rows = FValue.GetRows();
    const int cols = FValue.GetCols();
    // 1. The empty matrix.
    if (rows * cols == 0) {
        const AnsiString text = "[[NULL]]";
        piece->SetHeight(canvas->TextHeight(text));
        piece->SetWidth(canvas->TextWidth(text));
        canvas->TextOut(0, 0, text);
        piece->SetPoint(piece->GetWidth() / 2, piece->GetHeight() / 2);
        return piece;
    }
    // 2. The cell texts, rounded to the parser's precision, and their sizes.
    std::vector<AnsiString> texts;
    texts.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k)
            texts.push_back(FValue.GetCell(j, k).Round(parser->GetPrecision()).GetString());
    auto text = [&](int j, int k) -> const AnsiString& {
        return texts[static_cast<size_t>(j) * static_cast<size_t>(cols) + static_cast<size_t>(k)];
    };
    // 3. Row heights and column widths.
    std::vector<int> h(static_cast<size_t>(rows), 0);
    std::vector<int> w(static_cast<size_t>(cols), 0);
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k) {
            h[j] = std::max(h[j], canvas->TextHeight(text(j, k)) + 3);
            w[k] = std::max(w[k], canvas->TextWidth(text(j, k)) + 4);
        }
    // 4. The picture.
    int W = 6 + 5;
    for (int wk : w)
        W += wk;
    int H = 0;
    for (int hj : h)
        H += hj;
    piece->SetHeight(H);
    piece->SetWidth(W);
    canvas->FillRect(TRect(0, 0, W, H));
    // 5. The cells, each clipped to its own text cell.
    int y = 0;
    for (int j = 0; j < rows; ++j) {
        int x = 5;
        for (int k = 0; k < cols; ++k) {
            const int cw = canvas->TextWidth(text(j, k));
            const int ch = canvas->TextHeight(text(j, k));
            const int cx = x + (w[k] - cw) / 2;
            const int cy = y + (h[j] - ch) / 2;
            canvas->TextRect(Bounds(cx, cy, cw, ch), cx, cy, text(j, k));
            x += w[k];
        }
        y += h[j];
    }
    // 6. The brackets.
    canvas->Pen.SetColor(parser->GetFonts().Color());
    canvas->MoveTo(4, 0);
    canvas->LineTo(1, 0);
    canvas->LineTo(1, H - 1);
    canvas->LineTo(4, H - 1);
    canvas->MoveTo(W - 5, 0);
    canvas->LineTo(W - 2, 0);
    canvas->LineTo(W - 2, H - 1);
    canvas->LineTo(W - 5, H - 1);
    // 7. The reference point.
    piece->SetPoint(W / 2, H / 2);
    return piece;
}

// The typeset formula, compiled in a private formula component in the
// caller's look; names that are no variables yet compile as variables.
// A text that does not compile draws as '?'.
std::unique_ptr<TQBitmap> TMathExpression::GetImage(const TMathImageSource* parser,
                                                    int size) const {
    if (parser == nullptr) return nullptr;
    // 1. The private parser.
    TMathParser own;
    own.SetFonts(&parser->GetFonts());
    own.SetBackColor(parser->GetBackColor());
    own.SetBaseSize(size);
    own.SetDefineByFirstUseAllow(true);
    // 2. The formula.
    own.SetFormula(FValue);
    try {
        own.Compile();
    } catch (const Exception&) {
        // A text that cannot be compiled draws as one that does not compile.
    }
    // 3. No formula: '?'.
    if (!own.GetCompiled())
        return MakeTextImage("'?'", size, parser->GetFonts().Color(), parser->GetBackColor());
    // 4. A copy of its picture; an empty piece when it has none.
    return std::make_unique<TQBitmap>(own.GetImage());
}

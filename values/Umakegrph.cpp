#include "values/Umakegrph.h"

#include "values/uMathParserFonts.h"

#include <algorithm>

namespace {

// Spare columns of a layout before it is cut to the width drawn.
constexpr int kPrefixSpare = 100;
constexpr int kInfixSpare = 100;
constexpr int kFunctionSpare = 62;
constexpr int kFunctionArgSpare = 20;

// The multiplication sign of the Symbol face (a centred dot).
const char* const kTimes = "\xD7";

// Operators spelt in letters (DIV, MOD, AND, OR) would come out Greek in the
// Symbol face, so they are written in the identifier font.
const TFont& OperatorFont(const TMathParserFonts& fonts, const AnsiString& op) {
    const bool letters = std::any_of(op.begin(), op.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    return letters ? fonts.IdentFont() : fonts.SymbolFont();
}

// A new layout piece on the parser's paper with its canvas font a copy of
// font at size.
std::unique_ptr<TQBitmap> NewLayout(const TMathImageSource& parser, const TFont& font, int size) {
    auto piece = std::make_unique<TQBitmap>(parser.GetBackColor());
    TCanvas* canvas = piece->Canvas();
    canvas->Font.Assign(font);
    canvas->Font.SetSize(size);
    canvas->Brush.SetColor(parser.GetBackColor());
    return piece;
}

// Sizes the layout to the arguments' axis and descent over the working
// width and paints it with the paper; the brush stays the paper, so text
// cells match it. Returns the axis row.
int SizeLayout(TQBitmap& piece, const TQBitmapList& args, int workingWidth) {
    const int axis = args.MaxAscent();
    piece.SetHeight(axis + args.MaxDescent());
    piece.SetWidth(workingWidth);
    piece.Canvas()->FillRect(TRect(0, 0, piece.GetWidth(), piece.GetHeight()));
    return axis;
}

// Cuts the layout to the columns drawn and sets its reference point.
void FinishLayout(TQBitmap& piece, int width, int axis) {
    piece.SetWidth(width);
    piece.SetFY(axis);
    piece.SetFX(piece.GetWidth() / 2);
}

// text with its middle on the axis row; returns its width.
int TextOnAxis(TCanvas* canvas, int x, int axis, const AnsiString& text) {
    canvas->TextOut(x, axis - canvas->TextHeight(text) / 2, text);
    return canvas->TextWidth(text);
}

// picture with its Y on the axis row; returns its width.
int PictureOnAxis(TCanvas* canvas, int x, int axis, const TQBitmap* picture) {
    canvas->Draw(x, axis - picture->Y(), picture->Bitmap());
    return picture->GetWidth();
}

// Columns 0-3 of a rounded box are "(", columns 7-10 are ")".
void DrawBracketStrip(TCanvas* canvas, const TMathImageSource* parser, int height, int x, int y,
                      int column) {
    if (canvas == nullptr || parser == nullptr || height <= 1) return;
    TBitmap box(12, height);
    TCanvas* c = box.Canvas();
    c->Brush.SetColor(parser->GetBackColor());
    c->FillRect(TRect(0, 0, 12, height));
    c->Pen.SetColor(parser->GetFonts().Color());
    c->RoundRect(0, 0, 11, height - 1, 6, 4);
    canvas->CopyRect(Bounds(x, y, 4, height - 1), c, Bounds(column, 0, 4, height - 1));
}

std::unique_ptr<TQBitmap> Placeholder(const AnsiString& text, const TMathImageSource* parser,
                                      int size) {
    return MakeTextImage(text, size, parser->GetFonts().Color(), parser->GetBackColor());
}

// The function of argument i when it is a sub-node of "+" or "-".
bool IsSumNode(TMathArgValues values, TMathArgNodes nodes, int count, int i) {
    if (i < 0 || i >= count || (values != nullptr && values[i] != nullptr)) return false;
    if (nodes == nullptr || nodes[i] == nullptr) return false;
    const AnsiString name = nodes[i]->GetFuncName();
    return name == "+" || name == "-";
}

} // namespace

int MaxImageHeight(const TQBitmap* a, const TQBitmap* b) {
    return std::max(a != nullptr ? a->GetHeight() : 0, b != nullptr ? b->GetHeight() : 0);
}

std::unique_ptr<TQBitmap> MakeTextImage(const AnsiString& text, int size, TColor color,
                                        TColor backColor) {
    auto piece = std::make_unique<TQBitmap>(backColor);
    piece->SetType(moExpression);
    TCanvas* canvas = piece->Canvas();
    canvas->Font.SetName("Arial");
    canvas->Font.SetSize(size);
    canvas->Font.SetStyle(TFontStyles{fsBold});
    canvas->Font.SetColor(color);
    const int w = canvas->TextWidth(text) + 1;
    const int h = canvas->TextHeight(text);
    piece->SetHeight(h);
    piece->SetWidth(w);
    canvas->Brush.SetColor(backColor);
    canvas->FillRect(TRect(0, 0, w, h));
    canvas->TextOut(0, 0, text);
    piece->SetPoint(w / 2, h / 2);
    return piece;
}

int DrawLeftBracket(TCanvas* canvas, const TMathImageSource* parser, int height, int x, int y) {
    DrawBracketStrip(canvas, parser, height, x, y, 0);
    return 4;
}

int DrawRightBracket(TCanvas* canvas, const TMathImageSource* parser, int height, int x, int y) {
    DrawBracketStrip(canvas, parser, height, x, y, 7);
    return 5;
}

std::unique_ptr<TQBitmap> MakePrefixImage(const AnsiString& op, const TQBitmapList* args,
                                          const TMathImageSource* parser, int size, bool brackets) {
    if (args == nullptr || args->Count() != 1 || parser == nullptr) return nullptr;
    const TQBitmap* p = args->Get(0);
    // 1. On the parser's paper (so its BackColor is the paper it shows).
    auto piece = NewLayout(*parser, OperatorFont(parser->GetFonts(), op), size);
    piece->SetType(moUnknown);
    TCanvas* canvas = piece->Canvas();
    // 2. Axis and working width.
    const int opWidth = canvas->TextWidth(op);
    const int axis = SizeLayout(*piece, *args, p->GetWidth() + opWidth + 2 + kPrefixSpare);
    const int height = piece->GetHeight();
    // 3-6. Operator, then the operand, bracketed on request.
    int x = TextOnAxis(canvas, 0, axis, op);
    if (brackets) x += DrawLeftBracket(canvas, parser, height, x, 0);
    x += PictureOnAxis(canvas, x, axis, p);
    if (brackets) x += DrawRightBracket(canvas, parser, height, x, 0);
    // 7. Cut and set the reference point.
    FinishLayout(*piece, x, axis);
    return piece;
}

std::unique_ptr<TQBitmap> MakeInfixImage(const AnsiString& op, const TQBitmapList* args,
                                         const TMathImageSource* parser, int size, bool bracketLeft,
                                         bool bracketRight) {
    if (args == nullptr || args->Count() != 2 || parser == nullptr) return nullptr;
    const TQBitmap* left = args->Get(0);
    const TQBitmap* right = args->Get(1);
    // 1-2. On the parser's paper; axis and working width.
    auto piece = NewLayout(*parser, OperatorFont(parser->GetFonts(), op), size);
    TCanvas* canvas = piece->Canvas();
    const int opWidth = canvas->TextWidth(op);
    const int axis =
        SizeLayout(*piece, *args, left->GetWidth() + opWidth + 2 + right->GetWidth() + kInfixSpare);
    const int height = piece->GetHeight();
    int x = 0;
    // 3. Left operand.
    if (bracketLeft) x += DrawLeftBracket(canvas, parser, height, x, 0);
    x += PictureOnAxis(canvas, x, axis, left);
    if (bracketLeft) x += DrawRightBracket(canvas, parser, height, x, 0);
    // 4. Operator.
    x += TextOnAxis(canvas, x, axis, op);
    // 5. Right operand.
    if (bracketRight) x += DrawLeftBracket(canvas, parser, height, x, 0);
    x += PictureOnAxis(canvas, x, axis, right);
    if (bracketRight) x += DrawRightBracket(canvas, parser, height, x, 0);
    // 6. Cut and set the reference point.
    FinishLayout(*piece, x, axis);
    return piece;
}

std::unique_ptr<TQBitmap> MakeFunctionImage(const AnsiString& name, const TQBitmapList* args,
                                            const TMathImageSource* parser, int size) {
    if (parser == nullptr) return nullptr;
    const TQBitmapList none;
    const TQBitmapList& list = args != nullptr ? *args : none;
    // 1-2. On the parser's paper in the identifier font; axis and working width.
    const TFont& identFont = parser->GetFonts().IdentFont();
    auto piece = NewLayout(*parser, identFont, size);
    TCanvas* canvas = piece->Canvas();
    int working = canvas->TextWidth(name) + kFunctionSpare;
    for (int i = 0; i < list.Count(); ++i)
        working += list.Get(i)->GetWidth() + kFunctionArgSpare;
    const int axis = SizeLayout(*piece, list, working);
    const int height = piece->GetHeight();
    piece->SetFY(axis);
    // 3. Name and "(".
    int x = TextOnAxis(canvas, 0, axis, name) + 2;
    x += DrawLeftBracket(canvas, parser, height, x, 0);
    // 4. The arguments, with commas between them on the same axis.
    for (int i = 0; i < list.Count(); ++i) {
        x += PictureOnAxis(canvas, x, axis, list.Get(i));
        if (i + 1 < list.Count()) {
            canvas->Font.SetName("Arial");
            canvas->Font.SetSize(size);
            x += TextOnAxis(canvas, x, axis, ",");
        }
    }
    // 5. ")" and one spare column.
    x += DrawRightBracket(canvas, parser, height, x, 0);
    FinishLayout(*piece, x + 1, axis);
    return piece;
}

std::unique_ptr<TQBitmapList> MakeArgImages(TMathArgValues values, TMathArgNodes nodes,
                                            TMathArgNames names, const TMathImageSource* parser,
                                            int count, int size) {
    auto list = std::make_unique<TQBitmapList>();
    if (parser == nullptr) return list;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TQBitmap> picture;
        const AnsiString name =
            names != nullptr && i < names->Count() ? names->Get(i) : AnsiString();
        if (values != nullptr && values[i] != nullptr)
            picture = values[i]->GetImage(parser, size);
        else if (nodes != nullptr && nodes[i] != nullptr)
            picture = nodes[i]->GetImage(size);
        else if (!name.empty())
            picture = Placeholder(name, parser, size);
        list->Insert(list->Count(), std::move(picture));
    }
    return list;
}

std::unique_ptr<TQBitmap> MakePrefixOperatorImage(const AnsiString& op, TMathArgValues values,
                                                  TMathArgNodes nodes, TMathArgNames names,
                                                  const TMathImageSource* parser, int count,
                                                  int size) {
    if (parser == nullptr) return nullptr;
    bool brackets = false;
    for (int i = 0; i < count; ++i)
        brackets = brackets || IsSumNode(values, nodes, count, i);
    auto args = MakeArgImages(values, nodes, names, parser, count, size);
    if (args->Count() == 0) return Placeholder("NULL(2)", parser, size);
    return MakePrefixImage(op, args.get(), parser, size, brackets);
}

std::unique_ptr<TQBitmap> MakeInfixOperatorImage(const AnsiString& op, TMathArgValues values,
                                                 TMathArgNodes nodes, TMathArgNames names,
                                                 const TMathImageSource* parser, int count,
                                                 int size) {
    if (parser == nullptr) return nullptr;
    bool left = false;
    bool right = false;
    if (op == kTimes || op == "^") {
        left = IsSumNode(values, nodes, count, 0);
        right = IsSumNode(values, nodes, count, 1);
    } else if (op == "-") {
        // a-(b+c) must not read as a-b+c.
        right = IsSumNode(values, nodes, count, 1);
    }
    auto args = MakeArgImages(values, nodes, names, parser, count, size);
    if (args->Count() == 0) return Placeholder("NULL(2)", parser, size);
    return MakeInfixImage(op, args.get(), parser, size, left, right);
}

std::unique_ptr<TQBitmap> MakeFunctionCallImage(const AnsiString& name, TMathArgValues values,
                                                TMathArgNodes nodes, TMathArgNames names,
                                                const TMathImageSource* parser, int count,
                                                int size) {
    if (parser == nullptr) return nullptr;
    auto args = MakeArgImages(values, nodes, names, parser, count, size);
    if (args->Count() == 0) return nullptr;
    return MakeFunctionImage(name, args.get(), parser, size);
}

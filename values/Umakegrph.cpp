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

// A piece laid out before it is drawn: its parts are placed as the parts of
// a drawn piece would be (on a working width, axis row shared) and drawn
// once, into the piece's own pixels or straight into a larger picture.
class TLayoutBuilder {
public:
    // On the parser's paper, text in a copy of font at size.
    TLayoutBuilder(const TMathImageSource& parser, const TFont& font, int size)
        : FLayout(std::make_shared<TQLayout>()), FInk(parser.GetFonts().Color()) {
        FLayout->Paper = parser.GetBackColor();
        Font().Assign(font);
        Font().SetSize(size);
    }
    // The font of the text placed next; it measures that text.
    TFont& Font() { return FMeasure.Canvas()->Font; }
    int TextWidth(const AnsiString& text) { return FMeasure.Canvas()->TextWidth(text); }
    // Sizes the layout to the arguments' axis and descent over the working
    // width. Returns the axis row.
    int Size(const TQBitmapList& args, int workingWidth) {
        FLayout->Height = args.MaxAscent() + args.MaxDescent();
        FLayout->DrawnWidth = std::max(0, workingWidth);
        // A drawn layout took its working width in pixels: the same limit.
        if (static_cast<long long>(FLayout->DrawnWidth) * FLayout->Height > TBitmap::MaxPixels)
            throw Exception(Format("Bitmap of %d x %d pixels is too large", FLayout->DrawnWidth,
                                   FLayout->Height));
        return args.MaxAscent();
    }
    int Height() const { return FLayout->Height; }
    // text with its middle on the axis row; returns its width.
    int TextOnAxis(int x, int axis, const AnsiString& text) {
        TQLayoutStep step;
        step.Kind = TQLayoutStep::lsText;
        step.X = x;
        step.Y = axis - FMeasure.Canvas()->TextHeight(text) / 2;
        step.Text = text;
        step.Font = Font();
        FLayout->Steps.push_back(std::move(step));
        return TextWidth(text);
    }
    // picture with its Y on the axis row; returns its width.
    int PictureOnAxis(int x, int axis, const TQBitmap* picture) {
        TQLayoutStep step;
        step.X = x;
        step.Y = axis - picture->Y();
        step.Picture = std::make_shared<const TQBitmap>(picture);
        FLayout->Steps.push_back(std::move(step));
        return picture->GetWidth();
    }
    int LeftBracket(int x) { return Bracket(x, 0, 4); }
    int RightBracket(int x) { return Bracket(x, 7, 5); }
    // The piece, cut to width, its reference point on the axis row.
    std::unique_ptr<TQBitmap> Finish(int width, int axis, TMathObjectType type) {
        FLayout->Width = width;
        FLayout->Font = Font();
        auto piece = std::make_unique<TQBitmap>(FLayout->Paper);
        piece->SetType(type);
        piece->SetLayout(std::move(FLayout));
        piece->SetFY(axis);
        piece->SetFX(piece->GetWidth() / 2);
        return piece;
    }

private:
    int Bracket(int x, int column, int advance) {
        TQLayoutStep step;
        step.Kind = TQLayoutStep::lsBracket;
        step.X = x;
        step.Height = FLayout->Height;
        step.Column = column;
        step.Ink = FInk;
        FLayout->Steps.push_back(std::move(step));
        return advance;
    }

    std::shared_ptr<TQLayout> FLayout;
    TColor FInk;
    TBitmap FMeasure;
};

void DrawBracketStrip(TCanvas* canvas, const TMathImageSource* parser, int height, int x, int y,
                      int column) {
    if (canvas == nullptr || parser == nullptr) return;
    DrawBracketBox(canvas, parser->GetBackColor(), parser->GetFonts().Color(), height, x, y, column,
                   canvas->ClipRect());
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

void DrawPicture(TCanvas* canvas, int x, int y, const TQBitmap* picture) {
    if (canvas == nullptr || picture == nullptr) return;
    const TFont font = canvas->Font;
    const TColor color = canvas->Brush.Color();
    const TBrushStyle style = canvas->Brush.Style();
    picture->DrawOn(canvas, x, y, canvas->ClipRect());
    canvas->Font = font;
    canvas->Brush.SetColor(color);
    canvas->Brush.SetStyle(style);
}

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
    TLayoutBuilder piece(*parser, OperatorFont(parser->GetFonts(), op), size);
    // 2. Axis and working width.
    const int opWidth = piece.TextWidth(op);
    const int axis = piece.Size(*args, p->GetWidth() + opWidth + 2 + kPrefixSpare);
    // 3-6. Operator, then the operand, bracketed on request.
    int x = piece.TextOnAxis(0, axis, op);
    if (brackets) x += piece.LeftBracket(x);
    x += piece.PictureOnAxis(x, axis, p);
    if (brackets) x += piece.RightBracket(x);
    // 7. Cut and set the reference point.
    return piece.Finish(x, axis, moUnknown);
}

std::unique_ptr<TQBitmap> MakeInfixImage(const AnsiString& op, const TQBitmapList* args,
                                         const TMathImageSource* parser, int size, bool bracketLeft,
                                         bool bracketRight) {
    if (args == nullptr || args->Count() != 2 || parser == nullptr) return nullptr;
    const TQBitmap* left = args->Get(0);
    const TQBitmap* right = args->Get(1);
    // 1-2. On the parser's paper; axis and working width.
    TLayoutBuilder piece(*parser, OperatorFont(parser->GetFonts(), op), size);
    const int opWidth = piece.TextWidth(op);
    const int axis =
        piece.Size(*args, left->GetWidth() + opWidth + 2 + right->GetWidth() + kInfixSpare);
    int x = 0;
    // 3. Left operand.
    if (bracketLeft) x += piece.LeftBracket(x);
    x += piece.PictureOnAxis(x, axis, left);
    if (bracketLeft) x += piece.RightBracket(x);
    // 4. Operator.
    x += piece.TextOnAxis(x, axis, op);
    // 5. Right operand.
    if (bracketRight) x += piece.LeftBracket(x);
    x += piece.PictureOnAxis(x, axis, right);
    if (bracketRight) x += piece.RightBracket(x);
    // 6. Cut and set the reference point.
    return piece.Finish(x, axis, moSingle);
}

std::unique_ptr<TQBitmap> MakeFunctionImage(const AnsiString& name, const TQBitmapList* args,
                                            const TMathImageSource* parser, int size) {
    if (parser == nullptr) return nullptr;
    const TQBitmapList none;
    const TQBitmapList& list = args != nullptr ? *args : none;
    // 1-2. On the parser's paper in the identifier font; axis and working width.
    TLayoutBuilder piece(*parser, parser->GetFonts().IdentFont(), size);
    int working = piece.TextWidth(name) + kFunctionSpare;
    for (int i = 0; i < list.Count(); ++i)
        working += list.Get(i)->GetWidth() + kFunctionArgSpare;
    const int axis = piece.Size(list, working);
    // 3. Name and "(".
    int x = piece.TextOnAxis(0, axis, name) + 2;
    x += piece.LeftBracket(x);
    // 4. The arguments, with commas between them on the same axis.
    for (int i = 0; i < list.Count(); ++i) {
        x += piece.PictureOnAxis(x, axis, list.Get(i));
        if (i + 1 < list.Count()) {
            piece.Font().SetName("Arial");
            piece.Font().SetSize(size);
            x += piece.TextOnAxis(x, axis, ",");
        }
    }
    // 5. ")" and one spare column.
    x += piece.RightBracket(x);
    return piece.Finish(x + 1, axis, moSingle);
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
